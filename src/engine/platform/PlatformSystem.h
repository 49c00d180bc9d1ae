#pragma once

#include "engine/core/System.h"

namespace engine::platform {

/// Advances the world's `PlatformServices` once per frame in the update phase (ad timers, analytics
/// flush interval, advertising id answers). Does nothing when the world has no services.
class PlatformSystem : public System {
public:
    void OnUpdate(World& world) override;
};

}  // namespace engine::platform
