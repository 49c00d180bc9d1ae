#pragma once

#include "engine/core/Math.h"
#include "engine/input/TouchPhase.h"

namespace engine {

/// One finger on the screen in the current frame.
struct Touch {
    /// Stable from Began to Ended/Canceled; small numbers, reused after the finger lifts.
    int fingerId = 0;
    /// Screen pixels, origin at the bottom left, y up.
    Vec2 position{0.0f, 0.0f};
    /// Movement since the previous frame, pixels.
    Vec2 deltaPosition{0.0f, 0.0f};
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
