/*
 * Exercises the ad front against simulated mediation, local attribution and a loopback server that
 * answers its connectivity probe. A typical test builds a world with a chosen fill rate, makes a
 * front, runs 0.3 s so that the first loads finish, then requests an ad. The probe for a request
 * answers from another thread, so tests call `AwaitProbes` before they look at its outcome. Events
 * are compared as text lines, and those for started and watched ads end in the probe's result, 1
 * or 0. The server, the gate and the hit counter are shared by the whole suite.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdsDisplay.h"
#include "ads/AdsTestWorld.h"
#include "engine/net/LoopbackServer.h"
#include "engine/platform/LocalAttribution.h"
#include "engine/platform/SimulatedAdMediation.h"

namespace Ads {
namespace {

using Strings = std::vector<std::string>;

// Nothing listens on port 1: the probe is refused at once.
constexpr const char* kOfflineUrl = "http://127.0.0.1:1/";

class AdsDisplayTest : public ads_testing::AdsTestWorld {
protected:
    static void SetUpTestSuite() {
        // One server serves the whole suite, so its handlers use static members and not a fixture
        // instance.
        server = std::make_unique<engine::net::testing::LoopbackServer>();
        auto status = [](int code) {
            return [code](const httplib::Request&, httplib::Response& response) {
                response.status = code;
                response.set_content("<html>home page of the probe site, long enough to be cut</html>",
                                     "text/html");
            };
        };
        server->server().Get("/", status(200));
        server->server().Get("/298", status(298));
        server->server().Get("/299", status(299));
        server->server().Get("/500", status(500));
        // Answers only once a test opens the gate: a probe out on a slow network.
        server->server().Get("/slow", [](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(gate.lock);
            // The stopping check lets a handler leave once the server shuts down, even with the
            // gate closed.
            gate.changed.wait(lock, [] { return gate.open || server->stopping(); });
            response.set_content("late", "text/plain");
        });
        server->server().Get("/count", [](const httplib::Request&, httplib::Response& response) {
            ++hits;
            response.set_content("counted", "text/plain");
        });
        server->Start();
    }
    static void TearDownTestSuite() {
        // Releases a handler that may still wait at the gate before the server is destroyed.
        OpenGate();
        server.reset();
    }
    static void OpenGate() {
        {
            // The flag changes under the lock, so a handler cannot test it, miss the change and
            // then sleep through the notification.
            std::lock_guard lock(gate.lock);
            gate.open = true;
        }
        gate.changed.notify_all();
    }

    AdsDisplay& MakeFront(bool online = true, const std::string& name = "Ads") {
        return Make<AdsDisplay>(
            name, [&](AdsDisplay& front) { front.probeUrl = online ? server->Url("/") : kOfflineUrl; });
    }
    engine::platform::SimulatedAdMediation& mediation() { return *services->simulatedAdMediation(); }

    /// Frames of no time until the kept front's probes have answered: the probe runs on its own thread,
    /// so its answer comes after some real time, never inside the request.
    void AwaitProbes() {
        AdsDisplay* front = AdsDisplay::instance();
        // Ticks of 0 s let answers be delivered without moving ad durations or retry timers on.
        // The bound is 20000 sleeps of 1 ms, so at least 20 s pass before giving up; without a
        // front there is nothing to wait for.
        for (int i = 0; i < 20000 && front != nullptr && front->probesPending() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            world->Tick(0.0f);
        }
        // A fatal check ends this helper alone: the calling test carries on after it.
        ASSERT_TRUE(front == nullptr || front->probesPending() == 0) << "a probe never answered";
    }

    static std::unique_ptr<engine::net::testing::LoopbackServer> server;
    // Shared by the slow handler and the tests; once opened it stays open for the rest of the run.
    static struct Gate {
        std::mutex lock;
        std::condition_variable changed;
        bool open = false;
    } gate;
    // Atomic because the handler counts on a server thread.
    static std::atomic<int> hits;
};

std::unique_ptr<engine::net::testing::LoopbackServer> AdsDisplayTest::server;
AdsDisplayTest::Gate AdsDisplayTest::gate;
std::atomic<int> AdsDisplayTest::hits{0};

TEST_F(AdsDisplayTest, ShownInterstitialReportsItsFunnelAndCallsBackOnceAfterClosing) {
    MakeWorld(1.0f);
    AdsDisplay& front = MakeFront();
    Run(0.3f);
    ASSERT_TRUE(AdsDisplay::InterstitialReady());

    int closed = 0;
    AdsDisplay::ShowInterstitial([&] { ++closed; }, "ads_on_levelend");
    EXPECT_EQ(closed, 0);
    // A request while the ad is on screen ends as soon as its probe answers, keeps the shown ad's
    // callback and renames the placement of the shown ad's later events.
    int second = 0;
    AdsDisplay::ShowInterstitial([&] { ++second; }, "ads_on_replay");
    AwaitProbes();
    EXPECT_EQ(second, 1);
    Run(0.1f);
    mediation().panel().PressClick();
    Run(0.7f);
    AwaitProbes();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(second, 1);
    // The started events carry the placement of their own request, while the watch events take the
    // latest one. For an interstitial, watched comes ahead of clicked, although the click was
    // pressed before the ad ended; a rewarded ad lists them the other way round.
    EXPECT_EQ(EventsA(), (Strings{"video_ads_started,interstitial,ads_on_levelend,success,1",
                                  "video_ads_started,interstitial,ads_on_replay,not_available,1",
                                  "video_ads_watch,interstitial,ads_on_replay, watched,1",
                                  "video_ads_watch,interstitial,ads_on_replay, clicked,1"}));
    EXPECT_EQ(AdsDisplay::interPlace(), "ads_on_replay");
    // The slot is emptied once used, so the extra run below finds no callback to repeat.
    EXPECT_FALSE(front.closedCallB);

    Run(0.3f);  // reloaded after the close
    EXPECT_TRUE(AdsDisplay::InterstitialReady());
    Run(1.0f);
    EXPECT_EQ(closed, 1);
}

TEST_F(AdsDisplayTest, WatchedRewardedAdPaysBeforeItsCallbackGetsTrue) {
    MakeWorld(1.0f);
    MakeFront();
    Run(0.3f);
    ASSERT_TRUE(AdsDisplay::RewardedAdReady());

    std::vector<bool> results;
    Strings eventsAtCallback;
    AdsDisplay::ShowRewarded([&](bool granted) {
        results.push_back(granted);
        // Copies the events at the moment of the callback; equality with the full list shows that
        // the watched event had been reported by then.
        eventsAtCallback = EventsA();
    });
    AwaitProbes();
    Run(0.1f);
    mediation().panel().PressClick();
    Run(0.7f);
    AwaitProbes();
    EXPECT_EQ(results, std::vector<bool>{true});
    // The first entry comes from the `RewardedAdReady` query above, not from the show request.
    const Strings expected{"video_ads_available", "video_ads_started,rewarded,ad_on_replay,success,1",
                           "video_ads_watch,reward,ad_on_replay, clicked,1",
                           "video_ads_watch,reward,ad_on_replay, watched,1"};
    EXPECT_EQ(eventsAtCallback, expected);
    EXPECT_EQ(EventsA(), expected);
    Run(0.3f);
    EXPECT_TRUE(AdsDisplay::RewardedAdReady());
}

TEST_F(AdsDisplayTest, StartedEventsCarryAvailabilityAndNetwork) {
    struct Case {
        float fill;
        bool online;
        const char* interstitial;
        const char* rewarded;
    };
    // Fill decides between success and not_available, the network decides the last digit, and
    // neither affects the other: a loaded ad is still shown offline, with a 0.
    const Case cases[] = {
        {1.0f, true, "video_ads_started,interstitial,ads_on_levelend,success,1",
         "video_ads_started,rewarded,ad_on_replay,success,1"},
        {1.0f, false, "video_ads_started,interstitial,ads_on_levelend,success,0",
         "video_ads_started,rewarded,ad_on_replay,success,0"},
        {0.0f, true, "video_ads_started,interstitial,ads_on_levelend,not_available,1",
         "video_ads_started,rewarded,ad_on_replay,not_available,1"},
        {0.0f, false, "video_ads_started,interstitial,ads_on_levelend,not_available,0",
         "video_ads_started,rewarded,ad_on_replay,not_available,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.interstitial));
        MakeWorld(c.fill);
        MakeFront(c.online);
        Run(0.3f);
        int closed = 0;
        AdsDisplay::ShowInterstitial([&] { ++closed; }, "ads_on_levelend");
        AwaitProbes();
        EXPECT_EQ(closed, c.fill == 0.0f ? 1 : 0);  // no ad: as soon as the probe answers
        Run(1.0f);
        AwaitProbes();
        EXPECT_EQ(closed, 1);
        std::vector<bool> results;
        AdsDisplay::ShowRewarded([&](bool granted) { results.push_back(granted); });
        AwaitProbes();
        if (c.fill == 0.0f) {
            EXPECT_EQ(results, std::vector<bool>{true});  // no ad: true at once
        }
        Run(1.0f);
        AwaitProbes();
        EXPECT_EQ(results, std::vector<bool>{true});
        const Strings events = EventsA();
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events.front(), c.interstitial);
        // Searched for because the watch events of a shown interstitial may lie between the two
        // started events.
        EXPECT_NE(std::find(events.begin(), events.end(), c.rewarded), events.end());
    }
}

TEST_F(AdsDisplayTest, WithoutAdsOnlyTheStartedAndAvailableEventsAreReported) {
    MakeWorld(0.0f);
    MakeFront();
    Run(0.3f);
    EXPECT_FALSE(AdsDisplay::InterstitialReady());
    // An empty callback is allowed: the request still reports its event.
    AdsDisplay::ShowInterstitial(nullptr, "ads_on_replay");
    EXPECT_FALSE(AdsDisplay::RewardedAdReady());
    EXPECT_FALSE(AdsDisplay::RewardedAdReady());
    Run(1.0f);
    AwaitProbes();
    // Each readiness query for a rewarded ad reports one available event, hence two; with no ad
    // shown there are no watch events.
    EXPECT_EQ(EventsA(), (Strings{"video_ads_started,interstitial,ads_on_replay,not_available,1",
                                  "video_ads_available", "video_ads_available"}));
}

TEST_F(AdsDisplayTest, FailedDisplayEndsTheRequestAndReloadsTheUnit) {
    MakeWorld(0.0f);
    AdsDisplay& front = MakeFront();
    Run(0.3f);
    mediation().settings().fillRate = 1.0f;  // the next load fills
    int closed = 0;
    std::vector<bool> results;
    // The callbacks are planted in the front's own slots because the ads are shown through the
    // mediation directly, past the front's request and its probe.
    front.closedCallB = [&] { ++closed; };
    front.closedCall_Reward = [&](bool granted) { results.push_back(granted); };
    // Shown with nothing loaded: the service reports display-failed for both units.
    mediation().ShowInterstitial(front.interstitialAdUnitId);
    mediation().ShowRewardedAd(front.rewardedAdUnitId);
    Run(0.05f);
    EXPECT_EQ(closed, 1);
    // A rewarded ad that fails to display still passes true to its callback.
    EXPECT_EQ(results, std::vector<bool>{true});
    // This is far short of the 15 s retry, so the new load must come from the display failure
    // itself.
    Run(0.3f);
    EXPECT_TRUE(AdsDisplay::InterstitialReady());
    EXPECT_TRUE(mediation().IsRewardedAdReady(front.rewardedAdUnitId));
}

TEST_F(AdsDisplayTest, FirstFrontStartsTheServicesAndALaterOneDestroysItself) {
    MakeWorld(1.0f);
    AdsDisplay& first = MakeFront(true, "Ads");
    Run(0.05f);
    AdsDisplay& second = MakeFront(true, "Ads again");
    EXPECT_TRUE(second.object().destroyRequested());
    EXPECT_EQ(AdsDisplay::instance(), &first);
    EXPECT_EQ(&first.object().scene(), &world->scenes().kept());
    Run(0.3f);

    auto* attribution = services->localAttribution();
    EXPECT_TRUE(attribution->started());
    EXPECT_EQ(attribution->devKey(), first.attributionDevKey);
    EXPECT_EQ(mediation().sdkKey(), first.mediationSdkKey);
    EXPECT_EQ(mediation().userId(), "USER_ID");
    const auto* banner = mediation().FindBanner(first.bannerAdUnitId);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->position, engine::platform::BannerPosition::BottomCenter);
    EXPECT_EQ(banner->backgroundColor, engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    // A second start of the services would leave a second record.
    std::size_t initializeRecords = 0;
    for (const auto& record : attribution->journal().records())
        initializeRecords += record.event == "initialize" ? 1 : 0;
    EXPECT_EQ(initializeRecords, 1u);

    world.reset();  // the kept front goes with its world
    EXPECT_EQ(AdsDisplay::instance(), nullptr);
}

TEST_F(AdsDisplayTest, AdsOffStartsNothingAndEveryRequestEndsAtOnce) {
    ASSERT_NE(game::GameSettings::instance(), nullptr);
    // Set before the front is made, so the front finds ads switched off from the start and does
    // not become the instance.
    game::GameSettings::instance()->adsOff = true;
    MakeWorld(1.0f);
    AdsDisplay& front = MakeFront();
    Run(0.3f);
    EXPECT_FALSE(front.object().activeSelf());
    EXPECT_EQ(AdsDisplay::instance(), nullptr);
    EXPECT_FALSE(services->localAttribution()->initialized());
    EXPECT_FALSE(mediation().initialized());

    int closed = 0;
    std::vector<bool> results;
    EXPECT_FALSE(AdsDisplay::InterstitialReady());
    EXPECT_FALSE(AdsDisplay::RewardedAdReady());
    AdsDisplay::ShowInterstitial([&] { ++closed; }, "ads_on_levelend");
    AdsDisplay::ShowRewarded([&](bool granted) { results.push_back(granted); });
    // No probe is awaited here: with no front kept, the calls run their callbacks before
    // returning, and the rewarded one gets true.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(EventsA().empty());
}

TEST_F(AdsDisplayTest, AdsOffOperationSwitchesTheKeptFrontOff) {
    MakeWorld(1.0f);
    AdsDisplay& front = MakeFront();
    Run(0.3f);
    ASSERT_TRUE(AdsDisplay::InterstitialReady());
    // An interstitial is loaded at this point, so the refusals below come from the switch-off and
    // not from a lack of ads.
    front.AdsOff();
    EXPECT_FALSE(front.object().activeSelf());
    EXPECT_FALSE(AdsDisplay::InterstitialReady());
    int closed = 0;
    AdsDisplay::ShowInterstitial([&] { ++closed; }, "ads_on_levelend");
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(mediation().panel().open());
}

TEST_F(AdsDisplayTest, ProbeNeedsASuccessStatusBelow299) {
    struct Case {
        std::string url;
        bool online;
    };
    // 298 and 299 mark the two sides of the limit. A refused connection and an address that cannot
    // be parsed count as offline rather than as errors.
    const Case cases[] = {{server->Url("/"), true},     {server->Url("/298"), true},
                          {server->Url("/299"), false}, {server->Url("/500"), false},
                          {kOfflineUrl, false},         {"not an address", false}};
    MakeWorld(1.0f);
    AdsDisplay& front = MakeFront();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        front.probeUrl = c.url;
        EXPECT_EQ(AdsDisplay::InternetConnection_Test(), c.online);
    }
}

// The probe waits on a slow server: the game goes on frame after frame meanwhile, and the started event
// and the ad come when the answer comes, with the answer's net digit.
TEST_F(AdsDisplayTest, FramesGoOnWhileAProbeIsOut) {
    MakeWorld(1.0f);
    AdsDisplay& front = MakeFront();
    front.probeUrl = server->Url("/slow");
    // Keeps the held probe from timing out, which would answer it before the gate opens.
    front.probeTimeoutSeconds = 60.0f;
    Run(0.3f);
    ASSERT_TRUE(AdsDisplay::RewardedAdReady());
    std::vector<bool> results;
    AdsDisplay::ShowRewarded([&](bool granted) { results.push_back(granted); });
    const auto framesBefore = world->time().frameCount;
    Run(2.0f);
    EXPECT_GE(world->time().frameCount - framesBefore, 119u) << "the main thread waited for the network";
    // The probe is still out after 2 s of game time, so the request is held back whole: no started
    // event, no panel and no result.
    EXPECT_EQ(front.probesPending(), 1u);
    EXPECT_EQ(EventsA(), Strings{"video_ads_available"});
    EXPECT_FALSE(mediation().panel().open());
    EXPECT_TRUE(results.empty());

    OpenGate();
    AwaitProbes();
    EXPECT_EQ(EventsA(),
              (Strings{"video_ads_available", "video_ads_started,rewarded,ad_on_replay,success,1"}));
    EXPECT_TRUE(mediation().panel().open());
    Run(1.0f);
    AwaitProbes();
    EXPECT_EQ(results, std::vector<bool>{true});
}

// With the device services' probe switched off (tests, headless runs) nothing is asked of any network:
// every funnel event carries net "0" and the request goes on at once, as it does on every machine.
TEST_F(AdsDisplayTest, SwitchedOffProbeAsksNothingAndReportsNetZero) {
    // `MakeWorld` is bypassed because this test needs its own platform settings; the ad lasts 0.5
    // s, so the 1 s run below outlasts it.
    engine::platform::PlatformSettings settings;
    settings.ads.loadDelaySeconds = 0.1f;
    settings.ads.adDurationSeconds = 0.5f;
    world = std::make_unique<engine::World>(3);
    world->log().SetEnabled(false);
    world->AddSystem<engine::platform::PlatformSystem>();
    services = &world->Own(std::make_unique<engine::platform::PlatformServices>(settings, &world->log()));
    AdsDisplay& front = MakeFront();
    front.probeUrl = server->Url("/count");
    Run(0.3f);
    // The counter is shared by the suite, so it starts from 0 here.
    hits = 0;
    int closed = 0;
    AdsDisplay::ShowInterstitial([&] { ++closed; }, "ads_on_levelend");
    // Checked right after the call, with no wait: no probe is pending and the ad is already open.
    EXPECT_EQ(front.probesPending(), 0u);
    EXPECT_TRUE(mediation().panel().open());
    Run(1.0f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(EventsA(), (Strings{"video_ads_started,interstitial,ads_on_levelend,success,0",
                                  "video_ads_watch,interstitial,ads_on_levelend, watched,0"}));
    EXPECT_EQ(hits.load(), 0);
}

// A load that fails is asked again after 15 s of real time, for each unit, and again while it keeps
// failing; nothing is asked earlier.
TEST_F(AdsDisplayTest, FailedLoadsAreRetriedEveryFifteenSeconds) {
    MakeWorld(0.0f);
    AdsDisplay& front = MakeFront();
    EXPECT_FLOAT_EQ(front.loadRetrySeconds, 15.0f);
    Run(0.3f);  // the first loads have failed
    Run(14.0f);
    EXPECT_FALSE(AdsDisplay::InterstitialReady());
    Run(1.0f);  // the retry at 15 s fails too: nothing fills yet
    // At 15.3 s the first retry has failed, so a fill from here on needs the second one, due after
    // 30 s.
    mediation().settings().fillRate = 1.0f;
    // Takes the clock to 29.3 s, still short of the second retry.
    Run(14.0f);
    EXPECT_FALSE(AdsDisplay::InterstitialReady()) << "asked again before 15 s had passed";
    EXPECT_FALSE(mediation().IsRewardedAdReady(front.rewardedAdUnitId));
    // Reaches 30.8 s, past the second retry and its load.
    Run(1.5f);
    EXPECT_TRUE(AdsDisplay::InterstitialReady());
    EXPECT_TRUE(mediation().IsRewardedAdReady(front.rewardedAdUnitId));
}

}  // namespace
}  // namespace Ads
