#pragma once

#include <string_view>

#include "engine/core/Event.h"
#include "screens/GuiScreen.h"
#include "screens/ShadowedText.h"

namespace screens {

/// The three-two-one countdown before every fight: each number pops up over one second and hides
/// before the next; after "one" the screen closes and raises `OnClosed`.
class TutorialScreen : public GuiScreen {
public:
    static constexpr std::string_view kTypeName = "TutorialScreen";
    static constexpr float kNumberSeconds = 1.0f;

    /// Raised after the countdown has closed the screen.
    engine::Event<> OnClosed;
    engine::Ref<ShadowedText> one;
    engine::Ref<ShadowedText> two;
    engine::Ref<ShadowedText> three;

    /// Begins the countdown with `three`.
    void StartAnimation();

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

private:
    void AnimateNumber(ShadowedText& label);
    void NumberFinished(ShadowedText& label);
    void CloseAndReport();
};

}  // namespace screens
