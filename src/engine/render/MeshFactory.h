#pragma once

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Procedural shapes, centred on the origin, Y up. Sizes are full extents in world units; `segments`
/// counts the divisions around Y and `rings` those from pole to pole. Bad sizes (zero, negative, NaN)
/// are clamped to a tiny positive size and segment counts to a sensible minimum, so the result is never
/// empty.
class MeshFactory {
public:
    static Mesh Box(const Vec3& size = Vec3{1.0f});
    static Mesh Sphere(float diameter = 1.0f, int segments = 24, int rings = 16);
    /// A cylinder with hemispherical caps; `height` is the total height, at least the diameter.
    static Mesh Capsule(float diameter = 1.0f, float height = 2.0f, int segments = 24, int rings = 16);
    static Mesh Cylinder(float diameter = 1.0f, float height = 2.0f, int segments = 24);
    /// A flat square in the XZ plane facing up.
    static Mesh Plane(float sizeX = 1.0f, float sizeZ = 1.0f);
    /// A flat disc in the XZ plane facing up.
    static Mesh Disc(float diameter = 1.0f, int segments = 32);
    /// A box whose edges and corners are rounded with `radius` (clamped to half the smallest side).
    static Mesh RoundedBox(const Vec3& size = Vec3{1.0f}, float radius = 0.1f, int segments = 4);
};

}  // namespace engine
