/*
 * Holds one Detour tile and answers nearest-point, path and random queries over it. `Build` clears
 * the old area, has `NavMeshBuilder` make the tile, hands it to Detour in `CreateQuery` and then
 * records polygon areas and islands in `IndexPolygons`. Point queries first snap their input with
 * `FindAnchor`, which yields nothing while no mesh is built, so the steps behind it use the query
 * object without checking again. Random queries pick polygons by area within the island of the
 * starting point.
 */
#include "engine/nav/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/nav/NavMeshBuilder.h"

namespace engine {
namespace {

// Detour can be configured with 64-bit refs; `&anchor.ref` is passed where it expects a
// `dtPolyRef*`, so the types must be identical.
static_assert(std::is_same_v<dtPolyRef, unsigned int>, "NavMesh stores polygon refs as unsigned int");

constexpr int kMaxSearchNodes = 2048;
// A corridor needing more polygons is cut here; its last polygon is then not the goal's, and the
// path comes out Partial.
constexpr int kMaxPathPolygons = 256;
constexpr int kMaxCorners = 256;
// Must equal the flag that `NavMeshBuilder` writes into the polygons, or the filter rejects the
// whole area.
constexpr unsigned short kWalkableFlag = 1;
/// A random walk heads for a random point; when that lies too close, it tries a few others and then walks on
/// from the end of the longest leg. Few arenas need more than the first leg.
constexpr int kRandomTargetTries = 4;
constexpr int kMaxRandomLegs = 8;
/// Distances below this count as on the spot, in world units.
constexpr float kSampleSlack = 1e-4f;

// Relies on x, y and z lying next to each other in `Vec3`, as Detour reads and writes three floats
// from this address.
const float* Floats(const Vec3& v) {
    return &v.x;
}
float* Floats(Vec3& v) {
    return &v.x;
}

float Draw(const NavMesh::RandomSource& random) {
    // Detour's pickers want [0, 1); a source may return 1 exactly.
    return std::clamp(random(), 0.0f, std::nextafter(1.0f, 0.0f));
}

/// Appends `leg` to `path`, dropping the leg's first corner, which is the path's last one.
void Append(NavPath& path, const NavPath& leg) {
    if (path.corners.empty()) {
        path.corners = leg.corners;
        return;
    }
    // An empty leg has no first corner to skip, and stepping over it would leave the range.
    path.corners.insert(path.corners.end(), leg.corners.begin() + (leg.corners.empty() ? 0 : 1),
                        leg.corners.end());
}

}  // namespace

void NavMesh::DetourDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}
void NavMesh::DetourDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

// Defaulted here, not in the header, because the `unique_ptr` to `dtQueryFilter` needs the
// complete type to delete it.
NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;
// Moving hands over the pointers but not the objects, so the query's own pointer to its navmesh
// stays valid.
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

NavMeshBuildResult NavMesh::Build(std::span<const Vec3> vertices, std::span<const int> indices,
                                  const NavMeshSettings& settings,
                                  std::span<const NavMeshGeometry::Obstacle> obstacles) {
    // Cleared before anything can fail, so a failed build leaves no old area behind. The new
    // settings are kept either way.
    Clear();
    settings_ = settings;
    NavMeshBuilder::Tile tile = NavMeshBuilder::Build(vertices, indices, settings, obstacles);
    if (!tile.result.ok()) {
        return std::move(tile.result);
    }
    if (!CreateQuery(tile.data, tile.size)) {
        Clear();
        return {NavMeshBuildStatus::BuildFailed, "nav mesh: Detour refused the tile"};
    }
    IndexPolygons();
    return std::move(tile.result);
}

NavMeshBuildResult NavMesh::Build(const NavMeshGeometry& geometry, const NavMeshSettings& settings) {
    return Build(geometry.vertices(), geometry.indices(), settings, geometry.obstacles());
}

void NavMesh::Clear() {
    // The query goes before the navmesh it points into; the members' declaration order gives the
    // destructor the same sequence.
    query_.reset();
    navMesh_.reset();
    filter_.reset();
    polygons_.clear();
    islands_.clear();
}

