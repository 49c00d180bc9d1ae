#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ads/orbello/CrossPromoItem.h"
#include "ads/orbello/OrbEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class UiImage;
class UiRect;
}  // namespace engine

namespace Orbello {

class CrossPromoService;

/// An ad unit of the screen layout: back, front and overlay pictures of a promotion, an ad label and a
/// loading indicator. Takes the service's prepared promotion, fades through a colour to it, slides the
/// front picture across while it shows, rotates after the item's duration and reports clicks.
/// All timing is unscaled or real time, so a paused game does not stop it. A unit that nobody can see (its
/// screen hidden by a control group, or another unit's interstitial over it) takes no new promotion until
/// it shows again, so no impression is reported for it.
class CrossPromoUi : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "CrossPromoUi";
    static constexpr float kFadeSeconds = 0.25f;
    /// Layout width at which the pictures are drawn at their own size.
    static constexpr float kReferenceWidth = 300.0f;
    /// How far the front picture slides at scale 1, layout units.
    static constexpr float kSlideDistance = 212.0f;

    // Set in the scene.
    bool hideWhileLoading = true;
    bool transitionFade = true;
    engine::Color transitionColor{0.0f, 0.0f, 0.0f, 1.0f};
    OrbEvent onLoading;
    OrbEvent onLoadingComplete;
    OrbEvent onLoadingFailed;
    OrbEvent onTransition;
    OrbEvent onDisplayAd;
    engine::Ref<engine::UiRect> rootUnit;
    engine::Ref<engine::UiRect> rootAdLabel;
    engine::Ref<engine::UiRect> rootLoading;
    engine::Ref<engine::UiImage> imgBack;
    engine::Ref<engine::UiImage> imgFront;
    engine::Ref<engine::UiImage> imgOverlay;
    engine::Ref<engine::UiImage> imgFadeTransition;

    // Runtime.
    engine::Ref<CrossPromoService> service;
    std::shared_ptr<const CrossPromoItem> currentPromo;
    bool transitioning = false;
    engine::Ref<engine::UiRect> ownRect;
    float scale = 1.0f;
    bool embedded = false;
    float displayDuration = 0.0f;

    void Fields(engine::FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

    void Refresh() { ShowNextPromo(); }
    void OnClick();
    /// Takes the next promotion and starts the transition; false when nothing was taken.
    bool ShowNextPromo();
    /// Interstitial use: a fixed display time, no own label, clicks through the interstitial.
    void Embed(float seconds);
    /// Shows `image` only with a texture, giving it that texture.
    static void SetImage(engine::UiImage* image, const std::string& texture);

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Routine StartUnit();
    /// Whether a player can see the unit: screens hide through their control groups and stay active.
    bool IsSeen() const;
    engine::Routine Transition(bool hadPrevious);
    engine::Routine Fade(float from, float to);
    engine::Routine RotationWait();
    engine::Routine Slide();
    float ShowSeconds() const;
    void UpdateScale();

    engine::RoutineHandle rotationWait_;
    engine::RoutineHandle slide_;
};

}  // namespace Orbello
