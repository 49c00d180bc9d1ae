/*
 * Writes the fight's counters into their labels and plays the title's pop-up. The total is kept in
 * aliveTotal, because later updates bring only the number still alive. Labels that are not linked
 * are skipped.
 */
#include "screens/GamePlayScreen.h"

#include <array>
#include <string>

#include "screens/ScalePopUp.h"

namespace screens {

void GamePlayScreen::SetAliveTotal(int total) {
    // Stored first, because SetAliveAmount reads it: a total of 20 shows "20/20", and a later
    // SetAliveAmount(7) shows "7/20".
    aliveTotal = total;
    SetAliveAmount(total);
}

void GamePlayScreen::SetAliveAmount(int alive) {
    if (ShadowedText* label = aliveAmountLabel.get())
        label->SetText(std::to_string(alive) + "/" + std::to_string(aliveTotal));
}

void GamePlayScreen::SetVictimsAmount(int victims) {
    if (ShadowedText* label = victimsAmountLabel.get())
        label->SetText(std::to_string(victims));
}

void GamePlayScreen::AnimateFightText() {
    ShadowedText* title = fightText.get();
    if (title == nullptr)
        return;
    static constexpr std::array<ScaleStep, 1> kSteps{{{1.0f, kFightTextSeconds}}};
    // The pop-up finishes later, when the screen may be gone, so the callback holds a Ref and
    // looks the screen up again.
    engine::Ref<GamePlayScreen> self(this);
    PlayScalePopUp(world(), title->object(), kSteps, 0.0f, [self] {
        if (GamePlayScreen* screen = self.get())
            screen->HideFightText();
    });
}

void GamePlayScreen::HideFightText() {
    if (ShadowedText* title = fightText.get())
        title->object().SetActive(false);
}

void GamePlayScreen::Fields(engine::FieldVisitor& v) {
    GuiScreen::Fields(v);
    v.Field("victimsAmountLabel", victimsAmountLabel);
    v.Field("aliveAmountLabel", aliveAmountLabel);
    v.Field("fightText", fightText);
    v.Field("aliveTotal", aliveTotal);
    v.Method("AnimateFightText", [this] { AnimateFightText(); });
}

}  // namespace screens
