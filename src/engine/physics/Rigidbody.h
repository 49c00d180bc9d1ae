#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

class btRigidBody;
class btVector3;

namespace engine {

class PhysicsSystem;

namespace physics_detail {
struct BodyEntry;
}

/// Makes its object (and the solid colliders on it and its descendants, as one compound) a moving body.
/// Its position and rotation are its object's; changing the transform of a body moves it there. The mass
/// sits at the centre of the colliders (filled at one density) unless `SetCenterOfMass` puts it elsewhere;
/// forces, torques and spin act about that centre, and the inertia comes from the colliders' shapes.
/// Linear drag scales the velocity by max(0, 1 − drag·dt) on every step (angular drag likewise). The angular
/// speed never exceeds `maxAngularVelocity`: it is cut back before and after every step and whenever a
/// torque, an impulse or a new angular velocity is given (kinematic bodies are left alone). Without a
/// `PhysicsSystem` it keeps its values: velocities, instant forces (impulse, velocity change).
class Rigidbody final : public Component {
public:
    static constexpr std::string_view kTypeName = "Rigidbody";

    ~Rigidbody() override;

    /// Kilograms; at least 1e-7.
    float mass() const { return mass_; }
    void SetMass(float mass);
    /// Per second; 0 keeps the velocity.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    /// Radians per second the body may spin at most, about any axis; at least 0.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float maxAngularVelocity);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    /// A kinematic body moves only by its transform or `MovePosition`/`MoveRotation`, and pushes the others.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return static_cast<RigidbodyConstraints>(constraints_); }
    /// Frozen axes keep their position or angle; their velocity parts become zero.
    void SetConstraints(RigidbodyConstraints constraints);

    /// The centre of mass in the object's frame (its position and rotation, world units): measured from the
    /// colliders when the body was built (they were added, removed, switched or rescaled), or the override.
    Vec3 centerOfMass() const;
    /// Puts the centre of mass at `localPoint` (object frame) whatever the colliders say.
    void SetCenterOfMass(const Vec3& localPoint);
    /// Back to the centre measured from the colliders.
    void ResetCenterOfMass();
    bool automaticCenterOfMass() const { return automaticCenterOfMass_; }
    Vec3 worldCenterOfMass() const;
    /// Principal moments of inertia (kg·units²) about the centre of mass: measured from the colliders (and
    /// scaled with the mass), or the override.
    Vec3 inertiaTensor() const;
    /// Makes the moments about the object's own axes through the centre of mass `moments` (kg·units², each
    /// at least 1e-6) whatever the colliders and the mass say: a tall body that should not tip easily gets
    /// large moments about its level axes.
    void SetInertiaTensor(const Vec3& moments);
    /// Back to the inertia measured from the colliders.
    void ResetInertiaTensor();
    bool automaticInertiaTensor() const { return automaticInertiaTensor_; }

    /// World units per second, of the centre of mass.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& velocity);
    /// Radians per second about the world axes.
    Vec3 angularVelocity() const;
    /// The angular velocity as the last step left it, without bringing the body in step first: for
    /// observers that must not change the order in which the physics sees its bodies.
    Vec3 steppedAngularVelocity() const;
    void SetAngularVelocity(const Vec3& angularVelocity);

    /// A force through the centre of mass, world axes.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// A force applied at a world point: pushes and turns.
    void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
    /// A torque about the world axes.
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    /// A torque about the body's own axes.
    void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    /// The body's world position and rotation (its object's, between steps).
    Vec3 position() const;
    Quat rotation() const;
    /// Moves the body within the current step (a kinematic body sweeps there and pushes what it meets).
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    void WakeUp();
    void Sleep();
    bool IsSleeping() const;

    void Fields(FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;

    /// The simulated body, built first if it is still pending; nullptr without a simulation.
    btRigidBody* LiveBody() const;
    /// The serialized centre of mass when it overrides the colliders'.
    std::optional<Vec3> CentreOverride() const;
    /// The serialized moments of inertia when they override the colliders'.
    std::optional<Vec3> InertiaOverride() const;
    /// The moments the simulation uses: the override, or the measured ones per kilogram times the mass.
    btVector3 InertiaFor(const btVector3& unitInertia) const;
    /// Brings the simulated body to the current inertia.
    void ApplyInertia();
    /// Sets the object's pose of a moving body within the step (Bullet's pose sits at the centre of mass).
    void MovePose(btRigidBody& body, const Vec3* position, const Quat* rotation);
    /// Cuts the simulated body's angular speed back to `maxAngularVelocity`.
    void ClampAngularVelocity(btRigidBody& body) const;
    /// Adds a world torque as Δω = factor ∘ (I⁻¹·torque·scale), now or over the next step.
    void AddWorldTorque(btRigidBody& body, const Vec3& torque, ForceMode mode);

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    /// A common engine default: a kicked body turns about once a second, it does not whirl.
    float maxAngularVelocity_ = 7.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    int constraints_ = 0;
    bool automaticCenterOfMass_ = true;
    Vec3 centerOfMass_{0.0f};
    bool automaticInertiaTensor_ = true;
    Vec3 inertiaTensor_{1.0f};
    // Held here while no simulation owns the body.
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};

    PhysicsSystem* system_ = nullptr;
    physics_detail::BodyEntry* entry_ = nullptr;
};

}  // namespace engine
