#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"

namespace characters {

/// Sits on the character's model next to its `Animator`: receives the clips' animation events by name and
/// re-raises them for the states, the trails and the footprints; holds the kicking leg's collider, the two
/// trail objects and the indicator's state.
class CharacterAnimationsEvents : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "CharacterAnimationsEvents";

    /// The kicking leg; the character's physics puts the `kickLeg` child's box here and disables it.
    engine::Ref<engine::BoxCollider> KickCollider_Leg;
    /// The state of the model's "Indicator" child, kept by the indicator's state behaviour.
    int Indicator_State = 0;
    engine::Ref<engine::Object> Trail_L;
    engine::Ref<engine::Object> Trail_R;

    engine::Event<> OnKickAnimationFinished;
    engine::Event<> OnWakeUpAnimationFinished;
    engine::Event<> OnBottomKickAnimationAchievedKeyFrame;
    engine::Event<> OnWinAnimationFinished;
    engine::Event<> OnLeftLegStep;
    engine::Event<> OnRightLegStep;

    // Receivers named exactly as the clips' events call them.
    void LeftLegOnGround();
    void RightLegOnGround();
    /// The left step, then the right one.
    void BothLegOnGround();
    void KickAnimationFinished();
    void BottomKickAnimationAchievedKeyFrame();
    void WakeUpAnimationFinished();
    void WinAnimationFinished();

    /// Drops every subscription made with `key` from the six events.
    void RemoveListener(const void* key);

    void Fields(engine::FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }
};

}  // namespace characters
