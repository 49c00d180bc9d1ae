/*
 * Describes the playing states, switches between them on request and calls their behaviours.
 * `Play` bypasses transitions and their conditions; it shares `FireEnter` and `FireExit` with the
 * crossfade code, so behaviours get the same calls either way. `InfoOf` builds the snapshot that
 * both callers and behaviours receive.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Object.h"

namespace engine {

// ---------------------------------------------------------------------------------------------------------
// States

const AnimatorState& Animator::StateOf(const Playing& playing) const {
    return controller_->states[static_cast<std::size_t>(playing.state)];
}

float Animator::StateSpeed(const AnimatorState& state) const {
    float factor = state.speed;
    if (state.speedParameter >= 0) {
        factor *= values_[static_cast<std::size_t>(state.speedParameter)].number;
    }
    // Time in a state never runs backwards: speed 1.5 with a parameter of -1 gives 0, as does a
    // result that is not finite. The animator's own `speed` is left out, since `Update` has
    // already applied it to the step.
    return std::isfinite(factor) ? std::max(factor, 0.0f) : 0.0f;
}

AnimatorStateInfo Animator::InfoOf(const Playing& playing) const {
    const AnimatorState& state = StateOf(playing);
    AnimatorStateInfo info;
    info.name = state.name;
    info.nameHash = state.hash;
    info.length = state.length();
    // Time 4.5 in a state of length 2 gives 2.25.
    info.normalizedTime = playing.time / info.length;
    info.speed = StateSpeed(state) * std::max(speed, 0.0f);
    info.loop = state.loop();
    return info;
}

AnimatorStateInfo Animator::GetCurrentState() const {
    return controller_ ? InfoOf(current_) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextState() const {
    return controller_ && inTransition_ ? InfoOf(next_) : AnimatorStateInfo{};
}

// Playing the state already current restarts it, with exit and enter calls. Bones are not posed
// here; that waits for the next `Update`.
void Animator::Play(std::string_view state, float normalizedTime) {
    const int index = controller_ ? controller_->FindState(state) : -1;
    if (index < 0) {
        WarnOnce("play:" + std::string(state),
                 "Animator on \"" + object().name() + "\": no state \"" + std::string(state) + "\" to play");
        return;
    }
    // Before the first advance the default state has had no enter call, so it gets no exit call
    // either.
    if (entered_) {
        const Playing leaving = current_;
        const bool fading = inTransition_;
        const Playing fadingIn = next_;
        inTransition_ = false;
        FireExit(leaving);
        if (fading) {
            FireExit(fadingIn);
        }
    }
    current_ = {
        index, std::max(normalizedTime, 0.0f) * controller_->states[static_cast<std::size_t>(index)].length(),
        true};
    // Keeps `Advance` from making the enter call a second time.
    entered_ = true;
    FireEnter(current_);
}

void Animator::FireEnter(const Playing& playing) {
    // Taken once, so all behaviours of the state see the same values whatever an earlier one
    // changes.
    const AnimatorStateInfo info = InfoOf(playing);
    for (const auto& behaviour : behaviours_[static_cast<std::size_t>(playing.state)]) {
        behaviour->OnStateEnter(*this, info);
    }
}

void Animator::FireExit(const Playing& playing) {
    const AnimatorStateInfo info = InfoOf(playing);
    for (const auto& behaviour : behaviours_[static_cast<std::size_t>(playing.state)]) {
        behaviour->OnStateExit(*this, info);
    }
}

}  // namespace engine
