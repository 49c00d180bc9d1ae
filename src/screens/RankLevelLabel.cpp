/*
 * Switches a level number in stages: the old number is shown, the star effect plays, then the
 * label's own animation calls RankLevelChangedByAnimation to show pendingLevel. A missing effect
 * or animator skips its stage, so the new number still appears.
 */
#include "screens/RankLevelLabel.h"

namespace screens {

void RankLevelLabel::Set(const std::string& oldLevel, const std::string& newLevel) {
    // "0" to "3" and "3" to "3" are shown directly; "2" to "3" goes through the stages below.
    if (oldLevel == kNoLevel || oldLevel == newLevel) {
        Show(newLevel);
        return;
    }
    // Both lines must come before the effect: without an effect or animator the change point is
    // reached inside this call, and it reads pendingLevel.
    pendingLevel = newLevel;
    Show(oldLevel);
    // Looked up on first use and kept for later changes.
    if (!animator_)
        animator_ = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    engine::Ref<RankLevelLabel> self(this);
    auto playAnimate = [self] {
        if (RankLevelLabel* label = self.get())
            label->PlayAnimateTrigger();
    };
    if (RanksStarsAnimator* effect = starsAnimators.get())
        effect->ShowRankLevelChangeEffects(playAnimate);
    else
        playAnimate();  // no effect in the scene: go straight to the label's own animation
}

void RankLevelLabel::RankLevelChangedByAnimation() {
    Show(pendingLevel);
}

void RankLevelLabel::PlayAnimateTrigger() {
    if (engine::Animator* a = animator_.get())
        a->SetTrigger(kAnimate);
    else
        RankLevelChangedByAnimation();  // nothing would ever call the change point
}

void RankLevelLabel::Show(const std::string& level) {
    if (ShadowedText* label = rankLevel.get())
        label->SetText(level);
}

void RankLevelLabel::Fields(engine::FieldVisitor& v) {
    v.Field("rankLevel", rankLevel);
    v.Field("starsAnimators", starsAnimators);
    v.Field("pendingLevel", pendingLevel);
    v.Method("RankLevelChangedByAnimation", [this] { RankLevelChangedByAnimation(); });
}

}  // namespace screens
