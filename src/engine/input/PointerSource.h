#pragma once

#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

/// Where the input system gets raw input from: the window's events, or a script (tests, the headless
/// autopilot). Carries keys and typed text as well as the pointer.
class PointerSource {
public:
    virtual ~PointerSource() = default;
    /// Appends the events gathered since the last call, oldest first. Called once per frame.
    virtual void Poll(std::vector<InputEvent>& out) = 0;
};

}  // namespace engine
