#pragma once

#include <functional>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/tween/TweenNode.h"

namespace engine {

/// Moves a value from what it is when the tween starts (after its delay) to `end`, through a setter.
template <class T>
class ValueTweenNode final : public TweenNode {
public:
    ValueTweenNode(std::function<T()> getter, std::function<void(const T&)> setter, T end)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end), start_(end) {}

protected:
    void Begin() override { start_ = getter_ ? getter_() : end_; }
    void Render(float roundTime, int round) override {
        float t = duration > 0.0f ? roundTime / duration : 1.0f;
        if (loopType == LoopType::Yoyo && round % 2 == 1)
            t = 1.0f - t;
        const float eased = Easing::Evaluate(ease, t);
        if (setter_)
            setter_(eased >= 1.0f ? end_ : eased <= 0.0f ? start_ : Mix(start_, end_, eased));
    }

private:
    static T Mix(const T& a, const T& b, float t) {
        if constexpr (std::is_same_v<T, Quat>) {
            return glm::slerp(a, b, t);
        } else {
            // Unclamped, so overshooting easings (back, elastic) overshoot the value too.
            return a + (b - a) * t;
        }
    }

    std::function<T()> getter_;
    std::function<void(const T&)> setter_;
    T end_;
    T start_;
};

}  // namespace engine
