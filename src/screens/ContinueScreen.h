#pragma once

#include <string_view>

#include "characters/UserCharacter.h"
#include "engine/core/Event.h"
#include "engine/ui/UiRect.h"
#include "screens/GuiScreen.h"
#include "screens/ShadowedText.h"

namespace screens {

/// The results screen: confetti on a victory, the victory logo after a second, then (after a short wait
/// and an interstitial when one is ready) the results panel with the player's victims and place. The
/// continue control closes it and raises `OnClosed`.
class ContinueScreen : public GuiScreen {
public:
    static constexpr std::string_view kTypeName = "ContinueScreen";
    static constexpr std::string_view kVictoryPlacement = "ads_on_levelend";
    static constexpr std::string_view kDefeatPlacement = "ads_on_replay";
    static constexpr float kLogoDelaySeconds = 1.0f;
    static constexpr float kAdDelaySeconds = 0.5f;
    static constexpr float kVictoryResultsDelaySeconds = 3.0f;
    static constexpr float kDefeatResultsDelaySeconds = 2.5f;

    /// Raised when the player continues.
    engine::Event<> OnClosed;
    /// Raised once per reveal, when the screen's content begins to show.
    engine::Event<> OnOpened;
    /// The player's character; its victim count is shown.
    engine::Ref<characters::UserCharacter> userCharacter;
    engine::Ref<engine::Object> victoryLogo;
    engine::Ref<engine::Object> resultsPanel;
    engine::Ref<engine::UiRect> userAchievementsPanel;
    engine::Ref<engine::UiRect> victoryResultsContainer;
    engine::Ref<ShadowedText> killedAmount;
    engine::Ref<ShadowedText> topLevel;
    engine::Ref<engine::Object> confetti;

    /// Shows the outcome; `place` is the player's final place (1 after a victory).
    void ShowResults(bool isVictory, int place, bool withDelay);
    /// Bound to the continue control.
    void ContinueGame();

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

private:
    void ShowConfetti();
    engine::Routine RunShowResults(bool isVictory, int place, bool withDelay);
    void FillResultsPanel(bool isVictory, int place);
    bool InterstitialReady() const;
    void ShowInterstitial(std::function<void()> onClosed, std::string_view placement) const;
};

}  // namespace screens
