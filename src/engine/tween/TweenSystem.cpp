/*
 * Keeps one list of running tween nodes and moves each forward by a frame's time. The factories
 * build a getter and setter or a progress callback, wrap them in a node, append it to the list and
 * return a handle. Advance then drives the nodes in list order, and it alone removes entries.
 * Killing only goes through handles and leaves the list's length alone, so callbacks may kill or
 * create tweens while a pass is walking it by index.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/FunctionTweenNode.h"
#include "engine/tween/SequenceNode.h"

namespace engine {

void TweenSystem::OnUpdate(World& world) {
    Advance(world.time().deltaTime, world.time().unscaledDeltaTime);
}

void TweenSystem::Advance(float scaledSeconds, float unscaledSeconds) {
    // Tweens made by callbacks during this pass join from the next frame on.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copies the shared pointer: a callback run by Goto may append to the list and reallocate
        // it, which would leave a reference into it dangling.
        const std::shared_ptr<TweenNode> node = tweens_[i];
        if (node->finished() || node->nested)
            continue;
        // Tested before the pause check, so a paused tween whose target is gone is still killed.
        if (!node->TargetsAlive()) {
            node->killed = true;
            continue;
        }
        if (node->paused)
            continue;
        // Goto takes the total time since the start, not the step, so the sum is kept on the node.
        node->elapsed += node->unscaled ? unscaledSeconds : scaledSeconds;
        node->Goto(node->elapsed);
    }
    // Removal waits until the loop is over because erasing inside it would shift the indices.
    // Nested nodes leave the list too, without being finished.
    std::erase_if(tweens_, [](const std::shared_ptr<TweenNode>& n) { return n->finished() || n->nested; });
}

Tween TweenSystem::Add(std::shared_ptr<TweenNode> node, const Trackable* target, float duration) {
    // A negative duration becomes 0, which a value tween renders as fully progressed instead of
    // dividing by it.
    node->duration = std::max(duration, 0.0f);
    node->SetTarget(target);
    // The list takes a copy before the handle takes the pointer by move; the other order would
    // store a null node.
    tweens_.push_back(node);
    return Tween(std::move(node));
}

Tween TweenSystem::Custom(const Trackable* target, float duration, std::function<void(float)> apply,
                          std::function<void()> begin) {
    // The node takes begin before apply, the reverse of this method's parameters.
    return Add(std::make_shared<FunctionTweenNode>(std::move(begin), std::move(apply)), target, duration);
}

Tween TweenSystem::DelayedCall(float seconds, std::function<void()> callback) {
    // With no target, this tween can't be reached through Kill, which returns early on null;
    // KillAll still visits it.
    return Custom(nullptr, seconds, {}).SetEase(Ease::Linear).OnComplete(std::move(callback));
}

Sequence TweenSystem::CreateSequence() {
    auto node = std::make_shared<SequenceNode>();
    tweens_.push_back(node);
    return Sequence(std::move(node));
}

Tween TweenSystem::Move(Transform& transform, const Vec3& to, float duration) {
    Transform* t = &transform;
    // The lambdas hold a bare Transform pointer. Naming its object as the target is what protects
    // them: Advance drops the node once that object is gone, before the setter could run.
    return To<Vec3>(
        &transform.object(), [t] { return t->position(); }, [t](const Vec3& v) { t->SetPosition(v); }, to,
        duration);
}

Tween TweenSystem::MoveLocal(Transform& transform, const Vec3& to, float duration) {
    Transform* t = &transform;
    return To<Vec3>(
        &transform.object(), [t] { return t->localPosition(); },
        [t](const Vec3& v) { t->SetLocalPosition(v); }, to, duration);
}

Tween TweenSystem::Scale(Transform& transform, const Vec3& to, float duration) {
    Transform* t = &transform;
    return To<Vec3>(
        &transform.object(), [t] { return t->localScale(); }, [t](const Vec3& v) { t->SetLocalScale(v); }, to,
        duration);
}

Tween TweenSystem::Rotate(Transform& transform, const Quat& to, float duration) {
    Transform* t = &transform;
    // Quaternions mix by slerp, which takes the shorter arc, so a 270° turn runs 90° the other
    // way. RotateLocalEuler keeps long turns.
    return To<Quat>(
        &transform.object(), [t] { return t->rotation(); }, [t](const Quat& q) { t->SetRotation(q); }, to,
        duration);
}

Tween TweenSystem::RotateLocal(Transform& transform, const Quat& to, float duration) {
    Transform* t = &transform;
    return To<Quat>(
        &transform.object(), [t] { return t->localRotation(); },
        [t](const Quat& q) { t->SetLocalRotation(q); }, to, duration);
}

Tween TweenSystem::RotateLocalEuler(Transform& transform, const Vec3& degrees, float duration) {
    Transform* t = &transform;
    // Angles mix as plain numbers: from 0 to 720, eased progress 0.5 gives 360, a full turn that a
    // quaternion could not tell from none.
    return To<Vec3>(
        &transform.object(), [t] { return t->localEulerAngles(); },
        [t](const Vec3& v) { t->SetLocalEulerAngles(v); }, degrees, duration);
}

Tween TweenSystem::PunchScale(Transform& transform, const Vec3& punch, float duration, int vibrato) {
    Transform* t = &transform;
    // Shared by both lambdas: begin overwrites it with the scale at the real start, and apply
    // reads that same value. Capturing a Vec3 by value would give each its own copy.
    auto start = std::make_shared<Vec3>(transform.localScale());
    const float swings = static_cast<float>(std::max(vibrato, 1));
    return Custom(
               &transform.object(), duration,
               [t, start, punch, swings](float p) {
                   // With 10 swings, p = 0.05 gives sin(π/2) * 0.95 = 0.95 of the punch. At p = 1
                   // the fade factor is 0, so the scale returns to start.
                   const float wave = std::sin(p * swings * std::numbers::pi_v<float>) * (1.0f - p);
                   t->SetLocalScale(*start + punch * wave);
               },
               [t, start] { *start = t->localScale(); })
        .SetEase(Ease::Linear);
}

Tween TweenSystem::ShakePosition(Transform& transform, float strength, float duration, int vibrato) {
    Transform* t = &transform;
    auto start = std::make_shared<Vec3>(transform.localPosition());
    const float swings = static_cast<float>(std::max(vibrato, 1));
    // Fixed, incommensurate frequencies per axis: looks random, stays reproducible.
    return Custom(
               &transform.object(), duration,
               [t, start, strength, swings](float p) {
                   // Bounds each axis's offset by the remaining strength and reaches 0 at p = 1,
                   // which restores the start position.
                   const float fade = strength * (1.0f - p);
                   const float a = p * swings * std::numbers::pi_v<float>;
                   t->SetLocalPosition(*start + Vec3(std::sin(a * 1.0f), std::sin(a * 1.37f + 1.0f),
                                                     std::sin(a * 0.73f + 2.0f)) *
                                                    fade);
               },
               [t, start] { *start = t->localPosition(); })
        .SetEase(Ease::Linear);
}

int TweenSystem::Kill(const Trackable* target, bool complete) {
    if (target == nullptr)
        return 0;
    int killed = 0;
    // By index: a completion may create tweens.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        const std::shared_ptr<TweenNode> node = tweens_[i];
        if (node->finished() || node->nested || !node->References(target))
            continue;
        // Size is read again on each turn, so a tween on the same target made by a completion is
        // killed and counted as well.
        Tween(node).Kill(complete);
        ++killed;
    }
    return killed;
}

void TweenSystem::KillAll(bool complete) {
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        const std::shared_ptr<TweenNode> node = tweens_[i];
        if (!node->nested)
            Tween(node).Kill(complete);
    }
}

int TweenSystem::activeCount() const {
    return static_cast<int>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<TweenNode>& n) {
            // Leaves out tweens whose target has died but which no Advance has marked yet; paused
            // ones still count.
            return !n->finished() && !n->nested && n->TargetsAlive();
        }));
}

}  // namespace engine
