/*
 * Keeps a sphere's radius as a magnitude, so -2 becomes 2, then announces the new shape.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float radius) {
    radius_ = std::abs(radius);
    ShapeChanged();
}

void SphereCollider::Fields(FieldVisitor& visitor) {
    Collider::Fields(visitor);
    visitor.Field("radius", radius_);
}

}  // namespace engine
