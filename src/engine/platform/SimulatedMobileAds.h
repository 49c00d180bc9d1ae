#pragma once

#include <memory>
#include <thread>

#include "engine/platform/MobileAds.h"
#include "engine/platform/MobileAdsWorker.h"
#include "engine/platform/PlatformSettings.h"

namespace engine::platform {

/// The mobile-ads service on a desktop. Its worker thread answers loads after `loadDelaySeconds` (chance
/// `fillRate`) and ends a shown ad after `adDurationSeconds`, raising the rewarded ad's reward event and then
/// the closed event on that thread. These ads draw no panel.
class SimulatedMobileAds final : public MobileAds {
public:
    explicit SimulatedMobileAds(const AdSimulationSettings& settings = {}, std::uint64_t seed = 1);
    ~SimulatedMobileAds() override;

    std::shared_ptr<MobileInterstitialAd> CreateInterstitialAd(std::string_view adUnitId) override;
    std::shared_ptr<MobileRewardedAd> CreateRewardedAd(std::string_view adUnitId) override;
    std::unique_ptr<MobileBannerView> CreateBannerView(std::string_view adUnitId,
                                                       BannerPosition position) override;
    void Shutdown() override { worker_->Stop(); }

    /// The thread the ad events come from.
    std::thread::id workerThreadId() const { return worker_->threadId(); }

private:
    AdSimulationSettings settings_;
    std::shared_ptr<MobileAdsWorker> worker_;
};

}  // namespace engine::platform
