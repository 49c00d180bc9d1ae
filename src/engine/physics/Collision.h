#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Object;

/// What a contact call tells one side about the other. Valid during the call only.
struct Collision {
    /// The other side's collider that touches.
    Collider* collider = nullptr;
    /// The other side's rigid body, or nullptr for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// The object of the other rigid body when there is one, else the other collider's object.
    Object* object = nullptr;
    /// The first contact point, in world space.
    Vec3 point{0.0f};
    /// The first contact's normal, pointing away from the other collider toward this side.
    Vec3 normal{0.0f, 1.0f, 0.0f};
    /// The other side's velocity minus this side's, just before the step that reported the contact.
    Vec3 relativeVelocity{0.0f};
};

}  // namespace engine
