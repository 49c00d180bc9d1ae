/*
 * Builds triangle meshes for the procedural shapes. The sphere, capsule and cylinder list a
 * top-to-bottom profile that `Lathe` revolves about Y, while the box, plane, disc and rounded box
 * place their vertices directly. Both routes end in `AddTriangle`, which picks the winding from
 * the vertex normals, so vertices need outward normals and have to be added before the triangles
 * that index them.
 */
#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kMinSize = 1e-3f;
constexpr float kPi = std::numbers::pi_v<float>;

// Turns zero, negative, NaN, infinite and tiny sizes into `kMinSize`; the finite test is what
// stops infinity, which would pass the comparison.
float Positive(float v) {
    return std::isfinite(v) && v > kMinSize ? v : kMinSize;
}

Vec3 Positive(const Vec3& v) {
    return {Positive(v.x), Positive(v.y), Positive(v.z)};
}

std::uint32_t AddVertex(Mesh& mesh, const Vec3& p, const Vec3& n, const Vec2& uv) {
    mesh.vertices.push_back({p, n, uv});
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

// Emits the triangle wound counter-clockwise seen from the side its vertex normals face; triangles
// without area (the poles of a revolved profile) are dropped.
void AddTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto& va = mesh.vertices[a];
    const auto& vb = mesh.vertices[b];
    const auto& vc = mesh.vertices[c];
    const Vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    // The length of `face` is twice the triangle's area, compared squared to avoid a root. A
    // tolerance is needed because sin(pi) in float is not exactly zero, leaving the bottom pole's
    // vertices a hair apart.
    if (glm::dot(face, face) < 1e-14f)
        return;
    if (glm::dot(face, va.normal + vb.normal + vc.normal) >= 0.0f) {
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    } else {
        mesh.indices.insert(mesh.indices.end(), {a, c, b});
    }
}

void AddQuad(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    AddTriangle(mesh, a, b, c);
    AddTriangle(mesh, a, c, d);
}

// One point of a profile revolved about Y: distance from the axis, height, and the normal in the
// (radial, up) plane.
struct ProfilePoint {
    float radius;
    float y;
    Vec2 normal;
    float v;
};

Mesh Lathe(const std::vector<ProfilePoint>& profile, int segments) {
    Mesh mesh;
    // One extra column repeats the first position with u = 1 instead of 0, so the texture does not
    // run backwards across the seam. With 24 segments a row holds 25 vertices.
    const int columns = segments + 1;
    for (const ProfilePoint& p : profile) {
        for (int j = 0; j < columns; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(segments);
            const float phi = u * 2.0f * kPi;
            const float c = std::cos(phi);
            const float s = std::sin(phi);
            const Vec3 n = math::Normalized({p.normal.x * c, p.normal.y, p.normal.x * s});
            AddVertex(mesh, {p.radius * c, p.y, p.radius * s}, n, {u, p.v});
        }
    }
    // Row k holds the vertices of profile point k, so each pair of neighbouring points makes a
    // band. Two points at the same place make an empty band, which is how a profile carries a hard
    // edge.
    for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
        const auto row0 = static_cast<std::uint32_t>(k * static_cast<std::size_t>(columns));
        const auto row1 = static_cast<std::uint32_t>((k + 1) * static_cast<std::size_t>(columns));
        for (int j = 0; j < segments; ++j) {
            const auto jj = static_cast<std::uint32_t>(j);
            AddQuad(mesh, row0 + jj, row0 + jj + 1, row1 + jj + 1, row1 + jj);
        }
    }
    return mesh;
}

// The quarter circle from the pole (angle 0) to the equator, as profile points of a cap.
void AddCap(std::vector<ProfilePoint>& profile, float radius, float centreY, bool top, int steps, float v0,
            float v1) {
    for (int i = 0; i <= steps; ++i) {
        // The bottom cap counts down from equator to pole, so points keep running from top to
        // bottom and v keeps rising: at i = 0 it has t = 1 and v = v0.
        const float t = static_cast<float>(top ? i : steps - i) / static_cast<float>(steps);
        const float angle = t * 0.5f * kPi;
        const float r = std::sin(angle);
        const float y = std::cos(angle) * (top ? 1.0f : -1.0f);
        const float v = top ? v0 + (v1 - v0) * t : v1 - (v1 - v0) * t;
        profile.push_back({r * radius, centreY + y * radius, {r, y}, v});
    }
}

}  // namespace

