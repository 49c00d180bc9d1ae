/*
 * Feeds frame times by hand to a simulated ad mediation and checks which events come out and in
 * what order. The mediation tests load or show an ad, run some frames so that time can pass, then
 * compare the names an EventLog gathered with the expected list. Time moves only through Update,
 * so the tests need no sleeping and give the same result on a slow machine. The last two tests
 * step back from the ads: one reaches the mediation through World ticks, the other checks the
 * options that fill PlatformSettings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/SimulatedAdMediation.h"

namespace engine::platform {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Records every mediation event with the thread it came on.
struct EventLog {
    // Grows in step with `threads`: entry i of one belongs to entry i of the other, because Note
    // is the only place that adds to them.
    std::vector<std::string> names;
    std::vector<std::thread::id> threads;

    void Note(std::string name) {
        names.push_back(std::move(name));
        threads.push_back(std::this_thread::get_id());
    }

    // The handlers capture `this`, so the log must stay at its address while `ads` can raise
    // events. A name carries a detail only where a test needs it: the unit on an interstitial
    // load, the placement on its display, the label on a reward. With no placement the text simply
    // ends at the colon.
    void Attach(AdMediation& ads) {
        ads.OnSdkInitialized.Add([this](const MediationConfiguration&) { Note("initialized"); });
        ads.OnInterstitialLoaded.Add(
            [this](const std::string& unit, const AdInfo&) { Note("i.loaded:" + unit); });
        ads.OnInterstitialLoadFailed.Add(
            [this](const std::string&, const AdError&) { Note("i.loadFailed"); });
        ads.OnInterstitialDisplayed.Add(
            [this](const std::string&, const AdInfo& info) { Note("i.displayed:" + info.placement); });
        ads.OnInterstitialClicked.Add([this](const std::string&, const AdInfo&) { Note("i.clicked"); });
        ads.OnInterstitialHidden.Add([this](const std::string&, const AdInfo&) { Note("i.hidden"); });
        ads.OnInterstitialDisplayFailed.Add(
            [this](const std::string&, const AdError&, const AdInfo&) { Note("i.displayFailed"); });
        ads.OnRewardedAdLoaded.Add([this](const std::string&, const AdInfo&) { Note("r.loaded"); });
        ads.OnRewardedAdDisplayed.Add([this](const std::string&, const AdInfo&) { Note("r.displayed"); });
        ads.OnRewardedAdClicked.Add([this](const std::string&, const AdInfo&) { Note("r.clicked"); });
        ads.OnRewardedAdReceivedReward.Add([this](const std::string&, const AdReward& reward, const AdInfo&) {
            Note("r.reward:" + reward.label);
        });
        ads.OnRewardedAdHidden.Add([this](const std::string&, const AdInfo&) { Note("r.hidden"); });
    }
};

// The defaults give an ad that loads in 1 s, runs for 2 s and closes itself, so a test spells out
// only what differs.
AdSimulationSettings Settings(float fill, float delay = 1.0f, float duration = 2.0f, bool autoClose = true) {
    AdSimulationSettings settings;
    settings.fillRate = fill;
    settings.loadDelaySeconds = delay;
    settings.adDurationSeconds = duration;
    settings.autoClose = autoClose;
    return settings;
}

// Steps whole frames until `seconds` is reached, so the time fed can run over by up to one frame.
// The tests therefore leave a margin around each limit, such as 2.1 s for an ad of 2 s.
void RunFrames(AdMediation& ads, float seconds) {
    for (float t = 0.0f; t < seconds; t += kFrame)
        ads.Update(kFrame);
}

TEST(AdMediationTest, FullFillInterstitialIsReadyAfterTheDelayAndShowsDisplayedThenHidden) {
    SimulatedAdMediation ads(Settings(1.0f));
    EventLog log;
    log.Attach(ads);
    ads.InitializeSdk();
    EXPECT_TRUE(log.names.empty());  // never inside the call
    ads.LoadInterstitial("inter");
    // 0.5 s is short of the 1 s load delay; the next 0.6 s bring the total to 1.1 s, just past it.
    RunFrames(ads, 0.5f);
    EXPECT_FALSE(ads.IsInterstitialReady("inter"));
    RunFrames(ads, 0.6f);
    ASSERT_TRUE(ads.IsInterstitialReady("inter"));
    // Readiness belongs to one unit and one format: another id is not ready, nor is the same id
    // when asked for as a rewarded ad.
    EXPECT_FALSE(ads.IsInterstitialReady("other-unit"));
    EXPECT_FALSE(ads.IsRewardedAdReady("inter"));

    ads.ShowInterstitial("inter", "ads_on_levelend");
    // The panel opens inside the show call, before a frame has run, and the loaded ad counts as
    // spent from that moment.
    EXPECT_TRUE(ads.panel().open());
    EXPECT_FALSE(ads.IsInterstitialReady("inter"));
    RunFrames(ads, 2.1f);
    EXPECT_FALSE(ads.panel().open());
    // Comparing the whole list also proves that nothing extra came, such as a click or a second
    // load.
    EXPECT_EQ(log.names, (std::vector<std::string>{"initialized", "i.loaded:inter",
                                                   "i.displayed:ads_on_levelend", "i.hidden"}));
    // Handlers may touch game state without locks only if events come on the thread that calls
    // Update, which here is the test's own.
    for (const auto id : log.threads)
        EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_FALSE(ads.IsInterstitialReady("inter"));  // used up: the caller loads the next
}

TEST(AdMediationTest, ZeroFillNeverBecomesReady) {
    SimulatedAdMediation ads(Settings(0.0f, 0.2f));
    EventLog log;
    log.Attach(ads);
    // Each round of 0.5 s covers the whole 0.2 s delay, so every load has its answer before the
    // next one starts.
    for (int attempt = 0; attempt < 20; ++attempt) {
        ads.LoadInterstitial("inter");
        RunFrames(ads, 0.5f);
        EXPECT_FALSE(ads.IsInterstitialReady("inter"));
    }
    // Exactly one failure for each load: none is lost, and the mediation does not try again by
    // itself.
    EXPECT_EQ(std::count(log.names.begin(), log.names.end(), "i.loadFailed"), 20);
    // Showing with nothing loaded is answered by an event, not by silence, so a caller that waits
    // for the ad to end is not left hanging.
    ads.ShowInterstitial("inter");
    RunFrames(ads, 0.1f);
    EXPECT_EQ(log.names.back(), "i.displayFailed");
    EXPECT_FALSE(ads.panel().open());
}

TEST(AdMediationTest, RewardedAdPaysBeforeItIsHidden) {
    SimulatedAdMediation ads(Settings(1.0f, 0.0f, 1.0f));
    EventLog log;
    log.Attach(ads);
    ads.LoadRewardedAd("rew");
    // Even with a delay of 0 the test runs frames before it asks, since answers come from Update.
    RunFrames(ads, 0.1f);
    ASSERT_TRUE(ads.IsRewardedAdReady("rew"));
    ads.ShowRewardedAd("rew");
    RunFrames(ads, 1.2f);
    // The reward must come before the hidden event, so that a caller can settle the outcome once
    // the ad is gone. InitializeSdk was not called, hence no "initialized" entry.
    EXPECT_EQ(log.names,
              (std::vector<std::string>{"r.loaded", "r.displayed", "r.reward:Reward", "r.hidden"}));
}

TEST(AdMediationTest, PanelWaitsForThePlayerWhenNotClosingItself) {
    SimulatedAdMediation ads(Settings(1.0f, 0.0f, 3.0f, false));
    EventLog log;
    log.Attach(ads);
    int opened = 0;
    // Runs inside ShowRewardedAd: `opened` is already 1 on return, with no frame in between, and
    // the whole 3 s are still left.
    ads.panel().OnOpened.Add([&](const AdPanel& panel) {
        ++opened;
        EXPECT_EQ(panel.request().format, AdFormat::Rewarded);
        EXPECT_FLOAT_EQ(panel.secondsLeft(), 3.0f);
    });
    ads.LoadRewardedAd("rew");
    RunFrames(ads, 0.1f);
    ads.ShowRewardedAd("rew");
    EXPECT_EQ(opened, 1);
    ads.panel().PressClose();  // the countdown is still running: no close control yet
    ads.panel().PressClick();
    // 10 s is far past the 3 s countdown, yet the panel stays up. The end of the countdown only
    // makes it closable, and the early press on close was not remembered.
    RunFrames(ads, 10.0f);
    EXPECT_TRUE(ads.panel().closable());
    ads.panel().PressClose();
    RunFrames(ads, 0.1f);
    EXPECT_FALSE(ads.panel().open());
    EXPECT_EQ(log.names, (std::vector<std::string>{"r.loaded", "r.displayed", "r.clicked", "r.reward:Reward",
                                                   "r.hidden"}));
}

TEST(AdMediationTest, OnlyOneAdOnScreenAndBannersNeedCreating) {
    SimulatedAdMediation ads(Settings(1.0f, 0.0f));
    EventLog log;
    log.Attach(ads);
    ads.LoadInterstitial("inter");
    ads.LoadRewardedAd("rew");
    RunFrames(ads, 0.1f);
    ads.ShowInterstitial("inter");
    EXPECT_FALSE(ads.IsRewardedAdReady("rew"));  // not while another ad is on screen
    ads.ShowRewardedAd("rew");
    RunFrames(ads, 0.1f);
    // ShowInterstitial got no placement, so nothing follows the colon.
    EXPECT_NE(std::find(log.names.begin(), log.names.end(), "i.displayed:"), log.names.end());

    ads.ShowBanner("banner");  // before creation: kept until the banner exists
    ads.CreateBanner("banner", BannerPosition::BottomCenter);
    ads.SetBannerBackgroundColor("banner", Color(0.0f, 0.0f, 0.0f, 1.0f));
    // Asserted, because the lines below dereference the result.
    ASSERT_NE(ads.FindBanner("banner"), nullptr);
    EXPECT_TRUE(ads.FindBanner("banner")->visible);
    // Hiding keeps the banner: it can still be found, and its position is unchanged after it is
    // shown again.
    ads.HideBanner("banner");
    EXPECT_FALSE(ads.FindBanner("banner")->visible);
    ads.ShowBanner("banner");
    EXPECT_TRUE(ads.FindBanner("banner")->visible);
    EXPECT_EQ(ads.FindBanner("banner")->position, BannerPosition::BottomCenter);
}

TEST(AdMediationTest, WorldTicksDriveTheServicesThroughThePlatformSystem) {
    World world;
    PlatformSettings settings;
    std::string error;
    // The return value says only that the option is known; a bad value is reported through
    // `error`, which is why both are checked.
    ASSERT_TRUE(settings.ApplyOption("--ads-delay", "0.5", error));
    ASSERT_TRUE(settings.ApplyOption("--ads-fill", "1", error));
    ASSERT_TRUE(error.empty()) << error;
    // Added before the services exist and without being handed them, so the system has to reach
    // them through the world.
    world.AddSystem<PlatformSystem>();
    auto& services = world.Own(std::make_unique<PlatformServices>(settings, &world.log()));
    ASSERT_EQ(world.Find<PlatformServices>(), &services);
    services.adMediation().LoadInterstitial("inter");
    // 20 frames are about 0.33 s, short of the 0.5 s delay; the 20 after them make about 0.67 s,
    // past it.
    for (int frame = 0; frame < 20; ++frame)
        world.Tick(kFrame);
    EXPECT_FALSE(services.adMediation().IsInterstitialReady("inter"));
    for (int frame = 0; frame < 20; ++frame)
        world.Tick(kFrame);
    EXPECT_TRUE(services.adMediation().IsInterstitialReady("inter"));
    EXPECT_NE(services.adPanel(), nullptr);
}

TEST(PlatformSettingsTest, CommandLineOptions) {
    // `known` is the expected return value and `error` tells whether a message is expected. An
    // unknown option gives false and no message, which lets a caller offer it to another parser; a
    // known one with a bad value gives true and a message.
    struct Case {
        const char* option;
        const char* value;
        bool known;
        bool error;
    };
    // The limits themselves are valid, as 0 is for the fill and the duration, and "iOS" shows that
    // capitals in a platform name are accepted.
    const Case cases[] = {{"--ads-fill", "0", true, false},   {"--ads-fill", "1.5", true, true},
                          {"--ads-fill", "abc", true, true},  {"--ads-delay", "2.5", true, false},
                          {"--ads-delay", "-1", true, true},  {"--ads-duration", "0", true, false},
                          {"--platform", "iOS", true, false}, {"--platform", "Windows", true, true},
                          {"--frames", "10", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        PlatformSettings settings;
        std::string error;
        EXPECT_EQ(settings.ApplyOption(c.option, c.value, error), c.known);
        EXPECT_EQ(!error.empty(), c.error) << error;
    }
    // Bounds and names read as --help writes them.
    const Case wrong[] = {{"--ads-fill", "1.5", true, true},
                          {"--ads-delay", "1.5e9", true, true},
                          {"--platform", "Windows", true, true}};
    // Paired by index with `wrong`. The value is quoted as it was typed, so 1.5e9 is not rewritten
    // as a plain number.
    const char* messages[] = {"--ads-fill: expected a number from 0 to 1, got '1.5'",
                              "--ads-delay: expected a number from 0 to 3600, got '1.5e9'",
                              "--platform: expected android, ios or other, got 'Windows'"};
    for (std::size_t i = 0; i < std::size(wrong); ++i) {
        PlatformSettings settings;
        std::string error;
        settings.ApplyOption(wrong[i].option, wrong[i].value, error);
        EXPECT_EQ(error, messages[i]);
    }
    PlatformSettings settings;
    std::string error;
    settings.ApplyOption("--platform", "android", error);
    settings.ApplyOption("--ads-fill", "0.25", error);
    // Silence about errors is not enough: accepted values must also land in the settings.
    EXPECT_EQ(settings.platform, DevicePlatform::Android);
    EXPECT_FLOAT_EQ(settings.ads.fillRate, 0.25f);
}

}  // namespace
}  // namespace engine::platform
