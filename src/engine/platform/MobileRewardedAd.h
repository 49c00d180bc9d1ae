#pragma once

#include "engine/core/Event.h"
#include "engine/platform/AdTypes.h"
#include "engine/platform/MobileAdRequest.h"

namespace engine::platform {

/// One rewarded ad of the mobile-ads service. Events are raised on the service's own thread: subscribe
/// before `Load`. A watched ad raises `OnUserEarnedReward` before `OnAdClosed`.
class MobileRewardedAd {
public:
    MobileRewardedAd() = default;
    MobileRewardedAd(const MobileRewardedAd&) = delete;
    MobileRewardedAd& operator=(const MobileRewardedAd&) = delete;
    virtual ~MobileRewardedAd() = default;

    virtual void Load(const MobileAdRequest& request) = 0;
    /// Thread-safe.
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    Event<const AdReward&> OnUserEarnedReward;  ///< service thread
    Event<> OnAdClosed;                         ///< service thread
};

}  // namespace engine::platform
