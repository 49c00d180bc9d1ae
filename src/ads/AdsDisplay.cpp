#include "ads/AdsDisplay.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>

#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/PlatformServices.h"
#include "game/GameSettings.h"

namespace Ads {

engine::Ref<AdsDisplay> AdsDisplay::kept;
std::string AdsDisplay::latestInterPlace;

namespace {

using engine::platform::AdError;
using engine::platform::AdInfo;
using engine::platform::AdReward;
using engine::platform::MediationConfiguration;

std::string_view Availability(bool ready) {
    return ready ? "success" : "not_available";
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// Reads "#RRGGBB" or "#RRGGBBAA"; false (and `out` untouched) for anything else.
bool ParseHtmlColor(std::string_view text, engine::Color& out) {
    if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9))
        return false;
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int high = HexDigit(text[1 + i * 2]);
        const int low = HexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0)
            return false;
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = engine::Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

engine::Object& TopmostOf(engine::Object& object) {
    engine::Transform* top = &object.transform();
    while (top->parent() != nullptr)
        top = top->parent();
    return top->object();
}

}  // namespace

AdsDisplay* AdsDisplay::instance() {
    return kept.get();
}

const std::string& AdsDisplay::interPlace() {
    return latestInterPlace;
}

AdsDisplay* AdsDisplay::ActiveFront() {
    AdsDisplay* front = kept.get();
    return front != nullptr && front->isActiveAndEnabled() ? front : nullptr;
}

engine::platform::PlatformServices* AdsDisplay::services() const {
    return world().Find<engine::platform::PlatformServices>();
}

engine::platform::AdMediation* AdsDisplay::mediation() const {
    auto* all = services();
    return all != nullptr ? &all->adMediation() : nullptr;
}

void AdsDisplay::Report(std::string_view eventName) const {
    if (auto* all = services())
        all->analyticsA().ReportEvent(eventName);
}

std::string AdsDisplay::NetText() {
    return InternetConnection_Test() ? "1" : "0";
}

void AdsDisplay::Awake() {
    if (game::GameSettings::instanceOrDefaults().adsOff) {
        object().SetActive(false);
        return;
    }
    if (AdsDisplay* first = kept.get(); first != nullptr && first != this) {
        object().Destroy();
        return;
    }
    kept = this;
    world().scenes().KeepOnLoad(TopmostOf(object()));
}

void AdsDisplay::Start() {
    if (kept.get() != this)
        return;
    auto* all = services();
    if (all == nullptr)
        return;
    all->attribution().Initialize(attributionDevKey, attributionAppId);
    all->attribution().Start();

    auto& ads = all->adMediation();
    ads.SetSdkKey(mediationSdkKey);
    ads.SetUserId(kUserId);
    ads.OnSdkInitialized.Add(this, [this](const MediationConfiguration&) { OnSdkInitialized(); });
    subscribed_ = true;
    ads.InitializeSdk();
    // Asked once, before the banner exists: whether it shows is the mediation service's affair.
    ads.ShowBanner(bannerAdUnitId);
}

void AdsDisplay::OnDestroy() {
    Unsubscribe();
    if (kept.get() == this)
        kept.Reset();
}

void AdsDisplay::Unsubscribe() {
    if (!subscribed_)
        return;
    subscribed_ = false;
    auto* ads = mediation();
    if (ads == nullptr)
        return;
    ads->OnSdkInitialized.RemoveAll(this);
    ads->OnInterstitialLoaded.RemoveAll(this);
    ads->OnInterstitialLoadFailed.RemoveAll(this);
    ads->OnInterstitialDisplayed.RemoveAll(this);
    ads->OnInterstitialClicked.RemoveAll(this);
    ads->OnInterstitialHidden.RemoveAll(this);
    ads->OnInterstitialDisplayFailed.RemoveAll(this);
    ads->OnRewardedAdLoaded.RemoveAll(this);
    ads->OnRewardedAdLoadFailed.RemoveAll(this);
    ads->OnRewardedAdDisplayed.RemoveAll(this);
    ads->OnRewardedAdClicked.RemoveAll(this);
    ads->OnRewardedAdReceivedReward.RemoveAll(this);
    ads->OnRewardedAdHidden.RemoveAll(this);
    ads->OnRewardedAdDisplayFailed.RemoveAll(this);
}

void AdsDisplay::OnSdkInitialized() {
    // A second initialized event must not double every handler.
    if (unitsReady_)
        return;
    unitsReady_ = true;
    InitializeInterstitialAds();
    InitializeBannerAds();
    InitializeRewardedAds();
}

