#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Triangles in CPU memory: the procedural shapes, static meshes from data, and what physics mesh
/// colliders read. Counter-clockwise winding seen from outside (the cross product of the first two
/// edges points along the outward normal).
struct Mesh {
    struct Vertex {
        Vec3 position;
        Vec3 normal;
        Vec2 uv;
    };
    /// A range of `indices` drawn with one material slot of a mesh renderer.
    struct SubMesh {
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };

    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    /// Empty means one sub-mesh covering every index.
    std::vector<SubMesh> subMeshes;

    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh GetSubMesh(int index) const {
        if (subMeshes.empty())
            return {0, static_cast<std::uint32_t>(indices.size())};
        return subMeshes.at(static_cast<std::size_t>(index));
    }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

}  // namespace engine
