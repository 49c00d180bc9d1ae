#include <gtest/gtest.h>

#include <memory>

#include "ScreensFixture.h"
#include "engine/platform/AdPanel.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/render/WorldText.h"
#include "screens/AdPanelView.h"
#include "screens/VictimAddedAnimation.h"

namespace {

using engine::Object;
using screens::VictimAddedAnimation;

class PopUpTest : public screens_testing::ScreensFixture {
protected:
    VictimAddedAnimation& MakePopUp() {
        Object& o = world.scenes().active().CreateObject("VictimAdded");
        Object& shadow = world.scenes().active().CreateObject("Shadow", &o);
        auto* popUp = o.AddComponent<VictimAddedAnimation>();
        popUp->amountLabel = o.AddComponent<engine::WorldText>();
        popUp->amountShadow = shadow.AddComponent<engine::WorldText>();
        // Left inactive, as Show is what activates it.
        o.SetActive(false);
        return *popUp;
    }
};

TEST_F(PopUpTest, VictimPopUpWaitsBouncesAndIgnoresShowsWhileRunning) {
    VictimAddedAnimation& popUp = MakePopUp();
    const float start = now();
    popUp.Show(12);
    EXPECT_EQ(popUp.amountLabel->text, "+12");
    EXPECT_EQ(popUp.amountShadow->text, "+12");
    EXPECT_TRUE(popUp.object().activeSelf());
    // Times count from Show: the scale is still 0 at 0.45 s, near its peak of 1.2 at 0.8 s, and
    // the object goes inactive at 1.25 s.
    RunUntil(start + 0.45f);
    EXPECT_FLOAT_EQ(popUp.transform().localScale().x, 0.0f);
    RunUntil(start + 0.8f);
    EXPECT_NEAR(popUp.transform().localScale().x, 1.2f, 0.02f);
    EXPECT_FLOAT_EQ(popUp.transform().localScale().y, popUp.transform().localScale().z);

    popUp.Show(3);  // a second victim within the pop-up: not shown
    EXPECT_EQ(popUp.amountLabel->text, "+12");

    // Still measured from the first Show, so the ignored second one must not have prolonged the
    // pop-up either.
    RunUntil(start + 1.25f - 2 * kFrame);
    EXPECT_TRUE(popUp.object().activeSelf());
    RunUntil(start + 1.25f + 2 * kFrame);
    EXPECT_FALSE(popUp.object().activeSelf());
    EXPECT_FLOAT_EQ(popUp.transform().localScale().x, 1.0f);

    // Once the first run has ended, a new Show is accepted again.
    popUp.Show(5);
    EXPECT_EQ(popUp.amountLabel->text, "+5");
}

TEST_F(PopUpTest, AdPanelViewShowsTheOpenAdAndForwardsPresses) {
    engine::platform::PlatformSettings settings;
    settings.ads.autoClose = false;
    world.AddSystem<engine::platform::PlatformSystem>();
    auto& services = world.Own(std::make_unique<engine::platform::PlatformServices>(settings));
    engine::platform::AdPanel* ad = services.adPanel();
    ASSERT_NE(ad, nullptr);
    // With closing by itself turned off, the ad stays open past its two seconds until PressClose
    // ends it.
    ad->SetAutoClose(false);

    Object& root = Make("AdPanel");
    // The CanvasGroup is what the view is shown and hidden through, so it is added before the
    // view.
    root.AddComponent<engine::CanvasGroup>();
    Object& closeControl = Make("Close", &root);
    Object& countdown = Make("Countdown", &root);
    auto* view = root.AddComponent<screens::AdPanelView>();
    view->closeButton = closeControl.AddComponent<engine::UiButton>();
    view->countdownLabel = countdown.AddComponent<engine::UiText>();
    Frames();
    EXPECT_TRUE(Hidden(*view));

    // Two flags, because the callback's argument alone could not tell an ad closed early from one
    // not closed yet.
    bool watched = false;
    bool closed = false;
    ASSERT_TRUE(ad->Open(
        {engine::platform::AdFormat::Interstitial, "unit", "ads_on_replay", 2.0f}, [] {},
        [&](bool w) {
            closed = true;
            watched = w;
        }));
    Frames(2);
    EXPECT_TRUE(Shown(*view));
    EXPECT_EQ(view->countdownLabel->text, "2");
    EXPECT_FALSE(closeControl.activeSelf());
    view->PressClose();  // ignored during the countdown
    EXPECT_TRUE(ad->open());

    // The ad lasts 2 s, so its countdown is over and the close control may appear.
    RunUntil(now() + 2.5f);
    EXPECT_TRUE(closeControl.activeSelf());
    view->PressClose();
    // The callback runs inside PressClose; the view itself is checked a frame later.
    EXPECT_TRUE(closed);
    EXPECT_TRUE(watched);
    Frames();
    EXPECT_TRUE(Hidden(*view));
}

}  // namespace
