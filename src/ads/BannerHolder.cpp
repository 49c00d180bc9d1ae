/*
 * Creates the banner view during construction, so a holder's `banner` is settled from the start.
 */
#include "ads/BannerHolder.h"

#include "engine/platform/MobileAds.h"

namespace Ads {

BannerHolder::BannerHolder(engine::platform::MobileAds& service, std::string_view adUnitId)
    : banner(service.CreateBannerView(adUnitId, engine::platform::BannerPosition::BottomCenter)) {}

}  // namespace Ads
