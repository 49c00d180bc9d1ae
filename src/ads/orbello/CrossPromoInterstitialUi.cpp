/*
 * Wraps an embedded promo unit in a canvas that is shown, counted down and closed like an
 * interstitial or rewarded ad. Start prepares the unit and finds the promo service, Update
 * announces an available ad once, Show opens the canvas and starts CloseCountdown, and OnClose
 * hides it, starts the cool-down and raises the reward. The `rewarded` flag picks the close delay
 * in Show and is read again in OnClose, so changing it in between changes whether the reward is
 * raised.
 */
#include "ads/orbello/CrossPromoInterstitialUi.h"

#include "ads/orbello/CrossPromoService.h"
#include "ads/orbello/CrossPromoUi.h"
#include "ads/orbello/Orbello.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace Orbello {

void CrossPromoInterstitialUi::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("showAtStart", showAtStart);
    visitor.Field("rewarded", rewarded);
    visitor.Field("coolDown", coolDown);
    visitor.Field("backgroundColor", backgroundColor);
    visitor.Field("prefabAd", prefabAd);
    visitor.Field("onAdAvailable", onAdAvailable.calls);
    visitor.Field("onShow", onShow.calls);
    visitor.Field("onClose", onClose.calls);
    visitor.Field("onSkipShowCooldown", onSkipShowCooldown.calls);
    visitor.Field("onSkipShowNoAd", onSkipShowNoAd.calls);
    visitor.Field("onReward", onReward.calls);
    visitor.Field("rootCanvas", rootCanvas);
    visitor.Field("rootAd", rootAd);
    visitor.Field("rootAdLabel", rootAdLabel);
    visitor.Field("background", background);
    visitor.Field("waitProgress", waitProgress);
    visitor.Field("buttonClick", buttonClick);
    visitor.Field("buttonClose", buttonClose);
    // Scene bindings take no arguments: the bound shows respect the cool-down.
    visitor.Method("Show", [this] { Show(false); });
    visitor.Method("ShowAsInterstitial", [this] { ShowAsInterstitial(false); });
    visitor.Method("ShowAsRewarded", [this] { ShowAsRewarded(false); });
    visitor.Method("OnClick", [this] { OnClick(); });
    visitor.Method("OnClose", [this] { OnClose(); });
}

float CrossPromoInterstitialUi::RealNow() const {
    // Real time, so the cool-down keeps running while game time is slowed or stopped.
    return static_cast<float>(time().realtimeSinceStartup);
}

void CrossPromoInterstitialUi::Start() {
    // Hidden before the early returns, so the canvas stays out of sight even when the service is
    // disabled or no prefab is assigned.
    if (engine::Canvas* canvas = rootCanvas.get())
        canvas->object().SetActive(false);
    if (Orbello::IsServiceDisabled()) {
        SetEnabled(false);
        return;
    }
    CrossPromoUi* unit = prefabAd.get();
    if (unit == nullptr) {
        log().Warning("Interstitial has no ad prefab assigned");
        return;
    }
    if (!unit->object().activeInHierarchy()) {
        // The engine copies objects only from prefab files, so the template itself becomes the unit.
        if (engine::UiRect* parent = rootAd.get()) {
            if (auto* rect = unit->GetComponent<engine::UiRect>())
                rect->SetParent(parent, false);
            else
                unit->transform().SetParent(&parent->transform(), false);
        }
        unit->object().SetActive(true);
    }
    adUnit = engine::Ref<CrossPromoUi>(unit);
    if (engine::UiImage* image = background.get())
        image->color = backgroundColor;
    unit->transitionColor = backgroundColor;
    unit->Embed(kEmbeddedDisplaySeconds);

    // Needed before the availability check below, which answers false while `service` is null.
    service = engine::Ref<CrossPromoService>(world().FindComponent<CrossPromoService>());
    if (IsAdAvailable(false))
        NotifyAdAvailable();
    if (showAtStart)
        Show(false);
}

void CrossPromoInterstitialUi::Update() {
    if (!availabilityNotified && IsAdAvailable(false))
        NotifyAdAvailable();
}

