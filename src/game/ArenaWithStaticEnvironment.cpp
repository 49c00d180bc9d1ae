/*
 * Stores the scene's fixed environment id in the profile during Awake; without a profile nothing
 * happens.
 */
#include "game/ArenaWithStaticEnvironment.h"

namespace game {

void ArenaWithStaticEnvironment::Awake() {
    if (Profile* p = profile.get())
        p->SetActiveEnvironment(environmentId);
}

void ArenaWithStaticEnvironment::Fields(engine::FieldVisitor& v) {
    v.Field("environmentId", environmentId);
    v.Field("profile", profile);
}

}  // namespace game
