/*
 * Turns the playback state into local transforms on the bones. `ApplyPose` samples the current
 * state into `poseA_`, mixes in the destination from `poseB_` during a crossfade, and writes the
 * result. It only reads times, so it changes nothing about playback.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

Quat Blend(const Quat& a, const Quat& b, float t) {
    // A quaternion and its negative are the same rotation; flipping one when the dot product is
    // negative makes the blend take the shorter arc.
    return glm::normalize(glm::slerp(a, glm::dot(a, b) < 0.0f ? -b : b, t));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Posing

void Animator::SamplePose(const Playing& playing, std::vector<Pose>& pose) const {
    // Starting from the rest pose keeps bones and channels this clip does not key from holding
    // what another state left. `pose` must already have an entry per bone.
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        pose[i] = {bones_[i].restPosition, bones_[i].restRotation, bones_[i].restScale};
    }
    const AnimatorState& state = StateOf(playing);
    if (!state.clip) {
        return;
    }
    const float length = state.length();
    // A looping time of 5 in a clip of 2 samples at 1; without looping, the clip stays on its end.
    const float time = state.loop() ? std::fmod(playing.time, length) : std::min(playing.time, length);
    const std::vector<int>& bonesOfTracks = trackBones_[static_cast<std::size_t>(playing.state)];
    for (std::size_t t = 0; t < state.clip->tracks.size(); ++t) {
        const int bone = bonesOfTracks[t];
        if (bone < 0) {
            continue;
        }
        const BoneSample sample = AnimationClip::Sample(state.clip->tracks[t], time);
        Pose& out = pose[static_cast<std::size_t>(bone)];
        if (sample.hasPosition) {
            out.position = sample.position;
        }
        if (sample.hasRotation) {
            out.rotation = sample.rotation;
        }
        if (sample.hasScale) {
            out.scale = sample.scale;
        }
    }
}

void Animator::ApplyPose() {
    if (bones_.empty() || !controller_) {
        return;
    }
    SamplePose(current_, poseA_);
    if (inTransition_ && transition_->duration > 0.0f) {
        SamplePose(next_, poseB_);
        // 0.1 seconds into a crossfade of 0.4 gives the destination a weight of 0.25.
        const float w = std::clamp(transitionElapsed_ / transition_->duration, 0.0f, 1.0f);
        for (std::size_t i = 0; i < poseA_.size(); ++i) {
            poseA_[i].position = glm::mix(poseA_[i].position, poseB_[i].position, w);
            poseA_[i].rotation = Blend(poseA_[i].rotation, poseB_[i].rotation, w);
            poseA_[i].scale = glm::mix(poseA_[i].scale, poseB_[i].scale, w);
        }
    }
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        Object* bone = bones_[i].object.get();
        // The bone's object may be gone; the others are still posed.
        if (bone == nullptr) {
            continue;
        }
        Transform& t = bone->transform();
        t.SetLocalPosition(poseA_[i].position);
        t.SetLocalRotation(poseA_[i].rotation);
        t.SetLocalScale(poseA_[i].scale);
    }
}

}  // namespace engine
