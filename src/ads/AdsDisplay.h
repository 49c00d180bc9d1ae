#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::platform {
class AdMediation;
class PlatformServices;
}  // namespace engine::platform

namespace Ads {

class ConnectivityProbe;

/// The game's one ads front: starts the attribution and ad mediation services, keeps a banner at the
/// bottom, shows interstitials (results screen) and rewarded ads (revive), and reports each step of the ad
/// funnel to analytics service A. The rest of the game reaches it only through the static operations.
///
/// The first front created with ads on is kept in `instance` across scene loads; a later one destroys its
/// own object. With the settings' `adsOff` the front deactivates itself and nothing starts.
class AdsDisplay : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "AdsDisplay";
    /// The placement of every rewarded ad.
    static constexpr std::string_view rewPlace = "ad_on_replay";
    static constexpr std::string_view kUserId = "USER_ID";
    static constexpr std::string_view kBannerColorText = "#000000";
    static constexpr std::string_view kDefaultProbeUrl = "http://www.example.com/";
    static constexpr float kDefaultProbeTimeoutSeconds = 2.0f;

    using ClosedCallback = std::function<void()>;
    using RewardedCallback = std::function<void(bool)>;

    // Build configuration, passed to the services unchanged (placeholders of the services' forms).
    std::string attributionDevKey = "TumbleIslesDevKey00000";
    std::string attributionAppId;
    std::string mediationSdkKey =
        "TumbleIsles_Placeholder-SdkKey_0000000000000000000000000000000000000000000000000000000";
    std::string bannerAdUnitId = "0a1b2c3d4e5f0001";
    std::string interstitialAdUnitId = "0a1b2c3d4e5f0002";
    std::string rewardedAdUnitId = "0a1b2c3d4e5f0003";
    /// Home page of a widely available site; the connectivity probe only needs an answer from it. Empty:
    /// no probe (net "0"). Probed only where the device services' `connectivityProbe` is on.
    std::string probeUrl{kDefaultProbeUrl};
    /// The longest a probe may take (connect included); it runs off the main thread.
    float probeTimeoutSeconds = kDefaultProbeTimeoutSeconds;
    /// Real seconds before a unit whose load failed asks again; 0 or less: never.
    float loadRetrySeconds = 15.0f;
    engine::Color bannerBackgroundColor{0.0f, 0.0f, 0.0f, 1.0f};

    /// Callback of the latest interstitial request; called at most once, then forgotten.
    ClosedCallback closedCallB;
    /// Callback of the latest rewarded request; called at most once, then forgotten.
    RewardedCallback closedCall_Reward;

    AdsDisplay();
    ~AdsDisplay() override;

    /// The kept front, or null (none created yet, `adsOff`, or destroyed).
    static AdsDisplay* instance();
    /// Placement of the latest interstitial request; empty until the first.
    static const std::string& interPlace();

    /// Whether an interstitial is ready. False without an active kept front.
    static bool InterstitialReady();
    /// Shows an interstitial when one is ready; `onClosed` (may be empty) runs exactly once: when the ad
    /// has closed or failed to display, or at once when none can be shown.
    static void ShowInterstitial(ClosedCallback onClosed, std::string_view placement);
    /// Reports "video_ads_available", then whether a rewarded ad is ready. False without an active front.
    static bool RewardedAdReady();
    /// Shows a rewarded ad when one is ready; `onClosed` (may be empty) runs exactly once, with true, when
    /// the ad has closed or failed to display, or at once when none can be shown.
    static void ShowRewarded(RewardedCallback onClosed);
    /// Whether the probe site answers with a success status (200..298), within `probeTimeoutSeconds`.
    /// Blocks its caller: the front itself runs it on the probe's own thread.
    static bool InternetConnection_Test();
    /// Probes asked whose events (and ads) wait for the answer.
    std::size_t probesPending() const;

    /// Deactivates the kept front's object: later requests end at once without an ad.
    void AdsOff();

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class Unit { Interstitial, Rewarded };

    /// The kept front while it is active, else null.
    static AdsDisplay* ActiveFront();
    engine::platform::PlatformServices* services() const;
    engine::platform::AdMediation* mediation() const;
    void Report(std::string_view eventName) const;
    /// Runs `then` with the net text ("1" or "0") once the probe has answered, after every earlier one;
    /// at once with "0" when probing is off.
    void WithNet(std::function<void(const std::string& net)> then);
    /// Runs `then` after every step still waiting for a probe (at once when none waits), so events and
    /// callbacks keep the order in which the service raised them.
    void InOrder(std::function<void()> then);
    /// Reports `eventName` + the net text once the probe has answered.
    void ReportWithNet(std::string eventName);
    bool ProbeEnabled() const;
    static bool Probe(const std::string& url, float seconds);
    /// The rest of a request once its probe answered: the started event, then the ad or the callback.
    void FinishInterstitialRequest(ClosedCallback onClosed, const std::string& placement,
                                   const std::string& net);
    void FinishRewardedRequest(RewardedCallback onClosed, const std::string& net);

    void OnSdkInitialized();
    void InitializeInterstitialAds();
    void InitializeBannerAds();
    void InitializeRewardedAds();
    void OnInterstitialClosed();
    void OnRewardedClosed();
    void ScheduleReload(Unit unit);
    engine::Routine ReloadLater(Unit unit);
    void Unsubscribe();

    bool subscribed_ = false;
    bool unitsReady_ = false;
    engine::RoutineHandle interstitialRetry_;
    engine::RoutineHandle rewardedRetry_;
    std::unique_ptr<ConnectivityProbe> probe_;

    /// The kept front: one of the game's few singletons, reset when it is destroyed.
    static engine::Ref<AdsDisplay> kept;
    static std::string latestInterPlace;
};

}  // namespace Ads
