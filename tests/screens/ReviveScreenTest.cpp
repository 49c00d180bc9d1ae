/*
 * Checks the timing and the answers of the revive offer. After StartTimer comes a pause of 2.5 s,
 * then the content with a ten-second timer; the decline button follows two seconds later, and
 * running out of time counts as a no. The fixture's constructor already opens the screen and
 * starts the timer, so a test begins with an offer under way, measured from start. The two
 * listeners record when the offer showed and how it was answered, and a further offer needs Open
 * and then StartTimer again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ScreensFixture.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "screens/ReviveScreen.h"

namespace {

using engine::Object;

using screens::ReviveScreen;

class ReviveScreenTest : public screens_testing::ScreensFixture {
protected:
    ReviveScreenTest() : screen(MakeScreen<ReviveScreen>("Revive")) {
        Object& content = Make("Content", &screen.object());
        screen.content = &content;
        screen.timer = Make("Timer", &content).AddComponent<engine::UiImage>();
        screen.defaultAdsButton = Make("AdsButton", &content).AddComponent<engine::UiButton>();
        screen.androidAdsButton = Make("AndroidAdsButton", &content).AddComponent<engine::UiButton>();
        Object& decline = Make("NoThanks", &content);
        screen.noThanks = decline.AddComponent<engine::UiButton>();
        // The decline button starts inactive; the screen brings it up itself later in the offer.
        decline.SetActive(false);
        screen.OnOpened.Add([this] { openedAt.push_back(now()); });
        screen.OnClosed.Add([this](bool revived) {
            closedAt.push_back(now());
            answers.push_back(revived);
            // Sampled inside the callback, to show that the screen is already hidden when it
            // reports the answer.
            hiddenWhenClosed = Hidden(screen);
        });
        Frames();
        // Taken after the setup frames and right before the offer starts, so times measured from
        // it are the offer's own.
        start = now();
        screen.Open();
        screen.StartTimer();
    }
    bool contentShown() const { return screen.content->activeSelf(); }
    bool noThanksShown() const { return screen.noThanks->object().activeSelf(); }

    ReviveScreen& screen;
    float start = 0;
    std::vector<float> openedAt;
    std::vector<float> closedAt;
    std::vector<bool> answers;
    bool hiddenWhenClosed = false;
};

TEST_F(ReviveScreenTest, OfferShowsAfterTheFirstPauseAndRunsOutWithNo) {
    EXPECT_FALSE(contentShown());
    RunUntil(start + 2.5f - 2 * kFrame);
    EXPECT_FALSE(contentShown());
    EXPECT_TRUE(Shown(screen));  // open and blocking, but showing nothing of its own
    EXPECT_TRUE(openedAt.empty());

    RunUntil(start + 2.5f + 2 * kFrame);
    ASSERT_EQ(openedAt.size(), 1u);
    EXPECT_NEAR(openedAt[0] - start, 2.5f, 2 * kFrame);
    EXPECT_TRUE(contentShown());
    EXPECT_TRUE(screen.defaultAdsButton->object().activeSelf());
    EXPECT_FALSE(screen.androidAdsButton->object().activeSelf());
    EXPECT_FALSE(noThanksShown());

    // 2.5 s of pause plus 2 s of content.
    RunUntil(start + 4.5f - 2 * kFrame);
    EXPECT_FALSE(noThanksShown());
    RunUntil(start + 4.5f + 2 * kFrame);
    EXPECT_TRUE(noThanksShown());

    RunUntil(start + 7.5f);
    // At 7.5 s the content has been up for 5 of its 10 seconds, so half the timer is left.
    EXPECT_NEAR(screen.timer->fillAmount, 0.5f, 0.01f);
    RunUntil(start + 12.5f - 2 * kFrame);
    EXPECT_TRUE(closedAt.empty());
    RunUntil(start + 12.5f + 3 * kFrame);
    ASSERT_EQ(answers, std::vector<bool>{false});
    EXPECT_NEAR(closedAt[0] - start, 12.5f, 3 * kFrame);
    // The last frame may carry the fill a little below zero, hence no exact comparison.
    EXPECT_LE(screen.timer->fillAmount, 0.0f);
    EXPECT_TRUE(hiddenWhenClosed);
    // Time goes on past the end to show that no second answer follows.
    RunUntil(start + 15.0f);
    EXPECT_EQ(answers.size(), 1u);
}

// A second StartTimer of the same offer, at once or once the offer shows, must not start a second
// countdown that eats the same time: the offer still runs out 12.5 s after the first call, once. After
// it ended, the next offer gets its own countdown.
TEST_F(ReviveScreenTest, RepeatedStartTimerKeepsOneCountdown) {
    // This call falls into the opening pause, the next one at 3.0 s into the time when the content
    // is up.
    screen.StartTimer();
    RunUntil(start + 3.0f);
    screen.StartTimer();
    RunUntil(start + 12.5f - 2 * kFrame);
    EXPECT_EQ(openedAt.size(), 1u);
    EXPECT_TRUE(closedAt.empty()) << "the offer ran out early";
    RunUntil(start + 12.5f + 3 * kFrame);
    ASSERT_EQ(answers, std::vector<bool>{false});

    const float again = now();
    screen.Open();
    screen.StartTimer();
    RunUntil(again + 12.5f + 3 * kFrame);
    ASSERT_EQ(answers, (std::vector<bool>{false, false}));
    // The second offer is timed from its own start, so nothing of the first one's countdown may
    // carry over.
    EXPECT_NEAR(closedAt[1] - again, 12.5f, 3 * kFrame);
}

TEST_F(ReviveScreenTest, AnswersCloseAtOnceAndStopTheCountdown) {
    struct Case {
        bool revive;
        float at;
    };
    // The yes at 3.0 s comes before the decline button appears at 4.5 s, the no at 5.0 s after it.
    // The second case answers the offer started at the end of the first pass.
    for (const Case& c : {Case{true, 3.0f}, Case{false, 5.0f}}) {
        RunUntil(start + c.at);
        if (c.revive)
            screen.Revive();
        else
            screen.NoThanksClicked();
        // No frame runs after the answer, so the report has to come from inside the call.
        ASSERT_EQ(answers, std::vector<bool>{c.revive});
        EXPECT_TRUE(hiddenWhenClosed);
        // 14 s is past the 12.5 s at which an unanswered offer would end.
        RunUntil(start + 14.0f);
        EXPECT_EQ(answers.size(), 1u) << "the countdown must not answer a second time";
        answers.clear();
        closedAt.clear();
        start = now();
        screen.Open();
        screen.StartTimer();
    }
}

TEST_F(ReviveScreenTest, ZeroCooldownDeclinesAsSoonAsTheContentShows) {
    // Lets the fixture's own offer run out first. Its answer is dropped but its opening stays
    // recorded, which is why two openings are expected below.
    RunUntil(start + 14.0f);
    answers.clear();
    screen.reviveCooldown = 0.0f;
    start = now();
    screen.Open();
    screen.StartTimer();
    RunUntil(start + 2.5f + 2 * kFrame);
    // Even with no time to answer, the offer still opens before it is declined.
    EXPECT_EQ(openedAt.size(), 2u);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(ReviveScreenTest, AndroidShowsItsOwnAdButton) {
    engine::platform::PlatformSettings settings;
    settings.platform = engine::platform::DevicePlatform::Android;
    // The services arrive when the offer is already running but its content is not up yet, so the
    // button has to be chosen after this point.
    world.Own(std::make_unique<engine::platform::PlatformServices>(settings));
    RunUntil(start + 2.5f + 2 * kFrame);
    EXPECT_TRUE(screen.androidAdsButton->object().activeSelf());
    EXPECT_FALSE(screen.defaultAdsButton->object().activeSelf());
}

}  // namespace
