/*
 * Checks the countdown screen's timing, its labels and its closing report against game time. The
 * fixture builds a screen with three inactive labels; a test opens it, starts the animation and
 * runs the world to chosen moments. Times are taken relative to now(), because the fixture has
 * already played a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "screens/TutorialScreen.h"

namespace {

using engine::Object;

using screens::TutorialScreen;

class TutorialScreenTest : public screens_testing::ScreensFixture {
protected:
    TutorialScreenTest() : screen(MakeScreen<TutorialScreen>("Tutorial")) {
        screen.three = &Label("Three", &screen.object(), false);
        screen.two = &Label("Two", &screen.object(), false);
        screen.one = &Label("One", &screen.object(), false);
        Frames();
    }
    /// Which number shows: "3", "2", "1", "" for none, "many" for more than one.
    std::string Showing() const {
        std::string shown;
        int count = 0;
        for (auto [label, name] :
             {std::pair{screen.three.get(), "3"}, {screen.two.get(), "2"}, {screen.one.get(), "1"}}) {
            // Reads the label's own active flag, so hiding the whole screen through its group does
            // not change the answer.
            if (label->object().activeSelf()) {
                shown = name;
                ++count;
            }
        }
        return count > 1 ? "many" : shown;
    }

    TutorialScreen& screen;
};

TEST_F(TutorialScreenTest, CountsDownOneNumberPerSecondThenClosesBeforeReporting) {
    std::vector<float> closedAt;
    bool hiddenWhenReported = false;
    screen.OnClosed.Add([&] {
        closedAt.push_back(now());
        // Sampled inside the callback, since a check after the run could not tell whether the
        // screen closed before or after reporting.
        hiddenWhenReported = Hidden(screen);
    });
    screen.Open();
    const float start = now();
    screen.StartAnimation();
    EXPECT_EQ(Showing(), "3");
    EXPECT_FLOAT_EQ(screen.three->transform().localScale().x, 0.0f);
    // Samples the middle of each second, well away from the moments when the number changes.
    for (auto [t, expected] : {std::pair{0.5f, "3"}, {1.5f, "2"}, {2.5f, "1"}}) {
        RunUntil(start + t);
        EXPECT_EQ(Showing(), expected) << t;
        EXPECT_TRUE(Shown(screen));
    }
    // Brackets the end by two frames on either side: nothing reported at 2.96875 s, one report by
    // 3.03125 s.
    RunUntil(start + 3.0f - 2 * kFrame);
    EXPECT_TRUE(closedAt.empty());
    RunUntil(start + 3.0f + 2 * kFrame);
    ASSERT_EQ(closedAt.size(), 1u);
    EXPECT_NEAR(closedAt[0] - start, 3.0f, 2 * kFrame);
    EXPECT_TRUE(hiddenWhenReported);
    EXPECT_EQ(Showing(), "");
    // Another three seconds, a full countdown's length, would expose a repeated report.
    RunUntil(start + 6.0f);
    EXPECT_EQ(closedAt.size(), 1u);
}

TEST_F(TutorialScreenTest, WithoutSubscriberOrWithAMissingLabelTheCountdownStillCloses) {
    screen.object().transform();  // labels stay as built
    screen.two->object().Destroy();
    Frames();
    int closed = 0;
    screen.Open();
    screen.StartAnimation();
    // Two labels at one second apiece plus a 0.1 s margin: the missing label's second must be
    // skipped, not waited out.
    RunUntil(now() + 2.1f);
    EXPECT_TRUE(Hidden(screen));
    screen.OnClosed.Add([&] { ++closed; });
    screen.Open();
    screen.StartAnimation();
    RunUntil(now() + 2.1f);
    EXPECT_EQ(closed, 1);
}

}  // namespace
