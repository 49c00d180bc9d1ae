/*
 * Holds a rigid body's settings and passes reads, pushes and moves on to its Bullet body while
 * that is in the simulation. Most calls begin with `LiveBody`, which brings the body up to date or
 * returns null, in which case the stored fields or the transform answer instead. Settings that
 * Bullet can take in place are applied directly; those that alter how the body is built go through
 * the system's `Rebuild`. Frozen axes and the spin limit are applied along the way, both to the
 * live body and to the stored velocities.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToQuat;
using physics_detail::ToVec;

namespace {

// Floor for masses that are set or loaded, so `force / mass_` in `AddForce` has no zero divisor.
constexpr float kMinMass = 1e-7f;
// Bullet takes a zero moment to mean that the axis cannot be turned, so overriding moments are
// raised to at least this.
constexpr float kMinInertia = 1e-6f;

bool Frozen(int constraints, RigidbodyConstraints flag) {
    return (constraints & static_cast<int>(flag)) != 0;
}

// Gives 1 for a free axis and 0 for a frozen one, to be multiplied in per component: with only
// FreezePositionY set the result is (1, 0, 1), and a velocity of (3, 5, 2) becomes (3, 0, 2).
Vec3 LinearFactor(int c) {
    return {Frozen(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            Frozen(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            Frozen(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

Vec3 AngularFactor(int c) {
    return {Frozen(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            Frozen(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            Frozen(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

bool NonZero(const Vec3& v) {
    return v.x != 0.0f || v.y != 0.0f || v.z != 0.0f;
}

Vec3 ClampedLength(const Vec3& v, float maxLength) {
    const float length = glm::length(v);
    return length > maxLength ? v * (maxLength / length) : v;
}

}  // namespace

// The Bullet body, ready to read or push, or null when none is in the simulation. A pending
// structure change is carried out first, then the pose is synced. Either step may rebuild the body
// or take it out, which is why `entry_` and `inWorld` are tested again after each. Being const
// does not make it passive: a plain getter can trigger this work.
btRigidBody* Rigidbody::LiveBody() const {
    if (!entry_)
        return nullptr;
    if (!entry_->inWorld && system_)
        system_->RefreshStructure();
    if (!entry_ || !entry_->inWorld)
        return nullptr;
    // A transform set since the last step moves the body first, so reads and pushes see it.
    system_->SyncBody(*entry_);
    return entry_ && entry_->inWorld ? entry_->body.get() : nullptr;
}

// The system's entry points back at this object, so it must be dropped before the object is gone.
Rigidbody::~Rigidbody() {
    if (system_)
        system_->Remove(*this);
}

void Rigidbody::SetMass(float mass) {
    mass_ = std::max(kMinMass, mass);
    if (btRigidBody* body = LiveBody(); body && !isKinematic_) {
        // Automatic moments grow with the mass, so both are set together: going from mass 2 to 4
        // doubles them. `setMassProps` changes only the local inverse inertia; the world one that
        // `AddWorldTorque` reads is refreshed by the next call.
        body->setMassProps(mass_, InertiaFor(entry_->unitInertia));
        body->updateInertiaTensor();
    }
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(0.0f, drag);
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    angularDrag_ = std::max(0.0f, angularDrag);
}

void Rigidbody::SetMaxAngularVelocity(float maxAngularVelocity) {
    maxAngularVelocity_ = std::max(0.0f, maxAngularVelocity);
    // The stored spin is cut as well as the live one, so the limit also holds while there is no
    // Bullet body.
    angularVelocity_ = ClampedLength(angularVelocity_, maxAngularVelocity_);
    if (btRigidBody* body = LiveBody(); body && !isKinematic_)
        ClampAngularVelocity(*body);
}

void Rigidbody::ClampAngularVelocity(btRigidBody& body) const {
    const btVector3& spin = body.getAngularVelocity();
    // Comparing squares avoids a square root for spins within the limit. The strict test also
    // keeps a zero spin away from the division, even with a limit of zero.
    const float squared = spin.length2();
    if (squared > maxAngularVelocity_ * maxAngularVelocity_)
        body.setAngularVelocity(spin * (maxAngularVelocity_ / std::sqrt(squared)));
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (useGravity_ == useGravity)
        return;
    // The field changes before the rebuild is asked for, so whatever the rebuild reads is already
    // the new value.
    useGravity_ = useGravity;
    if (system_)
        system_->Rebuild(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic)
        return;
    isKinematic_ = kinematic;
    if (system_)
        system_->Rebuild(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    // Bits outside the six axis flags are dropped.
    constraints_ = static_cast<int>(constraints & RigidbodyConstraints::FreezeAll);
    const Vec3 linear = LinearFactor(constraints_);
    const Vec3 angular = AngularFactor(constraints_);
    if (btRigidBody* body = LiveBody()) {
        body->setLinearFactor(ToBt(linear));
        body->setAngularFactor(ToBt(angular));
        // Bullet's factors filter forces and impulses, not a velocity the body already has, so
        // motion along newly frozen axes is removed by hand.
        body->setLinearVelocity(body->getLinearVelocity() * ToBt(linear));
        body->setAngularVelocity(body->getAngularVelocity() * ToBt(angular));
    }
    velocity_ *= linear;
    angularVelocity_ *= angular;
}

Vec3 Rigidbody::velocity() const {
    if (const btRigidBody* body = LiveBody())
        return ToVec(body->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
    const Vec3 masked = velocity * LinearFactor(constraints_);
    if (btRigidBody* body = LiveBody()) {
        // A live kinematic body ignores the call; without a live body the value is stored whether
        // kinematic or not.
        if (isKinematic_)
            return;
        body->setLinearVelocity(ToBt(masked));
        // Setting a zero velocity does not wake a sleeping body.
        if (NonZero(masked))
            body->activate(true);
        return;
    }
    velocity_ = masked;
}

Vec3 Rigidbody::angularVelocity() const {
    if (const btRigidBody* body = LiveBody())
        return ToVec(body->getAngularVelocity());
    return angularVelocity_;
}

// Reads the spin without `LiveBody`, so the call causes no rebuild and no sync with the transform.
Vec3 Rigidbody::steppedAngularVelocity() const {
    if (entry_ && entry_->inWorld && entry_->body)
        return ToVec(entry_->body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& angularVelocity) {
    const Vec3 masked = angularVelocity * AngularFactor(constraints_);
    if (btRigidBody* body = LiveBody()) {
        if (isKinematic_)
            return;
        body->setAngularVelocity(ToBt(masked));
        // The limit is applied after the frozen axes are masked out, so spin about those axes does
        // not use up any of it.
        ClampAngularVelocity(*body);
        if (NonZero(masked))
            body->activate(true);
        return;
    }
    angularVelocity_ = ClampedLength(masked, maxAngularVelocity_);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    // A zero force returns early and so leaves a sleeping body asleep.
    if (!NonZero(force))
        return;
    if (btRigidBody* body = LiveBody()) {
        if (isKinematic_)
            return;
        switch (mode) {
            case ForceMode::Force:
                body->applyCentralForce(ToBt(force));
                break;
            case ForceMode::Acceleration:
                // Bullet divides by mass, so the modes that ignore mass multiply by it first: at
                // mass 2, a VelocityChange of 3 goes in as an impulse of 6 and comes out as 3.
                body->applyCentralForce(ToBt(force * mass_));
                break;
            case ForceMode::Impulse:
                body->applyCentralImpulse(ToBt(force));
                break;
            case ForceMode::VelocityChange:
                body->applyCentralImpulse(ToBt(force * mass_));
                break;
        }
        body->activate(true);
        return;
    }
    // Without a simulation only the instant modes have an effect that can be held.
    if (mode == ForceMode::Impulse)
        velocity_ += force / mass_ * LinearFactor(constraints_);
    else if (mode == ForceMode::VelocityChange)
        velocity_ += force * LinearFactor(constraints_);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
    btRigidBody* body = LiveBody();
    if (!body) {
        // Without a live body there is no lever arm to measure, so only the linear part is
        // applied.
        AddForce(force, mode);
        return;
    }
    if (isKinematic_ || !NonZero(force))
        return;
    // The arm runs from the centre of mass, not the object's origin: a force of 3 along y applied
    // 2 along x from the centre gives a torque of 6 about z.
    const Vec3 arm = position - ToVec(body->getCenterOfMassPosition());
    AddForce(force, mode);
    AddWorldTorque(*body, glm::cross(arm, force), mode);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!NonZero(torque))
        return;
    if (btRigidBody* body = LiveBody()) {
        if (!isKinematic_)
            AddWorldTorque(*body, torque, mode);
        return;
    }
    // Only this mode can act on the stored spin alone, since an impulse would need the inertia of
    // a live body.
    if (mode == ForceMode::VelocityChange)
        angularVelocity_ =
            ClampedLength(angularVelocity_ + torque * AngularFactor(constraints_), maxAngularVelocity_);
}

void Rigidbody::AddWorldTorque(btRigidBody& body, const Vec3& torque, ForceMode mode) {
    // Bullet's own torque path multiplies by the world inverse inertia after the angular factor, so a
    // turned, uneven body would leak spin into frozen axes: the factor is applied last, here.
    const btMatrix3x3& inverseInertia = body.getInvInertiaTensorWorld();
    const btVector3 factor = body.getAngularFactor();
    switch (mode) {
        case ForceMode::Force:
            // The continuous modes leave the spin as it is and add to the entry's angular
            // acceleration; the axis factor is not multiplied in at this point.
            entry_->angularAcceleration += ToVec(inverseInertia * ToBt(torque));
            break;
        case ForceMode::Acceleration:
            entry_->angularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            // With an inverse inertia of 0.5 on the axis, an angular impulse of 4 adds 2 to the
            // spin.
            body.setAngularVelocity(body.getAngularVelocity() + (inverseInertia * ToBt(torque)) * factor);
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque) * factor);
            break;
    }
    ClampAngularVelocity(body);
    body.activate(true);
}

void Rigidbody::AddRelativeTorque(const Vec3& torque, ForceMode mode) {
    // The torque is turned into world axes by `rotation()`, which for a kinematic body is its
    // pending target if it has one.
    AddTorque(rotation() * torque, mode);
}

Vec3 Rigidbody::position() const {
    if (const btRigidBody* body = LiveBody()) {
        // A waiting kinematic target counts as the current pose, so a read straight after
        // `MovePosition` returns the requested place. Bullet's pose is that of the centre of mass,
        // hence the conversion to the object's pose.
        const btTransform& pose =
            entry_->hasKinematicTarget ? entry_->kinematicTarget : body->getWorldTransform();
        return ToVec(entry_->ObjectPoseOf(pose).getOrigin());
    }
    return transform().position();
}

Quat Rigidbody::rotation() const {
    if (const btRigidBody* body = LiveBody()) {
        const btTransform& pose =
            entry_->hasKinematicTarget ? entry_->kinematicTarget : body->getWorldTransform();
        return ToQuat(entry_->ObjectPoseOf(pose).getRotation());
    }
    return transform().rotation();
}

// Replaces the position, the rotation or both, where null means keep what is there. The change is
// made on the object's pose and then converted back to Bullet's, so a rotation turns the body
// about the object's origin and not its centre of mass.
void Rigidbody::MovePose(btRigidBody& body, const Vec3* position, const Quat* rotation) {
    const bool sweep = isKinematic_;
    // Starting from a waiting target lets `MovePosition` followed by `MoveRotation` add up;
    // starting from the body's pose, the second call would undo the first.
    const btTransform& from =
        sweep && entry_->hasKinematicTarget ? entry_->kinematicTarget : body.getWorldTransform();
    btTransform objectPose = entry_->ObjectPoseOf(from);
    if (position)
        objectPose.setOrigin(ToBt(*position));
    if (rotation)
        objectPose.setRotation(ToBt(glm::normalize(*rotation)));
    const btTransform pose = entry_->BodyPoseFor(objectPose);
    // A kinematic body only records its target here and stays where it is; a dynamic one is placed
    // at once.
    if (sweep) {
        entry_->kinematicTarget = pose;
        entry_->hasKinematicTarget = true;
        return;
    }
    body.setWorldTransform(pose);
    // The interpolation pose moves too, otherwise Bullet would still hold the old place there.
    body.setInterpolationWorldTransform(pose);
    body.activate(true);
    entry_->moved = true;
}

void Rigidbody::MovePosition(const Vec3& position) {
    if (btRigidBody* body = LiveBody())
        MovePose(*body, &position, nullptr);
    else
        transform().SetPosition(position);
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    if (btRigidBody* body = LiveBody())
        MovePose(*body, nullptr, &rotation);
    else
        transform().SetRotation(rotation);
}

Vec3 Rigidbody::centerOfMass() const {
    if (!automaticCenterOfMass_)
        return centerOfMass_;
    // `LiveBody` is called for its effect: it brings the entry up to date before the measured
    // centre is read.
    if (LiveBody())
        return ToVec(entry_->centreFrame.getOrigin());
    return centerOfMass_;
}

void Rigidbody::SetCenterOfMass(const Vec3& localPoint) {
    automaticCenterOfMass_ = false;
    centerOfMass_ = localPoint;
    // The centre is the origin of the Bullet body's frame, so a new one takes a rebuild rather
    // than an in-place change.
    if (system_)
        system_->Rebuild(*this);
}

void Rigidbody::ResetCenterOfMass() {
    automaticCenterOfMass_ = true;
    if (system_)
        system_->Rebuild(*this);
}

// An empty result means that the centre is to be measured from the colliders.
std::optional<Vec3> Rigidbody::CentreOverride() const {
    if (automaticCenterOfMass_)
        return std::nullopt;
    return centerOfMass_;
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (const btRigidBody* body = LiveBody())
        return ToVec(body->getCenterOfMassPosition());
    // Scale is left out because the centre is given in the object's unscaled frame: an unturned
    // object at (1, 0, 0) with centre (0, 2, 0) yields (1, 2, 0).
    return transform().position() + transform().rotation() * centerOfMass();
}

Vec3 Rigidbody::inertiaTensor() const {
    if (const btRigidBody* body = LiveBody(); body && !isKinematic_)
        return ToVec(InertiaFor(entry_->unitInertia));
    // Zero here means that no measured moments are available, not that the body has none.
    return automaticInertiaTensor_ ? Vec3(0.0f) : inertiaTensor_;
}

void Rigidbody::SetInertiaTensor(const Vec3& moments) {
    automaticInertiaTensor_ = false;
    inertiaTensor_ = glm::max(moments, Vec3(kMinInertia));
    ApplyInertia();
}

void Rigidbody::ResetInertiaTensor() {
    automaticInertiaTensor_ = true;
    ApplyInertia();
}

void Rigidbody::ApplyInertia() {
    if (!system_)
        return;
    // Within the same axes the moments change in place: the body keeps its contacts and its motion.
    btRigidBody* body = LiveBody();
    if (body != nullptr && !isKinematic_) {
        // Measured moments refer to the colliders' principal axes, overriding ones to the object's
        // own. Switching between the two can turn the body's frame, and then only the rebuild
        // below will do.
        const btMatrix3x3 axes = automaticInertiaTensor_ ? entry_->principalAxes : btMatrix3x3::getIdentity();
        if (entry_->centreFrame.getBasis() == axes) {
            body->setMassProps(mass_, InertiaFor(entry_->unitInertia));
            body->updateInertiaTensor();
            return;
        }
    }
    system_->Rebuild(*this);
}

std::optional<Vec3> Rigidbody::InertiaOverride() const {
    if (automaticInertiaTensor_)
        return std::nullopt;
    return inertiaTensor_;
}

btVector3 Rigidbody::InertiaFor(const btVector3& unitInertia) const {
    // Measured moments are kept per unit of mass: (0.4, 0.4, 0.4) at mass 5 gives (2, 2, 2). An
    // override is used as it stands, whatever the mass.
    return automaticInertiaTensor_ ? unitInertia * mass_ : ToBt(inertiaTensor_);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = LiveBody(); body && !isKinematic_)
        body->activate(true);
}

void Rigidbody::Sleep() {
    if (btRigidBody* body = LiveBody(); body && !isKinematic_) {
        // Both velocities are cleared first, so the body does not resume its old motion when
        // something wakes it.
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setActivationState(ISLAND_SLEEPING);
    }
}

bool Rigidbody::IsSleeping() const {
    const btRigidBody* body = LiveBody();
    // False for a kinematic body and for one that is not in the simulation.
    return body && !isKinematic_ && !body->isActive();
}

void Rigidbody::Fields(FieldVisitor& visitor) {
    visitor.Field("mass", mass_);
    visitor.Field("drag", drag_);
    visitor.Field("angularDrag", angularDrag_);
    visitor.Field("maxAngularVelocity", maxAngularVelocity_);
    visitor.Field("useGravity", useGravity_);
    visitor.Field("isKinematic", isKinematic_);
    visitor.Field("constraints", constraints_);
    // An optional override of the centre measured from the colliders.
    visitor.Field("automaticCenterOfMass", automaticCenterOfMass_);
    visitor.Field("centerOfMass", centerOfMass_);
    // An optional override of the inertia measured from the colliders.
    visitor.Field("automaticInertiaTensor", automaticInertiaTensor_);
    visitor.Field("inertiaTensor", inertiaTensor_);
    // The visitor may have written raw values into the fields, past the setters, so these limits
    // are applied again.
    mass_ = std::max(kMinMass, mass_);
    maxAngularVelocity_ = std::max(0.0f, maxAngularVelocity_);
    inertiaTensor_ = glm::max(inertiaTensor_, Vec3(kMinInertia));
    constraints_ &= static_cast<int>(RigidbodyConstraints::FreezeAll);
}

void Rigidbody::OnEnable() {
    // Without a physics system the body simply works from its own fields; a system added later
    // picks it up at its first step.
    if (auto* physics = world().FindSystem<PhysicsSystem>())
        physics->Add(*this);
}

void Rigidbody::OnDisable() {
    if (system_)
        system_->Remove(*this);
}

}  // namespace engine
