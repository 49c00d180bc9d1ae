/*
 * Simulates full-screen ads and banners with per-unit state machines, one shared panel and a queue
 * of events. A full-screen unit goes from idle through loading to ready, then showing, and back to
 * idle; a load without fill returns straight to idle. Calls change state at once but only queue
 * their events. `Update` moves the panel, then the load timers, and raises the queue last, so a
 * load that finishes in a frame is also reported in that frame. Banners raise no events and need
 * no `Update`.
 */
#include "engine/platform/SimulatedAdMediation.h"

#include "engine/core/Log.h"

namespace engine::platform {

namespace {
const char* FormatName(AdFormat format) {
    return format == AdFormat::Interstitial ? "interstitial" : "rewarded";
}
}  // namespace

SimulatedAdMediation::SimulatedAdMediation(const AdSimulationSettings& settings, std::uint64_t seed,
                                           const Log* log)
    : settings_(settings), random_(seed), log_(log) {
    panel_.SetAutoClose(settings.autoClose);
}

void SimulatedAdMediation::InitializeSdk() {
    if (initializeRequested_)
        return;
    // Set at the call, not at the answer, so a second call before the next `Update` cannot queue a
    // second event.
    initializeRequested_ = true;
    Queue([this] {
        // Turned on just before the event, so its handlers already see `initialized()` as true.
        initialized_ = true;
        OnSdkInitialized.Raise(MediationConfiguration{"ZZ", true});
    });
}

AdInfo SimulatedAdMediation::Info(const std::string& adUnitId, const Unit& unit) const {
    return AdInfo{adUnitId, "Simulated", unit.placement};
}

void SimulatedAdMediation::Load(AdFormat format, std::string_view adUnitId) {
    Unit& unit = units_[UnitKey{format, std::string(adUnitId)}];
    // A load while one is loading, ready or on screen changes nothing, as with real networks.
    if (unit.state != Unit::State::Idle)
        return;
    unit.state = Unit::State::Loading;
    // The delay is fixed here; a later change of the setting affects only later loads.
    unit.secondsToLoad = settings_.loadDelaySeconds;
}

// A loaded ad counts as not ready while the panel is open, even for another unit, because both
// formats share the one panel. Asking about an unknown unit does not create an entry.
bool SimulatedAdMediation::IsReady(AdFormat format, std::string_view adUnitId) const {
    const auto it = units_.find(UnitKey{format, std::string(adUnitId)});
    return it != units_.end() && it->second.state == Unit::State::Ready && !panel_.open();
}

void SimulatedAdMediation::Show(AdFormat format, std::string_view adUnitId, std::string_view placement) {
    const std::string id(adUnitId);
    const auto it = units_.find(UnitKey{format, id});
    const bool ready = it != units_.end() && it->second.state == Unit::State::Ready;
    // A ready unit blocked by the open panel stays ready and can be shown later. A unit that is
    // itself on screen is no longer ready, so showing it again gets the "no ad is ready" error.
    if (!ready || panel_.open()) {
        const AdError error{ready ? -23 : -24, ready ? "another ad is on screen" : "no ad is ready"};
        const AdInfo info{id, "Simulated", std::string(placement)};
        Queue([this, format, id, error, info] {
            if (format == AdFormat::Interstitial)
                OnInterstitialDisplayFailed.Raise(id, error, info);
            else
                OnRewardedAdDisplayFailed.Raise(id, error, info);
        });
        return;
    }
    Unit& unit = it->second;
    unit.state = Unit::State::Showing;
    unit.placement = placement;
    // Taken after the placement is stored, so the displayed and clicked events carry the placement
    // of this show.
    const AdInfo info = Info(id, unit);
    panel_.Open(
        AdPanel::Request{format, id, unit.placement, settings_.adDurationSeconds},
        [this, format, id, info] {
            // The panel's callback only queues, so click handlers run from `Update` and not inside
            // the panel's own call.
            Queue([this, format, id, info] {
                if (format == AdFormat::Interstitial)
                    OnInterstitialClicked.Raise(id, info);
                else
                    OnRewardedAdClicked.Raise(id, info);
            });
        },
        [this, format, id](bool watched) { OnPanelClosed(format, id, watched); });
    Queue([this, format, id, info] {
        if (format == AdFormat::Interstitial)
            OnInterstitialDisplayed.Raise(id, info);
        else
            OnRewardedAdDisplayed.Raise(id, info);
    });
}

void SimulatedAdMediation::OnPanelClosed(AdFormat format, const std::string& adUnitId, bool watched) {
    Unit& unit = units_[UnitKey{format, adUnitId}];
    // Changed before the hidden event is raised, so a handler of that event can load the same unit
    // again at once.
    unit.state = Unit::State::Idle;  // a shown ad is used up; the caller loads the next
    const AdInfo info = Info(adUnitId, unit);
    // The reward is queued ahead of the hidden event, so handlers learn of it first. An ad closed
    // early, or an interstitial, gets only the hidden event.
    if (format == AdFormat::Rewarded && watched)
        Queue([this, adUnitId, info] {
            OnRewardedAdReceivedReward.Raise(adUnitId, AdReward{"Reward", 1}, info);
        });
    Queue([this, format, adUnitId, info] {
        if (format == AdFormat::Interstitial)
            OnInterstitialHidden.Raise(adUnitId, info);
        else
            OnRewardedAdHidden.Raise(adUnitId, info);
    });
}

void SimulatedAdMediation::CreateBanner(std::string_view adUnitId, BannerPosition position) {
    // Creating an existing banner again only moves it; its colour and visibility stay.
    Banner& banner = banners_[std::string(adUnitId)];
    banner.position = position;
    // Mediation SDKs keep a show that came before the banner existed; the game asks in that order.
    if (const auto it = pendingBannerShows_.find(adUnitId); it != pendingBannerShows_.end()) {
        banner.visible = true;
        pendingBannerShows_.erase(it);
    }
}

void SimulatedAdMediation::SetBannerBackgroundColor(std::string_view adUnitId, Color color) {
    // A colour set before the banner exists is dropped, unlike a show, which is remembered.
    if (auto it = banners_.find(adUnitId); it != banners_.end())
        it->second.backgroundColor = color;
}

void SimulatedAdMediation::ShowBanner(std::string_view adUnitId) {
    if (auto it = banners_.find(adUnitId); it != banners_.end())
        it->second.visible = true;
    else
        pendingBannerShows_.emplace(adUnitId);
}

// Clears both the banner and a remembered show, so a show followed by a hide before creation
// leaves the new banner hidden.
void SimulatedAdMediation::HideBanner(std::string_view adUnitId) {
    if (auto it = banners_.find(adUnitId); it != banners_.end())
        it->second.visible = false;
    if (auto it = pendingBannerShows_.find(adUnitId); it != pendingBannerShows_.end())
        pendingBannerShows_.erase(it);
}

// The pointer stays valid as long as this object lives: map nodes do not move when others are
// added, and no banner is erased here.
const SimulatedAdMediation::Banner* SimulatedAdMediation::FindBanner(std::string_view adUnitId) const {
    const auto it = banners_.find(adUnitId);
    return it == banners_.end() ? nullptr : &it->second;
}

void SimulatedAdMediation::Update(float realDeltaSeconds) {
    // Applied again each frame because `settings()` hands out a mutable reference and the panel
    // keeps its own flag.
    panel_.SetAutoClose(settings_.autoClose);
    panel_.Update(realDeltaSeconds);
    for (auto& [key, unit] : units_) {
        if (unit.state != Unit::State::Loading)
            continue;
        // With a delay of 2 seconds and frames of 0.5, the remainder goes 1.5, 1.0, 0.5, 0, so the
        // fourth `Update` answers the load.
        unit.secondsToLoad -= realDeltaSeconds;
        if (unit.secondsToLoad > 0.0f)
            continue;
        // Rates of 1 and above or 0 and below are decided without a draw, so they do not advance
        // the random sequence. Otherwise each finished load takes one draw, and loads finishing in
        // the same frame draw in the map's key order.
        const bool filled =
            settings_.fillRate >= 1.0f || (settings_.fillRate > 0.0f && random_.Value() < settings_.fillRate);
        unit.state = filled ? Unit::State::Ready : Unit::State::Idle;
        const AdFormat format = key.first;
        const std::string id = key.second;
        const AdInfo info = Info(id, unit);
        if (log_ && !filled)
            log_->Info(std::string("ads: no fill for ") + FormatName(format) + " " + id);
        Queue([this, format, id, info, filled] {
            const AdError noFill{204, "no fill"};
            if (format == AdFormat::Interstitial) {
                if (filled)
                    OnInterstitialLoaded.Raise(id, info);
                else
                    OnInterstitialLoadFailed.Raise(id, noFill);
            } else {
                if (filled)
                    OnRewardedAdLoaded.Raise(id, info);
                else
                    OnRewardedAdLoadFailed.Raise(id, noFill);
            }
        });
    }
    // Handlers may load or show again: what they cause waits for the next frame.
    auto raising = std::move(queued_);
    queued_.clear();
    for (auto& raise : raising)
        raise();
}

void SimulatedAdMediation::Shutdown() {
    // The panel goes first, so that any event its closing queues is discarded with the rest.
    panel_.Abort();
    queued_.clear();
}

}  // namespace engine::platform
