#pragma once

#include <memory>
#include <span>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshBuildResult.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavMeshSettings.h"

namespace engine {

/// Voxelizes a floor's triangles with Recast and packs the result as one Detour tile. Used by `NavMesh`.
class NavMeshBuilder {
public:
    struct FreeTileData {
        void operator()(unsigned char* data) const;
    };
    using TileData = std::unique_ptr<unsigned char, FreeTileData>;

    struct Tile {
        NavMeshBuildResult result;
        /// Detour's tile data on success (allocated with dtAlloc), else null.
        TileData data;
        int size = 0;
    };

    /// Most voxels one build may allocate: 4 million, a 200x200 floor at the default cell size.
    static constexpr long long kMaxGridCells = 4'000'000;

    /// `obstacles` are solid volumes left out of the area (see `NavMeshGeometry::AddObstacle`).
    static Tile Build(std::span<const Vec3> vertices, std::span<const int> indices,
                      const NavMeshSettings& settings,
                      std::span<const NavMeshGeometry::Obstacle> obstacles = {});
};

}  // namespace engine
