/*
 * Runs the game's interstitial, rewarded and banner ads through one surviving component. Start
 * subscribes to the mediation service, whose initialized event adds the ad handlers and loads the
 * first ads. A show request goes through WithNet, reports the started event, then either stores
 * the callback and shows the ad or calls back at once; the hidden or display-failed event later
 * loads the next ad and runs the stored callback. Steps that need the connectivity answer queue in
 * probe_, and others line up behind them through InOrder. Update has to run for that queue to
 * move.
 */
#include "ads/AdsDisplay.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>

#include "ads/ConnectivityProbe.h"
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
    // Alpha starts at 1, so the six-digit form is opaque.
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int high = HexDigit(text[1 + i * 2]);
        const int low = HexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0)
            return false;
        // "#FF8000" gives 15 * 16 + 15 = 255, so 1.0 for red, then 8 * 16 + 0 = 128, about 0.5 for
        // green, and 0 for blue.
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

AdsDisplay::AdsDisplay() = default;

AdsDisplay::~AdsDisplay() = default;

AdsDisplay* AdsDisplay::instance() {
    return kept.get();
}

const std::string& AdsDisplay::interPlace() {
    return latestInterPlace;
}

// The static requests go through this check, so a front switched off by AdsOff counts as absent
// although `kept` still refers to it.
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

// Without platform services the event is dropped silently.
void AdsDisplay::Report(std::string_view eventName) const {
    if (auto* all = services())
        all->analyticsA().ReportEvent(eventName);
}

bool AdsDisplay::ProbeEnabled() const {
    auto* all = services();
    return all != nullptr && all->settings().connectivityProbe && !probeUrl.empty();
}

void AdsDisplay::WithNet(std::function<void(const std::string& net)> then) {
    if (!ProbeEnabled()) {
        // Even without a probe the step goes through InOrder: probes asked before probing was
        // switched off may still be pending, and this step must not overtake them.
        InOrder([then = std::move(then)] { then("0"); });
        return;
    }
    if (!probe_)
        probe_ = std::make_unique<ConnectivityProbe>();
    // The address and the time limit are copied, so the test does not read this component's fields
    // from another thread.
    probe_->Ask([url = probeUrl, seconds = probeTimeoutSeconds] { return Probe(url, seconds); },
                [then = std::move(then)](bool online) { then(online ? "1" : "0"); });
}

void AdsDisplay::InOrder(std::function<void()> then) {
    // With nothing pending the step runs inside this call. Past this check probe_ exists, since a
    // null probe_ counts as zero pending.
    if (probesPending() == 0) {
        then();
        return;
    }
    // A test that answers at once holds this step's place in the queue.
    probe_->Ask(nullptr, [then = std::move(then)](bool) { then(); });
}

void AdsDisplay::ReportWithNet(std::string eventName) {
    // The event text has to end in a comma, as the net is simply appended:
    // "video_ads_watch,reward,ad_on_replay, clicked," goes out ending in "clicked,1" when online.
    WithNet([this, eventName = std::move(eventName)](const std::string& net) { Report(eventName + net); });
}

std::size_t AdsDisplay::probesPending() const {
    return probe_ ? probe_->pendingCount() : 0;
}

void AdsDisplay::Update() {
    if (probe_)
        probe_->Collect();
}

void AdsDisplay::Awake() {
    // Checked before `kept` is claimed, so a front created with ads off never becomes the kept
    // one.
    if (game::GameSettings::instanceOrDefaults().adsOff) {
        object().SetActive(false);
        return;
    }
    if (AdsDisplay* first = kept.get(); first != nullptr && first != this) {
        object().Destroy();
        return;
    }
    kept = this;
    // The topmost parent is handed over and not just this object, so the tree the front hangs in
    // is kept as a whole.
    world().scenes().KeepOnLoad(TopmostOf(object()));
}

