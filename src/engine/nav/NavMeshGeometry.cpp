#include "engine/nav/NavMeshGeometry.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// Corners of the unit box as (x, y, z) signs, and its faces as quads wound outward.
constexpr std::array<Vec3, 8> kBoxCorners{
    {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}};
constexpr std::array<int, 36> kBoxIndices{
    0, 2, 1, 0, 3, 2,  // -z
    4, 5, 6, 4, 6, 7,  // +z
    0, 4, 7, 0, 7, 3,  // -x
    1, 2, 6, 1, 6, 5,  // +x
    3, 7, 6, 3, 6, 2,  // +y
    0, 1, 5, 0, 5, 4,  // -y
};

}  // namespace

bool NavMeshGeometry::AddTriangles(std::span<const Vec3> vertices, std::span<const int> indices,
                                   const Mat4& toWorld) {
    if (indices.size() % 3 != 0 || !std::ranges::all_of(indices, [&vertices](int index) {
            return index >= 0 && static_cast<std::size_t>(index) < vertices.size();
        })) {
        return false;
    }
    const int base = static_cast<int>(vertices_.size());
    for (const Vec3& v : vertices) {
        vertices_.push_back(Vec3(toWorld * Vec4(v, 1.0f)));
    }
    // A mirror turns every face inside out; swapping two corners of each triangle turns it back.
    const bool mirrored = glm::determinant(toWorld) < 0.0f;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        indices_.push_back(base + indices[i]);
        indices_.push_back(base + indices[mirrored ? i + 2 : i + 1]);
        indices_.push_back(base + indices[mirrored ? i + 1 : i + 2]);
    }
    return true;
}

void NavMeshGeometry::AddBox(const Mat4& toWorld, const Vec3& halfExtents) {
    std::array<Vec3, 8> corners{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        corners[i] = kBoxCorners[i] * halfExtents;
    }
    AddTriangles(corners, kBoxIndices, toWorld);
}

bool NavMeshGeometry::AddObstacle(std::span<const Vec3> footprint, float minY, float maxY) {
    if (footprint.size() < 3 || !(minY < maxY)) {
        return false;
    }
    obstacles_.push_back({std::vector<Vec3>(footprint.begin(), footprint.end()), minY, maxY});
    return true;
}

void NavMeshGeometry::Clear() {
    vertices_.clear();
    indices_.clear();
    obstacles_.clear();
}

}  // namespace engine
