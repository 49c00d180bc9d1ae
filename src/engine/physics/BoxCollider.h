#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A box of `size` (full lengths along the object's local axes), centred on `center`.
class BoxCollider final : public Collider {
public:
    static constexpr std::string_view kTypeName = "BoxCollider";

    const Vec3& size() const { return size_; }
    /// Negative lengths count as their magnitude.
    void SetSize(const Vec3& size);

    ColliderShape shape() const override { return ColliderShape::Box; }
    void Fields(FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    Vec3 LocalExtents() const override { return glm::abs(size_) * 0.5f; }

private:
    Vec3 size_{1.0f};
};

}  // namespace engine