void AdsDisplay::Start() {
    // Turns away a front that Awake did not keep, be it a duplicate or one created with ads off.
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
    // Added before InitializeSdk, so an event raised during that call is not missed.
    ads.OnSdkInitialized.Add(this, [this](const MediationConfiguration&) { OnSdkInitialized(); });
    subscribed_ = true;
    ads.InitializeSdk();
    // Asked once, before the banner exists: whether it shows is the mediation service's affair.
    ads.ShowBanner(bannerAdUnitId);
}

void AdsDisplay::OnDestroy() {
    Unsubscribe();
    // Waits for a probe under way: its thread must not outlive the front.
    probe_.reset();
    // A duplicate destroyed by Awake must not clear the reference to the front that is still kept.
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
    // The handlers capture `this`, so each event subscribed to in Start and the Initialize methods
    // has to appear in this list; a handler left behind would call into a destroyed component.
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
    // The placement is the one of the latest request when the event comes; only the net waits.
    ads.OnInterstitialDisplayed.Add(this, [this](const std::string&, const AdInfo&) {
        ReportWithNet("video_ads_watch,interstitial," + interPlace() + ", watched,");
    });
    ads.OnInterstitialClicked.Add(this, [this](const std::string&, const AdInfo&) {
        ReportWithNet("video_ads_watch,interstitial," + interPlace() + ", clicked,");
    });
    // The close goes through InOrder so that displayed and clicked reports still waiting for the
    // net go out before the callback runs.
    ads.OnInterstitialHidden.Add(
        this, [this](const std::string&, const AdInfo&) { InOrder([this] { OnInterstitialClosed(); }); });
    ads.OnInterstitialDisplayFailed.Add(this, [this](const std::string&, const AdError&, const AdInfo&) {
        InOrder([this] { OnInterstitialClosed(); });
    });
    ads.LoadInterstitial(interstitialAdUnitId);
}

void AdsDisplay::InitializeBannerAds() {
    auto& ads = *mediation();
    ads.CreateBanner(bannerAdUnitId, engine::platform::BannerPosition::BottomCenter);
    // The outcome is opaque black on both paths: "#000000" parses to zeros with alpha 1, the same
    // as the fallback.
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
        ReportWithNet("video_ads_watch,reward," + std::string(rewPlace) + ", clicked,");
    });
    ads.OnRewardedAdReceivedReward.Add(this, [this](const std::string&, const AdReward&, const AdInfo&) {
        ReportWithNet("video_ads_watch,reward," + std::string(rewPlace) + ", watched,");
    });
    // The close waits for the watched event's probe: the reward is reported before the revive is granted.
    ads.OnRewardedAdHidden.Add(
        this, [this](const std::string&, const AdInfo&) { InOrder([this] { OnRewardedClosed(); }); });
    // A shown ad that cannot appear still ends the request, so the revive never waits forever.
    ads.OnRewardedAdDisplayFailed.Add(this, [this](const std::string&, const AdError&, const AdInfo&) {
        InOrder([this] { OnRewardedClosed(); });
    });
    ads.LoadRewardedAd(rewardedAdUnitId);
}

// Shared by the hidden and display-failed events. The next ad is requested first, so that request
// is already made when the callback takes over.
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
    // Each path that runs a rewarded callback passes true, so a caller cannot learn from the
    // argument whether an ad was watched.
    if (callback)
        callback(true);
}

void AdsDisplay::ScheduleReload(Unit unit) {
    if (loadRetrySeconds <= 0.0f || !isActiveAndEnabled())
        return;
    // A reference, so the new handle lands in the member of that unit. While a retry is running,
    // further failures are ignored: with the default 15 seconds, failures at 0 and 5 lead to one
    // reload at 15.
    engine::RoutineHandle& retry = unit == Unit::Interstitial ? interstitialRetry_ : rewardedRetry_;
    if (!retry.running())
        retry = StartRoutine(ReloadLater(unit));
}

