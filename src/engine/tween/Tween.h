#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {

class Trackable;
class TweenNode;

/// A handle to a running tween (or sequence). Reads as inactive once the tween has completed, been killed
/// or died with its target; every call on an inactive handle does nothing. Setters chain and are meant
/// for right after creation, before the first update.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenNode> node) : node_(node) {}

    /// Waiting for its delay, running or paused: not completed, killed or dead with its target.
    bool active() const;
    explicit operator bool() const { return active(); }
    bool paused() const;
    /// Seconds of one round, without the delay.
    float duration() const;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    /// `count` rounds; −1 loops for ever.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Advance with unscaled time.
    Tween& SetUnscaled(bool unscaled = true);
    /// The tween dies, without completing, when `target` is destroyed; `TweenSystem::Kill(target)` finds it.
    Tween& SetTarget(const Trackable* target);
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    void Pause();
    void Play();
    /// Stops the tween where it is; with `complete` it first jumps to its end and runs its completion.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    bool operator==(const Tween& other) const { return node() == other.node() && node() != nullptr; }
    /// The shared state, or null once the tween is gone; for sequences and the system.
    std::shared_ptr<TweenNode> node() const { return node_.lock(); }

private:
    std::weak_ptr<TweenNode> node_;
};

}  // namespace engine
