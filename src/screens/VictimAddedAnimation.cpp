/*
 * Shows an amount as a short scale animation on its own object and uses that object's active flag
 * to mark a running pop-up: `PlayScalePopUp` sets it, `HideVictimAdded` clears it.
 */
#include "screens/VictimAddedAnimation.h"

#include <array>
#include <string>

#include "screens/ScalePopUp.h"

namespace screens {

void VictimAddedAnimation::Show(int amount) {
    // Checked before the labels change, so an ignored call leaves the amount on display as it was.
    if (!alive() || object().destroyRequested() || object().activeSelf())
        return;
    const std::string text = "+" + std::to_string(amount);
    if (engine::WorldText* label = amountLabel.get())
        label->text = text;
    if (engine::WorldText* shadow = amountShadow.get())
        shadow->text = text;
    static constexpr std::array<ScaleStep, 4> kSteps{
        {{1.2f, 0.3f}, {1.0f, 0.15f}, {1.05f, 0.15f}, {1.0f, 0.15f}}};
    // The completion holds a reference instead of `this`, so it does nothing if the component is
    // gone by then.
    engine::Ref<VictimAddedAnimation> self(this);
    PlayScalePopUp(world(), object(), kSteps, kDelaySeconds, [self] {
        if (VictimAddedAnimation* popUp = self.get())
            popUp->HideVictimAdded();
    });
}

void VictimAddedAnimation::HideVictimAdded() {
    object().SetActive(false);
}

void VictimAddedAnimation::Fields(engine::FieldVisitor& v) {
    v.Field("amountLabel", amountLabel);
    v.Field("amountShadow", amountShadow);
}

}  // namespace screens
