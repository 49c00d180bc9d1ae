/*
 * Runs one ad unit as a chain of routines. StartUnit waits until the unit can be seen and takes
 * the first promotion; Transition then swaps the pictures behind the fade, starts Slide and
 * finally RotationWait, which calls ShowNextPromo and so begins the next round. The transitioning
 * flag refuses a new promotion during a swap, and the two stored handles let a new promotion stop
 * the slide and the rotation of the one before.
 */
#include "ads/orbello/CrossPromoUi.h"

#include <algorithm>

#include "ads/orbello/CrossPromoInterstitialUi.h"
#include "ads/orbello/CrossPromoService.h"
#include "ads/orbello/Orbello.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace Orbello {

namespace {

void SetShown(engine::Component* element, bool shown) {
    // Scene references are optional, so a unit without a label or a loading indicator simply skips
    // them.
    if (element != nullptr)
        element->object().SetActive(shown);
}

}  // namespace

void CrossPromoUi::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("hideWhileLoading", hideWhileLoading);
    visitor.Field("transitionFade", transitionFade);
    visitor.Field("transitionColor", transitionColor);
    visitor.Field("onLoading", onLoading.calls);
    visitor.Field("onLoadingComplete", onLoadingComplete.calls);
    visitor.Field("onLoadingFailed", onLoadingFailed.calls);
    visitor.Field("onTransition", onTransition.calls);
    visitor.Field("onDisplayAd", onDisplayAd.calls);
    visitor.Field("rootUnit", rootUnit);
    visitor.Field("rootAdLabel", rootAdLabel);
    visitor.Field("rootLoading", rootLoading);
    visitor.Field("imgBack", imgBack);
    visitor.Field("imgFront", imgFront);
    visitor.Field("imgOverlay", imgOverlay);
    visitor.Field("imgFadeTransition", imgFadeTransition);
    visitor.Method("Refresh", [this] { Refresh(); });
    visitor.Method("OnClick", [this] { OnClick(); });
}

void CrossPromoUi::Start() {
    StartRoutine(StartUnit());
}

void CrossPromoUi::OnEnable() {
    // Deactivation stopped the routines of the promotion on show: take the next one at once.
    if (service) {
        // A stopped Transition never reaches the line that clears this flag, and ShowNextPromo
        // would refuse from then on.
        transitioning = false;
        ShowNextPromo();
    }
}

void CrossPromoUi::Update() {
    UpdateScale();
}

void CrossPromoUi::UpdateScale() {
    // A unit 600 wide gets scale 2: the front picture is drawn at twice its size and slides 424
    // units instead of 212. Without a rect the last scale is kept.
    if (ownRect)
        scale = ownRect->size().x / kReferenceWidth;
    if (engine::UiImage* front = imgFront.get())
        front->transform().SetLocalScale(engine::Vec3(scale));
}

engine::Routine CrossPromoUi::StartUnit() {
    if (Orbello::IsServiceDisabled()) {
        SetEnabled(false);
        SetShown(rootUnit.get(), false);
        co_return;
    }
    service = engine::Ref<CrossPromoService>(world().FindComponent<CrossPromoService>());
    if (engine::UiImage* fade = imgFadeTransition.get())
        fade->color = transitionColor;
    ownRect = engine::Ref<engine::UiRect>(GetComponent<engine::UiRect>());
    // Before the first frame's update, so the first promotion already slides the unit's full width.
    UpdateScale();

    // A promotion taken now would be reported as seen by nobody. A layer that its scene shows as it
    // starts has done so by the end of this frame, which must not draw the unit empty meanwhile.
    const bool hiddenUntilTaken = hideWhileLoading && !(service && service->IsPromoReady());
    if (hiddenUntilTaken)
        SetShown(rootUnit.get(), false);
    co_await engine::wait::EndOfFrame{};
    while (!IsSeen())
        co_await engine::wait::NextFrame{};
    // A take that fails still asks the service to prepare a promotion, which is what the loading
    // loop below waits for.
    if (ShowNextPromo()) {
        SetShown(rootLoading.get(), false);
        if (hiddenUntilTaken)
            SetShown(rootUnit.get(), true);
        co_return;
    }
    onLoading.Raise();
    if (hideWhileLoading)
        SetShown(rootUnit.get(), false);
    SetShown(rootLoading.get(), true);
    if (!service)
        co_return;
    // The reference is tested again on each pass, because the service may be destroyed while the
    // unit waits.
    while (service && service->IsLoading())
        co_await engine::wait::NextFrame{};
    if (!service || !service->IsPromoReady()) {
        SetShown(rootLoading.get(), false);
        onLoadingFailed.Raise();
        co_return;
    }
    SetShown(rootLoading.get(), false);
    onLoadingComplete.Raise();
    while (!IsSeen())
        co_await engine::wait::NextFrame{};
    ShowNextPromo();
    if (hideWhileLoading)
        SetShown(rootUnit.get(), true);
}

bool CrossPromoUi::ShowNextPromo() {
    // This check comes before the service is asked, since taking a promotion already reports its
    // impression.
    if (transitioning)
        return false;
    CrossPromoService* promos = service.get();
    if (promos == nullptr) {
        log().Error("Orbello component not found. Are you sure the component is added to the startup scene?");
        return false;
    }
    // Read before currentPromo is overwritten: only a unit that already showed something raises
    // onTransition and fades out first.
    const bool hadPrevious = currentPromo != nullptr;
    currentPromo = promos->DisplayCachedPromo();
    if (currentPromo == nullptr)
        return false;
    // A leftover rotation would cut the new promotion short, and a second slide would move the
    // same picture.
    StopRoutine(rotationWait_);
    StopRoutine(slide_);
    StartRoutine(Transition(hadPrevious));
    return true;
}