engine::Routine AdsDisplay::ReloadLater(Unit unit) {
    co_await engine::wait::RealSeconds{loadRetrySeconds};
    auto* ads = mediation();
    if (ads == nullptr)
        co_return;
    // An ad may have become ready during the wait, for instance through the reload after a close;
    // then nothing is asked.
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
    // Set before the front is checked, so interPlace changes even when the request ends without an
    // ad.
    latestInterPlace = std::string(placement);
    AdsDisplay* front = ActiveFront();
    auto* ads = front != nullptr ? front->mediation() : nullptr;
    // Without an active front the callback runs before this method returns, and no event is
    // reported.
    if (ads == nullptr) {
        if (onClosed)
            onClosed();
        return;
    }
    // The started event and the ad wait for the probe's answer; the availability is read then, as it
    // stands when the event goes out (an earlier request may have put its ad on screen meanwhile).
    front->WithNet([front, onClosed = std::move(onClosed),
                    place = std::string(placement)](const std::string& net) mutable {
        front->FinishInterstitialRequest(std::move(onClosed), place, net);
    });
}

void AdsDisplay::FinishInterstitialRequest(ClosedCallback onClosed, const std::string& placement,
                                           const std::string& net) {
    auto* ads = mediation();
    // This value only fills the event text; whether to show is asked again after the report. A
    // ready ad at placement "results" with net "1" gives
    // "video_ads_started,interstitial,results,success,1".
    const bool wasReady = ads != nullptr && ads->IsInterstitialReady(interstitialAdUnitId);
    Report("video_ads_started,interstitial," + placement + "," + std::string(Availability(wasReady)) + "," +
           net);
    if (ads != nullptr && ads->IsInterstitialReady(interstitialAdUnitId)) {
        // Stored before the show call, so a close or failure reported during that call already
        // finds it.
        closedCallB = std::move(onClosed);
        ads->ShowInterstitial(interstitialAdUnitId);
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
    // The report may wait behind pending probes, but the readiness returned is that of this
    // moment.
    front->InOrder([front] { front->Report("video_ads_available"); });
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
    front->WithNet([front, onClosed = std::move(onClosed)](const std::string& net) mutable {
        front->FinishRewardedRequest(std::move(onClosed), net);
    });
}

void AdsDisplay::FinishRewardedRequest(RewardedCallback onClosed, const std::string& net) {
    auto* ads = mediation();
    // With no ad ready and net "0" the event reads
    // "video_ads_started,rewarded,ad_on_replay,not_available,0", and the callback runs at the end
    // of this method.
    const bool wasReady = ads != nullptr && ads->IsRewardedAdReady(rewardedAdUnitId);
    Report("video_ads_started,rewarded," + std::string(rewPlace) + "," + std::string(Availability(wasReady)) +
           "," + net);
    if (ads != nullptr && ads->IsRewardedAdReady(rewardedAdUnitId)) {
        closedCall_Reward = std::move(onClosed);
        ads->ShowRewardedAd(rewardedAdUnitId);
        return;
    }
    if (onClosed)
        onClosed(true);
}

bool AdsDisplay::InternetConnection_Test() {
    // Reads `kept` directly, so an inactive front still supplies its address and limit.
    const AdsDisplay* front = kept.get();
    return Probe(front != nullptr ? front->probeUrl : std::string(kDefaultProbeUrl),
                 front != nullptr ? front->probeTimeoutSeconds : kDefaultProbeTimeoutSeconds);
}

bool AdsDisplay::Probe(const std::string& url, float seconds) {
    engine::net::HttpRequest request(url);
    // At least 0.1 seconds, so zero or a negative setting becomes 100 ms; the default of 2 becomes
    // 2000 ms. Connecting and the whole request get the same limit.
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
    // Acts on the kept front, whichever instance it is called on. The front stays kept, so
    // instance() goes on returning it.
    if (AdsDisplay* front = kept.get())
        front->object().SetActive(false);
}

// Only configuration is listed; the stored callbacks, the subscription flags and the retry handles
// belong to the running front and are left out.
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
