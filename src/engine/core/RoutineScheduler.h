#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;
struct Time;

/// Book-keeping of one started routine, shared by the scheduler and the handles.
struct RoutineState {
    Routine::Handle coroutine;
    Component* owner = nullptr;
    std::weak_ptr<const void> ownerToken;
    bool hasOwner = false;
    float resumeAtTime = 0.0f;
    double resumeAtRealTime = 0.0;
    std::int32_t suspendedFrame = 0;
    std::uint64_t suspendedFixedStep = 0;
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
};

/// Runs the routines of one world: resumes each when what it waits for has happened.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    /// Starts `routine` for `owner` (may be null) and runs it up to its first wait.
    RoutineHandle Start(Component* owner, Routine routine);
    /// Stops one routine; safe from inside the routine itself and on finished ones.
    void Stop(const std::shared_ptr<RoutineState>& state);
    void StopAll(const Component* owner);
    void StopEverything();

    /// The update-phase pass: next-frame, time, condition and routine waits.
    void ResumeUpdate();
    /// After the frame was drawn.
    void ResumeEndOfFrame();
    /// After each fixed step.
    void ResumeFixedStep(std::uint64_t fixedStepCount);

    std::size_t activeCount() const;

private:
    void Resume(const std::shared_ptr<RoutineState>& state);
    bool Ready(const RoutineState& state) const;
    bool OwnerGone(const RoutineState& state) const;
    void Finish(RoutineState& state);
    void Prune();

    const Time& time_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::uint64_t fixedSteps_ = 0;
    int passDepth_ = 0;
};

}  // namespace engine
