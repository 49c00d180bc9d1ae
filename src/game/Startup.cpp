/*
 * Silences the log in Awake, ahead of Start, where the linked selector loads the current level.
 */
#include "game/Startup.h"

#include "engine/core/World.h"

namespace game {

void Startup::Awake() {
    world().log().SetEnabled(false);
}

void Startup::Start() {
    if (LevelSelector* levels = selector.get())
        levels->LoadCurrentLevel();
}

void Startup::Fields(engine::FieldVisitor& v) {
    v.Field("selector", selector);
}

}  // namespace game