void CrossPromoInterstitialUi::ShowAsInterstitial(bool ignoreCooldown) {
    // The mode sticks: a later plain Show, including the bound one, repeats whichever kind was
    // asked for last.
    rewarded = false;
    Show(ignoreCooldown);
}

void CrossPromoInterstitialUi::ShowAsRewarded(bool ignoreCooldown) {
    rewarded = true;
    Show(ignoreCooldown);
}

void CrossPromoInterstitialUi::Show(bool ignoreCooldown) {
    closeDelay = rewarded ? kRewardedCloseDelay : kInterstitialCloseDelay;
    engine::Canvas* canvas = rootCanvas.get();
    if (canvas == nullptr) {
        onSkipShowNoAd.Raise();
        log().Warning("No Canvas attached to Interstitial");
        return;
    }
    if (IsAdAvailable(ignoreCooldown)) {
        // Locked before the canvas appears; CloseCountdown unlocks it again, so the button cannot
        // end the ad early.
        if (engine::UiButton* close = buttonClose.get())
            close->interactable = false;
        canvas->object().SetActive(true);
        StartRoutine(CloseCountdown(closeDelay));
        onShow.Raise();
        return;
    }
    if (!IsCooldownExpired())
        onSkipShowCooldown.Raise();
    else
        onSkipShowNoAd.Raise();
}

bool CrossPromoInterstitialUi::IsAdAvailable(bool ignoreCooldown) const {
    // `ignoreCooldown` waives only the waiting time; a ready promo is still required.
    if (!ignoreCooldown && !IsCooldownExpired())
        return false;
    const CrossPromoService* promos = service.get();
    return promos != nullptr && promos->IsPromoReady();
}

bool CrossPromoInterstitialUi::IsCooldownExpired() const {
    // A `lastCloseTime` of 0 or less counts as no close yet, and a `coolDown` of 0 or less turns
    // waiting off. Closed at 100 with a cool-down of 30, the answer is false at 129 and true from
    // 130 on.
    return lastCloseTime <= 0.0f || coolDown <= 0.0f || RealNow() >= lastCloseTime + coolDown;
}

bool CrossPromoInterstitialUi::IsShowing() const {
    const engine::Canvas* canvas = rootCanvas.get();
    return canvas != nullptr && canvas->object().activeSelf();
}

void CrossPromoInterstitialUi::OnClick() {
    if (CrossPromoUi* unit = adUnit.get())
        unit->OnClick();
}

void CrossPromoInterstitialUi::OnClose() {
    if (engine::Canvas* canvas = rootCanvas.get())
        canvas->object().SetActive(false);
    // Stamped before the events, so a listener that calls Show from `onClose` already meets the
    // new cool-down.
    lastCloseTime = RealNow();
    onClose.Raise();
    if (rewarded)
        onReward.Raise();
    // Lets Update announce again, once the cool-down has run out and a promo is ready.
    availabilityNotified = false;
}

void CrossPromoInterstitialUi::NotifyAdAvailable() {
    if (availabilityNotified)
        return;
    onAdAvailable.Raise();
    availabilityNotified = true;
}

engine::Routine CrossPromoInterstitialUi::CloseCountdown(float wait) {
    if (engine::UiImage* progress = waitProgress.get()) {
        progress->fillAmount = 0.0f;
        progress->object().SetActive(true);
    }
    float elapsed = 0.0f;
    while (elapsed < wait) {
        // Looked up again after each wait, because the image may be gone when the routine resumes.
        // With a `wait` of 5, 2 elapsed seconds fill the bar to 0.4; the loop condition keeps
        // `wait` above zero for the division.
        if (engine::UiImage* progress = waitProgress.get())
            progress->fillAmount = elapsed / wait;
        co_await engine::wait::NextFrame{};
        // Unscaled time lets the countdown finish even when the game is paused through its time
        // scale.
        elapsed += time().unscaledDeltaTime;
    }
    if (engine::UiImage* progress = waitProgress.get())
        progress->fillAmount = 1.0f;
    // A `wait` of 0 or less skips the loop and unlocks the button without delay.
    if (engine::UiButton* close = buttonClose.get())
        close->interactable = true;
    co_await engine::wait::RealSeconds{0.2f};
    if (engine::UiImage* progress = waitProgress.get())
        progress->object().SetActive(false);
}

}  // namespace Orbello
