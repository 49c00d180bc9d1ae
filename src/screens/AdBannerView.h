#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace screens {

/// Draws the desktop stand-in banner ad while the simulated mediation shows it: a strip along the edge
/// the banner was created at, painted in the banner's background colour. It follows the mediation's banner
/// of `adUnitId`, or of the ads front's banner unit when that is empty. Taps pass through it to the game:
/// the stand-in banner has nothing to open.
class AdBannerView : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "AdBannerView";

    /// The strip, moved to the bottom or the top edge as the banner's position says.
    engine::Ref<engine::UiRect> strip;
    /// Painted in the banner's background colour.
    engine::Ref<engine::UiImage> background;
    /// The banner's ad unit; empty: the ads front's banner unit.
    std::string adUnitId;

    /// Whether the strip is on screen.
    bool shown() const { return shown_; }

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Awake() override;
    void Update() override;

private:
    std::string BannerUnit() const;
    void SetVisible(bool visible);

    engine::Ref<engine::CanvasGroup> group_;
    bool shown_ = false;
};

}  // namespace screens
