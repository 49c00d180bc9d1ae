#pragma once

#include "engine/platform/Haptics.h"

namespace engine::platform {

/// A desktop has no vibrator: pulses are counted, for tests and the developer overlay.
class LocalHaptics final : public Haptics {
public:
    void RigidImpact() override { ++rigidImpacts_; }
    int rigidImpacts() const { return rigidImpacts_; }

private:
    int rigidImpacts_ = 0;
};

}  // namespace engine::platform
