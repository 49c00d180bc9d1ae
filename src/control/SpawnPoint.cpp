/*
 * Reads the marker's position from its transform on each call.
 */
#include "control/SpawnPoint.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace control {

engine::Vec3 SpawnPoint::position() const {
    return transform().position();
}

}  // namespace control
