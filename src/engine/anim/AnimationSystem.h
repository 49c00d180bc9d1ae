#pragma once

#include "engine/core/System.h"

namespace engine {

/// Advances every active, enabled `Animator` by the frame time, after the components' updates, routines and
/// tweens; state behaviours and animation events fire from here.
class AnimationSystem final : public System {
public:
    void OnUpdate(World& world) override;
};

}  // namespace engine
