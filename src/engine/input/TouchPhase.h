#pragma once

namespace engine {

/// Where a finger is in its life during one frame.
enum class TouchPhase {
    Began,       ///< touched down in this frame
    Moved,       ///< moved in this frame
    Stationary,  ///< on the screen, not moved in this frame
    Ended,       ///< lifted in this frame; gone next frame
    Canceled,    ///< taken away by the system (focus lost, too many fingers) in this frame; gone next frame
};

}  // namespace engine
