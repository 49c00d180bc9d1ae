#include "game/CoreGameExit.h"

#include "ads/AnalyticsTracker.h"
#include "screens/ContinueScreen.h"

namespace game {

void CoreGameExit::ExitWonGame(int victims) {
    if (activated_)
        return;
    LevelSelector* levels = levelSelector.get();
    if (levels != nullptr)
        Ads::AnalyticsTracker::TrackLevelCompleted(levels->currentLevelNumber(), levels->currentLevelName(),
                                                   victims);
    gameWon = true;
    if (Profile* p = profile.get())
        p->SetVictoriesTotal(p->victoriesTotal() + 1);
    if (levels != nullptr)
        levels->SelectNextLevel();
    StartRoutine(ShowResultsAfterDelay(1, kWonResultsDelaySeconds));
}

void CoreGameExit::ExitLostGame(int place, int victims, float delay) {
    if (activated_)
        return;
    if (LevelSelector* levels = levelSelector.get())
        Ads::AnalyticsTracker::TrackLevelFailed(levels->currentLevelNumber(), levels->currentLevelName(),
                                                victims, place);
    StartRoutine(ShowResultsAfterDelay(place, delay));
}

engine::Routine CoreGameExit::ShowResultsAfterDelay(int place, float delay) {
    activated_ = true;
    if (delay > 0.0f)
        co_await engine::wait::Seconds{delay};
    screens::ContinueScreen* screen = continueScreen.get();
    if (screen == nullptr)
        co_return;
    screen->OnClosed.Add(this, [this] { OnContinueScreenClosed(); });
    screen->ShowResults(gameWon, place, delay > 0.0f);
}

void CoreGameExit::OnContinueScreenClosed() {
    if (screens::ContinueScreen* screen = continueScreen.get())
        screen->OnClosed.RemoveLatest(this);
    if (LevelSelector* levels = levelSelector.get())
        levels->LoadCurrentLevel();
}

engine::Subscription CoreGameExit::SubscribeGuiOpened(std::function<void()> handler) {
    screens::ContinueScreen* screen = continueScreen.get();
    return screen != nullptr ? screen->OnOpened.Add(std::move(handler)) : 0;
}

void CoreGameExit::UnsubscribeGuiOpened(engine::Subscription subscription) {
    if (screens::ContinueScreen* screen = continueScreen.get())
        screen->OnOpened.Remove(subscription);
}

void CoreGameExit::Fields(engine::FieldVisitor& v) {
    v.Field("continueScreen", continueScreen);
    v.Field("profile", profile);
    v.Field("levelSelector", levelSelector);
    v.Field("gameWon", gameWon);
}

}  // namespace game
