#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshBuildResult.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavPath.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

/// The walkable area of a level and the queries over it, over Recast/Detour. Built from a world-space
/// triangle soup of the floor; knows nothing of objects or components, so whoever owns the level decides
/// when to build it again. Queries are for one thread at a time: they share one Detour query object.
class NavMesh {
public:
    /// Returns a number in [0, 1]; the only source of chance in random queries, so a seeded one replays.
    using RandomSource = std::function<float()>;

    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;
    NavMesh(NavMesh&&) noexcept;
    NavMesh& operator=(NavMesh&&) noexcept;

    /// Replaces the area with one built from world-space triangles (three indices into `vertices` each).
    /// On failure the area is empty, every query fails and the result says why.
    NavMeshBuildResult Build(std::span<const Vec3> vertices, std::span<const int> indices,
                             const NavMeshSettings& settings = {},
                             std::span<const NavMeshGeometry::Obstacle> obstacles = {});
    NavMeshBuildResult Build(const NavMeshGeometry& geometry, const NavMeshSettings& settings = {});
    void Clear();

    bool IsBuilt() const { return navMesh_ != nullptr; }
    const NavMeshSettings& settings() const { return settings_; }
    int PolygonCount() const { return static_cast<int>(polygons_.size()); }
    /// Parts of the area that no walk connects to each other.
    int IslandCount() const { return static_cast<int>(islands_.size()); }

    /// The walkable point nearest to `point` no farther than `maxDistance`, or none.
    std::optional<Vec3> SamplePosition(const Vec3& point, float maxDistance) const;
    /// Whether a path can start or end at `point`: the area lies within `settings().searchExtents` of it.
    bool Reaches(const Vec3& point) const;

    /// The shortest way from `from` to `to`, as corners, after snapping both to the area within
    /// `settings().searchExtents`. Complete when it reaches the goal; Partial, ending at the reachable point
    /// nearest to the goal, when the goal lies on another island; Invalid when an end is off the area.
    NavPath CalculatePath(const Vec3& from, const Vec3& to) const;

    /// A walk of `length` world units from `from` towards a random point of the start's island, cut where the
    /// length is reached (Complete). On an island too small for the length, the longest walk found (Partial).
    /// Invalid when `from` is off the area, `length` is not positive or `random` is empty.
    NavPath CalculateRandomPath(const Vec3& from, float length, const RandomSource& random) const;

    /// A random walkable point on the island under `near` (snapped within `settings().searchExtents`), evenly
    /// spread by area; none when `near` is off the area.
    std::optional<Vec3> RandomPoint(const Vec3& near, const RandomSource& random) const;

    /// The area's polygons as triangles (three points each), for developer drawing.
    std::vector<Vec3> Triangles() const;

private:
    struct DetourDeleter {
        void operator()(dtNavMesh* mesh) const;
        void operator()(dtNavMeshQuery* query) const;
    };
    /// A polygon of the single tile, with what random picks need.
    struct Polygon {
        unsigned int ref = 0;
        int island = -1;
        float area = 0.0f;
    };
    /// A connected part of the area; `cumulativeArea` runs over its polygons for picks by area.
    struct Island {
        std::vector<int> polygons;
        std::vector<float> cumulativeArea;
    };
    /// A point on the area with the polygon under it.
    struct Anchor {
        unsigned int ref = 0;
        Vec3 point{};
    };

    bool CreateQuery(NavMeshBuilder::TileData& data, int size);
    void IndexPolygons();
    void FloodIsland(int first, int island);
    int PolygonIndex(unsigned int ref) const;
    const Island* IslandOf(const Anchor& anchor) const;
    std::optional<Anchor> FindAnchor(const Vec3& point, const Vec3& extents) const;
    NavPath FindCorners(const Anchor& from, const Vec3& to, unsigned int toRef) const;
    Anchor RandomPointOn(const Island& island, const RandomSource& random) const;

    NavMeshSettings settings_;
    std::unique_ptr<dtNavMesh, DetourDeleter> navMesh_;
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query_;
    std::unique_ptr<dtQueryFilter> filter_;
    std::vector<Polygon> polygons_;
    std::vector<Island> islands_;
};

}  // namespace engine
