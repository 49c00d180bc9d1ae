/*
 * Looks the push force up in the shared settings, storing nothing itself.
 */
#include "game/Fence.h"

#include "game/GameSettings.h"

namespace game {

float Fence::pushForce() const {
    return GameSettings::instanceOrDefaults().fencePushForce;
}

}  // namespace game
