#pragma once

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshGeometry.h"

namespace engine::testing {

/// A floor slab one unit thick whose top is at `top`, spanning x in [minX, maxX] and z in [minZ, maxZ].
inline void AddSlab(NavMeshGeometry& geometry, float minX, float minZ, float maxX, float maxZ,
                    float top = 0.0f) {
    const Vec3 centre{(minX + maxX) * 0.5f, top - 0.5f, (minZ + maxZ) * 0.5f};
    const Vec3 half{(maxX - minX) * 0.5f, 0.5f, (maxZ - minZ) * 0.5f};
    geometry.AddBox(glm::translate(Mat4(1.0f), centre), half);
}

/// A square floor of side `size` centred on the origin, top at 0.
inline NavMeshGeometry SquareFloor(float size) {
    NavMeshGeometry geometry;
    const float h = size * 0.5f;
    AddSlab(geometry, -h, -h, h, h);
    return geometry;
}

/// A square floor of side `size` with a square hole of side `hole` in its middle, made of four slabs.
inline NavMeshGeometry SquareWithHole(float size, float hole) {
    NavMeshGeometry geometry;
    const float h = size * 0.5f;
    const float g = hole * 0.5f;
    AddSlab(geometry, -h, -h, h, -g);  // south strip
    AddSlab(geometry, -h, g, h, h);    // north strip
    AddSlab(geometry, -h, -g, -g, g);  // west of the hole
    AddSlab(geometry, g, -g, h, g);    // east of the hole
    return geometry;
}

/// Two 8x8 floors at x in [-10, -2] and [2, 10], joined by a bridge of `bridgeWidth` along z = 0 when it is
/// positive.
inline NavMeshGeometry TwoIslands(float bridgeWidth = 0.0f) {
    NavMeshGeometry geometry;
    AddSlab(geometry, -10.0f, -4.0f, -2.0f, 4.0f);
    AddSlab(geometry, 2.0f, -4.0f, 10.0f, 4.0f);
    if (bridgeWidth > 0.0f) {
        AddSlab(geometry, -2.0f, -bridgeWidth * 0.5f, 2.0f, bridgeWidth * 0.5f);
    }
    return geometry;
}

/// A lower floor at x in [-10, 0], top at 0, and an upper one at x in [0, 10], top at `step`.
inline NavMeshGeometry Step(float step) {
    NavMeshGeometry geometry;
    AddSlab(geometry, -10.0f, -4.0f, 0.0f, 4.0f, 0.0f);
    AddSlab(geometry, 0.0f, -4.0f, 10.0f, 4.0f, step);
    return geometry;
}

/// A lower floor ending at x = -2, a ramp rising `rise` at `degrees`, and an upper floor 8 long after it.
/// Returns the x where the upper floor begins through `upperStart`.
inline NavMeshGeometry Ramp(float degrees, float rise, float& upperStart) {
    NavMeshGeometry geometry;
    const float run = rise / std::tan(glm::radians(degrees));
    upperStart = -2.0f + run;
    AddSlab(geometry, -10.0f, -4.0f, -2.0f, 4.0f, 0.0f);
    AddSlab(geometry, upperStart, -4.0f, upperStart + 8.0f, 4.0f, rise);
    const Vec3 quad[] = {
        {-2.0f, 0.0f, -4.0f}, {-2.0f, 0.0f, 4.0f}, {upperStart, rise, 4.0f}, {upperStart, rise, -4.0f}};
    const int faces[] = {0, 1, 2, 0, 2, 3};
    geometry.AddTriangles(quad, faces);
    return geometry;
}

/// True when the point lies strictly inside the axis-aligned square |x|, |z| < half.
inline bool InsideSquare(const Vec3& p, float half) {
    return std::abs(p.x) < half && std::abs(p.z) < half;
}

}  // namespace engine::testing
