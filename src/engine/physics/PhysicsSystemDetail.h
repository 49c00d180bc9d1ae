#pragma once

// Helpers the physics system's files share: poses and signatures of the colliders' transforms, and the way
// from a Bullet object back to its collider.

#include <algorithm>
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine::physics_detail {

inline Vec3 AbsScale(const Transform& t) {
    return glm::abs(t.lossyScale());
}

inline btTransform ObjectPose(const Transform& t) {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

inline btTransform ColliderWorldPose(const Collider& c) {
    const Transform& t = c.transform();
    return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(c.center())));
}

/// The collider's pose in the frame of its body's object (unscaled, like `ObjectPose`), composed from the
/// local placements in between, so that it comes out the same wherever the body stands when it is measured:
/// a body rebuilt while turned keeps exactly the shape it was built with upright.
inline btTransform ColliderPoseInObject(const Collider& c, const Transform& bodyTransform) {
    Vec3 point = c.center();
    Quat rotation = math::Identity();
    const Transform* t = &c.transform();
    for (; t != nullptr && t != &bodyTransform; t = t->parent()) {
        point = t->localPosition() + t->localRotation() * (t->localScale() * point);
        rotation = t->localRotation() * rotation;
    }
    if (t == nullptr)
        return ObjectPose(bodyTransform).inverse() * ColliderWorldPose(c);
    return btTransform(ToBt(rotation), ToBt(bodyTransform.lossyScale() * point));
}

/// Grows whenever a transform between `t` and `stop` (exclusive) changes or the chain is re-parented.
inline std::uint64_t ChainSignature(const Transform* t, const Transform* stop) {
    std::uint64_t sum = 0;
    for (; t && t != stop; t = t->parent())
        sum += t->version() + 1;
    return sum;
}

inline const ObjectInfo* InfoOf(const btCollisionObject* object) {
    return static_cast<const ObjectInfo*>(object->getUserPointer());
}

/// The collider of a contact on `info`'s object; `index` is the compound child for compound bodies.
inline ColliderEntry* ResolveCollider(const ObjectInfo& info, int index) {
    if (info.kind != ObjectKind::Body)
        return info.collider;
    const BodyEntry& body = *info.body;
    if (body.colliders.empty())
        return nullptr;
    if (body.compound && index >= 0 && index < static_cast<int>(body.colliders.size()))
        return body.colliders[static_cast<std::size_t>(index)];
    return body.colliders.front();
}

inline bool InMask(LayerMask mask, int layer) {
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
}

/// Whether a query on `mask` layers could take anything from this object, so the narrow phase (a sphere
/// against a whole arena mesh) is skipped for objects it would reject anyway.
inline bool MayMatch(const ObjectInfo* info, LayerMask mask, bool triggers) {
    if (info == nullptr)
        return false;
    if (info->kind != ObjectKind::Body)
        return (triggers || info->kind != ObjectKind::Trigger) &&
               InMask(mask, info->collider->collider->object().layer());
    const auto& colliders = info->body->colliders;
    if (colliders.empty())
        return true;  // resolved by the body alone; let the result decide
    return std::any_of(colliders.begin(), colliders.end(), [mask](const ColliderEntry* c) {
        return InMask(mask, c->collider->object().layer());
    });
}

inline Rigidbody* RigidbodyOf(const ColliderEntry& entry) {
    return entry.body ? entry.body->rigidbody : nullptr;
}

}  // namespace engine::physics_detail
