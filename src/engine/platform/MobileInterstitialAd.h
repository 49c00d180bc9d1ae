#pragma once

#include "engine/core/Event.h"
#include "engine/platform/MobileAdRequest.h"

namespace engine::platform {

/// One interstitial of the mobile-ads service. Its events are raised on the service's own thread, not
/// the main one: subscribe before `Load` and hand over to the main thread yourself.
class MobileInterstitialAd {
public:
    MobileInterstitialAd() = default;
    MobileInterstitialAd(const MobileInterstitialAd&) = delete;
    MobileInterstitialAd& operator=(const MobileInterstitialAd&) = delete;
    virtual ~MobileInterstitialAd() = default;

    virtual void Load(const MobileAdRequest& request) = 0;
    /// Thread-safe.
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    /// No event is raised after this returns... except one already being raised on the service thread.
    virtual void Destroy() = 0;

    Event<> OnAdClosed;  ///< service thread
};

}  // namespace engine::platform
