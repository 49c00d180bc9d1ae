#pragma once

#include "engine/core/Math.h"

namespace engine {

/// The one pointer that the user interface follows in a frame: the mouse's primary button when the
/// device has a mouse, else the first touch.
struct PointerState {
    /// A mouse is there, or at least one finger is on the screen (or left it in this frame).
    bool present = false;
    bool fromMouse = false;
    /// Went down in this frame.
    bool down = false;
    /// Is down now (false in the frame of the release or the cancel).
    bool held = false;
    /// Released in this frame.
    bool up = false;
    /// The touch was cancelled in this frame (never for the mouse).
    bool canceled = false;
    /// Screen pixels, origin at the bottom left, y up.
    Vec2 position{0.0f, 0.0f};
};

}  // namespace engine
