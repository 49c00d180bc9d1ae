#pragma once

#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// The world-space triangle soup that a walkable area is built from, gathered from several floor pieces.
/// A triangle (a, b, c) faces the way of (b − a) × (c − a): floors must face up to be walked on, as the
/// faces of a mesh seen from outside do in the engine's winding.
class NavMeshGeometry {
public:
    /// Appends a mesh given in its local space; `toWorld` places it. A mirroring transform keeps the faces
    /// facing out. False, and nothing added, when the index count is not a multiple of 3 or an index is out
    /// of range of `vertices`.
    bool AddTriangles(std::span<const Vec3> vertices, std::span<const int> indices,
                      const Mat4& toWorld = Mat4(1.0f));
    /// Appends the twelve triangles of a box centred on the origin of `toWorld`, with outward faces.
    void AddBox(const Mat4& toWorld, const Vec3& halfExtents);
    /// Marks a solid volume: nothing inside the convex `footprint` (world x and z; y is ignored) between the
    /// heights `minY` and `maxY` is walkable, whatever its triangles enclose. A closed hollow shape (a house)
    /// would otherwise leave a walkable floor inside its walls. False, and nothing added, for fewer than
    /// three corners or an empty height range.
    bool AddObstacle(std::span<const Vec3> footprint, float minY, float maxY);
    void Clear();

    /// A solid volume that the walkable area leaves out.
    struct Obstacle {
        std::vector<Vec3> footprint;
        float minY = 0.0f;
        float maxY = 0.0f;
    };

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<Obstacle>& obstacles() const { return obstacles_; }
    bool empty() const { return indices_.empty(); }

private:
    std::vector<Vec3> vertices_;
    std::vector<int> indices_;
    std::vector<Obstacle> obstacles_;
};

}  // namespace engine
