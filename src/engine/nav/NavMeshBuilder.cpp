/*
 * Turns a triangle soup into the binary tile that Detour loads, by way of Recast. `Build` checks
 * input and settings, derives the voxel grid, voxelizes the triangles, blocks out obstacles,
 * traces regions into polygons, adds a detail mesh for heights and packs everything into one block
 * of memory. Each step needs the result of the one before, and the first failure ends the build
 * with a status and a message. Working data is held in `RecastPtr`, so early returns free it.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

static_assert(sizeof(Vec3) == 3 * sizeof(float), "vertices are handed to Recast as packed floats");

constexpr unsigned short kWalkableFlag = 1;  // Detour's query filter rejects polygons whose flags are 0.
// Equals Detour's own limit per polygon; with a higher one it would refuse the tile.
constexpr int kMaxVertsPerPoly = 6;
// In world units; `MakeConfig` turns it into voxels.
constexpr float kMaxEdgeLength = 12.0f;
// In voxels: how far a simplified outline may stray from the traced one.
constexpr float kMaxSimplificationError = 1.3f;
/// Walkable patches smaller than this (in square units) are dropped: nobody stands on a 0.6x0.6 ledge.
constexpr float kMinRegionArea = 0.36f;
/// Patches smaller than this are merged into a neighbour, which keeps the polygon count low.
constexpr float kMergeRegionArea = 4.0f;
// Multiples of the cell size, and below of the cell height, so detail sampling scales with the
// grid.
constexpr float kDetailSampleCells = 6.0f;
constexpr float kDetailMaxErrorCells = 1.0f;
/// Where a floor at a multiple of the cell height lies inside its voxel, from the top, in cells.
constexpr float kFloorInVoxel = 0.5f;
/// Keeps 0.4 / 0.1 from rounding to 3 voxels instead of 4.
constexpr float kVoxelRounding = 1e-3f;

// Recast has a separate free function for each type; the overloads let one deleter serve them all.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

NavMeshBuildResult Failure(NavMeshBuildStatus status, std::string message) {
    return {status, "nav mesh: " + std::move(message)};
}

// Returns nothing when the input is usable. There is then at least one index and each is in range,
// so `vertices` is not empty and the later uses of `vertices[0]` hold.
std::optional<NavMeshBuildResult> CheckInput(std::span<const Vec3> vertices, std::span<const int> indices) {
    if (indices.empty()) {
        return Failure(NavMeshBuildStatus::BadInput, "no triangles to build from");
    }
    if (indices.size() % 3 != 0) {
        return Failure(NavMeshBuildStatus::BadInput,
                       std::to_string(indices.size()) + " indices do not make whole triangles");
    }
    // Recast counts in `int`, and the coordinates number three per vertex, hence the division.
    if (vertices.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 3) ||
        indices.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return Failure(NavMeshBuildStatus::TooLarge, "more vertices or indices than Recast counts");
    }
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertices.size()) {
            return Failure(NavMeshBuildStatus::BadInput,
                           "index " + std::to_string(i) + " is " + std::to_string(indices[i]) +
                               ", out of range of " + std::to_string(vertices.size()) + " vertices");
        }
    }
    // Vertices that no triangle uses are checked too, because the grid's bounds are taken over all
    // of them.
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (!std::isfinite(vertices[i].x) || !std::isfinite(vertices[i].y) || !std::isfinite(vertices[i].z)) {
            return Failure(NavMeshBuildStatus::BadInput, "vertex " + std::to_string(i) + " is not finite");
        }
    }
    return std::nullopt;
}

bool Positive(float v) {
    // NaN would fail the comparison anyway; `isfinite` is there for infinity.
    return std::isfinite(v) && v > 0.0f;
}
bool NotNegative(float v) {
    return std::isfinite(v) && v >= 0.0f;
}

std::optional<NavMeshBuildResult> CheckSettings(const NavMeshSettings& s) {
    if (!Positive(s.cellSize) || !Positive(s.cellHeight) || !Positive(s.agentHeight) ||
        !NotNegative(s.agentRadius) || !NotNegative(s.agentMaxClimb) || !NotNegative(s.agentMaxSlope) ||
        s.agentMaxSlope > 90.0f) {
        return Failure(NavMeshBuildStatus::BadSettings,
                       "cell sizes and agent height must be positive, radius and climb not negative, slope "
                       "within 0..90 degrees");
    }
    return std::nullopt;
}

// For sizes the agent needs, such as height and radius: a part of a voxel counts as a whole one. A
// quotient of 9.2 gives 10, but 9.0001 is taken for float noise and gives 9.
int VoxelsUp(float length, float voxel) {
    return static_cast<int>(std::ceil(length / voxel - kVoxelRounding));
}
// For what the agent can manage at most, the climb: 3.9 gives 3, while 3.9999 gives 4.
int VoxelsDown(float length, float voxel) {
    return static_cast<int>(std::floor(length / voxel + kVoxelRounding));
}

// Converts the settings from world units to voxels. Expects checked settings, as it divides by
// both cell sizes.
rcConfig MakeConfig(std::span<const Vec3> vertices, const NavMeshSettings& s) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // A very small height could round to 0 voxels; at least one is kept.
    cfg.walkableHeight = std::max(1, VoxelsUp(s.agentHeight, s.cellHeight));
    cfg.walkableClimb = VoxelsDown(s.agentMaxClimb, s.cellHeight);
    cfg.walkableRadius = VoxelsUp(s.agentRadius, s.cellSize);
    cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = kMaxSimplificationError;
    // Areas are counted in cells. At a cell size of 0.5 a cell covers 0.25, so the minimum is
    // 1.44, cut to 1, and the merge limit is 16.
    cfg.minRegionArea = static_cast<int>(kMinRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = static_cast<int>(kMergeRegionArea / (s.cellSize * s.cellSize));
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.detailSampleDist = kDetailSampleCells * s.cellSize;
    cfg.detailSampleMaxError = kDetailMaxErrorCells * s.cellHeight;
    rcCalcBounds(&vertices[0].x, static_cast<int>(vertices.size()), cfg.bmin, cfg.bmax);
    // A flat triangle on a grid line rounds up or down a voxel depending on float noise; starting the grid
    // half a cell off the multiples of the cell height keeps floors at those heights mid-voxel, so they
    // always round the same way.
    cfg.bmin[1] =
        std::floor(cfg.bmin[1] / s.cellHeight) * s.cellHeight - (1.0f - kFloorInVoxel) * s.cellHeight;
    // Head room above the highest floor, so spans there are not clipped by the grid's top.
    cfg.bmax[1] += s.agentHeight;
    return cfg;
}

/// Grid size from the bounds, computed in doubles first so that a huge floor is refused, not overflowed.
std::optional<NavMeshBuildResult> SizeGrid(rcConfig& cfg) {
    const double width = std::ceil((static_cast<double>(cfg.bmax[0]) - cfg.bmin[0]) / cfg.cs);
    const double depth = std::ceil((static_cast<double>(cfg.bmax[2]) - cfg.bmin[2]) / cfg.cs);
    // Besides the total, each side has a limit of its own, since the polygon mesh stores voxel
    // coordinates as `unsigned short`.
    if (width * depth > static_cast<double>(NavMeshBuilder::kMaxGridCells) ||
        width >= std::numeric_limits<unsigned short>::max() ||
        depth >= std::numeric_limits<unsigned short>::max()) {
        return Failure(NavMeshBuildStatus::TooLarge,
                       "the floor is " + std::to_string(static_cast<long long>(width)) + " x " +
                           std::to_string(static_cast<long long>(depth)) +
                           " voxels, more than one build allows");
    }
    // A floor without extent along an axis still gets one cell.
    cfg.width = std::max(1, static_cast<int>(width));
    // Recast's `height` is the grid's size along z, not its vertical extent.
    cfg.height = std::max(1, static_cast<int>(depth));
    return std::nullopt;
}

RecastPtr<rcCompactHeightfield> Voxelize(rcContext& ctx, const rcConfig& cfg, std::span<const Vec3> vertices,
                                         std::span<const int> indices) {
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return nullptr;
    }
    const float* floats = &vertices[0].x;
    const int vertexCount = static_cast<int>(vertices.size());
    const int triangleCount = static_cast<int>(indices.size() / 3);
    // Every triangle starts as not walkable, and `rcMarkWalkableTriangles` changes only those flat
    // enough. Steep ones are still rasterized, so they stand in the way as solid voxels.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, floats, vertexCount, indices.data(), triangleCount,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, floats, vertexCount, indices.data(), areas.data(), triangleCount, *solid,
                              cfg.walkableClimb)) {
        return nullptr;
    }
    // This filter can make spans walkable again, such as low kerbs, while the two after it only
    // take walkable spans away. It has to run first so that they also judge what it restored.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    // The compact form describes the open space above the solid spans, which the later steps work
    // on. The heightfield itself is freed on return.
    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact)) {
        return nullptr;
    }
    return compact;
}

/// Before the erosion, so that the area also keeps the agent's radius from every obstacle.
void MarkObstacles(rcContext& ctx, std::span<const NavMeshGeometry::Obstacle> obstacles,
                   rcCompactHeightfield& compact) {
    for (const NavMeshGeometry::Obstacle& obstacle : obstacles) {
        // The footprint is taken as a convex outline on the ground and blocks the spans between
        // `minY` and `maxY`. It must have at least one point, since the address of the first is
        // taken.
        rcMarkConvexPolyArea(&ctx, &obstacle.footprint[0].x, static_cast<int>(obstacle.footprint.size()),
                             obstacle.minY, obstacle.maxY, RC_NULL_AREA, compact);
    }
}

RecastPtr<rcPolyMesh> BuildPolygons(rcContext& ctx, const rcConfig& cfg, rcCompactHeightfield& compact) {
    // The order matters: erosion shrinks the area by the agent's radius, the distance field is
    // measured on what is left, and the regions grow from that field. The border size is 0 because
    // a single tile has no neighbours to match.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, compact) || !rcBuildDistanceField(&ctx, compact) ||
        !rcBuildRegions(&ctx, compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return nullptr;
    }
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return nullptr;
    }
    RecastPtr<rcPolyMesh> mesh(rcAllocPolyMesh());
    if (!mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh)) {
        return nullptr;
    }
    return mesh;
}

NavMeshBuilder::Tile PackTile(const rcConfig& cfg, const NavMeshSettings& s, rcPolyMesh& mesh,
                              rcPolyMeshDetail& detail) {
    // Recast puts the walkable surface on the top of the voxel that holds the floor, and lifts the detail
    // mesh a further voxel. The grid's half-cell offset (see MakeConfig) leaves a floor at a multiple of the
    // cell height half a voxel below that top: lower both meshes so points on the area lie on the floor.
    const float drop = kFloorInVoxel * cfg.ch;
    for (int i = 0; i < detail.nverts; ++i) {
        // With a cell height of 0.2 and a floor at 0, the grid starts at -0.1 and the voxel's top
        // is at 0.1. The detail vertex lies at 0.3, and taking off 0.2 + 0.1 brings it back to 0.
        detail.verts[i * 3 + 1] -= cfg.ch + drop;
    }
    for (int i = 0; i < mesh.npolys; ++i) {
        // Polygons left with flags 0 stay in the tile but no query finds them.
        mesh.flags[i] = mesh.areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    }
    // Zeroed so that fields not set below, such as those for off-mesh connections, mean "none".
    dtNavMeshCreateParams params{};
    params.verts = mesh.verts;
    params.vertCount = mesh.nverts;
    params.polys = mesh.polys;
    params.polyAreas = mesh.areas;
    params.polyFlags = mesh.flags;
    params.polyCount = mesh.npolys;
    params.nvp = mesh.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    // World units here, unlike the voxel counts in `cfg`.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, mesh.bmin);
    rcVcopy(params.bmax, mesh.bmax);
    // The polygon vertices are whole voxel counts and cannot move by half a cell, so their origin
    // is lowered instead.
    params.bmin[1] -= drop;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    // Detour copies everything into one new block, so both meshes may be freed once this returns.
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        return {Failure(NavMeshBuildStatus::BuildFailed, "Detour refused the polygons"), nullptr, 0};
    }
    // Ownership of the block passes to `TileData`, whose deleter returns it to Detour's allocator.
    return {{NavMeshBuildStatus::Ok, {}}, NavMeshBuilder::TileData(data), size};
}

NavMeshBuilder::Tile Failed(const char* step) {
    return {Failure(NavMeshBuildStatus::BuildFailed, std::string("Recast failed to ") + step), nullptr, 0};
}

}  // namespace

void NavMeshBuilder::FreeTileData::operator()(unsigned char* data) const {
    // The block comes from Detour's allocator, which can be replaced, so plain `delete` or `free`
    // would not match it.
    dtFree(data);
}

NavMeshBuilder::Tile NavMeshBuilder::Build(std::span<const Vec3> vertices, std::span<const int> indices,
                                           const NavMeshSettings& settings,
                                           std::span<const NavMeshGeometry::Obstacle> obstacles) {
    // Both checks must come before `MakeConfig`, which reads the first vertex and divides by the
    // cell sizes.
    if (auto bad = CheckInput(vertices, indices)) {
        return {std::move(*bad), nullptr, 0};
    }
    if (auto bad = CheckSettings(settings)) {
        return {std::move(*bad), nullptr, 0};
    }
    rcConfig cfg = MakeConfig(vertices, settings);
    if (auto bad = SizeGrid(cfg)) {
        return {std::move(*bad), nullptr, 0};
    }
    // `false` turns off Recast's logging and timers.
    rcContext ctx(false);
    RecastPtr<rcCompactHeightfield> compact = Voxelize(ctx, cfg, vertices, indices);
    if (!compact) {
        return Failed("voxelize the floor");
    }
    MarkObstacles(ctx, obstacles, *compact);
    RecastPtr<rcPolyMesh> mesh = BuildPolygons(ctx, cfg, *compact);
    if (!mesh) {
        return Failed("trace the walkable regions");
    }
    // Recast counts an empty mesh as success, but Detour would refuse it. Testing here reports a
    // missing floor as `NoWalkableArea` instead of `BuildFailed`.
    if (mesh->npolys == 0) {
        return {Failure(NavMeshBuildStatus::NoWalkableArea,
                        "no floor is flat, wide and high enough for the agent (radius " +
                            std::to_string(settings.agentRadius) + ", height " +
                            std::to_string(settings.agentHeight) + ")"),
                nullptr, 0};
    }
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    // Samples heights from the compact heightfield, which therefore has to live until this step.
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *mesh, *compact, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail)) {
        return Failed("build the detail mesh");
    }
    return PackTile(cfg, settings, *mesh, *detail);
}

}  // namespace engine