engine::Routine CrossPromoUi::Fade(float from, float to) {
    engine::UiImage* fade = imgFadeTransition.get();
    if (fade == nullptr)
        co_return;
    fade->object().SetActive(true);
    float elapsed = 0.0f;
    while (elapsed < kFadeSeconds) {
        // The image is looked up again after each wait, as it may have been destroyed in between.
        if ((fade = imgFadeTransition.get()) == nullptr)
            co_return;
        // Linear blend: from 0 to 1, an elapsed time of 0.125 s out of 0.25 s gives alpha 0.5.
        fade->color.a = from + (to - from) * (elapsed / kFadeSeconds);
        co_await engine::wait::NextFrame{};
        elapsed += time().unscaledDeltaTime;
    }
    // The loop ends without drawing the final step, so the exact end value is set here.
    if ((fade = imgFadeTransition.get()) != nullptr)
        fade->color.a = to;
}

engine::Routine CrossPromoUi::Transition(bool hadPrevious) {
    transitioning = true;
    const bool fades = transitionFade && imgFadeTransition;
    if (hadPrevious) {
        onTransition.Raise();
        if (fades)
            co_await StartRoutine(Fade(0.0f, 1.0f));
    }
    // The pictures change only now, when a fade has covered the old ones.
    const std::shared_ptr<const CrossPromoItem> promo = currentPromo;
    if (promo != nullptr) {
        SetImage(imgBack.get(), promo->imageTexture);
        SetImage(imgFront.get(), promo->imageEffectTexture);
        SetImage(imgOverlay.get(), promo->imageOverlayTexture);
        SetShown(rootAdLabel.get(), promo->adLabel && !embedded);
    }
    // Started after the pictures are set, because Slide checks for a front picture, and before the
    // fade clears, so the picture is already moving when it appears.
    slide_ = StartRoutine(Slide());
    onDisplayAd.Raise();
    if (fades) {
        co_await StartRoutine(Fade(1.0f, 0.0f));
    } else {
        SetShown(imgFadeTransition.get(), false);
    }
    // The display time counts from the end of the fade. With a 60 s item the slide ends about 0.25
    // s before the rotation is due.
    rotationWait_ = StartRoutine(RotationWait());
    transitioning = false;
}

float CrossPromoUi::ShowSeconds() const {
    // A fixed time of at least one second wins, such as 9.2. The default 0 falls through to the
    // item's own duration, where a negative value counts as 0.
    if (displayDuration >= 1.0f)
        return displayDuration;
    return currentPromo != nullptr ? static_cast<float>(std::max(currentPromo->duration, 0)) : 0.0f;
}

engine::Routine CrossPromoUi::RotationWait() {
    co_await engine::wait::RealSeconds{ShowSeconds()};
    while (!IsSeen())
        co_await engine::wait::NextFrame{};
    ShowNextPromo();
}

bool CrossPromoUi::IsSeen() const {
    if (engine::CanvasGroup::StateAt(object()).alpha <= 0.0f)
        return false;
    // An interstitial covers the whole screen, every unit but its own.
    for (const CrossPromoInterstitialUi* layer : world().FindComponents<CrossPromoInterstitialUi>()) {
        // The layer's own unit is exempt; otherwise it would count as hidden by the very layer
        // that shows it and never take a promotion.
        if (layer->IsShowing() && layer->adUnit.get() != this)
            return false;
    }
    return true;
}

engine::Routine CrossPromoUi::Slide() {
    engine::UiRect* rect = imgFront ? imgFront->GetComponent<engine::UiRect>() : nullptr;
    if (rect == nullptr)
        co_return;
    // The position is reset even when no slide follows, so the last promotion's offset does not
    // remain.
    rect->anchoredPosition = {0.0f, 0.0f};
    if (currentPromo == nullptr || currentPromo->imageEffectTexture.empty())
        co_return;
    const float duration = ShowSeconds();
    const engine::Vec2 target{scale * kSlideDistance, 0.0f};
    const engine::Ref<engine::UiRect> slid(rect);
    float elapsed = 0.0f;
    // A duration of 0 skips the loop, and with it the division, and puts the picture straight at
    // its target. Otherwise, at scale 1, 30 s of 60 s gives an offset of 106.
    while (elapsed < duration) {
        if (!slid)
            co_return;
        slid->anchoredPosition = target * std::clamp(elapsed / duration, 0.0f, 1.0f);
        co_await engine::wait::NextFrame{};
        elapsed += time().unscaledDeltaTime;
    }
    if (slid)
        slid->anchoredPosition = target;
}

void CrossPromoUi::Embed(float seconds) {
    // Call this before a promotion is taken: Transition reads the label setting at the swap, and
    // the slide and rotation read the time as they start.
    displayDuration = seconds;
    embedded = true;
    if (engine::UiRect* unit = rootUnit.get()) {
        if (auto* button = unit->GetComponent<engine::UiButton>())
            button->interactable = false;
    }
}

void CrossPromoUi::OnClick() {
    CrossPromoService* promos = service.get();
    // The service copies the item for its click routine, so a rotation in the next few frames does
    // not change which address opens.
    if (promos != nullptr && currentPromo != nullptr)
        promos->ClickPromo(*currentPromo);
}

void CrossPromoUi::SetImage(engine::UiImage* image, const std::string& texture) {
    if (image == nullptr)
        return;
    // An empty name hides the image, so a promotion without this picture does not show the
    // previous one's.
    image->object().SetActive(!texture.empty());
    if (image->texture != texture)
        image->texture = texture;
}

}  // namespace Orbello
