#pragma once

#include "engine/platform/PlatformService.h"

namespace engine::platform {

/// Haptic feedback. Main thread only.
class Haptics : public PlatformService {
public:
    /// A short rigid-impact pulse. No fallback to a plain vibration or a controller rumble.
    virtual void RigidImpact() = 0;
};

}  // namespace engine::platform
