#include "screens/TutorialScreen.h"

#include <array>

#include "screens/ScalePopUp.h"

namespace screens {

void TutorialScreen::StartAnimation() {
    // A label missing from the scene is skipped, so the fight still starts.
    if (ShadowedText* first = three ? three.get() : two ? two.get() : one.get())
        AnimateNumber(*first);
    else
        CloseAndReport();
}

void TutorialScreen::AnimateNumber(ShadowedText& label) {
    static constexpr std::array<ScaleStep, 1> kSteps{{{1.0f, kNumberSeconds}}};
    // The completion remembers the screen and the label it popped up; it does nothing once either is gone.
    engine::Ref<TutorialScreen> self(this);
    engine::Ref<ShadowedText> popped(&label);
    PlayScalePopUp(world(), label.object(), kSteps, 0.0f, [self, popped] {
        TutorialScreen* screen = self.get();
        ShadowedText* shown = popped.get();
        if (screen != nullptr && shown != nullptr)
            screen->NumberFinished(*shown);
    });
}

void TutorialScreen::NumberFinished(ShadowedText& label) {
    label.object().SetActive(false);
    ShadowedText* next = nullptr;
    if (&label == three.get())
        next = two ? two.get() : one.get();
    else if (&label == two.get())
        next = one.get();
    else if (&label != one.get())
        return;  // a label that no longer belongs to the countdown ends nothing
    if (next != nullptr)
        AnimateNumber(*next);
    else
        CloseAndReport();
}

void TutorialScreen::CloseAndReport() {
    Close();
    OnClosed.Raise();
}

void TutorialScreen::Fields(engine::FieldVisitor& v) {
    GuiScreen::Fields(v);
    v.Field("one", one);
    v.Field("two", two);
    v.Field("three", three);
    v.Method("StartAnimation", [this] { StartAnimation(); });
}

}  // namespace screens
