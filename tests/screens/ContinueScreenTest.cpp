/*
 * Checks when the results screen opens, asks for an ad and reveals its results, after victory and
 * defeat, with and without a ready ad. The fixture gives the world a fake ad source and wires
 * panels and labels by hand. ShowResults starts a timeline, and the tests run the clock to just
 * before and just after an expected moment. The fake keeps the closing callback instead of running
 * it, so a test decides when the ad ends and the results may appear.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "characters/UserCharacter.h"
#include "screens/ContinueScreen.h"
#include "screens/InterstitialAds.h"

namespace {

using engine::Object;

using screens::ContinueScreen;

// Answers InterstitialReady from a flag and records what ShowInterstitial was asked for, without
// showing anything. The clock must be set before the first show, since calling an empty
// std::function throws.
class FakeAds : public screens::InterstitialAds {
public:
    bool ready = false;
    std::vector<std::string> placements;
    // The callback of the latest show, empty until there was one; calling it plays the part of the
    // ad closing.
    std::function<void()> pending;
    std::function<float()> clock;
    std::optional<float> shownAt;

    bool InterstitialReady() override { return ready; }
    void ShowInterstitial(std::function<void()> onClosed, std::string_view placement) override {
        placements.emplace_back(placement);
        shownAt = clock();
        pending = std::move(onClosed);
    }
};

class ContinueScreenTest : public screens_testing::ScreensFixture {
protected:
    ContinueScreenTest() : screen(MakeScreen<ContinueScreen>("Results")) {
        ads.clock = [this] { return now(); };
        world.Provide<screens::InterstitialAds>(&ads);
        Object& root = screen.object();
        // Four victims for seven points: the screen shows the count, not the points.
        user = Make("User").AddComponent<characters::UserCharacter>();
        for (int points : {1, 2, 3, 1})
            user->IncreaseVictims(points);
        screen.userCharacter = user;
        screen.victoryLogo = &Make("Logo", &root);
        Object& panel = Make("Panel", &root);
        screen.resultsPanel = &panel;
        screen.userAchievementsPanel = Make("Achievements", &panel).GetComponent<engine::UiRect>();
        // An offset other than zero, so that the victory test can see the move reset it.
        screen.userAchievementsPanel->anchoredPosition = {30, -200};
        screen.victoryResultsContainer = Make("VictoryPlace", &panel).GetComponent<engine::UiRect>();
        screen.killedAmount = &Label("Killed", &panel);
        screen.topLevel = &Label("Top", &panel);
        screen.confetti = &Make("Confetti");
        screen.confetti->SetActive(false);
        // Whether the screen is hidden has to be sampled inside the callback: by the time
        // ShowResults returns it is already shown.
        screen.OnOpened.Add([this] {
            openedAt.push_back(now());
            openedWhileHidden = Hidden(screen);
        });
        Frames();
    }
    bool resultsShown() const { return screen.resultsPanel->activeSelf(); }

    FakeAds ads;
    characters::UserCharacter* user = nullptr;
    ContinueScreen& screen;
    std::vector<float> openedAt;
    bool openedWhileHidden = false;
};

TEST_F(ContinueScreenTest, RevealFollowsTheOutcomeAndTheAdTimeline) {
    // Times are seconds after ShowResults. The field opened is when OnOpened fires; adOrResults is
    // when the ad is asked for, or when the results appear if no ad is ready. A victory opens at
    // 1.0, then asks for its ad at 1.5 or shows the results at 4.0. A null placement means that no
    // ad is expected.
    struct Case {
        bool victory;
        bool adReady;
        float opened;
        float adOrResults;
        const char* placement;
    };
    const Case cases[] = {
        {true, true, 1.0f, 1.5f, "ads_on_levelend"},
        {true, false, 1.0f, 4.0f, nullptr},
        {false, true, 0.5f, 0.5f, "ads_on_replay"},
        {false, false, 2.5f, 2.5f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.victory ? "victory" : "defeat") + (c.adReady ? ", ad" : ", no ad"));
        // A fresh fake drops the placements and callback of the case before, but the clock too, so
        // that is set again. The world keeps its pointer, as the object itself stays the same.
        ads = FakeAds{};
        ads.clock = [this] { return now(); };
        ads.ready = c.adReady;
        openedAt.clear();
        const float start = now();
        const int place = c.victory ? 1 : 5;
        screen.ShowResults(c.victory, place, true);
        EXPECT_TRUE(Shown(screen));
        EXPECT_EQ(screen.confetti->activeSelf(), c.victory);
        // The four cases share one screen. From the second on, the results were left showing, so
        // ShowResults has to hide them again.
        EXPECT_FALSE(resultsShown());
        EXPECT_FALSE(screen.victoryLogo->activeSelf());

        // Two frames of slack on either side of the moment absorb the frame step.
        RunUntil(start + c.adOrResults - 2 * kFrame);
        EXPECT_FALSE(resultsShown());
        EXPECT_TRUE(ads.placements.empty());
        RunUntil(start + c.adOrResults + 2 * kFrame);
        ASSERT_EQ(openedAt.size(), 1u);
        EXPECT_NEAR(openedAt[0] - start, c.opened, 2 * kFrame);
        EXPECT_EQ(screen.victoryLogo->activeSelf(), c.victory);
        if (c.adReady) {
            ASSERT_EQ(ads.placements, std::vector<std::string>{c.placement});
            EXPECT_NEAR(*ads.shownAt - start, c.adOrResults, 2 * kFrame);
            // A further second passes without the callback, which shows that the reveal hangs on
            // the ad closing and not on a timer.
            RunUntil(now() + 1.0f);
            EXPECT_FALSE(resultsShown()) << "the results wait for the ad";
            ads.pending();
        } else {
            EXPECT_TRUE(ads.placements.empty());
        }
        EXPECT_TRUE(resultsShown());
        EXPECT_EQ(screen.killedAmount->text(), "4");
        EXPECT_EQ(screen.topLevel->text(), std::to_string(place));
        screen.confetti->SetActive(false);
    }
}

TEST_F(ContinueScreenTest, VictoryMovesTheAchievementsToTheVictoryPlace) {
    screen.ShowResults(true, 1, true);
    // No ad is ready by default, so the results come at 4.0 s and 4.1 s is just past them.
    RunUntil(now() + 4.1f);
    EXPECT_EQ(screen.userAchievementsPanel->parentRect(), screen.victoryResultsContainer.get());
    EXPECT_EQ(screen.userAchievementsPanel->anchoredPosition, engine::Vec2(0.0f, 0.0f));
}

TEST_F(ContinueScreenTest, DefeatWithoutDelayRevealsEverythingBeforeTheScreenOpens) {
    screen.ShowResults(false, 3, false);
    // No frame runs after ShowResults, so with the delay turned off the whole reveal has to happen
    // inside that call: first the results, then OnOpened while still hidden, then the screen
    // itself.
    ASSERT_EQ(openedAt.size(), 1u);
    EXPECT_TRUE(openedWhileHidden);
    EXPECT_TRUE(resultsShown());
    EXPECT_EQ(screen.topLevel->text(), "3");
    EXPECT_TRUE(Shown(screen));
    EXPECT_EQ(screen.userAchievementsPanel->parentRect(),
              screen.resultsPanel->GetComponent<engine::UiRect>());
}

TEST_F(ContinueScreenTest, ContinueClosesThenReportsAndALateAdFindsNoScreen) {
    int closed = 0;
    bool hiddenWhenReported = false;
    screen.OnClosed.Add([&] {
        ++closed;
        hiddenWhenReported = Hidden(screen);
    });
    ads.ready = true;
    screen.ShowResults(false, 2, true);
    // After a defeat the ad is asked for at 0.5 s, so by now the fake holds its callback.
    RunUntil(now() + 1.0f);
    ASSERT_TRUE(ads.pending);
    screen.ContinueGame();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(hiddenWhenReported);

    // The next level replaces the screen before the ad closes: the callback must do nothing.
    screen.object().Destroy();
    // Lets the destruction go through. From here on the screen reference must not be used.
    Frames();
    // The fake owns the callback, so it outlives the screen it was made for.
    ads.pending();
}

}  // namespace
