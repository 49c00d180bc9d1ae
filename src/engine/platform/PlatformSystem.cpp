/*
 * Passes each frame's unscaled delta time to the world's device services, so their timers run in
 * real seconds.
 */
#include "engine/platform/PlatformSystem.h"

#include "engine/core/World.h"
#include "engine/platform/PlatformServices.h"

namespace engine::platform {

void PlatformSystem::OnUpdate(World& world) {
    if (auto* services = world.Find<PlatformServices>())
        services->Update(world.time().unscaledDeltaTime);
}

}  // namespace engine::platform
