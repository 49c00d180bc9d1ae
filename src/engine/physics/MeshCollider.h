#pragma once

#include <span>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

/// Triangles in the object's local frame (three indices per triangle, counter-clockwise seen from outside).
/// Exact on static colliders; on a moving rigid body it collides as the convex hull of its vertices.
class MeshCollider final : public Collider {
public:
    static constexpr std::string_view kTypeName = "MeshCollider";

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    /// Replaces the triangles (a procedural shape's vertices and indices). False, and the mesh emptied,
    /// when the index count is not a multiple of 3 or an index is out of range.
    bool SetTriangles(std::span<const Vec3> vertices, std::span<const int> indices);
    /// Whether the triangles make a valid mesh (also checked for loaded values before use).
    bool valid() const;

    ColliderShape shape() const override { return ColliderShape::Mesh; }
    void Fields(FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    Vec3 LocalExtents() const override;
    Vec3 LocalMiddle() const override;

private:
    std::vector<Vec3> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