void AdsDisplay::InitializeInterstitialAds() {
    auto& ads = *mediation();
    ads.OnInterstitialLoaded.Add(this, [](const std::string&, const AdInfo&) {});
    ads.OnInterstitialLoadFailed.Add(
        this, [this](const std::string&, const AdError&) { ScheduleReload(Unit::Interstitial); });
    ads.OnInterstitialDisplayed.Add(this, [this](const std::string&, const AdInfo&) {
        Report("video_ads_watch,interstitial," + interPlace() + ", watched," + NetText());
    });
    ads.OnInterstitialClicked.Add(this, [this](const std::string&, const AdInfo&) {
        Report("video_ads_watch,interstitial," + interPlace() + ", clicked," + NetText());
    });
    ads.OnInterstitialHidden.Add(this, [this](const std::string&, const AdInfo&) { OnInterstitialClosed(); });
    ads.OnInterstitialDisplayFailed.Add(
        this, [this](const std::string&, const AdError&, const AdInfo&) { OnInterstitialClosed(); });
    ads.LoadInterstitial(interstitialAdUnitId);
}

void AdsDisplay::InitializeBannerAds() {
    auto& ads = *mediation();
    ads.CreateBanner(bannerAdUnitId, engine::platform::BannerPosition::BottomCenter);
    engine::Color parsed = bannerBackgroundColor;
    bannerBackgroundColor =
        ParseHtmlColor(kBannerColorText, parsed) ? parsed : engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    ads.SetBannerBackgroundColor(bannerAdUnitId, bannerBackgroundColor);
}

void AdsDisplay::InitializeRewardedAds() {
    auto& ads = *mediation();
    ads.OnRewardedAdLoaded.Add(this, [](const std::string&, const AdInfo&) {});
    ads.OnRewardedAdLoadFailed.Add(
        this, [this](const std::string&, const AdError&) { ScheduleReload(Unit::Rewarded); });
    ads.OnRewardedAdDisplayed.Add(this, [](const std::string&, const AdInfo&) {});
    ads.OnRewardedAdClicked.Add(this, [this](const std::string&, const AdInfo&) {
        Report("video_ads_watch,reward," + std::string(rewPlace) + ", clicked," + NetText());
    });
    ads.OnRewardedAdReceivedReward.Add(this, [this](const std::string&, const AdReward&, const AdInfo&) {
        Report("video_ads_watch,reward," + std::string(rewPlace) + ", watched," + NetText());
    });
    ads.OnRewardedAdHidden.Add(this, [this](const std::string&, const AdInfo&) { OnRewardedClosed(); });
    // A shown ad that cannot appear still ends the request, so the revive never waits forever.
    ads.OnRewardedAdDisplayFailed.Add(
        this, [this](const std::string&, const AdError&, const AdInfo&) { OnRewardedClosed(); });
    ads.LoadRewardedAd(rewardedAdUnitId);
}

void AdsDisplay::OnInterstitialClosed() {
    if (auto* ads = mediation())
        ads->LoadInterstitial(interstitialAdUnitId);
    // Taken before the call: the callback runs once even if the service reports the close twice, and may
    // itself start the next request.
    ClosedCallback callback = std::exchange(closedCallB, nullptr);
    if (callback)
        callback();
}

void AdsDisplay::OnRewardedClosed() {
    if (auto* ads = mediation())
        ads->LoadRewardedAd(rewardedAdUnitId);
    RewardedCallback callback = std::exchange(closedCall_Reward, nullptr);
    log().Info(std::string("RewardDism") + (callback ? "std::function<void(bool)>" : "null"));
    if (callback)
        callback(true);
}

void AdsDisplay::ScheduleReload(Unit unit) {
    if (loadRetrySeconds <= 0.0f || !isActiveAndEnabled())
        return;
    engine::RoutineHandle& retry = unit == Unit::Interstitial ? interstitialRetry_ : rewardedRetry_;
    if (!retry.running())
        retry = StartRoutine(ReloadLater(unit));
}

engine::Routine AdsDisplay::ReloadLater(Unit unit) {
    co_await engine::wait::RealSeconds{loadRetrySeconds};
    auto* ads = mediation();
    if (ads == nullptr)
        co_return;
    if (unit == Unit::Interstitial) {
        if (!ads->IsInterstitialReady(interstitialAdUnitId))
            ads->LoadInterstitial(interstitialAdUnitId);
    } else if (!ads->IsRewardedAdReady(rewardedAdUnitId)) {
        ads->LoadRewardedAd(rewardedAdUnitId);
    }
}

