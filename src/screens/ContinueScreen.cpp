/*
 * Runs the reveal of a match's outcome as a timed routine. ShowResults starts the routine and
 * opens the screen; the routine hides the logo and panel, waits, raises OnOpened, and ends in
 * FillResultsPanel, either directly or through the callback handed to the interstitial. The ad
 * calls go to an InterstitialAds service if the world has one, otherwise to the static ads front.
 * ContinueGame closes the screen before telling its listeners.
 */
#include "screens/ContinueScreen.h"

#include <string>
#include <utility>

#include "ads/AdsDisplay.h"
#include "engine/core/World.h"
#include "screens/InterstitialAds.h"

namespace screens {

void ContinueScreen::ShowResults(bool isVictory, int place, bool withDelay) {
    if (isVictory)
        ShowConfetti();
    StartRoutine(RunShowResults(isVictory, place, withDelay));
    Open();
}

void ContinueScreen::ContinueGame() {
    Close();
    OnClosed.Raise();
}

void ContinueScreen::ShowConfetti() {
    if (engine::Object* effect = confetti.get())
        effect->SetActive(true);
}

engine::Routine ContinueScreen::RunShowResults(bool isVictory, int place, bool withDelay) {
    // The results callback outlives neither the screen nor the scene: an ad that closes after a scene
    // change finds the screen gone and does nothing.
    engine::Ref<ContinueScreen> self(this);
    auto resultsClosure = [self, isVictory, place] {
        if (ContinueScreen* screen = self.get())
            screen->FillResultsPanel(isVictory, place);
    };
    if (engine::Object* panel = resultsPanel.get())
        panel->SetActive(false);
    if (engine::Object* logo = victoryLogo.get())
        logo->SetActive(false);
    // Keeps OnOpened to one raise per run: a victory raises it with the logo, a defeat only after
    // the optional delay.
    bool openedRaised = false;

    // This wait belongs to every victory, even when withDelay is false.
    if (isVictory) {
        co_await engine::wait::Seconds{kLogoDelaySeconds};
        OnOpened.Raise();
        openedRaised = true;
        if (engine::Object* logo = victoryLogo.get())
            logo->SetActive(true);
    }

    // Readiness is read once, after the logo wait, and the same answer picks both the delay and
    // the branch at the end. An ad that becomes ready during the delay is therefore not shown for
    // this result.
    const bool interstitialReady = InterstitialReady();
    if (withDelay) {
        // A ready ad shortens the wait whatever the outcome. With withDelay set, a victory fills
        // the panel 1 + 3 = 4 seconds after the start without an ad, or asks for the ad after 1 +
        // 0.5 = 1.5 seconds; a defeat takes 2.5 or 0.5 seconds.
        const float delay = interstitialReady ? kAdDelaySeconds
                            : isVictory       ? kVictoryResultsDelaySeconds
                                              : kDefeatResultsDelaySeconds;
        co_await engine::wait::Seconds{delay};
    }
    if (!openedRaised)
        OnOpened.Raise();
    if (interstitialReady)
        ShowInterstitial(resultsClosure, isVictory ? kVictoryPlacement : kDefeatPlacement);
    else
        FillResultsPanel(isVictory, place);
}

void ContinueScreen::FillResultsPanel(bool isVictory, int place) {
    if (isVictory) {
        // On a victory the achievements block moves into the victory container. Its offset is
        // zeroed only if the move succeeded, so a refused move leaves the block where it was.
        engine::UiRect* block = userAchievementsPanel.get();
        engine::UiRect* container = victoryResultsContainer.get();
        if (block != nullptr && container != nullptr && block->SetParent(container, true))
            block->anchoredPosition = {0.0f, 0.0f};
    }
    if (ShadowedText* label = killedAmount.get()) {
        const characters::UserCharacter* user = userCharacter.get();
        label->SetText(std::to_string(user != nullptr ? user->victimsTotal() : 0));
    }
    if (ShadowedText* label = topLevel.get())
        label->SetText(std::to_string(place));
    // Activated last, so the texts are already set when the panel appears.
    if (engine::Object* panel = resultsPanel.get())
        panel->SetActive(true);
}

bool ContinueScreen::InterstitialReady() const {
    // Must choose its source in the same way as ShowInterstitial, or the readiness answer would
    // come from a different provider than the ad.
    if (auto* ads = world().Find<InterstitialAds>())
        return ads->InterstitialReady();
    return Ads::AdsDisplay::InterstitialReady();
}

void ContinueScreen::ShowInterstitial(std::function<void()> onClosed, std::string_view placement) const {
    if (auto* ads = world().Find<InterstitialAds>())
        ads->ShowInterstitial(std::move(onClosed), placement);
    else
        Ads::AdsDisplay::ShowInterstitial(std::move(onClosed), placement);
}

void ContinueScreen::Fields(engine::FieldVisitor& v) {
    GuiScreen::Fields(v);
    v.Field("userCharacter", userCharacter);
    v.Field("victoryLogo", victoryLogo);
    v.Field("resultsPanel", resultsPanel);
    v.Field("userAchievementsPanel", userAchievementsPanel);
    v.Field("victoryResultsContainer", victoryResultsContainer);
    v.Field("killedAmount", killedAmount);
    v.Field("topLevel", topLevel);
    v.Field("confetti", confetti);
    v.Method("ContinueGame", [this] { ContinueGame(); });
}

}  // namespace screens
