/*
 * Checks how the ads configuration is read from text and how the provider fetches that text over
 * HTTP. The text cases form a table run against a default `AdsConfig`, with the platform passed in
 * by hand. The provider cases send real requests to a loopback server while the world is ticked,
 * so game time and the server's answers advance together in small steps. The server's hit counter
 * shows whether the provider asked again or stopped.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdsConfigProvider.h"
#include "ads/AdsTestWorld.h"
#include "engine/net/HttpSystem.h"
#include "engine/net/LoopbackServer.h"
#include "engine/platform/LocalDeviceInfo.h"

namespace Ads {
namespace {

using engine::platform::DevicePlatform;

// Builds an expected value from the defaults plus the given change, so that comparing whole
// configs also catches a field that changed by mistake.
AdsConfig With(const std::function<void(AdsConfig&)>& change) {
    AdsConfig config;
    change(config);
    return config;
}

TEST(AdsConfigTest, TextAppliesKeyValuePairsForTheRunningPlatform) {
    struct Case {
        const char* name;
        const char* text;
        DevicePlatform platform;
        AdsConfig expected;
    };
    const AdsConfig defaults;
    // The line after a recognised key is its value, even if it looks like a key. In "Banner,
    // AdsTime, 7" the second line is the banner's value, so the 7 is a stray line and `adsTime`
    // keeps its default.
    const Case cases[] = {
        {"ads off only", "Ads enabled\n0", DevicePlatform::Android,
         With([](AdsConfig& c) { c.adsEnabled = false; })},
        {"any other integer is off", "Ads enabled\n2\n", DevicePlatform::Android,
         With([](AdsConfig& c) { c.adsEnabled = false; })},
        {"Android banner on Android", "Banner\nmine", DevicePlatform::Android,
         With([](AdsConfig& c) { c.bannerId = "mine"; })},
        {"Android banner on iOS", "Banner\nmine", DevicePlatform::IOS, defaults},
        {"iOS banner on iOS", "Banner (iOS)\nmine", DevicePlatform::IOS,
         With([](AdsConfig& c) { c.bannerId = "mine"; })},
        {"iOS banner on Android", "Banner (iOS)\nmine", DevicePlatform::Android, defaults},
        {"platform keys elsewhere", "Interstitial\ni\nRewarded Video (iOS)\nr", DevicePlatform::Other,
         defaults},
        {"CR LF and blanks", "  Ads enabled \r\n 1\r\nAdsTime\r\n30.5\r\nRewarded Video\r\nrew\r\n",
         DevicePlatform::Android, With([](AdsConfig& c) {
             c.adsTime = 30.5f;
             c.rewardedId = "rew";
         })},
        {"free text between pairs", "config v2\n\nAdsTime\n12\nnote: ids follow\nInterstitial\ninter",
         DevicePlatform::Android, With([](AdsConfig& c) {
             // The heading, the blank line and the note match no key and are skipped one line at a
             // time, so the keys after them are still found.
             c.adsTime = 12.0f;
             c.interstitialId = "inter";
         })},
        {"later value wins", "AdsTime\n10\nAdsTime\n20", DevicePlatform::Android,
         With([](AdsConfig& c) { c.adsTime = 20.0f; })},
        {"decimal comma", "AdsTime\n12,5", DevicePlatform::Android,
         With([](AdsConfig& c) { c.adsTime = 12.5f; })},
        {"value line taken whatever it says", "Banner\nAdsTime\n7", DevicePlatform::Android,
         With([](AdsConfig& c) { c.bannerId = "AdsTime"; })},
        {"non-numbers keep the fields", "Ads enabled\nyes\nAdsTime\nsoon\nAdsTime\nnan\nAdsTime\n1e400",
         DevicePlatform::Android, defaults},
        {"number with trailing text", "Ads enabled\n0 ads\nAdsTime\n5s", DevicePlatform::Android, defaults},
        {"key on the last line", "AdsTime", DevicePlatform::Android, defaults},
        {"empty identifier", "Banner\n\nInterstitial\n   ", DevicePlatform::Android, defaults},
        {"case matters", "ads enabled\n0\nbanner\nx", DevicePlatform::Android, defaults},
        {"empty text", "", DevicePlatform::Android, defaults},
        {"binary noise", "\x01\x02\xff\n\n\n\xfe", DevicePlatform::Android, defaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsConfig config;
        config.Apply(c.text, c.platform);
        EXPECT_EQ(config, c.expected);
    }
}

TEST(AdsConfigTest, AbsentKeysKeepTheValuesOfAnEarlierText) {
    AdsConfig config;
    config.Apply("Ads enabled\n0\nBanner\nfirst", DevicePlatform::Android);
    // Neither key of the first text appears in this one, so a reset to the defaults before
    // applying would fail the checks on `adsEnabled` and `bannerId`.
    config.Apply("AdsTime\n60", DevicePlatform::Android);
    EXPECT_FALSE(config.adsEnabled);
    EXPECT_EQ(config.bannerId, "first");
    EXPECT_FLOAT_EQ(config.adsTime, 60.0f);
}

// The provider against a loopback server that fails a given number of times before answering.
class AdsConfigProviderTest : public ads_testing::AdsTestWorld {
protected:
    static constexpr const char* kText = "Ads enabled\r\n0\r\nBanner\r\nremote-banner\r\n";

    void SetUp() override {
        server.server().Get("/ram/pellwick_io.txt",
                            [this](const httplib::Request&, httplib::Response& response) {
                                // Numbers requests from 1: with two failures asked for, hits 1 and
                                // 2 get status 500 and hit 3 gets the text.
                                const int hit = ++hits;
                                if (hit <= failuresBeforeText) {
                                    response.status = 500;
                                    return;
                                }
                                response.set_content(kText, "text/plain");
                            });
        // The route is in place before the server starts, and the server is up before the provider
        // is given its address.
        server.Start();
        MakeWorld();
        services->localDeviceInfo()->SetPlatform(DevicePlatform::Android);
        world->AddSystem<engine::net::HttpSystem>();
        provider = &Make<AdsConfigProvider>("Config", [this](AdsConfigProvider& p) {
            p.configUrlBytes = AdsConfigProvider::AsciiBytes(server.Url("/ram/pellwick_io.txt"));
        });
    }
    void TearDown() override {
        // The world goes first, so its HTTP system is gone before the server stops.
        world.reset();
        server.Stop();
    }

    /// Plays frames of a quarter second of game time until `done` or a bound, letting the server answer.
    void RunUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        // 2000 frames amount to 500 s of game time and at least 2 s of real time. If `done` stays
        // false the loop just ends, and the caller's own checks must notice.
        for (int frame = 0; frame < maxFrames && !done(); ++frame) {
            world->Tick(0.25f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void RunGameSeconds(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.25f)
            world->Tick(0.25f);
    }

    engine::net::testing::LoopbackServer server;
    // Counted on a server thread and read on the test's thread.
    std::atomic<int> hits{0};
    int failuresBeforeText = 0;
    AdsConfigProvider* provider = nullptr;
};

TEST_F(AdsConfigProviderTest, TwoServerErrorsThenTextNotifyTwice) {
    failuresBeforeText = 2;
    std::vector<AdsConfig> heard;
    provider->OnConfigReceived.Add([&](const AdsConfig& config) { heard.push_back(config); });
    provider->LoadConfig();
    RunUntil([&] { return heard.size() >= 2; });
    ASSERT_EQ(heard.size(), 2u);
    // The failures announce the untouched defaults once, so two failed requests and one answer
    // make three hits but two notifications.
    EXPECT_EQ(heard[0], AdsConfig{});
    EXPECT_FALSE(heard[1].adsEnabled);
    EXPECT_EQ(heard[1].bannerId, "remote-banner");
    EXPECT_EQ(hits, 3);
    RunGameSeconds(70.0f);  // the routine ended after the text: no further requests
    EXPECT_EQ(hits, 3);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(AdsConfigProviderTest, TextWithoutListenersIsNotParsedAndEndsTheRoutine) {
    provider->LoadConfig();
    RunUntil([&] { return hits >= 1; });
    // Leaves room for a retry; the hit count stays at 1, and the fetched text, which would turn
    // ads off, has not reached `config`.
    RunGameSeconds(70.0f);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(provider->config, AdsConfig{});
}

TEST_F(AdsConfigProviderTest, AdsOffDeactivatesInsteadOfLoading) {
    ASSERT_NE(game::GameSettings::instance(), nullptr);
    game::GameSettings::instance()->adsOff = true;
    provider->LoadConfig();
    // Checked before a tick runs: the switch-off happens inside `LoadConfig`.
    EXPECT_FALSE(provider->object().activeSelf());
    RunGameSeconds(1.0f);
    EXPECT_EQ(hits, 0);
}

TEST(AdsConfigProviderBytesTest, AddressDecodesAsAscii) {
    EXPECT_EQ(AdsConfigProvider::DecodeAscii(AdsConfigProvider::AsciiBytes("http://h/ram/pellwick_io.txt")),
              "http://h/ram/pellwick_io.txt");
    // 200 and -1 fall outside ASCII and decode to a question mark each, while the codes around
    // them decode as usual.
    EXPECT_EQ(AdsConfigProvider::DecodeAscii({104, 200, -1, 105}), "h??i");
}

}  // namespace
}  // namespace Ads
