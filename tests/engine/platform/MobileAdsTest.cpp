#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/SimulatedMobileAds.h"

namespace engine::platform {
namespace {

using namespace std::chrono_literals;

// What the service thread reports, guarded the way the game's wrappers guard their flags.
struct Inbox {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;

    void Note(const char* name) {
        {
            std::lock_guard guard(lock);
            events.emplace_back(name);
            threads.push_back(std::this_thread::get_id());
        }
        changed.notify_all();
    }
    bool WaitFor(std::size_t count) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, 10s, [&] { return events.size() >= count; });
    }
};

AdSimulationSettings Quick() {
    AdSimulationSettings settings;
    settings.fillRate = 1.0f;
    settings.loadDelaySeconds = 0.01f;
    settings.adDurationSeconds = 0.01f;
    return settings;
}

template <class Ad>
bool WaitLoaded(const Ad& ad) {
    for (int i = 0; i < 2000 && !ad.IsLoaded(); ++i)
        std::this_thread::sleep_for(5ms);
    return ad.IsLoaded();
}

// The inbox is declared before the service in every test: the service's thread may still be inside a
// notify when the waiting test goes on, so the inbox must outlive the thread, which the service joins.
TEST(MobileAdsTest, InterstitialClosesOnTheServiceThread) {
    Inbox inbox;
    SimulatedMobileAds service(Quick());
    auto ad = service.CreateInterstitialAd("unit/1");
    ad->OnAdClosed.Add([&] { inbox.Note("closed"); });
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show();  // not loaded: nothing happens
    ad->Load(MobileAdRequest{});
    ASSERT_TRUE(WaitLoaded(*ad));
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded());
    ASSERT_TRUE(inbox.WaitFor(1));
    std::lock_guard guard(inbox.lock);
    EXPECT_EQ(inbox.events, std::vector<std::string>{"closed"});
    EXPECT_NE(inbox.threads[0], std::this_thread::get_id());
    EXPECT_EQ(inbox.threads[0], service.workerThreadId());
}

TEST(MobileAdsTest, RewardedEarnsBeforeClosingOnTheServiceThread) {
    Inbox inbox;
    SimulatedMobileAds service(Quick());
    auto ad = service.CreateRewardedAd("unit/2");
    ad->OnUserEarnedReward.Add([&](const AdReward&) { inbox.Note("reward"); });
    ad->OnAdClosed.Add([&] { inbox.Note("closed"); });
    ad->Load(MobileAdRequest{});
    ASSERT_TRUE(WaitLoaded(*ad));
    ad->Show();
    ASSERT_TRUE(inbox.WaitFor(2));
    std::lock_guard guard(inbox.lock);
    EXPECT_EQ(inbox.events, (std::vector<std::string>{"reward", "closed"}));
    for (const auto id : inbox.threads)
        EXPECT_NE(id, std::this_thread::get_id());
}

TEST(MobileAdsTest, DestroyedAdRaisesNothingAndOutlivesTheService) {
    std::shared_ptr<MobileInterstitialAd> ad;
    Inbox inbox;
    {
        AdSimulationSettings settings = Quick();
        settings.adDurationSeconds = 0.05f;
        SimulatedMobileAds service(settings);
        ad = service.CreateInterstitialAd("unit/3");
        ad->OnAdClosed.Add([&] { inbox.Note("closed"); });
        ad->Load(MobileAdRequest{});
        ASSERT_TRUE(WaitLoaded(*ad));
        ad->Show();
        ad->Destroy();
        auto banner = service.CreateBannerView("unit/4", BannerPosition::BottomCenter);
        EXPECT_FALSE(banner->visible());
        banner->Show();
        EXPECT_TRUE(banner->visible());
    }                             // the service stops its thread here, with the close still pending
    ad->Load(MobileAdRequest{});  // a stopped service: ignored, no crash
    std::lock_guard guard(inbox.lock);
    EXPECT_TRUE(inbox.events.empty());
}

}  // namespace
}  // namespace engine::platform
