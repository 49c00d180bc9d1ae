/*
 * Each call locks the handle's weak pointer and works on the node it finds; with none, queries
 * give false or 0 and the rest do nothing. Settings are written straight into the node, which
 * reads them as it is driven.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenNode.h"

namespace engine {

bool Tween::active() const {
    const auto n = node();
    return n && !n->finished() && n->TargetsAlive();
}

bool Tween::paused() const {
    const auto n = node();
    return n && n->paused;
}

float Tween::duration() const {
    const auto n = node();
    return n ? n->LoopDuration() : 0.0f;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto n = node())
        n->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Goto subtracts the delay from the node's time, so changing it after the start would make the
    // progress jump.
    if (auto n = node(); n && !n->started)
        n->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto n = node()) {
        // Every negative count means endless; 0 ends at the first step past the delay.
        n->loops = count < 0 ? -1 : count;
        n->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto n = node())
        n->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(const Trackable* target) {
    if (auto n = node())
        n->SetTarget(target);
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (auto n = node())
        n->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto n = node())
        n->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto n = node())
        n->onComplete = std::move(callback);
    return *this;
}

void Tween::Pause() {
    if (auto n = node())
        n->paused = true;
}

void Tween::Play() {
    if (auto n = node())
        n->paused = false;
}

void Tween::Kill(bool complete) {
    const auto n = node();
    if (!n || n->finished())
        return;
    if (complete && n->TargetsAlive()) {
        n->CompleteNow();
    }
    // A jump that completed the node leaves killed false, so the two flags are not both set.
    n->killed = !n->completed;
}

}  // namespace engine
