#include "engine/tween/TweenNode.h"

#include <cmath>

#include "engine/core/Ref.h"

namespace engine {

namespace {

// Times add up from frame lengths and entry offsets in float: a round that is this close to its end has
// ended, so a tween and a callback placed at its end agree on which came first.
constexpr float kTimeTolerance = 1e-5f;

}  // namespace

void TweenNode::SetTarget(const Trackable* target) {
    targetKey_ = target;
    targetToken_ = target != nullptr ? target->LifeToken() : std::weak_ptr<const void>();
}

bool TweenNode::TargetsAlive() const {
    return targetKey_ == nullptr || !targetToken_.expired();
}

bool TweenNode::References(const void* target) const {
    return target != nullptr && targetKey_ == target;
}

float TweenNode::TotalDuration() const {
    return delay + LoopDuration() * static_cast<float>(loops < 0 ? 1 : loops);
}

bool TweenNode::Goto(float time) {
    if (finished())
        return completed;
    if (time < delay)
        return false;
    if (!started) {
        started = true;
        Begin();
        if (onStart)
            onStart();
    }
    const float local = time - delay;
    const float round = LoopDuration();
    bool done = false;
    int index = 0;
    float inRound = 0.0f;
    if (round <= 0.0f) {
        // Nothing to spread over time: ends at once, even when told to loop for ever.
        done = true;
        index = loops > 1 ? loops - 1 : 0;
    } else if (loops >= 0 && local >= round * static_cast<float>(loops) - kTimeTolerance) {
        done = true;
        index = loops > 0 ? loops - 1 : 0;
        inRound = round;
    } else {
        index = static_cast<int>(std::floor(local / round));
        inRound = local - static_cast<float>(index) * round;
    }
    Render(inRound, index);
    if (onUpdate)
        onUpdate();
    if (done && !killed) {
        completed = true;
        if (onComplete)
            onComplete();
    }
    return done;
}

void TweenNode::CompleteNow() {
    if (finished())
        return;
    if (loops < 0)
        loops = 1;
    if (!Goto(TotalDuration()) && !finished()) {
        completed = true;
        if (onComplete)
            onComplete();
    }
}

void TweenNode::Rewind() {
    completed = false;
}

}  // namespace engine
