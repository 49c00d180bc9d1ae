#pragma once

#include <functional>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace screens {

/// The rank badge's star-burst effect. Its object is active only while an effect plays; the effect's
/// animation ends with an event that calls `EffectsFinished`, which runs the waiting callback.
class RanksStarsAnimator : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "RanksStarsAnimator";
    static constexpr int kRankChanged = engine::Animator::StringToHash("RankChanged");
    static constexpr int kRankLevelChanged = engine::Animator::StringToHash("RankLevelChanged");

    /// What to run when the current effect finishes; a newer effect drops an older callback.
    std::function<void()> onFinished;

    void ShowRankChangeEffects(std::function<void()> callback);
    void ShowRankLevelChangeEffects(std::function<void()> callback);
    /// Called by the effect animation's closing event.
    void EffectsFinished();

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

private:
    void Play(int trigger, std::function<void()> callback);
    engine::Animator* animator();

    engine::Ref<engine::Animator> animator_;
};

}  // namespace screens
