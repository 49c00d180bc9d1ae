#pragma once

#include <functional>

#include "engine/tween/TweenNode.h"

namespace engine {

/// A tween that hands its eased progress (0..1) to a function: anything a getter and setter cannot say.
class FunctionTweenNode final : public TweenNode {
public:
    FunctionTweenNode(std::function<void()> begin, std::function<void(float)> apply)
        : begin_(std::move(begin)), apply_(std::move(apply)) {}

protected:
    void Begin() override {
        if (begin_)
            begin_();
    }
    void Render(float roundTime, int round) override {
        float t = duration > 0.0f ? roundTime / duration : 1.0f;
        if (loopType == LoopType::Yoyo && round % 2 == 1)
            t = 1.0f - t;
        if (apply_)
            apply_(Easing::Evaluate(ease, t));
    }

private:
    std::function<void()> begin_;
    std::function<void(float)> apply_;
};

}  // namespace engine
