#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;

/// The nearest hit of `PhysicsSystem::Raycast`. The pointers are valid for the current frame only.
struct RaycastHit {
    Collider* collider = nullptr;
    /// The hit collider's rigid body, or nullptr for a static collider.
    Rigidbody* rigidbody = nullptr;
    Vec3 point{0.0f};
    /// The surface normal at `point`, unit length.
    Vec3 normal{0.0f};
    /// From the ray's origin to `point`, in world units.
    float distance = 0.0f;
};

}  // namespace engine
