/*
 * Drives a component's lifecycle from a few flags. Each flag is set before the hook it guards is
 * called, so a hook that re-enters this code sees the new state. The accessors forward to the
 * owning object and its world.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const {
    return object_->transform();
}
World& Component::world() const {
    return object_->world();
}
const Time& Component::time() const {
    return world().time();
}
Random& Component::random() const {
    return world().random();
}
const Log& Component::log() const {
    return world().log();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    RefreshEnabled();
}

void Component::RunAwake() {
    if (awoken_ || destroyed_)
        return;
    awoken_ = true;
    awakePending_ = false;
    Awake();
}

void Component::RefreshEnabled() {
    // SetEnabled(true) on an inactive object still gives false here, so no hook fires until a
    // later refresh finds the object active.
    const bool should = enabled_ && awoken_ && !destroyed_ && object_->activeInHierarchy();
    if (should == enabledActive_)
        return;
    enabledActive_ = should;
    if (should) {
        // Switching off and on before the start calls QueueStart again; the started_ check in
        // RunStart lets only the first run through.
        if (!started_)
            world().QueueStart(*this);
        OnEnable();
    } else {
        OnDisable();
    }
}

void Component::RunStart() {
    if (started_)
        return;
    started_ = true;
    Start();
}

void Component::RunDestroy() {
    if (destroyed_)
        return;
    if (enabledActive_) {
        enabledActive_ = false;
        OnDisable();
    }
    destroyed_ = true;
    // A component that never woke gets no OnDestroy, but its routines are stopped either way.
    if (awoken_)
        OnDestroy();
    StopAllRoutines();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (destroyed_ || destroyRequested_ || !object_->activeInHierarchy()) {
        log().Warning("a routine cannot start on an inactive or destroyed component");
        return {};
    }
    return world().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (handle.state())
        world().routines().Stop(handle.state());
    handle.Reset();
}

void Component::StopAllRoutines() {
    world().routines().StopAll(this);
}

}  // namespace engine
