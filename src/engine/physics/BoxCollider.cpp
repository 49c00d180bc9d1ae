/*
 * Keeps the box's size, made non-negative when set, and visits it after the base fields.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(const Vec3& size) {
    size_ = glm::abs(size);
    ShapeChanged();
}

void BoxCollider::Fields(FieldVisitor& visitor) {
    Collider::Fields(visitor);
    visitor.Field("size", size_);
}

}  // namespace engine