// Takes over `data` only once the navmesh has accepted it. When the query fails after that, the
// navmesh is left in place and `Build` frees it through `Clear`.
bool NavMesh::CreateQuery(NavMeshBuilder::TileData& data, int size) {
    navMesh_.reset(dtAllocNavMesh());
    if (!navMesh_ || dtStatusFailed(navMesh_->init(data.get(), size, DT_TILE_FREE_DATA))) {
        navMesh_.reset();  // A failed init leaves the data with `data`.
        return false;
    }
    data.release();  // The navmesh frees it now.
    query_.reset(dtAllocNavMeshQuery());
    if (!query_ || dtStatusFailed(query_->init(navMesh_.get(), kMaxSearchNodes))) {
        return false;
    }
    filter_ = std::make_unique<dtQueryFilter>();
    // A polygon passes when it shares a flag with the include set and none with the exclude set.
    filter_->setIncludeFlags(kWalkableFlag);
    filter_->setExcludeFlags(0);
    return true;
}

void NavMesh::IndexPolygons() {
    // The const reference selects the public `getTile`; the casts further down serve the same end.
    const dtNavMesh& mesh = *navMesh_;
    const dtMeshTile* tile = mesh.getTile(0);
    // The base ref has a polygon index of 0, so or-ing in `i` gives the ref of polygon `i`.
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    polygons_.resize(static_cast<std::size_t>(tile->header->polyCount));
    for (int i = 0; i < tile->header->polyCount; ++i) {
        const dtPoly& poly = tile->polys[i];
        float area = 0.0f;
        for (int j = 2; j < poly.vertCount; ++j) {
            // `dtTriArea2D` gives twice the signed area on the ground plane. A 2 x 2 square splits
            // into a fan of two triangles of 4 each, and 8 * 0.5 makes 4. `abs` removes the sign
            // that depends on winding.
            area += std::abs(dtTriArea2D(&tile->verts[poly.verts[0] * 3], &tile->verts[poly.verts[j - 1] * 3],
                                         &tile->verts[poly.verts[j] * 3]));
        }
        polygons_[static_cast<std::size_t>(i)] = {base | static_cast<dtPolyRef>(i), -1, area * 0.5f};
    }
    // A polygon still without an island was not reached by an earlier flood, so it starts a new
    // one. Afterwards no polygon is left at -1, which `IslandOf` relies on.
    for (int i = 0; i < PolygonCount(); ++i) {
        if (polygons_[static_cast<std::size_t>(i)].island < 0) {
            islands_.emplace_back();
            FloodIsland(i, IslandCount() - 1);
        }
    }
}

// Collects the polygons reachable from `first` over Detour's links, using a stack. `polygons` and
// `cumulativeArea` grow in step: areas of 3, 1 and 4 are stored as 3, 4 and 8.
void NavMesh::FloodIsland(int first, int island) {
    const dtMeshTile* tile = static_cast<const dtNavMesh&>(*navMesh_).getTile(0);
    Island& out = islands_[static_cast<std::size_t>(island)];
    std::vector<int> open{first};
    polygons_[static_cast<std::size_t>(first)].island = island;
    float total = 0.0f;
    while (!open.empty()) {
        const int index = open.back();
        open.pop_back();
        total += polygons_[static_cast<std::size_t>(index)].area;
        out.polygons.push_back(index);
        out.cumulativeArea.push_back(total);
        for (unsigned int link = tile->polys[index].firstLink; link != DT_NULL_LINK;
             link = tile->links[link].next) {
            const int next = PolygonIndex(tile->links[link].ref);
            if (next >= 0 && polygons_[static_cast<std::size_t>(next)].island < 0) {
                // Marked when pushed, not when popped, so a polygon with several visited
                // neighbours enters the stack, and the area total, only once.
                polygons_[static_cast<std::size_t>(next)].island = island;
                open.push_back(next);
            }
        }
    }
}

// Ref 0 is Detour's "no polygon". With a single tile the polygon part of the ref is enough to
// index `polygons_`.
int NavMesh::PolygonIndex(unsigned int ref) const {
    if (ref == 0) {
        return -1;
    }
    const auto index = static_cast<int>(navMesh_->decodePolyIdPoly(ref));
    return index < PolygonCount() ? index : -1;
}

const NavMesh::Island* NavMesh::IslandOf(const Anchor& anchor) const {
    const int index = PolygonIndex(anchor.ref);
    return index < 0 ? nullptr
                     : &islands_[static_cast<std::size_t>(polygons_[static_cast<std::size_t>(index)].island)];
}

