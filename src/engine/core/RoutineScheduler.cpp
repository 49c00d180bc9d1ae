/*
 * Keeps started coroutines in a list of shared states and resumes them from three passes: update,
 * end of frame and fixed step. Resume clears the old wait and runs the coroutine to its next
 * co_await, where the promise records the new wait; it then stamps the state with the frame, step
 * or time that the passes compare against. Finish frees a coroutine's frame but leaves its entry
 * listed, and Prune erases such entries once no pass is under way.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace engine {

// Returning normally takes the coroutine to its final suspend point, so done() holds and Resume
// finishes it like one that ran to its end.
void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends there; the game goes on.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: routine ended by an exception: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "error: routine ended by an exception\n");
    }
}

bool RoutineHandle::running() const {
    return state_ && !state_->finished;
}

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    auto state = std::make_shared<RoutineState>();
    // From here the state owns the coroutine frame, and Finish is what destroys it.
    state->coroutine = routine.Release();
    state->owner = owner;
    state->hasOwner = owner != nullptr;
    // The token tells later whether the owner still lives; the raw pointer is only compared, in
    // StopAll.
    if (owner)
        state->ownerToken = owner->LifeToken();
    // Listed before its first run, so a StopAll called from inside the routine already finds it.
    routines_.push_back(state);
    Resume(state);
    return RoutineHandle(state);
}

void RoutineScheduler::Finish(RoutineState& state) {
    if (state.finished)
        return;
    // Marked before the frame goes, so locals destroyed with it that call Stop or running() see a
    // finished routine.
    state.finished = true;
    if (state.coroutine) {
        state.coroutine.destroy();
        state.coroutine = {};
    }
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->finished)
        return;
    if (state->running) {
        // Destroying a frame from inside itself is undefined; finish it when it next suspends.
        state->stopRequested = true;
        return;
    }
    Finish(*state);
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (const auto& state : routines_) {
        // Testing hasOwner keeps StopAll(nullptr) from stopping routines that were started without
        // an owner.
        if (state->owner == owner && state->hasOwner)
            Stop(state);
    }
}

void RoutineScheduler::StopEverything() {
    for (const auto& state : routines_) {
        state->running = false;
        Finish(*state);
    }
    routines_.clear();
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    auto& promise = state->coroutine.promise();
    promise.waitKind = Routine::WaitKind::None;
    promise.other.reset();
    state->running = true;
    state->coroutine.resume();
    state->running = false;
    // A Stop from inside the routine takes effect here, now that it has suspended. The promise
    // lives in the destroyed frame, hence the return before waitSeconds is read.
    if (state->coroutine.done() || state->stopRequested) {
        Finish(*state);
        return;
    }
    state->suspendedFrame = time_.frameCount;
    state->suspendedFixedStep = fixedSteps_;
    // Delays become absolute deadlines: a wait of 2 seconds begun at time 10 is ready from time 12
    // on.
    if (promise.waitKind == Routine::WaitKind::Seconds) {
        state->resumeAtTime = time_.time + promise.waitSeconds;
    } else if (promise.waitKind == Routine::WaitKind::RealSeconds) {
        state->resumeAtRealTime = time_.realtimeSinceStartup + promise.waitSeconds;
    }
}

bool RoutineScheduler::OwnerGone(const RoutineState& state) const {
    return state.hasOwner && state.ownerToken.expired();
}

bool RoutineScheduler::Ready(const RoutineState& state) const {
    const auto& promise = state.coroutine.promise();
    switch (promise.waitKind) {
        case Routine::WaitKind::NextFrame:
            // A wait begun in frame 7 is ready from frame 8 on, however many update passes run in
            // frame 7.
            return state.suspendedFrame < time_.frameCount;
        case Routine::WaitKind::Seconds:
            return time_.time >= state.resumeAtTime;
        case Routine::WaitKind::RealSeconds:
            return time_.realtimeSinceStartup >= state.resumeAtRealTime;
        case Routine::WaitKind::Until:
            // An Until without a condition, like a wait on an empty handle below, counts as
            // fulfilled and cannot hang the routine.
            return !promise.condition || promise.condition();
        case Routine::WaitKind::Other:
            return !promise.other || promise.other->finished;
        default:
            return false;
    }
}

void RoutineScheduler::ResumeUpdate() {
    // A routine resumed here may start another pass; the depth stops that inner pass from erasing
    // entries under this loop's indices.
    ++passDepth_;
    // Routines started during this pass run from their next wait on, not now.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, because a resumed routine can start others, and the growing vector may then move
        // its elements.
        const auto state = routines_[i];
        if (state->finished)
            continue;
        if (OwnerGone(*state)) {
            Finish(*state);
            continue;
        }
        const auto kind = state->coroutine.promise().waitKind;
        if (kind == Routine::WaitKind::EndOfFrame || kind == Routine::WaitKind::FixedStep)
            continue;
        if (Ready(*state))
            Resume(state);
    }
    --passDepth_;
    Prune();
}

void RoutineScheduler::ResumeEndOfFrame() {
    ++passDepth_;
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto state = routines_[i];
        if (state->finished)
            continue;
        if (OwnerGone(*state)) {
            Finish(*state);
            continue;
        }
        if (state->coroutine.promise().waitKind == Routine::WaitKind::EndOfFrame)
            Resume(state);
    }
    --passDepth_;
    Prune();
}

void RoutineScheduler::ResumeFixedStep(std::uint64_t fixedStepCount) {
    // Set before the loop, so a routine that waits for a fixed step again during this pass records
    // this step and is held until a later one.
    fixedSteps_ = fixedStepCount;
    ++passDepth_;
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto state = routines_[i];
        // A routine whose owner is gone is only skipped here; the update and end-of-frame passes
        // finish it.
        if (state->finished || OwnerGone(*state))
            continue;
        if (state->coroutine.promise().waitKind == Routine::WaitKind::FixedStep &&
            state->suspendedFixedStep < fixedStepCount) {
            Resume(state);
        }
    }
    --passDepth_;
    Prune();
}

void RoutineScheduler::Prune() {
    if (passDepth_ > 0)
        return;
    std::erase_if(routines_, [](const auto& state) { return state->finished; });
}

// Finished entries can stay listed between a Stop and the next Prune, so the size of the list
// would count too many.
std::size_t RoutineScheduler::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->finished; }));
}

}  // namespace engine
