#pragma once

#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "screens/RanksStarsAnimator.h"
#include "screens/ShadowedText.h"

namespace screens {

/// A rank star's level number. A change of level plays the star-burst effect, then the label's own
/// "Animate" clip, whose event switches the number at the right moment.
class RankLevelLabel : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "RankLevelLabel";
    static constexpr int kAnimate = engine::Animator::StringToHash("Animate");
    /// The level text of "nothing shown yet".
    static constexpr std::string_view kNoLevel = "0";

    engine::Ref<ShadowedText> rankLevel;
    engine::Ref<RanksStarsAnimator> starsAnimators;
    /// The level to show when the label's animation reaches its change point.
    std::string pendingLevel;

    /// Shows `newLevel`; animated when it differs from `oldLevel` and `oldLevel` is not "0".
    void Set(const std::string& oldLevel, const std::string& newLevel);
    /// Called by the label animation's change event.
    void RankLevelChangedByAnimation();

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

private:
    void PlayAnimateTrigger();
    void Show(const std::string& level);

    engine::Ref<engine::Animator> animator_;
};

}  // namespace screens
