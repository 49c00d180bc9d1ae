#pragma once

namespace engine {

/// How a looping tween starts its next round: from the beginning again, or back the way it came.
enum class LoopType { Restart, Yoyo };

}  // namespace engine
