/*
 * Leads from the play button to the fight: it shows the player's name, spawns the bots and opens
 * the countdown, whose closing event then runs the game loop. The started flag is set first and is
 * not reset here, so the sequence runs once per component.
 */
#include "game/CoreGameEntrance.h"

#include "characters/UserCharacter.h"
#include "control/BotsSpawner.h"
#include "screens/TutorialScreen.h"

namespace game {

void CoreGameEntrance::RunCoreGame() {
    if (started_)
        return;
    started_ = true;
    if (characters::UserCharacter* user = userCharacter.get())
        user->ShowName(true);
    if (control::BotsSpawner* spawner = botsSpawner.get())
        spawner->SpawnBots();
    screens::TutorialScreen* tutorial = tutorialScreen.get();
    if (tutorial == nullptr) {
        // Without a countdown the fight starts at once.
        OnTutorialClosed();
        return;
    }
    // Subscribed before the screen opens, so a close raised at any point after that reaches the
    // loop.
    tutorial->OnClosed.Add(this, [this] { OnTutorialClosed(); });
    tutorial->Open();
    tutorial->StartAnimation();
}

void CoreGameEntrance::OnTutorialClosed() {
    if (screens::TutorialScreen* tutorial = tutorialScreen.get())
        tutorial->OnClosed.RemoveLatest(this);
    if (CoreGameLoop* loop = gameLoop.get())
        loop->Run();
}

void CoreGameEntrance::Fields(engine::FieldVisitor& v) {
    v.Field("tutorialScreen", tutorialScreen);
    v.Field("gameLoop", gameLoop);
    v.Field("userCharacter", userCharacter);
    v.Field("botsSpawner", botsSpawner);
    v.Method("RunCoreGame", [this] { RunCoreGame(); });
}

}  // namespace game
