#pragma once

// Internal to engine/physics: where a moving body's mass sits, measured from its colliders.

#include <btBulletDynamicsCommon.h>

#include <optional>
#include <span>

#include "engine/core/Math.h"

namespace engine::physics_detail {

/// A body's centre of mass and principal axes in its object's frame, and the inertia about them per
/// kilogram.
struct MassFrame {
    btTransform centre = btTransform::getIdentity();
    btVector3 unitInertia{0.1f, 0.1f, 0.1f};
};

/// One solid collider of a body: its shape and its pose in the body object's frame.
struct MassPart {
    const btCollisionShape* shape = nullptr;
    btTransform pose = btTransform::getIdentity();
};

/// The volume a shape fills, for sharing a body's mass among its colliders at one density.
float ShapeVolume(const btCollisionShape& shape);

/// The centre and inertia of `parts` filled at one density; `centreOverride` (object frame) moves the
/// centre and keeps the axes and inertia measured from the colliders. No parts: the object's origin.
MassFrame MeasureMassFrame(std::span<const MassPart> parts, const std::optional<Vec3>& centreOverride);

}  // namespace engine::physics_detail
