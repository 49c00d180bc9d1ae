#pragma once

#include <memory>
#include <string_view>

#include "engine/platform/MobileBannerView.h"
#include "engine/platform/MobileInterstitialAd.h"
#include "engine/platform/MobileRewardedAd.h"
#include "engine/platform/PlatformService.h"

namespace engine::platform {

/// The mobile-ads service (the second ad service). Ad objects are shared: the service keeps one alive
/// while it still has work for it, so dropping yours never leaves the service thread with a dead ad.
class MobileAds : public PlatformService {
public:
    virtual std::shared_ptr<MobileInterstitialAd> CreateInterstitialAd(std::string_view adUnitId) = 0;
    virtual std::shared_ptr<MobileRewardedAd> CreateRewardedAd(std::string_view adUnitId) = 0;
    /// A banner view of the standard size; nothing is requested or shown yet.
    virtual std::unique_ptr<MobileBannerView> CreateBannerView(std::string_view adUnitId,
                                                               BannerPosition position) = 0;
};

}  // namespace engine::platform
