#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule: `height` is the full length tip to tip along `direction`, at least twice `radius`.
class CapsuleCollider final : public Collider {
public:
    static constexpr std::string_view kTypeName = "CapsuleCollider";

    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    CapsuleDirection direction() const { return direction_; }
    void SetDirection(CapsuleDirection direction);

    ColliderShape shape() const override { return ColliderShape::Capsule; }
    void Fields(FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    Vec3 LocalExtents() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleDirection direction_ = CapsuleDirection::Y;
};

}  // namespace engine
