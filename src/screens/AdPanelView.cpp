/*
 * Mirrors the platform's ad panel onto the UI and passes the player's presses back to it. Update
 * reads the panel afresh each frame, and the view itself remembers only whether it is shown. The
 * presses change nothing here: the view hides once an Update finds the panel closed or gone.
 */
#include "screens/AdPanelView.h"

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/AdPanel.h"
#include "engine/platform/PlatformServices.h"

namespace screens {

engine::platform::AdPanel* AdPanelView::panel() const {
    auto* services = world().Find<engine::platform::PlatformServices>();
    return services != nullptr ? services->adPanel() : nullptr;
}

void AdPanelView::Awake() {
    group_ = engine::Ref<engine::CanvasGroup>(GetComponent<engine::CanvasGroup>());
    SetVisible(false);
}

void AdPanelView::SetVisible(bool visible) {
    shown_ = visible;
    // Unlike the save notice, the open panel takes the taps itself instead of letting them through
    // to the game.
    if (engine::CanvasGroup* group = group_.get())
        group->SetShown(visible, true);
}

void AdPanelView::Update() {
    // Polled rather than subscribed: the panel belongs to the device services, which may be replaced
    // or gone while this view lives.
    const engine::platform::AdPanel* ad = panel();
    const bool open = ad != nullptr && ad->open();
    if (open != shown_)
        SetVisible(open);
    if (!open)
        return;
    const bool rewarded = ad->request().format == engine::platform::AdFormat::Rewarded;
    if (ShadowedText* title = headline.get())
        title->SetText(rewarded ? "Watch to revive!" : "Tumble Isles presents");
    if (engine::UiText* countdown = countdownLabel.get()) {
        // Rounded up, so 4.2 seconds left reads 5, and 0 appears only when no time remains. The
        // lower bound keeps a negative rest from showing.
        const int seconds = static_cast<int>(std::ceil(std::max(0.0f, ad->secondsLeft())));
        countdown->SetText(ad->closable() ? std::string() : std::to_string(seconds));
    }
    if (engine::UiButton* close = closeButton.get())
        close->object().SetActive(ad->closable());
    if (engine::UiImage* image = picture.get()) {
        // A slow colour sweep keeps the stand-in ad from looking frozen.
        const float t = time().unscaledTime * 0.6f;
        // The offsets set the channels about a third of a turn apart, and one sweep takes about
        // 6.28 / 0.6 = 10.5 seconds. Red runs from 0.20 to 0.90, green from 0.10 to 0.80 and blue
        // from 0.30 to 0.90, so no channel leaves the 0 to 1 range.
        image->color = {0.55f + 0.35f * std::sin(t), 0.45f + 0.35f * std::sin(t + 2.1f),
                        0.6f + 0.3f * std::sin(t + 4.2f), 1.0f};
    }
}

void AdPanelView::PressClose() {
    if (engine::platform::AdPanel* ad = panel())
        ad->PressClose();
}

void AdPanelView::PressClick() {
    if (engine::platform::AdPanel* ad = panel())
        ad->PressClick();
}

void AdPanelView::Fields(engine::FieldVisitor& v) {
    v.Field("picture", picture);
    v.Field("headline", headline);
    v.Field("countdownLabel", countdownLabel);
    v.Field("closeButton", closeButton);
    v.Field("clickArea", clickArea);
    v.Method("PressClose", [this] { PressClose(); });
    v.Method("PressClick", [this] { PressClick(); });
}

}  // namespace screens
