#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/platform/AdTypes.h"
#include "engine/platform/PlatformService.h"

namespace engine::platform {

/// The ad mediation service: one SDK key, a user id, then ad units by id (interstitial, rewarded, banner).
/// Every call and every event happens on the main thread; events are raised during a frame's update,
/// never inside the call that caused them. Each event carries the ad unit id and the ad's description.
class AdMediation : public PlatformService {
public:
    virtual void SetSdkKey(std::string_view sdkKey) = 0;
    virtual void SetUserId(std::string_view userId) = 0;
    /// Starts the service; `OnSdkInitialized` follows once.
    virtual void InitializeSdk() = 0;
    virtual bool initialized() const = 0;

    virtual void LoadInterstitial(std::string_view adUnitId) = 0;
    /// Whether a loaded interstitial of this unit can be shown now.
    virtual bool IsInterstitialReady(std::string_view adUnitId) const = 0;
    /// Shows the loaded interstitial: displayed, then hidden when it closes; display-failed when none is
    /// ready.
    virtual void ShowInterstitial(std::string_view adUnitId, std::string_view placement = {}) = 0;

    virtual void LoadRewardedAd(std::string_view adUnitId) = 0;
    virtual bool IsRewardedAdReady(std::string_view adUnitId) const = 0;
    /// Shows the loaded rewarded ad: displayed, reward received when watched to its end, then hidden.
    virtual void ShowRewardedAd(std::string_view adUnitId, std::string_view placement = {}) = 0;

    virtual void CreateBanner(std::string_view adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(std::string_view adUnitId, Color color) = 0;
    /// Shows the banner; a banner not created yet stays hidden (the request is not remembered).
    virtual void ShowBanner(std::string_view adUnitId) = 0;
    virtual void HideBanner(std::string_view adUnitId) = 0;

    Event<const MediationConfiguration&> OnSdkInitialized;

    Event<const std::string&, const AdInfo&> OnInterstitialLoaded;
    Event<const std::string&, const AdError&> OnInterstitialLoadFailed;
    Event<const std::string&, const AdInfo&> OnInterstitialDisplayed;
    Event<const std::string&, const AdInfo&> OnInterstitialClicked;
    Event<const std::string&, const AdInfo&> OnInterstitialHidden;
    Event<const std::string&, const AdError&, const AdInfo&> OnInterstitialDisplayFailed;

    Event<const std::string&, const AdInfo&> OnRewardedAdLoaded;
    Event<const std::string&, const AdError&> OnRewardedAdLoadFailed;
    Event<const std::string&, const AdInfo&> OnRewardedAdDisplayed;
    Event<const std::string&, const AdInfo&> OnRewardedAdClicked;
    Event<const std::string&, const AdReward&, const AdInfo&> OnRewardedAdReceivedReward;
    Event<const std::string&, const AdInfo&> OnRewardedAdHidden;
    Event<const std::string&, const AdError&, const AdInfo&> OnRewardedAdDisplayFailed;
};

}  // namespace engine::platform
