#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "screens/ShadowedText.h"

namespace engine::platform {
class AdPanel;
}

namespace screens {

/// Draws the desktop stand-in ad while the simulated ad panel is open: a picture area with a headline,
/// the countdown, and, once the countdown is over, the close control. Pressing the picture counts as a
/// click on the ad. Shown and hidden through the control group on its own object, like a screen.
class AdPanelView : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "AdPanelView";

    engine::Ref<engine::UiImage> picture;
    engine::Ref<ShadowedText> headline;
    engine::Ref<engine::UiText> countdownLabel;
    engine::Ref<engine::UiButton> closeButton;
    engine::Ref<engine::UiButton> clickArea;

    /// Forwarded to the panel; bound to the close control and the click area.
    void PressClose();
    void PressClick();

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Awake() override;
    void Update() override;

private:
    engine::platform::AdPanel* panel() const;
    void SetVisible(bool visible);

    engine::Ref<engine::CanvasGroup> group_;
    bool shown_ = false;
};

}  // namespace screens
