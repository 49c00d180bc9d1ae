#pragma once

#include <string>

namespace engine {

enum class NavMeshBuildStatus {
    Ok,
    /// No triangles, an index count that is not a multiple of 3, an index out of range or a non-finite
    /// vertex.
    BadInput,
    /// A non-positive or non-finite agent or voxel size.
    BadSettings,
    /// The floor spans more voxels than one build may allocate; raise the cell size or split the floor.
    TooLarge,
    /// The triangles hold no floor wide, flat and high enough for the agent.
    NoWalkableArea,
    /// Recast or Detour refused the data (out of memory, too many vertices for one tile).
    BuildFailed,
};

/// What a build of the walkable area came to; `message` says why when it failed, for the developer log.
struct NavMeshBuildResult {
    NavMeshBuildStatus status = NavMeshBuildStatus::BuildFailed;
    std::string message;

    bool ok() const { return status == NavMeshBuildStatus::Ok; }
};

}  // namespace engine