Mesh MeshFactory::Box(const Vec3& sizeIn) {
    const Vec3 h = Positive(sizeIn) * 0.5f;
    Mesh mesh;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Each face gets four vertices of its own, 24 in all, since a corner shared between faces
    // could carry only one normal.
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            const Vec3 n = axes[axis] * sign;
            const Vec3 u = axes[(axis + 1) % 3];
            const Vec3 v = axes[(axis + 2) % 3];
            const Vec3 centre = n * h;
            const Vec3 du = u * h;
            const Vec3 dv = v * h;
            const auto a = AddVertex(mesh, centre - du - dv, n, {0, 0});
            const auto b = AddVertex(mesh, centre + du - dv, n, {1, 0});
            const auto c = AddVertex(mesh, centre + du + dv, n, {1, 1});
            const auto d = AddVertex(mesh, centre - du + dv, n, {0, 1});
            AddQuad(mesh, a, b, c, d);
        }
    }
    return mesh;
}

Mesh MeshFactory::Sphere(float diameter, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    const float r = Positive(diameter) * 0.5f;
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rings);
        const float theta = t * kPi;
        const float s = std::sin(theta);
        const float c = std::cos(theta);
        profile.push_back({s * r, c * r, {s, c}, t});
    }
    return Lathe(profile, segments);
}

Mesh MeshFactory::Capsule(float diameter, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    const int capSteps = std::max(rings / 2, 1);
    const float r = Positive(diameter) * 0.5f;
    const float total = std::max(Positive(height), 2.0f * r);
    // The height of each cap's centre above or below the origin. Diameter 1 and height 2 give r =
    // 0.5, half = 0.5 and capV = 0.25; height 0.2 is raised to 1, making half zero and the shape a
    // sphere.
    const float half = total * 0.5f - r;
    std::vector<ProfilePoint> profile;
    const float capV = r / total;
    // No points are added for the straight side: `Lathe` joins the last point of the top cap to
    // the first of the bottom one, both at the equator.
    AddCap(profile, r, half, true, capSteps, 0.0f, capV);
    AddCap(profile, r, -half, false, capSteps, 1.0f - capV, 1.0f);
    return Lathe(profile, segments);
}

Mesh MeshFactory::Cylinder(float diameter, float height, int segments) {
    segments = std::max(segments, 3);
    const float r = Positive(diameter) * 0.5f;
    const float h = Positive(height) * 0.5f;
    // The rim positions appear twice, once with the cap's normal and once with the side's, so the
    // shading breaks sharply at the edge.
    const std::vector<ProfilePoint> profile = {
        {0.0f, h, {0, 1}, 0.0f}, {r, h, {0, 1}, 0.1f},   {r, h, {1, 0}, 0.1f},
        {r, -h, {1, 0}, 0.9f},   {r, -h, {0, -1}, 0.9f}, {0.0f, -h, {0, -1}, 1.0f},
    };
    return Lathe(profile, segments);
}

Mesh MeshFactory::Plane(float sizeX, float sizeZ) {
    const float hx = Positive(sizeX) * 0.5f;
    const float hz = Positive(sizeZ) * 0.5f;
    Mesh mesh;
    const Vec3 up = math::kUp;
    const auto a = AddVertex(mesh, {-hx, 0, -hz}, up, {0, 1});
    const auto b = AddVertex(mesh, {hx, 0, -hz}, up, {1, 1});
    const auto c = AddVertex(mesh, {hx, 0, hz}, up, {1, 0});
    const auto d = AddVertex(mesh, {-hx, 0, hz}, up, {0, 0});
    // These corners wind clockwise seen from above (for a 1 by 1 plane the cross product is (0,
    // -1, 0)), so `AddTriangle` swaps them to face up.
    AddQuad(mesh, a, b, c, d);
    return mesh;
}

