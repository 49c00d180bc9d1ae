#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

/// A handle to a sequence: tweens, callbacks and pauses on one timeline. Build it right after
/// `TweenSystem::CreateSequence`; once it has started it takes no more entries. A tween placed in a
/// sequence is driven by it (its own delay and loops still count) and dies with it.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<TweenNode> node) : Tween(std::move(node)) {}

    Sequence& Append(const Tween& tween);
    /// At the start of the entry added last.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float time, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

    Sequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& SetLoops(int count) {
        Tween::SetLoops(count, LoopType::Restart);
        return *this;
    }
    Sequence& SetUnscaled(bool unscaled = true) {
        Tween::SetUnscaled(unscaled);
        return *this;
    }
    Sequence& SetTarget(const Trackable* target) {
        Tween::SetTarget(target);
        return *this;
    }
    Sequence& OnComplete(std::function<void()> callback) {
        Tween::OnComplete(std::move(callback));
        return *this;
    }
};

}  // namespace engine
