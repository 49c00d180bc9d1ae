/*
 * Keeps an interstitial ad requested ahead, shows it on demand and replaces it after its close.
 * The cycle is RequestAd, Ready, Show, a close event on the service's thread, then Update, which
 * runs the caller's callback and requests again. The threads meet in `handOff_`, whose generation
 * number ties a close to the ad that raised it.
 */
#include "ads/Interstitial.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/platform/PlatformServices.h"

namespace Ads {

void Interstitial::Initialize(float interval, std::string_view unitId) {
    minInterval = interval;
    adUnitId = std::string(unitId);
    // Replacing the shown ad would drop its close, and with it the caller's callback.
    if (!showing_)
        RequestAd();
}

bool Interstitial::Ready() const {
    // Strictly greater, and counted from 0 before any show: with a `minInterval` of 30 the first
    // ad has to wait until game time passes 30.
    return time().time - lastShowTime > minInterval && ad != nullptr && ad->IsLoaded();
}

void Interstitial::Show(std::function<void()> callback) {
    if (!Ready()) {
        if (callback)
            callback();
        return;
    }
    {
        std::lock_guard guard(handOff_->closedLock);
        onClosed = std::move(callback);
    }
    showing_ = true;
    ad->Show();
    lastShowTime = time().time;
}

void Interstitial::RequestAd() {
    auto* services = world().Find<engine::platform::PlatformServices>();
    if (services == nullptr)
        return;
    std::uint64_t generation = 0;
    {
        std::lock_guard guard(handOff_->closedLock);
        // The old ad is outdated before it is destroyed: if it held 1 and the new request takes 2,
        // a late close still carrying 1 no longer matches and sets nothing.
        generation = ++handOff_->generation;
        handOff_->closed = false;
    }
    if (ad != nullptr)
        ad->Destroy();
    ad = services->mobileAds().CreateInterstitialAd(adUnitId);
    if (ad == nullptr)
        return;
    ad->OnAdClosed.Add([handOff = handOff_, generation] { HandleClosed(*handOff, generation); });
    ad->Load(engine::platform::MobileAdRequest{});
}

void Interstitial::HandleClosed(HandOff& handOff, std::uint64_t generation) {
    std::lock_guard guard(handOff.closedLock);
    if (generation == handOff.generation)
        handOff.closed = true;
}

void Interstitial::Update() {
    std::function<void()> callback;
    {
        std::lock_guard guard(handOff_->closedLock);
        if (!handOff_->closed)
            return;
        handOff_->closed = false;
        callback = std::exchange(onClosed, nullptr);
    }
    showing_ = false;
    // Outside the lock: the callback may show the next ad, and the service thread never waits on game code.
    if (callback)
        callback();
    RequestAd();
}

void Interstitial::OnDestroy() {
    if (ad != nullptr)
        ad->Destroy();
    ad.reset();
}

void Interstitial::Fields(engine::FieldVisitor& v) {
    v.Field("adUnitId", adUnitId);
    v.Field("minInterval", minInterval);
    v.Field("lastShowTime", lastShowTime);
}

}  // namespace Ads
