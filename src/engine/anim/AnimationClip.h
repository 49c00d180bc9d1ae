#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// One key of a bone's channel: a value at a time in seconds from the clip's start.
template <class T>
struct Keyframe {
    float time = 0.0f;
    T value{};
};

/// The keyed local placement of one bone; a channel without keys leaves that part of the bone at rest.
struct BoneTrack {
    std::string bone;
    std::vector<Keyframe<Vec3>> position;
    std::vector<Keyframe<Quat>> rotation;
    std::vector<Keyframe<Vec3>> scale;
};

/// A call by name to the receivers on the animated model when playback passes `time` (seconds).
struct AnimationEvent {
    float time = 0.0f;
    std::string function;
};

/// A bone's local placement sampled from a clip; parts the clip does not key are not set.
struct BoneSample {
    bool hasPosition = false;
    bool hasRotation = false;
    bool hasScale = false;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
};

/// Keyframed local transforms of named bones, linearly interpolated (rotations spherically), with events.
/// Keys and events are sorted by time; before the first key a channel holds the first value, after the last
/// the last.
class AnimationClip {
public:
    std::string name;
    /// Seconds of one pass; > 0.
    float length = 1.0f;
    bool loop = false;
    std::vector<BoneTrack> tracks;
    /// Sorted by time, within [0, length].
    std::vector<AnimationEvent> events;

    /// The track's placement at `time` seconds (clamped to the keys).
    static BoneSample Sample(const BoneTrack& track, float time);
    /// Puts keys and events in time order; loaders call it once after filling the clip.
    void SortByTime();

    /// Calls `fire(event, at)` for every event that playback moving from clip time `from` to `to` (seconds,
    /// unwrapped: a looping clip's third pass starts at 2 × length) passes, in time order; `at` is the
    /// unwrapped time of the call. An event exactly at `from` fires only when `includeFrom` is set (a pass
    /// that just began); one exactly at `to` fires now, so no event fires twice over consecutive spans.
    void ForEachEventBetween(float from, float to, bool includeFrom,
                             const std::function<void(const AnimationEvent& event, float at)>& fire) const;
};

}  // namespace engine
