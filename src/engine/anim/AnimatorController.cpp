/*
 * Looks up states, parameters and bones in the controller's lists by plain linear search, in list
 * order.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

namespace engine {

// Names must match exactly. With duplicates the first one wins, and later ones cannot be reached
// by name.
int AnimatorController::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindStateByHash(int hash) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].hash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == parameterName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// If two names share a hash, the earlier parameter is the one found.
int AnimatorController::FindParameterByHash(int hash) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].hash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<std::string> AnimatorController::AnimatedBones() const {
    std::vector<std::string> bones;
    for (const AnimatorState& state : states) {
        // A state without a clip keys no bones.
        if (!state.clip) {
            continue;
        }
        for (const BoneTrack& track : state.clip->tracks) {
            // Searching the result itself keeps the first-seen order, which a sorted set would
            // lose: clips keying hip, arm and then arm, leg give hip, arm, leg.
            if (std::find(bones.begin(), bones.end(), track.bone) == bones.end()) {
                bones.push_back(track.bone);
            }
        }
    }
    return bones;
}

}  // namespace engine
