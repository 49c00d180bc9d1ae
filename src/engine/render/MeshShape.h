#pragma once

#include <array>
#include <string_view>

namespace engine {

/// What a mesh renderer draws: a named mesh from data, or one of the procedural shapes.
enum class MeshShape { Mesh, Box, Sphere, Capsule, Cylinder, Plane, Disc, RoundedBox };

inline constexpr std::array<std::string_view, 8> kMeshShapeNames = {
    "Mesh", "Box", "Sphere", "Capsule", "Cylinder", "Plane", "Disc", "RoundedBox"};

}  // namespace engine
