#pragma once

#include <functional>
#include <string_view>

namespace screens {

/// What the results screen asks of the ads front. The game uses `Ads::AdsDisplay`'s static operations;
/// a world service of this type takes their place (tests, tools that run without ad services).
class InterstitialAds {
public:
    virtual ~InterstitialAds() = default;
    virtual bool InterstitialReady() = 0;
    /// Must call `onClosed` exactly once: when the ad has closed or failed, or at once without an ad.
    virtual void ShowInterstitial(std::function<void()> onClosed, std::string_view placement) = 0;
};

}  // namespace screens
