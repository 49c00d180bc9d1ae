/*
 * Plays time through the state machine and fires what that time passes. `Update` keeps nested
 * calls apart, scales the step by `speed` and hands it to `Advance`, which cuts it into segments.
 * After each segment has moved the playing states and sent their events, a crossfade that has run
 * out is finished and transitions are tried. The shared state is `current_`, `next_` and
 * `transition_`, the last two meaningful only while `inTransition_` is true. Everything below
 * `Update` relies on a controller being set and indexes its states and parameters unchecked.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Object.h"

namespace engine {
namespace {

/// More transitions than this in one advance means states that hand over to each other without time passing;
/// the rest of the advance then plays without transitions.
constexpr int kMaxTransitionsPerAdvance = 8;
/// Nested `Update` calls from receivers are played after the advance, at most this many rounds.
constexpr int kMaxDeferredRounds = 4;
/// Cuts of one advance at exit times and crossfade ends.
constexpr int kMaxSegmentsPerAdvance = 256;

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Advancing

void Animator::Update(float deltaTime) {
    // Zero is let through: such a step still tries transitions, fires events at the start of a
    // state just entered and poses the bones.
    if (!std::isfinite(deltaTime) || deltaTime < 0.0f) {
        return;
    }
    if (advancing_) {
        // Kept unscaled; `speed` is applied when this time is played, so a receiver that changes
        // it affects the deferred time too.
        deferred_ += deltaTime;
        return;
    }
    if (!controller_) {
        return;
    }
    advancing_ = true;
    float pending = deltaTime;
    // Each round plays the time asked for during the one before. A receiver that calls `Update` on
    // every event would otherwise keep this going; what the last round defers is dropped.
    for (int round = 0; round < kMaxDeferredRounds; ++round) {
        Advance(pending * std::max(speed, 0.0f));
        pending = deferred_;
        deferred_ = 0.0f;
        // Time deferred alongside a controller change is dropped rather than played on the
        // outgoing controller.
        if (!(pending > 0.0f) || controllerPending_) {
            break;
        }
    }
    deferred_ = 0.0f;
    ApplyPose();
    advancing_ = false;
    if (controllerPending_) {
        controllerPending_ = false;
        SetController(std::move(pendingController_));
    }
}

// `deltaTime` already includes `speed`, and so do crossfades: at speed 2, one of 0.4 seconds is
// over after 0.2 seconds given to `Update`.
void Animator::Advance(float deltaTime) {
    if (!entered_) {
        // Set before the call, because `Play` skips the exit calls while this is false; a
        // behaviour that calls `Play` from its enter call still gets its exit.
        entered_ = true;
        FireEnter(current_);
    }
    int transitionsLeft = kMaxTransitionsPerAdvance;
    float remaining = deltaTime;
    // One transition per instant: a state entered is played for some time before its own ways out are
    // looked at, so two states whose conditions send each back to the other do not flip without end.
    bool firedNow = TryTransition(transitionsLeft);
    for (int segment = 0;; ++segment) {
        if (segment == kMaxSegmentsPerAdvance) {
            // A huge step over a short looping state: play the rest without cutting it further.
            AdvanceSegment(std::max(remaining, 0.0f), -1.0f);
            if (inTransition_ && transitionElapsed_ >= transition_->duration) {
                FinishTransition();
            }
            break;
        }
        float step = remaining;
        float snapTime = -1.0f;
        if (inTransition_) {
            // Stops exactly at the crossfade's end, so that the time left over is played by the
            // destination alone.
            step = std::min(step, std::max(transition_->duration - transitionElapsed_, 0.0f));
        } else if (transitionsLeft > 0) {
            const float boundary = NextExitBoundary();
            const float stateSpeed = StateSpeed(StateOf(current_));
            if (boundary >= 0.0f && stateSpeed > 0.0f) {
                // State seconds become advance seconds here: at time 0.9 with an exit at 1.5 and
                // state speed 2, the step is 0.3.
                const float toBoundary = (boundary - current_.time) / stateSpeed;
                if (toBoundary <= step) {
                    step = std::max(toBoundary, 0.0f);
                    // The state's time is set to this value instead of being summed up; rounding
                    // could leave the sum just short of the exit time, and the transition would be
                    // missed.
                    snapTime = boundary;
                }
            }
        }
        AdvanceSegment(step, snapTime);
        remaining -= step;
        if (inTransition_ && transitionElapsed_ >= transition_->duration) {
            FinishTransition();
        }
        // Time has passed, so the state entered earlier may now be left.
        if (step > 0.0f) {
            firedNow = false;
        }
        const bool fired = !firedNow && TryTransition(transitionsLeft);
        firedNow = firedNow || fired;
        // After a transition at the very end, one more segment of zero length runs, which fires
        // the events at the new state's starting point.
        if (remaining <= 0.0f && !fired) {
            break;
        }
    }
}

// Exit times are compared in state seconds, computed the same way here and in NextExitBoundary, so that a
// segment cut exactly at an exit time counts as having reached it.
bool Animator::ExitTimeReached(const AnimatorTransition& transition) const {
    if (!transition.hasExitTime) {
        return true;
    }
    const AnimatorState& state = StateOf(current_);
    const float length = state.length();
    // The exit window reopens in every pass. With a length of 2 and an exit time of 0.75, time 3.0
    // is in the second pass, whose window starts at 3.5, so it is not reached; 3.6 is. Otherwise
    // the exit time counts from entry: 2.5 passes are 5 seconds.
    if (state.loop() && transition.exitTime < 1.0f) {
        const float pass = std::floor(current_.time / length);
        return current_.time >= transition.exitTime * length &&
               current_.time >= (pass + transition.exitTime) * length;
    }
    return current_.time >= transition.exitTime * length;
}

// Looks at exit times only, not at conditions, so time is also cut where no transition ends up
// firing.
float Animator::NextExitBoundary() const {
    const AnimatorState& state = StateOf(current_);
    const float length = state.length();
    float next = std::numeric_limits<float>::infinity();
    const auto consider = [&](const AnimatorTransition& transition) {
        if (!transition.hasExitTime) {
            return;
        }
        float at = transition.exitTime * length;
        if (state.loop() && transition.exitTime < 1.0f) {
            const float pass = std::floor(current_.time / length);
            at = (pass + transition.exitTime) * length;
            // An exit time already reached moves to the next pass: length 2, exit time 0.25 and
            // time 0.5 give 2.5. Returning the present time would cut segments of zero length
            // again and again.
            if (at <= current_.time) {
                at = (pass + 1.0f + transition.exitTime) * length;
            }
        }
        if (at > current_.time) {
            next = std::min(next, at);
        }
    };
    for (const AnimatorTransition& transition : controller_->anyStateTransitions) {
        consider(transition);
    }
    for (const AnimatorTransition& transition : state.transitions) {
        consider(transition);
    }
    return std::isfinite(next) ? next : -1.0f;
}

// All conditions must hold. A transition without conditions fires as soon as its exit time allows,
// or at once if it has none.
bool Animator::CanFire(const AnimatorTransition& transition) const {
    if (!ExitTimeReached(transition)) {
        return false;
    }
    for (const AnimatorCondition& condition : transition.conditions) {
        const AnimatorParameter& parameter =
            controller_->parameters[static_cast<std::size_t>(condition.parameter)];
        const ParameterValue& value = values_[static_cast<std::size_t>(condition.parameter)];
        const float number =
            parameter.type == AnimatorParameterType::Int ? static_cast<float>(value.integer) : value.number;
        bool holds = false;
        switch (condition.mode) {
            case AnimatorConditionMode::If:
                holds = value.flag;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !value.flag;
                break;
            case AnimatorConditionMode::Greater:
                holds = number > condition.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = number < condition.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is rounded to the nearest integer, halves away from zero: 2.5
                // compares as 3.
                holds = value.integer == static_cast<int>(std::lround(condition.threshold));
                break;
            case AnimatorConditionMode::NotEqual:
                holds = value.integer != static_cast<int>(std::lround(condition.threshold));
                break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

// The first transition in list order that can fire wins, so the order in the controller is the
// priority. Each one started uses up one of `transitionsLeft`.
bool Animator::TryTransition(int& transitionsLeft) {
    if (transitionsLeft <= 0) {
        return false;
    }
    const AnimatorTransition* chosen = nullptr;
    for (const AnimatorTransition& transition : controller_->anyStateTransitions) {
        // During a crossfade both ends count as playing, so an any-state transition cannot restart
        // either of them unless it allows that.
        const bool toItself = transition.destination == current_.state ||
                              (inTransition_ && transition.destination == next_.state);
        if ((transition.canTransitionToSelf || !toItself) && CanFire(transition)) {
            chosen = &transition;
            break;
        }
    }
    // A crossfade runs to its end unless an any-state transition cuts in.
    if (chosen == nullptr && !inTransition_) {
        for (const AnimatorTransition& transition : StateOf(current_).transitions) {
            if (CanFire(transition)) {
                chosen = &transition;
                break;
            }
        }
    }
    if (chosen == nullptr) {
        return false;
    }
    --transitionsLeft;
    StartTransition(*chosen);
    return true;
}

void Animator::StartTransition(const AnimatorTransition& transition) {
    // Triggers are used up before any exit or enter call, so one set again by a behaviour in those
    // calls survives for a later transition.
    for (const AnimatorCondition& condition : transition.conditions) {
        if (controller_->parameters[static_cast<std::size_t>(condition.parameter)].type ==
            AnimatorParameterType::Trigger) {
            values_[static_cast<std::size_t>(condition.parameter)].flag = false;
        }
    }
    if (inTransition_) {
        // Cut in: the state fading out is left now, the one fading in becomes the source.
        const Playing leaving = current_;
        current_ = next_;
        inTransition_ = false;
        FireExit(leaving);
    }
    const AnimatorState& destination = controller_->states[static_cast<std::size_t>(transition.destination)];
    // The offset is in passes: 0.25 of a 2 second state starts it at 0.5 seconds, with an event
    // exactly there still to fire.
    const Playing target{transition.destination, transition.offset * destination.length(), true};
    if (transition.duration <= 0.0f) {
        // Copied because `current_` is overwritten before the exit call, which must describe the
        // state being left.
        const Playing leaving = current_;
        current_ = target;
        FireExit(leaving);
        FireEnter(current_);
        return;
    }
    next_ = target;
    inTransition_ = true;
    // Points into the controller's own transition list, so it is valid only as long as
    // `controller_` stays the same.
    transition_ = &transition;
    transitionElapsed_ = 0.0f;
    FireEnter(next_);
}

// The destination keeps the time it gathered while fading in; it is not restarted, and its enter
// call was made when the crossfade began.
void Animator::FinishTransition() {
    const Playing leaving = current_;
    current_ = next_;
    inTransition_ = false;
    transition_ = nullptr;
    FireExit(leaving);
}

// Moves the playing states by `step`, first collecting the events and sending them only once all
// times are up to date, as receivers may change the state. During a crossfade both states send
// events, whatever their weight.
void Animator::AdvanceSegment(float step, float snapTime) {
    struct Due {
        float offset;
        const AnimationEvent* event;
    };
    std::vector<Due> due;
    const auto play = [&](Playing& playing, float snap) {
        const AnimatorState& state = StateOf(playing);
        const float stateSpeed = StateSpeed(state);
        const float from = playing.time;
        const float to = snap >= 0.0f ? snap : from + step * stateSpeed;
        if (state.clip) {
            state.clip->ForEachEventBetween(
                from, to, playing.fresh, [&](const AnimationEvent& event, float at) {
                    due.push_back({stateSpeed > 0.0f ? (at - from) / stateSpeed : 0.0f, &event});
                });
        }
        playing.time = to;
        // The next segment starts at this same time and must not fire the events there again.
        playing.fresh = false;
    };
    play(current_, snapTime);
    if (inTransition_) {
        play(next_, -1.0f);
        transitionElapsed_ += step;
    }
    if (due.empty()) {
        return;
    }
    // Stable, so events due together keep their order, those of the current state before those of
    // the one fading in.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.offset < b.offset; });
    // Receivers may switch the controller; the clips must outlive this loop.
    const std::shared_ptr<const AnimatorController> keep = controller_;
    for (const Due& d : due) {
        Dispatch(*d.event);
    }
}

void Animator::Dispatch(const AnimationEvent& event) {
    if (object().SendMessage(event.function) == 0) {
        WarnOnce("event:" + event.function, "Animator on \"" + object().name() +
                                                "\": no receiver for the event \"" + event.function + "\"");
    }
}

}  // namespace engine
