#pragma once

#include <memory>
#include <string_view>

#include "engine/platform/MobileBannerView.h"

namespace engine::platform {
class MobileAds;
}

namespace Ads {

/// A standard-size mobile-ads banner view at the bottom of the screen. It only creates the view: no
/// request is made and nothing shows it.
class BannerHolder {
public:
    BannerHolder(engine::platform::MobileAds& service, std::string_view adUnitId);

    /// The service's banner view; null when the service gave none.
    std::unique_ptr<engine::platform::MobileBannerView> banner;
};

}  // namespace Ads
