#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Easing.h"
#include "engine/tween/LoopType.h"

namespace engine {

class Trackable;

/// The state of one tween or sequence, shared by its handles, the system and an enclosing sequence.
/// Times are seconds from the node's own start, its delay included.
class TweenNode {
public:
    TweenNode() = default;
    TweenNode(const TweenNode&) = delete;
    TweenNode& operator=(const TweenNode&) = delete;
    virtual ~TweenNode() = default;

    // Settings.
    float delay = 0.0f;
    float duration = 0.0f;
    /// Rounds to play; below 0 for ever.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Easing::kDefault;
    /// Advances with unscaled time (pause menus while the game's time stands still).
    bool unscaled = false;
    bool paused = false;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    // State.
    /// The top-level clock the system advances.
    float elapsed = 0.0f;
    bool started = false;
    bool completed = false;
    bool killed = false;
    /// Owned by a sequence, which drives it.
    bool nested = false;

    bool finished() const { return completed || killed; }
    void SetTarget(const Trackable* target);
    /// False once a target it was given has been destroyed (for a sequence: any child's).
    virtual bool TargetsAlive() const;
    /// Whether `target` is its target (for a sequence: its own or any child's).
    virtual bool References(const void* target) const;

    /// Length of one round.
    virtual float LoopDuration() const { return duration; }
    /// Delay plus every round; a never-ending node counts one round.
    float TotalDuration() const;

    /// Brings the node to `time`, firing the callbacks it passes; true once it has reached its end.
    bool Goto(float time);
    /// Jumps to the end and completes (a never-ending node ends its first round's way).
    void CompleteNow();
    /// Back to the start of a round, keeping the values it captured when it first started.
    virtual void Rewind();

protected:
    /// Once, when the delay has passed: capture start values.
    virtual void Begin() {}
    /// Shows the state `roundTime` seconds into round `round`.
    virtual void Render(float roundTime, int round) = 0;

private:
    const void* targetKey_ = nullptr;
    std::weak_ptr<const void> targetToken_;
};

}  // namespace engine
