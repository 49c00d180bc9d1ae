#pragma once

#include <functional>
#include <span>

#include "engine/core/Object.h"

namespace engine {
class World;
}

namespace screens {

/// One step of a pop-up: the uniform scale reached and the seconds it takes.
struct ScaleStep {
    float scale = 1.0f;
    float seconds = 1.0f;
};

/// Activates `target`, sets its local scale to 0 and plays the steps one after another (default easing)
/// after `delay`, then calls `onComplete`. The tween dies with `target`, and `onComplete` then never
/// runs. Without a tween system the pop-up jumps to its end and completes at once.
void PlayScalePopUp(engine::World& world, engine::Object& target, std::span<const ScaleStep> steps,
                    float delay, std::function<void()> onComplete);

}  // namespace screens
