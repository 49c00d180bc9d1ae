#include "game/CoreGameExit.h"

#include <optional>

#include "ads/AnalyticsTracker.h"
#include "engine/core/World.h"
#include "engine/platform/PlatformServices.h"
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
    SaveVictory();
    StartRoutine(ShowResultsAfterDelay(1, kWonResultsDelaySeconds));
}

void CoreGameExit::SaveVictory() {
    Profile* p = profile.get();
    LevelSelector* levels = levelSelector.get();
    {
        // One won level is one save: the victory and the next level's choice together.
        std::optional<Profile::Changes> save;
        if (p != nullptr) {
            save.emplace(*p);
            p->SetVictoriesTotal(Profile::AddOne(p->victoriesTotal()));
        }
        if (levels != nullptr)
            levels->SelectNextLevel();
        // The events first: a kill before the commit leaves the event of a win that is played again,
        // never a saved win without its event.
        WriteLevelEndEvents();
        // A failed save keeps the progress for this run and is retried; the notice tells the player.
        if (save)
            save->Commit();
    }
}

void CoreGameExit::WriteLevelEndEvents() {
    // The level's end events go to their files now, not at the next interval: a kill before the next
    // level then loses none of them. The disk sync runs off the main thread.
    if (auto* services = world().Find<engine::platform::PlatformServices>())
        services->FlushJournals(false);
}

void CoreGameExit::ExitLostGame(int place, int victims, float delay) {
    if (activated_)
        return;
    if (LevelSelector* levels = levelSelector.get())
        Ads::AnalyticsTracker::TrackLevelFailed(levels->currentLevelNumber(), levels->currentLevelName(),
                                                victims, place);
    WriteLevelEndEvents();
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
