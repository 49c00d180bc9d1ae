#pragma once

#include <cstdint>

namespace engine {

/// The clock of one world. All values in seconds.
struct Time {
    /// Scaled game time at the start of this frame (or of this fixed step, inside a fixed step).
    float time = 0.0f;
    /// Scaled length of this frame; inside a fixed step it reads `fixedDeltaTime`.
    float deltaTime = 0.0f;
    float unscaledTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    /// Real time since the world started; in headless runs the sum of the fixed frame times.
    double realtimeSinceStartup = 0.0;
    float fixedDeltaTime = 0.02f;
    /// Scaled time of the current or last fixed step.
    float fixedTime = 0.0f;
    float timeScale = 1.0f;
    /// Frames begun since the start, counting the current one (the first frame is 1).
    std::int32_t frameCount = 0;
    bool inFixedStep = false;
    /// At most this many fixed steps catch up in one frame.
    int maxFixedStepsPerFrame = 8;
};

}  // namespace engine
