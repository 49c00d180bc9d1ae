/*
 * Stores a capsule's dimensions as non-negative values and asks the physics for a new shape after
 * each setter call.
 */
#include "engine/physics/CapsuleCollider.h"

#include <array>
#include <cmath>

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    radius_ = std::abs(radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = std::abs(height);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    direction_ = direction;
    ShapeChanged();
}

Vec3 CapsuleCollider::LocalExtents() const {
    Vec3 e(radius_);
    // A height below the diameter gives a sphere's box: radius 0.5 and height 0.6 yield 0.5 here,
    // not 0.3.
    e[static_cast<int>(direction_)] = std::max(radius_, height_ * 0.5f);
    return e;
}

void CapsuleCollider::Fields(FieldVisitor& visitor) {
    static constexpr std::array<std::string_view, 3> kDirections{"X", "Y", "Z"};
    Collider::Fields(visitor);
    visitor.Field("radius", radius_);
    visitor.Field("height", height_);
    visitor.Field("direction", direction_, kDirections);
    // A value outside 0..2 would index past the vector in LocalExtents, so it falls back to Y.
    if (static_cast<int>(direction_) < 0 || static_cast<int>(direction_) > 2)
        direction_ = CapsuleDirection::Y;
}

}  // namespace engine