Mesh MeshFactory::Disc(float diameter, int segments) {
    segments = std::max(segments, 3);
    const float r = Positive(diameter) * 0.5f;
    Mesh mesh;
    const auto centre = AddVertex(mesh, {0, 0, 0}, math::kUp, {0.5f, 0.5f});
    for (int j = 0; j <= segments; ++j) {
        const float phi = static_cast<float>(j) / static_cast<float>(segments) * 2.0f * kPi;
        const float c = std::cos(phi);
        const float s = std::sin(phi);
        AddVertex(mesh, {r * c, 0, r * s}, math::kUp, {0.5f + 0.5f * c, 0.5f - 0.5f * s});
    }
    for (int j = 0; j < segments; ++j) {
        const auto jj = static_cast<std::uint32_t>(j);
        AddTriangle(mesh, centre, centre + 1 + jj, centre + 2 + jj);
    }
    return mesh;
}

Mesh MeshFactory::RoundedBox(const Vec3& sizeIn, float radius, int segments) {
    segments = std::clamp(segments, 1, 16);
    const Vec3 h = Positive(sizeIn) * 0.5f;
    // A NaN or infinite radius becomes 0, which gives sharp edges. The upper limit keeps `inner`
    // from going negative, as the clamp to -inner..inner below needs low <= high.
    const float r = std::clamp(std::isfinite(radius) ? radius : 0.0f, 0.0f, std::min({h.x, h.y, h.z}));
    const Vec3 inner = h - Vec3{r};

    // Coordinates along one axis of a face: dense on the rounded strips, one span across the flat part.
    auto coords = [&](float half, float innerHalf) {
        // Cosine steps crowd towards the outer edge. For half 0.5, radius 0.1 and 4 segments the
        // first five values are about -0.5, -0.492, -0.471, -0.438 and -0.4, then the same
        // mirrored.
        std::vector<float> out;
        for (int k = 0; k <= segments; ++k)
            out.push_back(-innerHalf - (half - innerHalf) * std::cos(0.5f * kPi * static_cast<float>(k) /
                                                                     static_cast<float>(segments)));
        for (int k = segments; k >= 0; --k)
            out.push_back(innerHalf + (half - innerHalf) * std::cos(0.5f * kPi * static_cast<float>(k) /
                                                                    static_cast<float>(segments)));
        return out;
    };

    Mesh mesh;
    for (int axis = 0; axis < 3; ++axis) {
        const int ua = (axis + 1) % 3;
        const int va = (axis + 2) % 3;
        const std::vector<float> us = coords(h[ua], inner[ua]);
        const std::vector<float> vs = coords(h[va], inner[va]);
        for (float sign : {1.0f, -1.0f}) {
            const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
            for (std::size_t i = 0; i < us.size(); ++i) {
                for (std::size_t j = 0; j < vs.size(); ++j) {
                    Vec3 p{0.0f};
                    p[axis] = sign * h[axis];
                    p[ua] = us[i];
                    p[va] = vs[j];
                    // The nearest point of the inner box; pushing out from it by r rounds the
                    // surface. With half 0.5 and r = 0.1, the corner (0.5, 0.5, 0.5) has its core
                    // at 0.4 and lands near 0.458 on each axis. Faces that meet compute the same
                    // points along their shared edge, so the surface closes.
                    const Vec3 core = glm::clamp(p, -inner, inner);
                    Vec3 n = p - core;
                    const float len = glm::length(n);
                    n = len > 1e-6f ? n / len : Vec3{0.0f};
                    // With r = 0 the point is its own core and gives no direction, so the face
                    // normal is used.
                    if (len <= 1e-6f)
                        n[axis] = sign;
                    const Vec3 pos = r > 0.0f ? core + n * r : p;
                    const Vec2 uv{static_cast<float>(i) / static_cast<float>(us.size() - 1),
                                  static_cast<float>(j) / static_cast<float>(vs.size() - 1)};
                    AddVertex(mesh, pos, n, uv);
                }
            }
            const auto stride = static_cast<std::uint32_t>(vs.size());
            for (std::uint32_t i = 0; i + 1 < us.size(); ++i) {
                for (std::uint32_t j = 0; j + 1 < vs.size(); ++j) {
                    const std::uint32_t a = base + i * stride + j;
                    AddQuad(mesh, a, a + stride, a + stride + 1, a + 1);
                }
            }
        }
    }
    return mesh;
}

}  // namespace engine
