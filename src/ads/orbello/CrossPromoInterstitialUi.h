#pragma once

#include <string_view>

#include "ads/orbello/OrbEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Canvas;
class UiButton;
class UiImage;
class UiRect;
}  // namespace engine

namespace Orbello {

class CrossPromoService;
class CrossPromoUi;

/// A full-screen layer that shows one cross-promotion unit as an interstitial or a rewarded ad, with a
/// cool-down between shows and a close button that unlocks after a wait.
class CrossPromoInterstitialUi : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "CrossPromoInterstitialUi";
    static constexpr float kEmbeddedDisplaySeconds = 9.2f;
    static constexpr float kInterstitialCloseDelay = 3.0f;
    static constexpr float kRewardedCloseDelay = 12.0f;

    // Set in the scene.
    bool showAtStart = true;
    bool rewarded = false;
    /// Least real time from one close to the next show, seconds; 0 or less: none.
    float coolDown = 0.0f;
    engine::Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// The unit: one active in the scene, or an inactive template that is moved under `rootAd`.
    engine::Ref<CrossPromoUi> prefabAd;
    OrbEvent onAdAvailable;
    OrbEvent onShow;
    OrbEvent onClose;
    OrbEvent onSkipShowCooldown;
    OrbEvent onSkipShowNoAd;
    OrbEvent onReward;
    engine::Ref<engine::Canvas> rootCanvas;
    engine::Ref<engine::UiRect> rootAd;
    engine::Ref<engine::UiRect> rootAdLabel;
    engine::Ref<engine::UiImage> background;
    engine::Ref<engine::UiImage> waitProgress;
    engine::Ref<engine::UiButton> buttonClick;
    engine::Ref<engine::UiButton> buttonClose;

    /// Real time since the app started at the last close of any interstitial.
    static inline float lastCloseTime = 0.0f;

    // Runtime.
    engine::Ref<CrossPromoUi> adUnit;
    float closeDelay = kInterstitialCloseDelay;
    engine::Ref<CrossPromoService> service;
    bool availabilityNotified = false;

    void Fields(engine::FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

    void Show(bool ignoreCooldown);
    void ShowAsInterstitial(bool ignoreCooldown);
    void ShowAsRewarded(bool ignoreCooldown);
    bool IsAdAvailable(bool ignoreCooldown) const;
    bool IsCooldownExpired() const;
    bool IsShowing() const;
    void OnClick();
    void OnClose();
    void NotifyAdAvailable();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine CloseCountdown(float wait);
    float RealNow() const;
};

}  // namespace Orbello
