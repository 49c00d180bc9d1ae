#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class RoutineScheduler;
struct RoutineState;

/// What a suspended routine waits for.
namespace wait {
/// Resume in the next frame's update phase.
struct NextFrame {};
/// Resume once `seconds` of scaled game time have passed.
struct Seconds {
    float seconds;
};
/// Resume once `seconds` of real (unscaled) time have passed.
struct RealSeconds {
    float seconds;
};
/// Resume after this frame has been drawn.
struct EndOfFrame {};
/// Resume in the first update phase in which `condition` holds (checked once per frame).
struct Until {
    std::function<bool()> condition;
};
/// Resume after the next fixed step.
struct FixedStep {};
}  // namespace wait

/// A handle to a started routine. Empty handles and finished routines read as not running.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
    bool running() const;
    explicit operator bool() const { return running(); }
    void Reset() { state_.reset(); }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

/// The return type of a routine: a C++20 coroutine that `co_await`s the waits above or another
/// routine's handle. Start one with `Component::StartRoutine(Foo())`; it runs at once up to its first
/// wait. A member-function routine may use `this`: it dies with its component. Lambdas that are
/// routines must not capture locals by reference.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Until, FixedStep, Other };

    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        float waitSeconds = 0.0f;
        std::function<bool()> condition;
        std::shared_ptr<RoutineState> other;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(wait::NextFrame) { return Wait(WaitKind::NextFrame); }
        std::suspend_always await_transform(wait::Seconds w) {
            waitSeconds = w.seconds;
            return Wait(WaitKind::Seconds);
        }
        std::suspend_always await_transform(wait::RealSeconds w) {
            waitSeconds = w.seconds;
            return Wait(WaitKind::RealSeconds);
        }
        std::suspend_always await_transform(wait::EndOfFrame) { return Wait(WaitKind::EndOfFrame); }
        std::suspend_always await_transform(wait::FixedStep) { return Wait(WaitKind::FixedStep); }
        std::suspend_always await_transform(wait::Until w) {
            condition = std::move(w.condition);
            return Wait(WaitKind::Until);
        }
        std::suspend_always await_transform(const RoutineHandle& h) {
            other = h.state();
            return Wait(WaitKind::Other);
        }

    private:
        std::suspend_always Wait(WaitKind kind) {
            waitKind = kind;
            return {};
        }
    };

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_)
                handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_)
            handle_.destroy();
    }

    /// Hands the coroutine frame over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

}  // namespace engine
