#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTweenNode.h"

namespace engine {

class Trackable;
class Transform;

/// Runs the world's tweens. `OnUpdate` advances each by the frame's scaled time (unscaled for tweens set
/// so), in the order they were made, so of two tweens on one property the later one wins. A tween starts
/// from the value its property has when its delay is over, eases with `Easing::kDefault` unless told
/// otherwise, and dies, without completing, when its target is destroyed. Components reach it with
/// `world().FindSystem<TweenSystem>()`.
class TweenSystem : public System {
public:
    void OnUpdate(World& world) override;
    /// Advances every tween (what `OnUpdate` does with the world's clock).
    void Advance(float scaledSeconds, float unscaledSeconds);

    /// A tween of any value with `+`, `-` and `* float` (float, Vec2, Vec3, Color) or a Quat (slerp).
    template <class T>
    Tween To(const Trackable* target, std::function<std::type_identity_t<T>()> getter,
             std::function<void(const std::type_identity_t<T>&)> setter, T end, float duration) {
        return Add(std::make_shared<ValueTweenNode<T>>(std::move(getter), std::move(setter), end), target,
                   duration);
    }
    /// A tween that gives its eased progress (0..1) to `apply`; `begin` runs once when it starts.
    Tween Custom(const Trackable* target, float duration, std::function<void(float)> apply,
                 std::function<void()> begin = {});
    /// Calls `callback` after `seconds` (a linear tween of nothing).
    Tween DelayedCall(float seconds, std::function<void()> callback);
    Sequence CreateSequence();

    // Transforms; the target is the transform's object.
    Tween Move(Transform& transform, const Vec3& to, float duration);
    Tween MoveLocal(Transform& transform, const Vec3& to, float duration);
    Tween Scale(Transform& transform, const Vec3& to, float duration);
    Tween Scale(Transform& transform, float to, float duration) {
        return Scale(transform, Vec3(to), duration);
    }
    Tween Rotate(Transform& transform, const Quat& to, float duration);
    Tween RotateLocal(Transform& transform, const Quat& to, float duration);
    /// Local Euler angles in degrees, each axis eased on its own (turns of more than 180° stay turns).
    Tween RotateLocalEuler(Transform& transform, const Vec3& degrees, float duration);
    /// Swings the local scale around its value by `punch`, `vibrato` times, fading out; ends where it began.
    Tween PunchScale(Transform& transform, const Vec3& punch, float duration, int vibrato = 10);
    /// Shakes the local position by up to `strength`, fading out; ends where it began.
    Tween ShakePosition(Transform& transform, float strength, float duration, int vibrato = 10);

    /// Kills every tween and sequence that has `target` as its target or any part's; returns how many.
    int Kill(const Trackable* target, bool complete = false);
    void KillAll(bool complete = false);
    /// Running top-level tweens and sequences.
    int activeCount() const;

private:
    Tween Add(std::shared_ptr<TweenNode> node, const Trackable* target, float duration);

    std::vector<std::shared_ptr<TweenNode>> tweens_;
};

}  // namespace engine