bool AdsDisplay::InterstitialReady() {
    AdsDisplay* front = ActiveFront();
    auto* ads = front != nullptr ? front->mediation() : nullptr;
    return ads != nullptr && ads->IsInterstitialReady(front->interstitialAdUnitId);
}

void AdsDisplay::ShowInterstitial(ClosedCallback onClosed, std::string_view placement) {
    latestInterPlace = std::string(placement);
    AdsDisplay* front = ActiveFront();
    auto* ads = front != nullptr ? front->mediation() : nullptr;
    if (ads == nullptr) {
        if (onClosed)
            onClosed();
        return;
    }
    const bool ready = ads->IsInterstitialReady(front->interstitialAdUnitId);
    const std::string net = NetText();
    front->Report("video_ads_started,interstitial," + std::string(placement) + "," +
                  std::string(Availability(ready)) + "," + net);
    if (ads->IsInterstitialReady(front->interstitialAdUnitId)) {
        front->closedCallB = std::move(onClosed);
        ads->ShowInterstitial(front->interstitialAdUnitId);
        return;
    }
    // Not stored: it has run already, and an ad still on screen keeps the callback it was shown with.
    if (onClosed)
        onClosed();
}

bool AdsDisplay::RewardedAdReady() {
    AdsDisplay* front = ActiveFront();
    if (front == nullptr)
        return false;
    front->Report("video_ads_available");
    auto* ads = front->mediation();
    return ads != nullptr && ads->IsRewardedAdReady(front->rewardedAdUnitId);
}

void AdsDisplay::ShowRewarded(RewardedCallback onClosed) {
    AdsDisplay* front = ActiveFront();
    auto* ads = front != nullptr ? front->mediation() : nullptr;
    if (ads == nullptr) {
        if (onClosed)
            onClosed(true);
        return;
    }
    const bool ready = ads->IsRewardedAdReady(front->rewardedAdUnitId);
    const std::string net = NetText();
    front->Report("video_ads_started,rewarded," + std::string(rewPlace) + "," +
                  std::string(Availability(ready)) + "," + net);
    if (ads->IsRewardedAdReady(front->rewardedAdUnitId)) {
        front->closedCall_Reward = std::move(onClosed);
        ads->ShowRewardedAd(front->rewardedAdUnitId);
        return;
    }
    if (onClosed)
        onClosed(true);
}

bool AdsDisplay::InternetConnection_Test() {
    const AdsDisplay* front = kept.get();
    engine::net::HttpRequest request(front != nullptr ? front->probeUrl : std::string(kDefaultProbeUrl));
    const float seconds = front != nullptr ? front->probeTimeoutSeconds : kDefaultProbeTimeoutSeconds;
    const auto limit =
        std::chrono::milliseconds(static_cast<std::int64_t>(std::max(seconds, 0.1f) * 1000.0f));
    request.connectTimeout = limit;
    request.timeout = limit;
    // A home page is rarely this big; a larger one only fails the probe, never the game.
    request.maxBodyBytes = 4u * 1024u * 1024u;
    const engine::net::HttpResponse response = engine::net::HttpClient::GetBlocking(request);
    if (response.result != engine::net::HttpResult::Success)
        return false;
    return response.statusCode >= 200 && response.statusCode <= 298;
}

void AdsDisplay::AdsOff() {
    if (AdsDisplay* front = kept.get())
        front->object().SetActive(false);
}

void AdsDisplay::Fields(engine::FieldVisitor& v) {
    v.Field("attributionDevKey", attributionDevKey);
    v.Field("attributionAppId", attributionAppId);
    v.Field("mediationSdkKey", mediationSdkKey);
    v.Field("bannerAdUnitId", bannerAdUnitId);
    v.Field("interstitialAdUnitId", interstitialAdUnitId);
    v.Field("rewardedAdUnitId", rewardedAdUnitId);
    v.Field("bannerBackgroundColor", bannerBackgroundColor);
    v.Field("probeUrl", probeUrl);
    v.Field("probeTimeoutSeconds", probeTimeoutSeconds);
    v.Field("loadRetrySeconds", loadRetrySeconds);
    v.Method("AdsOff", [this] { AdsOff(); });
}

}  // namespace Ads
