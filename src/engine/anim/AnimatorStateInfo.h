#pragma once

#include <string_view>

namespace engine {

/// Where an animator is in one of its states. `name` points into the controller, which the animator keeps
/// alive; copy it to keep it beyond the controller.
struct AnimatorStateInfo {
    std::string_view name;
    /// `Animator::StringToHash(name)`.
    int nameHash = 0;
    /// Passes played: 0.5 halfway through the first, 2.25 a quarter into the third (looping or not).
    float normalizedTime = 0.0f;
    /// Seconds of one pass at speed 1.
    float length = 0.0f;
    /// The state's current speed multiplier (state speed × speed parameter × animator speed).
    float speed = 1.0f;
    bool loop = false;

    bool IsName(std::string_view stateName) const { return name == stateName; }
};

}  // namespace engine
