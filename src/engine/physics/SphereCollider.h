#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere of `radius` around `center`; scaled by the largest axis of the object's scale.
class SphereCollider final : public Collider {
public:
    static constexpr std::string_view kTypeName = "SphereCollider";

    float radius() const { return radius_; }
    void SetRadius(float radius);

    ColliderShape shape() const override { return ColliderShape::Sphere; }
    void Fields(FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    Vec3 LocalExtents() const override { return Vec3(radius_); }

private:
    float radius_ = 0.5f;
};

}  // namespace engine
