/*
 * Runs the request, show and replace cycle of a rewarded ad, whose two events, reward and close,
 * can arrive within one frame or many frames apart. The handlers reduce them to flags in
 * `handOff_`; Update turns the first into the caller's answer and waits for the close before
 * requesting another ad. A close without a reward answers false.
 */
#include "ads/Rewarded.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/platform/PlatformServices.h"

namespace Ads {

void Rewarded::Initialize(std::string_view unitId) {
    adUnitId = unitId.empty() ? std::string(kDefaultAdUnitId) : std::string(unitId);
    // Replacing the shown ad would drop its close, and with it the caller's callback.
    if (!showing_)
        RequestAd();
}

bool Rewarded::Ready() const {
    return ad != nullptr && ad->IsLoaded();
}

void Rewarded::Show(std::function<void(bool)> callback) {
    if (!Ready()) {
        if (callback)
            callback(false);
        return;
    }
    {
        std::lock_guard guard(handOff_->closedLock);
        onFinished = std::move(callback);
    }
    showing_ = true;
    ad->Show();
}

void Rewarded::RequestAd() {
    auto* services = world().Find<engine::platform::PlatformServices>();
    if (services == nullptr)
        return;
    std::uint64_t generation = 0;
    {
        std::lock_guard guard(handOff_->closedLock);
        // Raised before the old ad is destroyed, so events still bound to the earlier number are
        // turned away by both handlers.
        generation = ++handOff_->generation;
        handOff_->finished = false;
        handOff_->rewardEarned = false;
        handOff_->adClosed = false;
    }
    if (ad != nullptr)
        ad->Destroy();
    ad = services->mobileAds().CreateRewardedAd(adUnitId);
    if (ad == nullptr)
        return;
    ad->OnUserEarnedReward.Add([handOff = handOff_, generation](const engine::platform::AdReward&) {
        HandleRewardEarned(*handOff, generation);
    });
    ad->OnAdClosed.Add([handOff = handOff_, generation] { HandleClosed(*handOff, generation); });
    ad->Load(engine::platform::MobileAdRequest{});
}

void Rewarded::HandleRewardEarned(HandOff& handOff, std::uint64_t generation) {
    std::lock_guard guard(handOff.closedLock);
    if (generation != handOff.generation)
        return;
    handOff.finished = true;
    handOff.rewardEarned = true;
}

void Rewarded::HandleClosed(HandOff& handOff, std::uint64_t generation) {
    std::lock_guard guard(handOff.closedLock);
    if (generation != handOff.generation)
        return;
    handOff.adClosed = true;
    // A reward not yet picked up by Update keeps its true; the close only adds `adClosed`, and a
    // single frame then handles both.
    if (handOff.finished)
        return;
    // Reached with no reward, or after Update has already consumed one. In the second case the
    // callback has been taken already, so the false set here only serves to bring Update to the
    // next request.
    handOff.finished = true;
    handOff.rewardEarned = false;
}

void Rewarded::Update() {
    std::function<void(bool)> callback;
    bool earned = false;
    bool closed = false;
    {
        std::lock_guard guard(handOff_->closedLock);
        if (!handOff_->finished)
            return;
        handOff_->finished = false;
        earned = handOff_->rewardEarned;
        closed = handOff_->adClosed;
        // Emptied along with the flag, so the caller hears one outcome per show even when Update
        // gets here twice for the same ad.
        callback = std::exchange(onFinished, nullptr);
    }
    if (callback)
        callback(earned);
    // A reward may come while the ad is still on screen: the next ad is asked for once it has closed
    // (the close sets `finished` again and a later frame ends up here).
    if (!closed)
        return;
    showing_ = false;
    RequestAd();
}

void Rewarded::OnDestroy() {
    if (ad != nullptr)
        ad->Destroy();
    ad.reset();
}

void Rewarded::Fields(engine::FieldVisitor& v) {
    v.Field("adUnitId", adUnitId);
}

}  // namespace Ads
