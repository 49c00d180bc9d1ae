#include "screens/AdBannerView.h"

#include "ads/AdsDisplay.h"
#include "engine/core/World.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/SimulatedAdMediation.h"

namespace screens {

void AdBannerView::Awake() {
    group_ = engine::Ref<engine::CanvasGroup>(GetComponent<engine::CanvasGroup>());
    SetVisible(false);
}

std::string AdBannerView::BannerUnit() const {
    if (!adUnitId.empty())
        return adUnitId;
    const Ads::AdsDisplay* front = Ads::AdsDisplay::instance();
    return front != nullptr ? front->bannerAdUnitId : std::string();
}

void AdBannerView::SetVisible(bool visible) {
    shown_ = visible;
    // Never a raycast target: a tap on the strip still reaches the game below.
    if (engine::CanvasGroup* group = group_.get())
        group->SetShown(visible, false);
}

void AdBannerView::Update() {
    // Polled rather than subscribed: the mediation has no banner events, and the device services may be
    // replaced or gone while this view lives.
    auto* services = world().Find<engine::platform::PlatformServices>();
    auto* mediation = services != nullptr ? services->simulatedAdMediation() : nullptr;
    const std::string unit = BannerUnit();
    const auto* banner = mediation != nullptr && !unit.empty() ? mediation->FindBanner(unit) : nullptr;
    const bool visible = banner != nullptr && banner->visible;
    if (visible != shown_)
        SetVisible(visible);
    if (!visible)
        return;
    if (engine::UiImage* image = background.get())
        image->color = banner->backgroundColor;
    if (engine::UiRect* rect = strip.get()) {
        const float edge = banner->position == engine::platform::BannerPosition::TopCenter ? 1.0f : 0.0f;
        rect->anchorMin.y = edge;
        rect->anchorMax.y = edge;
        rect->pivot.y = edge;
        rect->anchoredPosition.y = 0.0f;
    }
}

void AdBannerView::Fields(engine::FieldVisitor& v) {
    v.Field("strip", strip);
    v.Field("background", background);
    v.Field("adUnitId", adUnitId);
}

}  // namespace screens
