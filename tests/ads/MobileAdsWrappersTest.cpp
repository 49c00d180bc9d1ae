/*
 * Tests the interstitial, rewarded and banner wrappers against fake ads that load at once and
 * raise no events of their own. A test shows an ad through its wrapper, raises the ad's events on
 * a second thread, and then ticks the world, which is when the wrapper calls back on the main
 * thread and requests the next ad. The length of the fake's ad lists therefore tells how many
 * requests were made. The last test runs the same path against the simulated service with real
 * delays.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdsTestWorld.h"
#include "ads/BannerHolder.h"
#include "ads/Interstitial.h"
#include "ads/Rewarded.h"
#include "engine/platform/MobileAds.h"
#include "engine/platform/SimulatedMobileAds.h"

namespace Ads {
namespace {

using engine::platform::AdReward;
using engine::platform::BannerPosition;
using engine::platform::MobileAdRequest;

// Ads that load at once and whose events the test raises itself, from a thread of its choosing.
struct FakeInterstitialAd final : engine::platform::MobileInterstitialAd {
    void Load(const MobileAdRequest&) override { loaded = true; }
    bool IsLoaded() const override { return loaded; }
    // Showing uses up the load, so a second show needs a new ad. No close is raised here: until
    // the test raises OnAdClosed itself, the ad counts as being on screen.
    void Show() override {
        loaded = false;
        ++shows;
    }
    void Destroy() override { destroyed = true; }
    std::atomic<bool> loaded{false};
    int shows = 0;
    bool destroyed = false;
};

struct FakeRewardedAd final : engine::platform::MobileRewardedAd {
    void Load(const MobileAdRequest&) override { loaded = true; }
    bool IsLoaded() const override { return loaded; }
    void Show() override {
        loaded = false;
        ++shows;
    }
    void Destroy() override { destroyed = true; }
    std::atomic<bool> loaded{false};
    int shows = 0;
    bool destroyed = false;
};

// Hands out fake ads and keeps a shared pointer to each, so a test can still read `destroyed` or
// raise a late event after the wrapper has let the ad go. The lists are in request order: index 0
// is the first ad and index 1 its successor.
struct FakeMobileAds final : engine::platform::MobileAds {
    std::shared_ptr<engine::platform::MobileInterstitialAd> CreateInterstitialAd(std::string_view) override {
        interstitials.push_back(std::make_shared<FakeInterstitialAd>());
        return interstitials.back();
    }
    std::shared_ptr<engine::platform::MobileRewardedAd> CreateRewardedAd(std::string_view unit) override {
        rewardedUnits.emplace_back(unit);
        rewarded.push_back(std::make_shared<FakeRewardedAd>());
        return rewarded.back();
    }
    // Banners raise no events in these tests, so the simulated service supplies the view.
    std::unique_ptr<engine::platform::MobileBannerView> CreateBannerView(std::string_view unit,
                                                                         BannerPosition position) override {
        return simulated.CreateBannerView(unit, position);
    }
    std::vector<std::shared_ptr<FakeInterstitialAd>> interstitials;
    std::vector<std::shared_ptr<FakeRewardedAd>> rewarded;
    std::vector<std::string> rewardedUnits;
    engine::platform::SimulatedMobileAds simulated;
};

// Runs `raise` on a thread of its own and waits for it to end. Because of the join, the events
// have been raised in full before the next line, so a following Tick is sure to come after them,
// and lambdas may capture the test's locals by reference.
template <class Raise>
void OnServiceThread(Raise raise) {
    std::thread service(raise);
    service.join();
}

class MobileAdsWrappersTest : public ads_testing::AdsTestWorld {
protected:
    void SetUp() override {
        MakeWorld();
        auto owned = std::make_unique<FakeMobileAds>();
        // The raw pointer is taken before ownership moves into the services, since `owned` is null
        // afterwards. Tests make their wrappers after this, so the wrappers find the fake and not
        // the desktop service.
        ads = owned.get();
        services->Replace(std::unique_ptr<engine::platform::MobileAds>(std::move(owned)));
    }
    FakeMobileAds* ads = nullptr;
};

TEST_F(MobileAdsWrappersTest, InterstitialWaitsForItsMinimumIntervalOfGameTime) {
    auto& interstitial = Make<Interstitial>("Interstitial", [](Interstitial&) {});
    interstitial.Initialize(10.0f, "unit/inter");
    ASSERT_EQ(ads->interstitials.size(), 1u);
    EXPECT_TRUE(ads->interstitials[0]->IsLoaded());
    EXPECT_FALSE(interstitial.Ready());  // the first 10 s count from 0
    int closed = 0;
    interstitial.Show([&] { ++closed; });
    EXPECT_EQ(closed, 1);  // not ready: at once
    EXPECT_EQ(ads->interstitials[0]->shows, 0);

    // Steps of 0.25 are exact in binary floating point, so the summed time has no rounding error
    // and the loop ends at the first frame time above 10.
    while (world->time().time <= 10.0f)
        world->Tick(0.25f);
    world->Tick(0.25f);  // `time` is the frame's start time
    ASSERT_TRUE(interstitial.Ready());
    interstitial.Show([&] { ++closed; });
    EXPECT_EQ(ads->interstitials[0]->shows, 1);
    // The interval counts from the show, not from the close, which has not happened yet.
    EXPECT_FLOAT_EQ(interstitial.lastShowTime, world->time().time);
    OnServiceThread([&] { ads->interstitials[0]->OnAdClosed.Raise(); });
    EXPECT_EQ(closed, 1);  // only the main thread calls back
    world->Tick(0.25f);
    EXPECT_EQ(closed, 2);
    ASSERT_EQ(ads->interstitials.size(), 2u);  // the next ad is requested, the old one released
    EXPECT_TRUE(ads->interstitials[0]->destroyed);
    EXPECT_FALSE(interstitial.Ready());  // loaded, but within the interval again
}

TEST_F(MobileAdsWrappersTest, RewardedHandsTheOutcomeToTheMainThread) {
    auto& rewarded = Make<Rewarded>("Rewarded", [](Rewarded&) {});
    rewarded.Initialize("");
    // An empty unit id falls back to the default one.
    ASSERT_EQ(ads->rewardedUnits, std::vector<std::string>{std::string(Rewarded::kDefaultAdUnitId)});

    struct Outcome {
        std::vector<bool> results;
        std::vector<std::thread::id> threads;
    } outcome;
    // Notes the thread next to the result, so that the test can later prove that no callback ran
    // on the service thread.
    auto record = [&](bool earned) {
        outcome.results.push_back(earned);
        outcome.threads.push_back(std::this_thread::get_id());
    };

    // Watched: the reward comes before the close.
    rewarded.Show(record);
    // The capture copies the shared pointer on the main thread, so the service thread never reads
    // the `rewarded` list, which grows when the next ad is requested.
    OnServiceThread([ad = ads->rewarded[0]] {
        ad->OnUserEarnedReward.Raise(AdReward{"coin", 1});
        ad->OnAdClosed.Raise();
    });
    EXPECT_TRUE(outcome.results.empty());
    world->Tick(ads_testing::kFrame);
    // Two events give one result: the reward answers true, and the close after it must not add a
    // false.
    EXPECT_EQ(outcome.results, std::vector<bool>{true});

    // Closed early: no reward.
    ASSERT_EQ(ads->rewarded.size(), 2u);
    rewarded.Show(record);
    OnServiceThread([ad = ads->rewarded[1]] { ad->OnAdClosed.Raise(); });
    world->Tick(ads_testing::kFrame);
    EXPECT_EQ(outcome.results, (std::vector<bool>{true, false}));
    for (const auto id : outcome.threads)
        EXPECT_EQ(id, std::this_thread::get_id());

    // Not loaded: false at once.
    ads->rewarded.back()->loaded = false;
    // The second close requested a third ad, and clearing its loaded flag makes this show fail. No
    // Tick follows, so the false has to come from within the call.
    rewarded.Show(record);
    EXPECT_EQ(outcome.results, (std::vector<bool>{true, false, false}));
}

// The reward pays as soon as it comes, but the ad stays on screen until its close: only then is it
// released and the next one asked for. A close repeated after that does not end the next request.
TEST_F(MobileAdsWrappersTest, RewardBeforeTheCloseKeepsTheAdOnScreenUntilItCloses) {
    auto& rewarded = Make<Rewarded>("Rewarded", [](Rewarded&) {});
    rewarded.Initialize("unit/rew");
    std::vector<bool> results;
    rewarded.Show([&](bool earned) { results.push_back(earned); });
    OnServiceThread([ad = ads->rewarded[0]] { ad->OnUserEarnedReward.Raise(AdReward{"coin", 1}); });
    world->Tick(ads_testing::kFrame);
    ASSERT_EQ(results, std::vector<bool>{true});
    // The callback has been paid, yet no second ad is requested while the first is still showing.
    EXPECT_EQ(ads->rewarded.size(), 1u);
    EXPECT_FALSE(ads->rewarded[0]->destroyed) << "the ad is still on screen";

    OnServiceThread([ad = ads->rewarded[0]] { ad->OnAdClosed.Raise(); });
    world->Tick(ads_testing::kFrame);
    EXPECT_EQ(results, std::vector<bool>{true});
    ASSERT_EQ(ads->rewarded.size(), 2u);
    EXPECT_TRUE(ads->rewarded[0]->destroyed);

    // The next ad is shown before a repeated close of the first one arrives.
    rewarded.Show([&](bool earned) { results.push_back(earned); });
    // This close comes from the first ad while the second is on screen. If the wrapper did not
    // tell the two apart, it would answer the second caller with false and request a third ad.
    OnServiceThread([ad = ads->rewarded[0]] { ad->OnAdClosed.Raise(); });
    world->Tick(ads_testing::kFrame);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(ads->rewarded.size(), 2u);
    OnServiceThread([ad = ads->rewarded[1]] {
        ad->OnUserEarnedReward.Raise(AdReward{"coin", 1});
        ad->OnAdClosed.Raise();
    });
    world->Tick(ads_testing::kFrame);
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
}

// Initialize again while an ad is on screen (a scene binding it twice): the shown ad is not replaced, its
// close still reaches the caller, and the next ad comes from the new unit.
TEST_F(MobileAdsWrappersTest, InitializeDuringAShowKeepsThePendingCallback) {
    auto& interstitial = Make<Interstitial>("Interstitial", [](Interstitial&) {});
    interstitial.Initialize(0.0f, "unit/inter");
    world->Tick(0.25f);
    int closed = 0;
    interstitial.Show([&] { ++closed; });
    interstitial.Initialize(0.0f, "unit/inter2");
    // The second Initialize takes over the new unit id but makes no request, because a replaced ad
    // would take the waiting callback with it. The request for "unit/inter2" follows once the
    // close has been handled.
    EXPECT_EQ(ads->interstitials.size(), 1u);
    OnServiceThread([ad = ads->interstitials[0]] { ad->OnAdClosed.Raise(); });
    world->Tick(0.25f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(interstitial.adUnitId, "unit/inter2");
    EXPECT_EQ(ads->interstitials.size(), 2u);

    auto& rewarded = Make<Rewarded>("Rewarded", [](Rewarded&) {});
    rewarded.Initialize("unit/rew");
    std::vector<bool> results;
    rewarded.Show([&](bool earned) { results.push_back(earned); });
    rewarded.Initialize("unit/rew2");
    EXPECT_EQ(ads->rewarded.size(), 1u);
    OnServiceThread([ad = ads->rewarded[0]] {
        ad->OnUserEarnedReward.Raise(AdReward{"coin", 1});
        ad->OnAdClosed.Raise();
    });
    world->Tick(ads_testing::kFrame);
    EXPECT_EQ(results, std::vector<bool>{true}) << "the revive would wait for ever";
    // One request per unit, in this order, shows that the new id was used for the ad after the
    // close and not during the show.
    EXPECT_EQ(ads->rewardedUnits, (std::vector<std::string>{"unit/rew", "unit/rew2"}));
}

TEST_F(MobileAdsWrappersTest, ShowWithoutCallbackOnlyRequestsTheNextAd) {
    auto& interstitial = Make<Interstitial>("Interstitial", [](Interstitial&) {});
    interstitial.Initialize(0.0f, "unit/inter");
    world->Tick(0.25f);
    ASSERT_TRUE(interstitial.Ready());
    // A null callback is allowed. The close must still be handled, or no further ad would be
    // requested.
    interstitial.Show(nullptr);
    OnServiceThread([ad = ads->interstitials[0]] { ad->OnAdClosed.Raise(); });
    world->Tick(0.25f);
    EXPECT_EQ(ads->interstitials.size(), 2u);
}

TEST_F(MobileAdsWrappersTest, BannerHolderOnlyCreatesTheView) {
    BannerHolder holder(services->mobileAds(), "unit/banner");
    ASSERT_NE(holder.banner, nullptr);
    EXPECT_EQ(holder.banner->adUnitId(), "unit/banner");
    EXPECT_EQ(holder.banner->position(), BannerPosition::BottomCenter);
    // Creating the holder does not put the banner on screen.
    EXPECT_FALSE(holder.banner->visible());
}

// The same hand-off against the threaded desktop service, end to end.
TEST(MobileAdsWrappersSimulatedTest, RewardedAdOfTheSimulatedServicePaysOnTheMainThread) {
    engine::World world(1);
    engine::platform::PlatformSettings settings;
    settings.ads.loadDelaySeconds = 0.01f;
    settings.ads.adDurationSeconds = 0.01f;
    world.Own(std::make_unique<engine::platform::PlatformServices>(settings));
    auto* rewarded = world.scenes().active().CreateObject("Rewarded").AddComponent<Rewarded>();
    rewarded->Initialize("unit/rew");
    // Loading runs on the service's own clock, so this loop sleeps without ticking the world. It
    // gives up after 2000 rounds of 2 ms, about 4 s, and the assertion below then fails instead of
    // the test hanging.
    for (int i = 0; i < 2000 && !rewarded->Ready(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(rewarded->Ready());
    std::vector<bool> results;
    // A default thread id matches no running thread, so the last check also fails if the callback
    // never ran.
    std::thread::id callbackThread;
    rewarded->Show([&](bool earned) {
        results.push_back(earned);
        callbackThread = std::this_thread::get_id();
    });
    // Here the world has to tick, because the callback is delivered during a Tick. The sleep gives
    // the service thread real time to finish the ad.
    for (int i = 0; i < 2000 && results.empty(); ++i) {
        world.Tick(ads_testing::kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
}

}  // namespace
}  // namespace Ads