std::optional<NavMesh::Anchor> NavMesh::FindAnchor(const Vec3& point, const Vec3& extents) const {
    if (!IsBuilt() || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) {
        return std::nullopt;
    }
    Anchor anchor;
    // `extents` are half sizes of the search box. An empty box is no failure to Detour: it
    // succeeds with ref 0, hence the second test.
    if (dtStatusFailed(query_->findNearestPoly(Floats(point), Floats(extents), filter_.get(), &anchor.ref,
                                               Floats(anchor.point))) ||
        anchor.ref == 0) {
        return std::nullopt;
    }
    return anchor;
}

std::optional<Vec3> NavMesh::SamplePosition(const Vec3& point, float maxDistance) const {
    // Written as a negation so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0.0f)) {
        return std::nullopt;
    }
    // Detour finds nothing in an empty box, and a point exactly on the floor is a few ulps off it.
    const std::optional<Anchor> anchor = FindAnchor(point, Vec3(std::max(maxDistance, kSampleSlack)));
    // The search box reaches farther than the sphere at its corners.
    if (!anchor || glm::distance(anchor->point, point) > maxDistance + kSampleSlack) {
        return std::nullopt;
    }
    return anchor->point;
}

bool NavMesh::Reaches(const Vec3& point) const {
    return FindAnchor(point, settings_.searchExtents).has_value();
}

// Works in two stages: `findPath` gives the corridor of polygons to cross, and `findStraightPath`
// pulls a line taut through it to get the corners.
NavPath NavMesh::FindCorners(const Anchor& from, const Vec3& to, unsigned int toRef) const {
    dtPolyRef corridor[kMaxPathPolygons];
    int corridorSize = 0;
    const dtStatus status = query_->findPath(from.ref, toRef, Floats(from.point), Floats(to), filter_.get(),
                                             corridor, &corridorSize, kMaxPathPolygons);
    if (dtStatusFailed(status) || corridorSize == 0) {
        return {};
    }
    // Short of the goal's polygon the corridor is Detour's best guess: walk to its point nearest the goal.
    const bool reached = corridor[corridorSize - 1] == toRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    Vec3 end = to;
    // Called only when the goal was not reached; otherwise `end` stays at `to`.
    if (!reached && dtStatusFailed(query_->closestPointOnPoly(corridor[corridorSize - 1], Floats(to),
                                                              Floats(end), nullptr))) {
        return {};
    }
    // Sized to the limit first because Detour writes straight into the vector; it is trimmed to
    // the real count below.
    NavPath path{reached ? NavPathStatus::Complete : NavPathStatus::Partial, std::vector<Vec3>(kMaxCorners)};
    int cornerCount = 0;
    const dtStatus straight =
        query_->findStraightPath(Floats(from.point), Floats(end), corridor, corridorSize,
                                 Floats(path.corners[0]), nullptr, nullptr, &cornerCount, kMaxCorners);
    if (dtStatusFailed(straight) || cornerCount == 0) {
        return {};
    }
    // With the corner buffer full the path may stop before `end`, so it must not count as
    // Complete.
    if (dtStatusDetail(straight, DT_BUFFER_TOO_SMALL)) {
        path.status = NavPathStatus::Partial;
    }
    path.corners.resize(static_cast<std::size_t>(cornerCount));
    return path;
}

NavPath NavMesh::CalculatePath(const Vec3& from, const Vec3& to) const {
    const std::optional<Anchor> start = FindAnchor(from, settings_.searchExtents);
    const std::optional<Anchor> goal = FindAnchor(to, settings_.searchExtents);
    if (!start || !goal) {
        return {};
    }
    // The snapped goal is passed, not `to`, so that the path ends on the area.
    return FindCorners(*start, goal->point, goal->ref);
}

