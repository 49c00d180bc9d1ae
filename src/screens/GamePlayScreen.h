#pragma once

#include <string_view>

#include "screens/GuiScreen.h"
#include "screens/ShadowedText.h"

namespace screens {

/// The in-fight screen: characters standing out of the starting number, the player's victims and the
/// fight title that pops up when the fight begins.
class GamePlayScreen : public GuiScreen {
public:
    static constexpr std::string_view kTypeName = "GamePlayScreen";
    static constexpr float kFightTextSeconds = 1.0f;

    engine::Ref<ShadowedText> victimsAmountLabel;
    engine::Ref<ShadowedText> aliveAmountLabel;
    engine::Ref<ShadowedText> fightText;
    /// The number of characters that began the fight.
    int aliveTotal = 0;

    /// Keeps `total` and shows total/total.
    void SetAliveTotal(int total);
    /// Shows "alive/aliveTotal".
    void SetAliveAmount(int alive);
    void SetVictimsAmount(int victims);
    /// Pops the fight title up from nothing to full size once, then hides it.
    void AnimateFightText();

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

private:
    void HideFightText();
};

}  // namespace screens
