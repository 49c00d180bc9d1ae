/*
 * Checks how the rank badge moves from the rank and level shown before to the new ones. With no
 * earlier rank, or with nothing changed, ShowFor puts the new level up at once. Otherwise it shows
 * the old star, plays the burst, and lets the burst's end start the change. The burst, the level
 * labels and the badge have their own Animators, and events in their clips end the burst and swap
 * the number, so the timed tests let the clips run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/anim/Animator.h"
#include "screens/RankInfoPanel.h"
#include "screens/RankLevelLabel.h"
#include "screens/RanksStarsAnimator.h"

namespace {

using engine::Object;

using engine::Animator;
using screens::RankInfoPanel;
using screens::RankLevelLabel;
using screens::RanksStarsAnimator;

// The order gives the star index the tests use. The names also have to match the badge
// controller's states, because BadgeState is compared with them.
const std::vector<std::string> kRanks{"Rookie", "Brawler", "Champion", "Legend"};

/// The home screen's badge as the prefab builds it, with the shipped animation controllers, so the clips'
/// events drive the effect's end and the label's change point.
class RankDisplayTest : public screens_testing::ScreensFixture {
protected:
    RankDisplayTest() {
        // The badge is built between BeginCreation and EndCreation, so the references filled in
        // after AddComponent are in place when creation ends.
        world.BeginCreation();
        Object& badge = Make("RankBadge");
        Object& burstRoot = Make("StarsBurst", &badge);
        Make("Burst", &burstRoot);
        AnimatorOn(burstRoot, "RankBurst");
        effect = burstRoot.AddComponent<RanksStarsAnimator>();
        // The burst object is active just while the effect plays, which is what EffectPlaying
        // reads.
        burstRoot.SetActive(false);
        for (const std::string& rank : kRanks) {
            Object& star = Make("Star_" + rank, &badge);
            Object& level = Make("Level", &star);
            Object& pop = Make("LevelPop", &level);
            AnimatorOn(level, "RankLevel");
            auto* label = level.AddComponent<RankLevelLabel>();
            label->rankLevel = &Label("Number", &pop);
            // The labels and the panel share this one effect.
            label->starsAnimators = effect;
            labels.push_back(label);
            panelStars.push_back({rank, engine::Ref<RankLevelLabel>(label)});
        }
        AnimatorOn(badge, "RankBadge");
        panel = badge.AddComponent<RankInfoPanel>();
        panel->stars = panelStars;
        panel->starsAnimators = effect;
        world.EndCreation();
        Frames();
    }
    static void AnimatorOn(Object& o, const std::string& controller) {
        o.AddComponent<Animator>()->controllerName = controller;
    }
    std::string Level(int star) const { return labels[static_cast<std::size_t>(star)]->rankLevel->text(); }
    std::string BadgeState() const {
        return std::string(panel->GetComponent<Animator>()->GetCurrentState().name);
    }
    bool EffectPlaying() const { return effect->object().activeSelf(); }

    std::vector<screens::RankStar> panelStars;
    std::vector<RankLevelLabel*> labels;
    RanksStarsAnimator* effect = nullptr;
    RankInfoPanel* panel = nullptr;
};

TEST_F(RankDisplayTest, FirstShowOrSameLevelShowsAtOnceWithoutEffect) {
    struct Case {
        std::string previousRank, previousLevel, rank, level;
        int star;
    };
    // An empty rank with level "0" stands for nothing shown before. "Undefined" matches none of
    // the stars, so that row reads the first star and skips the badge state.
    for (const Case& c : {Case{"", "0", "Brawler", "2", 1}, Case{"Champion", "3", "Champion", "3", 2},
                          Case{"", "0", "Undefined", "0", 0}}) {
        panel->ShowFor(c.previousRank, c.previousLevel, c.rank, c.level);
        EXPECT_EQ(Level(c.star), c.level) << c.rank;
        EXPECT_FALSE(EffectPlaying());
        if (c.rank != "Undefined") {
            EXPECT_EQ(BadgeState(), c.rank);
        }
    }
}

TEST_F(RankDisplayTest, LevelRiseShowsOldLevelThenEffectThenAnimatedChange) {
    panel->ShowFor("Rookie", "2", "Rookie", "3");
    EXPECT_EQ(Level(0), "2");
    EXPECT_TRUE(EffectPlaying());
    // The new level is parked here while the old one stays visible, until the label's clip reaches
    // its change point.
    EXPECT_EQ(labels[0]->pendingLevel, "3");
    RunUntil(now() + 0.55f);  // the level effect is 0.62 s long
    EXPECT_EQ(Level(0), "2");
    // 0.55 s is inside the effect's 0.62 s and 0.70 s is past it. The label's clip then starts, so
    // the number changes at about 0.62 + 0.25 = 0.87 s, well before the last check at 1.2 s.
    RunUntil(now() + 0.15f);
    EXPECT_FALSE(EffectPlaying());
    RunUntil(now() + 0.5f);  // the label's change point, 0.25 s into "Animate"
    EXPECT_EQ(Level(0), "3");
}

TEST_F(RankDisplayTest, RankRiseShowsOldStarAtOneThenTheNewStarAndTheJoinedTransition) {
    panel->ShowFor("Rookie", "3", "Brawler", "1");
    // A new rank puts the old star at 1 first, although its level was 3.
    EXPECT_EQ(Level(0), "1");
    EXPECT_EQ(BadgeState(), "Rookie");
    EXPECT_TRUE(EffectPlaying());
    RunUntil(now() + 1.0f);
    EXPECT_FALSE(EffectPlaying());
    EXPECT_EQ(Level(1), "1");
    // The transition state is named after the old and the new rank joined together, and runs out
    // into the new rank's own state within the next second.
    EXPECT_EQ(BadgeState(), "RookieBrawler");
    RunUntil(now() + 1.0f);
    EXPECT_EQ(BadgeState(), "Brawler");
}

TEST_F(RankDisplayTest, EffectsFinishedWithoutCallbackOnlyHidesTheEffect) {
    effect->ShowRankChangeEffects(nullptr);
    EXPECT_TRUE(EffectPlaying());
    // Called directly instead of from the clip's event, with no callback to run.
    effect->EffectsFinished();
    EXPECT_FALSE(EffectPlaying());
    EXPECT_FALSE(static_cast<bool>(effect->onFinished));
}

}  // namespace
