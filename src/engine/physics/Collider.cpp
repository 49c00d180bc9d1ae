/*
 * Ties a component's shape settings to the physics simulation. Enabling registers the collider
 * with the world's PhysicsSystem, which fills in system_; from then on the setters pass changes on
 * through ShapeChanged, until disabling or destruction unregisters it. With no system the setters
 * just store their values.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    // A component freed without its OnDisable (a torn-down scene) must not leave a dangling entry.
    if (system_)
        system_->Remove(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger)
        return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
    if (center_ == center)
        return;
    center_ = center;
    ShapeChanged();
}

void Collider::SetFriction(float friction) {
    friction_ = std::max(0.0f, friction);
    ShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (system_)
        system_->Rebuild(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The walk starts at the collider's own object, so its own body wins over an ancestor's; a
    // disabled body is passed over.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (auto* body = t->object().GetComponent<Rigidbody>(); body && body->enabled())
            return body;
    }
    return nullptr;
}

Mat4 Collider::shapeToWorldMatrix() const {
    // The offset is applied in local units: a center x of 1 under a scale of 2 lands 2 world units
    // away.
    return glm::translate(transform().localToWorldMatrix(), center_);
}

Bounds Collider::bounds() const {
    const Mat4 m = shapeToWorldMatrix();
    const Vec3 e = LocalExtents();
    Bounds b;
    b.center = Vec3(m * Vec4(LocalMiddle(), 1.0f));
    for (int axis = 0; axis < 3; ++axis) {
        // Absolute values add up each local axis's reach: half extents of 1 turned 45 degrees
        // about Z reach 0.707 + 0.707 = 1.414 on X.
        b.extents[axis] =
            std::abs(m[0][axis]) * e.x + std::abs(m[1][axis]) * e.y + std::abs(m[2][axis]) * e.z;
    }
    return b;
}

void Collider::Fields(FieldVisitor& visitor) {
    visitor.Field("isTrigger", isTrigger_);
    visitor.Field("center", center_);
    visitor.Field("friction", friction_);
    visitor.Field("bounciness", bounciness_);
}

void Collider::OnEnable() {
    if (auto* physics = world().FindSystem<PhysicsSystem>())
        physics->Add(*this);
}

void Collider::OnDisable() {
    if (system_)
        system_->Remove(*this);
}

}  // namespace engine
