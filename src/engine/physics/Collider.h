#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;

namespace physics_detail {
struct ColliderEntry;
}

/// The kinds of collider shapes the physics builds.
enum class ColliderShape { Box, Sphere, Capsule, Mesh };

/// Base of the collider components: a shape in its object's frame, offset by `center`.
///
/// A solid collider under a rigid body (on its object or a descendant) becomes part of that body; one
/// without a rigid body is static. A trigger reports overlaps (`OnTriggerEnter`/`OnTriggerExit`) instead of
/// colliding, and follows its object's transform on every step, animated or not. Switching the component
/// off (`SetEnabled(false)`) takes it out of the simulation; it keeps its values without a `PhysicsSystem`.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// Offset of the shape in the object's local frame (scaled with the object).
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center);
    /// Surface friction; two touching surfaces combine by product.
    float friction() const { return friction_; }
    void SetFriction(float friction);
    /// Restitution 0..1; two touching surfaces combine by product.
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    /// The enabled rigid body on this object or its nearest ancestor that has one, or nullptr.
    Rigidbody* attachedRigidbody() const;
    /// The shape's frame in world space: the object's transform moved by `center`.
    Mat4 shapeToWorldMatrix() const;
    /// World-space box around the shape.
    Bounds bounds() const;

    virtual ColliderShape shape() const = 0;
    void Fields(FieldVisitor& visitor) override;
    std::string_view typeName() const override { return "Collider"; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Half the size of the shape's box in its own frame, before the object's scale.
    virtual Vec3 LocalExtents() const = 0;
    /// Centre of that box in the shape frame (zero for the symmetric shapes).
    virtual Vec3 LocalMiddle() const { return Vec3(0.0f); }
    /// Asks the physics to rebuild the shape after a change of its dimensions.
    void ShapeChanged();

private:
    friend class PhysicsSystem;

    bool isTrigger_ = false;
    Vec3 center_{0.0f};
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;

    PhysicsSystem* system_ = nullptr;
    physics_detail::ColliderEntry* entry_ = nullptr;
};

}  // namespace engine
