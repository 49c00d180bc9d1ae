/*
 * Decides how the rank badge moves from the rank last seen to the current one. An unchanged or
 * first rank goes straight to its state and leaves a change of level to the star's label. A new
 * rank first shows the old state, then plays the star effect, whose callback sets the new level
 * and triggers the transition.
 */
#include "screens/RankInfoPanel.h"

#include "engine/core/Time.h"

namespace screens {

void RankInfoPanel::Awake() {
    animator_ = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
}

RankStar* RankInfoPanel::StarFor(const std::string& rankName) {
    for (RankStar& star : stars) {
        if (star.rankName == rankName)
            return &star;
    }
    return stars.empty() ? nullptr : &stars.front();
}

void RankInfoPanel::ShowRankState(const std::string& trigger) {
    if (engine::Animator* a = animator_.get()) {
        a->SetTrigger(trigger);
        // The animator is stepped by hand so that the state is taken up in this call.
        a->Update(time().deltaTime);
    }
}

void RankInfoPanel::ShowFor(const std::string& previousRank, const std::string& previousLevel,
                            const std::string& rank, const std::string& level) {
    RankStar* star = StarFor(rank);
    if (star == nullptr)
        return;  // a badge without stars shows nothing
    // Same rank, or none seen before: the label compares the levels itself, so "2" to "3" is
    // animated there.
    if (previousRank == rank || previousRank.empty()) {
        ShowRankState(rank);
        if (RankLevelLabel* label = star->rankLevel.get())
            label->Set(previousLevel, level);
        return;
    }

    if (RankStar* previousStar = StarFor(previousRank); previousStar != nullptr) {
        // An equal pair makes the label show the number at once, without an effect.
        if (RankLevelLabel* label = previousStar->rankLevel.get())
            label->Set("1", "1");
    }
    ShowRankState(previousRank);
    engine::Ref<RankInfoPanel> self(this);
    engine::Ref<RankLevelLabel> newLabel = star->rankLevel;
    // Runs after the effect, so it holds Refs and copies of the strings; the badge or label may be
    // gone by then.
    auto finish = [self, newLabel, previousRank, rank, level] {
        if (RankLevelLabel* label = newLabel.get())
            label->Set(level, level);
        if (RankInfoPanel* panel = self.get(); panel != nullptr) {
            // The trigger joins both names: from "Silver" to "Gold" it is "SilverGold".
            if (engine::Animator* a = panel->animator_.get())
                a->SetTrigger(previousRank + rank);
        }
    };
    if (RanksStarsAnimator* effect = starsAnimators.get())
        effect->ShowRankChangeEffects(finish);
    else
        finish();
}

void RankInfoPanel::Fields(engine::FieldVisitor& v) {
    v.Field("stars", stars);
    v.Field("starsAnimators", starsAnimators);
}

}  // namespace screens
