/*
 * Holds a triangle mesh and derives its local box from the vertices. SetTriangles stores first and
 * checks afterwards, so valid() judges the same members whether a caller or Fields filled them.
 */
#include "engine/physics/MeshCollider.h"

#include <limits>

namespace engine {

bool MeshCollider::SetTriangles(std::span<const Vec3> vertices, std::span<const int> indices) {
    vertices_.assign(vertices.begin(), vertices.end());
    indices_.assign(indices.begin(), indices.end());
    const bool ok = valid();
    // The emptied mesh is itself invalid, so the rebuild requested below gives the collider an
    // empty shape.
    if (!ok) {
        vertices_.clear();
        indices_.clear();
    }
    ShapeChanged();
    return ok;
}

bool MeshCollider::valid() const {
    if (indices_.empty() || indices_.size() % 3 != 0)
        return false;
    const int count = static_cast<int>(vertices_.size());
    for (int index : indices_) {
        if (index < 0 || index >= count)
            return false;
    }
    return true;
}

Vec3 MeshCollider::LocalExtents() const {
    // With no vertices, lo and hi would keep their starting extremes and give a meaningless box.
    if (vertices_.empty())
        return Vec3(0.0f);
    Vec3 lo(std::numeric_limits<float>::max());
    Vec3 hi(std::numeric_limits<float>::lowest());
    for (const Vec3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    return (hi - lo) * 0.5f;
}

Vec3 MeshCollider::LocalMiddle() const {
    if (vertices_.empty())
        return Vec3(0.0f);
    Vec3 lo(std::numeric_limits<float>::max());
    Vec3 hi(std::numeric_limits<float>::lowest());
    for (const Vec3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // A mesh need not surround its origin: x from 1 to 5 gives a middle of 3 and an extent of 2.
    return (hi + lo) * 0.5f;
}

void MeshCollider::Fields(FieldVisitor& visitor) {
    Collider::Fields(visitor);
    visitor.Field("vertices", vertices_);
    visitor.Field("indices", indices_);
}

}  // namespace engine
