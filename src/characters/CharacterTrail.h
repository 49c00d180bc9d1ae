#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace characters {

class CharacterAnimationsEvents;
class Step;

/// Leaves footprints: on every leg step of the running animation, the next footprint of the character's
/// ring goes under that foot, provided the arena floor (layer "Arena") lies within a unit above or below
/// the foot. The ring is a fixed pool; the oldest footprint is reused.
class CharacterTrail : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "CharacterTrail";
    static constexpr std::string_view kFloorLayer = "Arena";
    /// Footprints are drawn at this world height, just over a floor at height 0.
    static constexpr float kStepHeight = 0.05f;
    /// The floor probe starts this far over the foot and reaches twice as far down.
    static constexpr float kProbeLift = 1.0f;
    static constexpr float kProbeLength = 2.0f;

    std::vector<engine::Ref<Step>> steps;
    engine::Ref<CharacterAnimationsEvents> animationsEvents;
    engine::Ref<engine::Object> leftLeg;
    engine::Ref<engine::Object> rightLeg;
    int nextStepIndex = 0;

    void Fields(engine::FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnLeftLegStepTrail();
    void OnRightLegStepTrail();
    void StepWith(const engine::Ref<engine::Object>& foot);
    void PlaceStep(const engine::Vec3& position);
};

}  // namespace characters
