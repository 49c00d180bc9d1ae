#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

template <class T>
std::size_t KeyAfter(const std::vector<Keyframe<T>>& keys, float time) {
    const auto found = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Keyframe<T>& key) { return t < key.time; });
    return static_cast<std::size_t>(found - keys.begin());
}

/// The two keys around `time` and the blend between them.
template <class T, class Mix>
T SampleChannel(const std::vector<Keyframe<T>>& keys, float time, Mix mix) {
    const std::size_t next = KeyAfter(keys, time);
    if (next == 0) {
        return keys.front().value;
    }
    if (next == keys.size()) {
        return keys.back().value;
    }
    const Keyframe<T>& a = keys[next - 1];
    const Keyframe<T>& b = keys[next];
    const float span = b.time - a.time;
    const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
    return mix(a.value, b.value, t);
}

Vec3 MixVec(const Vec3& a, const Vec3& b, float t) {
    return glm::mix(a, b, t);
}
Quat MixQuat(const Quat& a, const Quat& b, float t) {
    // The shorter way round: q and -q are the same rotation.
    const Quat to = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(glm::slerp(a, to, t));
}

template <class T>
void SortKeys(std::vector<Keyframe<T>>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const auto& x, const auto& y) { return x.time < y.time; });
}

/// Most passes over a looping clip that one span fires events for; a stalled frame of a tiny clip would
/// otherwise call its receivers thousands of times.
constexpr float kMaxPassesPerSpan = 64.0f;

}  // namespace

BoneSample AnimationClip::Sample(const BoneTrack& track, float time) {
    BoneSample sample;
    if (!track.position.empty()) {
        sample.hasPosition = true;
        sample.position = SampleChannel(track.position, time, MixVec);
    }
    if (!track.rotation.empty()) {
        sample.hasRotation = true;
        sample.rotation = SampleChannel(track.rotation, time, MixQuat);
    }
    if (!track.scale.empty()) {
        sample.hasScale = true;
        sample.scale = SampleChannel(track.scale, time, MixVec);
    }
    return sample;
}

void AnimationClip::SortByTime() {
    for (BoneTrack& track : tracks) {
        SortKeys(track.position);
        SortKeys(track.rotation);
        SortKeys(track.scale);
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& x, const auto& y) { return x.time < y.time; });
}

void AnimationClip::ForEachEventBetween(
    float from, float to, bool includeFrom,
    const std::function<void(const AnimationEvent& event, float at)>& fire) const {
    if (events.empty() || !(to >= from) || !(length > 0.0f)) {
        return;
    }
    const auto passes = [&](float at) { return (at > from || (includeFrom && at == from)) && at <= to; };
    if (!loop) {
        // Past its end a clip holds its last pose; events beyond it are clamped to the end.
        for (const AnimationEvent& event : events) {
            const float at = std::min(event.time, length);
            if (passes(at)) {
                fire(event, at);
            }
        }
        return;
    }
    const float firstPass = std::max(std::floor(from / length), std::floor(to / length) - kMaxPassesPerSpan);
    for (float pass = firstPass; pass * length <= to; pass += 1.0f) {
        for (const AnimationEvent& event : events) {
            const float at = pass * length + event.time;
            if (passes(at)) {
                fire(event, at);
            }
        }
    }
}

}  // namespace engine
