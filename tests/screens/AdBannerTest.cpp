/*
 * Runs the shipped banner prefab against a simulated ad mediation and checks that its strip
 * appears, takes its colour and sits at the screen edge as the mediation's banner does. The
 * fixture registers component types, adds systems and platform services, and then instantiates the
 * prefab; a test adds the ads front itself through MakeFront. The banner tests change the
 * mediation and let two frames pass before they read the view. The last test goes another way: it
 * presses keys and watches the ad panel of the services.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScreensFixture.h"
#include "ads/AdsDisplay.h"
#include "engine/anim/AnimComponents.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/platform/AdPanel.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/SimulatedAdMediation.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/RegisterUiComponents.h"
#include "engine/ui/UiSystem.h"
#include "game/GameSettings.h"
#include "screens/AdBannerView.h"
#include "screens/DeveloperAdKeys.h"
#include "screens/ScreensComponents.h"

namespace {

using engine::platform::AdFormat;
using engine::platform::BannerPosition;

/// The shipped banner prefab over the desktop device services, with an ads front whose ads load at once.
class AdBannerTest : public screens_testing::ScreensFixture {
protected:
    // The component types go into the registry before Instantiate below, because the prefab
    // library builds objects from that registry.
    AdBannerTest() {
        // The settings are one shared instance, so they are reset here and again in the destructor
        // to keep one test's values out of the next.
        game::GameSettings::ResetInstance();
        world.log().SetEnabled(false);
        engine::RegisterUiComponents(registry);
        engine::RegisterAnimComponents(registry);
        engine::RegisterRenderComponents(registry);
        screens::RegisterScreensComponents(registry);
        world.AddSystem<engine::platform::PlatformSystem>();
        world.AddSystem<engine::UiSystem>();
        input->SetScreenSize({1080, 1920});
        engine::platform::PlatformSettings settings;
        // With these times a run of 0.2 s covers a load (0.05 s), and a wait of 1 s covers an ad
        // (0.5 s) and the load after it.
        settings.ads.loadDelaySeconds = 0.05f;
        settings.ads.adDurationSeconds = 0.5f;
        services = &world.Own(std::make_unique<engine::platform::PlatformServices>(settings, &world.log()));

        std::string error;
        engine::Object* root =
            prefabs.Instantiate(world.scenes().active(), "screens/AdBanner", nullptr, &error);
        // A failed EXPECT does not stop the constructor: view stays null, so the tests that use it
        // assert on it first.
        EXPECT_NE(root, nullptr) << error;
        view = root != nullptr ? root->GetComponent<screens::AdBannerView>() : nullptr;
    }
    ~AdBannerTest() override { game::GameSettings::ResetInstance(); }

    Ads::AdsDisplay& MakeFront() {
        // The probe address is set between BeginCreation and EndCreation, so it is in place by the
        // time the front's creation ends.
        world.BeginCreation();
        auto* front = world.scenes().active().CreateObject("Ads").AddComponent<Ads::AdsDisplay>();
        front->probeUrl = "http://127.0.0.1:1/";  // refused at once: no waiting on a network
        world.EndCreation();
        return *front;
    }
    engine::platform::SimulatedAdMediation& mediation() { return *services->simulatedAdMediation(); }

    engine::ComponentRegistry registry;
    // Must stay below registry: members are built in declaration order, and this one takes
    // registry.
    engine::PrefabLibrary prefabs{engine::AssetFolder(), registry};
    engine::platform::PlatformServices* services = nullptr;
    screens::AdBannerView* view = nullptr;
};

TEST_F(AdBannerTest, FollowsTheFrontsBannerWhereAndWhileTheMediationShowsIt) {
    ASSERT_TRUE(view != nullptr && view->strip && view->background);
    EXPECT_NE(world.FindComponent<screens::DeveloperAdKeys>(), nullptr);
    Ads::AdsDisplay& front = MakeFront();
    RunUntil(0.2f);
    // The front asks to show the banner before it creates it: the mediation keeps that request.
    ASSERT_NE(mediation().FindBanner(front.bannerAdUnitId), nullptr);
    EXPECT_TRUE(view->shown());

    // The banner is hidden at the mediation, not through the front, so the view has to follow what
    // the mediation shows.
    mediation().HideBanner(front.bannerAdUnitId);
    Frames(2);
    EXPECT_FALSE(view->shown());
    EXPECT_TRUE(Hidden(*view));

    const engine::Color teal{0.0f, 0.5f, 0.5f, 1.0f};
    // The colour is set while the banner is hidden and must still be there once it shows again.
    mediation().SetBannerBackgroundColor(front.bannerAdUnitId, teal);
    mediation().ShowBanner(front.bannerAdUnitId);
    Frames(2);
    ASSERT_TRUE(view->shown());
    EXPECT_EQ(GroupOf(*view).alpha, 1.0f);
    EXPECT_FALSE(GroupOf(*view).blocksRaycasts);  // taps go on to the game
    EXPECT_EQ(view->background->color, teal);
    // Screen y counts up from the bottom edge: a bottom banner starts at y 0 and a top one ends at
    // y 1920. The height may lie anywhere between 50 and 300.
    const engine::ScreenRect bottom = view->strip->screenRect();
    EXPECT_FLOAT_EQ(bottom.min.y, 0.0f);
    EXPECT_FLOAT_EQ(bottom.min.x, 0.0f);
    EXPECT_FLOAT_EQ(bottom.max.x, 1080.0f);
    EXPECT_GT(bottom.max.y, 50.0f);
    EXPECT_LT(bottom.max.y, 300.0f);

    // Creating the same unit again moves the strip to the top, with no new ShowBanner call.
    mediation().CreateBanner(front.bannerAdUnitId, BannerPosition::TopCenter);
    Frames(2);
    EXPECT_FLOAT_EQ(view->strip->screenRect().max.y, 1920.0f);

    mediation().HideBanner(front.bannerAdUnitId);
    Frames(2);
    EXPECT_FALSE(view->shown());
    EXPECT_TRUE(Hidden(*view));
}

TEST_F(AdBannerTest, AnUnitOfItsOwnIgnoresTheFrontsBanner) {
    ASSERT_NE(view, nullptr);
    view->adUnitId = "ffffffffffffffff";
    MakeFront();
    RunUntil(0.2f);
    // The front's banner is shown explicitly, so a hidden view proves that the unit differs and
    // not that nothing was on show.
    mediation().ShowBanner(Ads::AdsDisplay::instance()->bannerAdUnitId);
    Frames(2);
    EXPECT_FALSE(view->shown());
    mediation().CreateBanner(view->adUnitId, BannerPosition::BottomCenter);
    mediation().ShowBanner(view->adUnitId);
    Frames(2);
    EXPECT_TRUE(view->shown());
}

TEST_F(AdBannerTest, DeveloperKeysOpenTheStandInAdsOnlyWhenOneIsReady) {
    // No front yet: the keys ask for nothing that could open.
    input->scripted().PressKey("f9");
    Frames(3);
    EXPECT_FALSE(services->adPanel()->open());

    MakeFront();
    RunUntil(0.3f);
    ASSERT_TRUE(Ads::AdsDisplay::InterstitialReady());
    struct Case {
        const char* key;
        AdFormat format;
    };
    // The two names differ in case, so both spellings of a key have to work.
    for (const Case& c : {Case{"F9", AdFormat::Interstitial}, Case{"f10", AdFormat::Rewarded}}) {
        SCOPED_TRACE(c.key);
        input->scripted().PressKey(c.key);
        Frames(3);
        ASSERT_TRUE(services->adPanel()->open());
        EXPECT_EQ(services->adPanel()->request().format, c.format);
        // Without this wait the second pass would find the first pass's ad still open.
        RunUntil(now() + 1.0f);  // closes by itself headless, and the unit reloads
        EXPECT_FALSE(services->adPanel()->open());
    }
    EXPECT_EQ(Ads::AdsDisplay::interPlace(), "developer");
}

}  // namespace
