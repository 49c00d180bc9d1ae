/*
 * Checks what screens share: how they begin, and how they open and close through their
 * CanvasGroup. It also covers the canvas fitter and the counters and title of the in-match screen.
 * ProbeScreen reports from inside Initialize whether its group was already transparent, which
 * reveals the order of the startup steps. Flags and references are set between making a component
 * and the first Frames call, since that call is what begins the screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/ui/CanvasScaler.h"
#include "screens/GamePlayScreen.h"
#include "screens/GuiFitter.h"
#include "screens/GuiScreen.h"

namespace {

using engine::Object;

using screens::GamePlayScreen;
using screens::GuiScreen;
using screens_testing::ScreensFixture;

/// Records whether its panel was showing when it was initialised.
class ProbeScreen : public GuiScreen {
public:
    // Must be set before the first frame, as Initialize uses it unchecked. It points to a vector
    // local to the loop pass, so the screen is destroyed before that pass ends.
    std::vector<std::string>* calls = nullptr;

protected:
    void Initialize() override {
        const auto* group = GetComponent<engine::CanvasGroup>();
        // Anything but alpha 0 counts as open. For a screen visible at startup this says that it
        // was not closed before Initialize, not that Open has already run.
        calls->push_back(group->alpha == 0.0f ? "Initialize(closed)" : "Initialize(open)");
    }
};

class GuiScreenTest : public ScreensFixture {};

TEST_F(GuiScreenTest, BeginningClosesThenInitialisesOrInitialisesThenOpens) {
    struct Case {
        bool visible;
        std::string initialize;
        bool shownAfter;
    };
    for (const Case& c : {Case{false, "Initialize(closed)", false}, Case{true, "Initialize(open)", true}}) {
        std::vector<std::string> calls;
        auto& screen = MakeScreen<ProbeScreen>();
        screen.calls = &calls;
        screen.visibleAtGameStartup = c.visible;
        Frames();
        EXPECT_EQ(calls, std::vector<std::string>{c.initialize}) << c.visible;
        EXPECT_EQ(Shown(screen), c.shownAfter);
        EXPECT_EQ(Hidden(screen), !c.shownAfter);
        // A closed screen's object stays active; closing shows in the group alone.
        EXPECT_TRUE(screen.object().activeSelf());
        screen.object().Destroy();
        Frames();
    }
}

TEST_F(GuiScreenTest, OpenAndCloseOnlyTouchTheControlGroup) {
    auto& screen = MakeScreen<GamePlayScreen>();
    Frames();
    screen.Open();
    EXPECT_TRUE(Shown(screen));
    EXPECT_TRUE(screen.isOpen());
    screen.Close();
    EXPECT_TRUE(Hidden(screen));
    EXPECT_FALSE(screen.isOpen());
    EXPECT_TRUE(screen.object().activeSelf());

    // Without a control group nothing happens, and nothing breaks.
    auto* bare = Make("Bare").AddComponent<GamePlayScreen>();
    Frames();
    bare->Open();
    bare->Close();
    EXPECT_FALSE(bare->isOpen());
}

TEST_F(GuiScreenTest, FitterLeansToTheHeightOnlyOnScreensMoreThanTwiceAsTallAsWide) {
    struct Case {
        engine::Vec2 screen;
        float match;
    };
    // The ratio must exceed 2. 2160 / 1080 is exactly 2 and keeps the 0.25 set below, while 2340 /
    // 1080 is about 2.17 and gets 0.6.
    for (const Case& c : {Case{{1080, 1920}, 0.25f}, Case{{1080, 2160}, 0.25f}, Case{{1080, 2340}, 0.6f}}) {
        input->SetScreenSize(c.screen);
        Object& canvas = Make("Canvas");
        // The canvas stays inactive until both components and the starting match value are in
        // place. The result is read straight after activation with no frame between, so the fitter
        // has to act during it.
        canvas.SetActive(false);
        canvas.AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 0.25f;
        canvas.AddComponent<screens::GuiFitter>();
        canvas.SetActive(true);
        EXPECT_FLOAT_EQ(canvas.GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, c.match)
            << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(GuiScreenTest, InFightCountersAndFightTitle) {
    auto& screen = MakeScreen<GamePlayScreen>();
    auto& alive = Label("Alive");
    auto& victims = Label("Victims");
    auto& fight = Label("Fight", nullptr, false);
    screen.aliveAmountLabel = &alive;
    screen.victimsAmountLabel = &victims;
    screen.fightText = &fight;
    Frames();

    screen.SetVictimsAmount(0);
    // Setting the total also fills the alive count, hence "10/10"; SetAliveAmount then changes the
    // first number and keeps the total.
    screen.SetAliveTotal(10);
    EXPECT_EQ(alive.text(), "10/10");
    screen.SetAliveAmount(9);
    EXPECT_EQ(alive.text(), "9/10");
    screen.SetVictimsAmount(12);
    EXPECT_EQ(victims.text(), "12");
    // Every layer of a label gets the text, the shadow too.
    EXPECT_EQ(alive.textElements[0]->text, "9/10");

    screen.AnimateFightText();
    EXPECT_TRUE(fight.object().activeSelf());
    EXPECT_FLOAT_EQ(fight.transform().localScale().x, 0.0f);
    RunUntil(now() + 0.5f);
    const float halfway = fight.transform().localScale().x;
    // Loose bounds: the title must be growing halfway through its second, whatever the exact
    // curve.
    EXPECT_GT(halfway, 0.3f);
    EXPECT_LT(halfway, 1.0f);
    RunUntil(now() + 0.5f + 2 * kFrame);
    EXPECT_FALSE(fight.object().activeSelf());
    // The scale is back at 1 although the label is hidden, so the animation leaves no trace on it.
    EXPECT_FLOAT_EQ(fight.transform().localScale().x, 1.0f);
}

}  // namespace