// Needs an island with at least one polygon, which `FloodIsland` guarantees. Draws three numbers
// per call: polygon first, then the place within it.
NavMesh::Anchor NavMesh::RandomPointOn(const Island& island, const RandomSource& random) const {
    const float pick = Draw(random) * island.cumulativeArea.back();
    // With cumulative areas 3, 4 and 8, a draw of 0.4 gives 3.2 and lands in slot 1. The clamp
    // below covers a pick that equals the total, as on an island of zero area.
    const auto found = std::upper_bound(island.cumulativeArea.begin(), island.cumulativeArea.end(), pick);
    const auto slot =
        std::min(static_cast<std::size_t>(found - island.cumulativeArea.begin()), island.polygons.size() - 1);
    const int index = island.polygons[slot];

    const dtMeshTile* tile = static_cast<const dtNavMesh&>(*navMesh_).getTile(0);
    const dtPoly& poly = tile->polys[index];
    float corners[DT_VERTS_PER_POLYGON * 3];
    float triangleAreas[DT_VERTS_PER_POLYGON];
    for (int j = 0; j < poly.vertCount; ++j) {
        dtVcopy(&corners[j * 3], &tile->verts[poly.verts[j] * 3]);
    }
    Anchor anchor{polygons_[static_cast<std::size_t>(index)].ref, {}};
    // Two statements fix the order of the draws; as call arguments their order would be up to the
    // compiler and a seeded source might not replay.
    const float s = Draw(random);
    const float t = Draw(random);
    dtRandomPointInConvexPoly(corners, poly.vertCount, triangleAreas, s, t, Floats(anchor.point));
    // Polygon corners are on the voxel grid's floor; the detail mesh knows the true height.
    float height = anchor.point.y;
    if (dtStatusSucceed(query_->getPolyHeight(anchor.ref, Floats(anchor.point), &height))) {
        anchor.point.y = height;
    }
    return anchor;
}

std::optional<Vec3> NavMesh::RandomPoint(const Vec3& near, const RandomSource& random) const {
    const std::optional<Anchor> start = FindAnchor(near, settings_.searchExtents);
    const Island* island = start ? IslandOf(*start) : nullptr;
    if (!island || !random) {
        return std::nullopt;
    }
    return RandomPointOn(*island, random).point;
}

NavPath NavMesh::CalculateRandomPath(const Vec3& from, float length, const RandomSource& random) const {
    std::optional<Anchor> leg = FindAnchor(from, settings_.searchExtents);
    const Island* island = leg ? IslandOf(*leg) : nullptr;
    // The negated comparison also refuses a NaN length.
    if (!island || !(length > 0.0f) || !random) {
        return {};
    }
    // Starts as Partial with the snapped start as its only corner; it turns Complete only when the
    // full length is covered.
    NavPath walk{NavPathStatus::Partial, {leg->point}};
    float walked = 0.0f;
    for (int legs = 0; legs < kMaxRandomLegs; ++legs) {
        NavPath longest;
        float longestLength = 0.0f;
        // Stops trying once a leg covers the rest. For a length of 10, first tries of 6, 3, 7 and
        // 5 keep the 7; in the next leg a try of 4 is enough and is cut to 3.
        for (int attempt = 0; attempt < kRandomTargetTries && longestLength < length - walked; ++attempt) {
            const Anchor target = RandomPointOn(*island, random);
            NavPath corners = FindCorners(*leg, target.point, target.ref);
            const float legLength = corners.Length();
            if (legLength > longestLength) {
                longestLength = legLength;
                longest = std::move(corners);
            }
        }
        // No try led away from the spot, so the walk ends with what it has.
        if (longest.corners.empty()) {
            break;
        }
        Append(walk, longest.Truncated(length - walked));
        walked = std::min(length, walked + longestLength);
        if (walked >= length) {
            walk.status = NavPathStatus::Complete;
            break;
        }
        // The next search needs the polygon under the walk's end, not just the point, so the end
        // is snapped again.
        leg = FindAnchor(walk.corners.back(), settings_.searchExtents);
        if (!leg) {
            break;
        }
    }
    return walk;
}

std::vector<Vec3> NavMesh::Triangles() const {
    std::vector<Vec3> triangles;
    if (!IsBuilt()) {
        return triangles;
    }
    const dtMeshTile* tile = static_cast<const dtNavMesh&>(*navMesh_).getTile(0);
    const auto vertex = [tile](int index) {
        const float* v = &tile->verts[index * 3];
        return Vec3{v[0], v[1], v[2]};
    };
    for (int i = 0; i < tile->header->polyCount; ++i) {
        const dtPoly& poly = tile->polys[i];
        // Fans each polygon from its first corner: a quad gives 0,1,2 and 0,2,3. Heights are those
        // of the polygon corners, not of the detail mesh.
        for (int j = 2; j < poly.vertCount; ++j) {
            triangles.push_back(vertex(poly.verts[0]));
            triangles.push_back(vertex(poly.verts[j - 1]));
            triangles.push_back(vertex(poly.verts[j]));
        }
    }
    return triangles;
}

}  // namespace engine
