#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/LevelSelector.h"
#include "game/Profile.h"

namespace screens {
class ContinueScreen;
}

namespace game {

/// Ends a match: reports the outcome, counts a victory and moves the level order on after a win, shows
/// the results screen after a moment and, when the player leaves it, loads the level selector's current
/// level (the next one after a win, the same one after a loss). Only the first exit of a scene counts.
class CoreGameExit : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "CoreGameExit";
    static constexpr float kWonResultsDelaySeconds = 1.0f;

    engine::Ref<screens::ContinueScreen> continueScreen;
    engine::Ref<Profile> profile;
    engine::Ref<LevelSelector> levelSelector;
    /// Set by `ExitWonGame`; tells the results screen whether the match was won.
    bool gameWon = false;

    void ExitWonGame(int victims);
    void ExitLostGame(int place, int victims, float delay);
    /// True from the first step of the results on: the match has ended.
    bool activated() const { return activated_; }

    /// `OnGuiOpened`: passed straight to the results screen's `OnOpened` (raised when its content begins
    /// to show). Returns 0 without a results screen.
    engine::Subscription SubscribeGuiOpened(std::function<void()> handler);
    void UnsubscribeGuiOpened(engine::Subscription subscription);

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

private:
    /// The results routine: its first step runs inside the call that starts it.
    engine::Routine ShowResultsAfterDelay(int place, float delay);
    void OnContinueScreenClosed();
    /// Counts the victory and chooses the next level in one save, then writes the level's end events.
    void SaveVictory();
    void WriteLevelEndEvents();

    bool activated_ = false;
};

}  // namespace game
