/*
 * Checks building a navigation mesh from triangles and asking it for points and paths. Most tests
 * build a mesh from a simple floor, such as a square, a square with a hole or two islands, then
 * compare the answers with distances worked out by hand. Expected edges lie one agent radius
 * inside the real ones. Path results fall into three kinds: complete, partial with the stretch
 * that could be walked, and invalid with no usable answer. Tables of cases cover bad input, point
 * sampling and what the agent can cross.
 */
#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/nav/NavTestFloors.h"

namespace engine {
namespace {

using testing::AddSlab;
using testing::InsideSquare;

// Comparisons with this value are false, so a plain range check written as "less than the minimum"
// would let it through; the tests feed it in as a coordinate and as a length.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
/// Voxels are 0.1 wide, so carved edges land within about a voxel of where the settings put them.
constexpr float kVoxelSlack = 0.15f;

// Returns a source of numbers from 0 up to, but not including, 1. The generator sits behind a
// shared pointer, so copies of the source continue one stream instead of each repeating it. A new
// call with the same seed starts that stream from the beginning.
NavMesh::RandomSource Seeded(unsigned seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(*engine); };
}

NavMesh BuiltFrom(const NavMeshGeometry& geometry, const NavMeshSettings& settings = {}) {
    NavMesh mesh;
    const NavMeshBuildResult result = mesh.Build(geometry, settings);
    // EXPECT and not ASSERT, because ASSERT can be used only in functions that return void. After
    // a failed build the test therefore goes on with a mesh that has no area.
    EXPECT_TRUE(result.ok()) << result.message;
    return mesh;
}

// The tolerance holds for each axis by itself, so the points may lie further apart than that in a
// straight line.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// Samples every segment of the path and fails on any point inside the square hole of half side `half`.
void ExpectPathAvoidsSquare(const NavPath& path, float half) {
    // Starts at 1 because a segment joins a corner to the one before it. A path with fewer than
    // two corners has no segments and passes unchecked, so callers check the status first.
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        // Takes 101 points per segment, both ends included. A failed ASSERT leaves this helper but
        // not the test that called it.
        for (int step = 0; step <= 100; ++step) {
            const Vec3 p = glm::mix(path.corners[i - 1], path.corners[i], static_cast<float>(step) / 100.0f);
            ASSERT_FALSE(InsideSquare(p, half))
                << "segment " << i << " crosses the hole at " << p.x << ", " << p.z;
        }
    }
}

void ExpectEveryCornerOnArea(const NavMesh& mesh, const NavPath& path) {
    for (const Vec3& corner : path.corners) {
        // The small reach allows for rounding while still demanding that the corner lies on the
        // mesh and not merely near it.
        EXPECT_TRUE(mesh.SamplePosition(corner, 0.05f).has_value())
            << corner.x << ", " << corner.y << ", " << corner.z;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Building

struct BadBuild {
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    // Left as empty braces in the table, this means the default settings.
    NavMeshSettings settings;
    NavMeshBuildStatus expected;
};

// Gives the default settings with one change. The parameter is a plain function pointer, so the
// lambdas passed in cannot capture anything.
NavMeshSettings With(void (*change)(NavMeshSettings&)) {
    NavMeshSettings settings;
    change(settings);
    return settings;
}

// A 10 x 10 floor. Its faces run so that their normals point up: for 0, 1, 2 the edges (0, 0, 10)
// and (10, 0, 10) have a cross product of (0, 100, 0). Reversing the order turns the floor into
// one that faces down.
const std::vector<Vec3> kQuad{{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
const std::vector<int> kQuadFaces{0, 1, 2, 0, 2, 3};

// The first group is wrong by itself: with four vertices the valid indices are 0 to 3, so 4 is one
// too many. The later ones are well formed but give no area. A strip 0.8 wide vanishes when the
// agent's 0.5 is taken from both sides, and the ceiling at height 1 leaves too little head room
// while its own faces point down. The huge floor is 200000 across, two million voxels a side.
std::vector<BadBuild> BadBuilds() {
    return {
        {"NoGeometry", {}, {}, {}, NavMeshBuildStatus::BadInput},
        {"VerticesWithoutTriangles", kQuad, {}, {}, NavMeshBuildStatus::BadInput},
        {"PartTriangle", kQuad, {0, 1, 2, 0}, {}, NavMeshBuildStatus::BadInput},
        {"IndexPastTheEnd", kQuad, {0, 1, 4}, {}, NavMeshBuildStatus::BadInput},
        {"NegativeIndex", kQuad, {0, -1, 2}, {}, NavMeshBuildStatus::BadInput},
        {"NotANumber", {{0, 0, 0}, {0, kNaN, 1}, {1, 0, 1}}, {0, 1, 2}, {}, NavMeshBuildStatus::BadInput},
        {"ZeroCellSize", kQuad, kQuadFaces, With([](NavMeshSettings& s) { s.cellSize = 0.0f; }),
         NavMeshBuildStatus::BadSettings},
        {"ZeroAgentHeight", kQuad, kQuadFaces, With([](NavMeshSettings& s) { s.agentHeight = 0.0f; }),
         NavMeshBuildStatus::BadSettings},
        {"NegativeRadius", kQuad, kQuadFaces, With([](NavMeshSettings& s) { s.agentRadius = -1.0f; }),
         NavMeshBuildStatus::BadSettings},
        {"SlopeOver90", kQuad, kQuadFaces, With([](NavMeshSettings& s) { s.agentMaxSlope = 120.0f; }),
         NavMeshBuildStatus::BadSettings},
        {"HugeFloor",
         {{-1e5f, 0, -1e5f}, {-1e5f, 0, 1e5f}, {1e5f, 0, 1e5f}},
         {0, 1, 2},
         {},
         NavMeshBuildStatus::TooLarge},
        {"FloorNarrowerThanTheAgent",
         {{0, 0, 0}, {0, 0, 10}, {0.8f, 0, 10}, {0.8f, 0, 0}},
         kQuadFaces,
         {},
         NavMeshBuildStatus::NoWalkableArea},
        {"FloorFacingDown", kQuad, {0, 2, 1, 0, 3, 2}, {}, NavMeshBuildStatus::NoWalkableArea},
        {"WallOnly",
         {{0, 0, 0}, {0, 5, 0}, {5, 5, 0}, {5, 0, 0}},
         kQuadFaces,
         {},
         NavMeshBuildStatus::NoWalkableArea},
        {"FloorUnderALowCeiling",
         {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {-5, 1, -5}, {-5, 1, 5}, {5, 1, 5}, {5, 1, -5}},
         {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6},
         {},
         NavMeshBuildStatus::NoWalkableArea},
    };
}

class NavMeshBadBuildTest : public ::testing::TestWithParam<BadBuild> {};

TEST_P(NavMeshBadBuildTest, FailsWithAReasonAndLeavesNoArea) {
    const BadBuild& c = GetParam();
    NavMesh mesh;
    const NavMeshBuildResult result = mesh.Build(c.vertices, c.indices, c.settings);
    EXPECT_EQ(result.status, c.expected) << result.message;
    EXPECT_FALSE(result.ok());
    // The shared prefix lets a reader of a log tell where the message came from.
    EXPECT_NE(result.message.find("nav mesh: "), std::string::npos) << result.message;
    EXPECT_FALSE(mesh.IsBuilt());
    EXPECT_EQ(mesh.PolygonCount(), 0);
    // Queries on a mesh without an area must answer with their empty results, so callers need not
    // ask IsBuilt first.
    EXPECT_EQ(mesh.CalculatePath({0, 0, 0}, {1, 0, 1}).status, NavPathStatus::Invalid);
    EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, 10.0f).has_value());
    EXPECT_TRUE(mesh.Triangles().empty());
}

INSTANTIATE_TEST_SUITE_P(Inputs, NavMeshBadBuildTest, ::testing::ValuesIn(BadBuilds()),
                         [](const auto& testCase) { return testCase.param.name; });

TEST(NavMeshBuildTest, BadInputIsNamedInTheMessage) {
    NavMesh mesh;
    EXPECT_NE(mesh.Build(NavMeshGeometry{}).message.find("no triangles"), std::string::npos);
    const NavMeshBuildResult outOfRange = mesh.Build(kQuad, std::vector<int>{0, 1, 9});
    // The message counts from zero: index 2 is the third entry of the list, and its value 9 does
    // not fit four vertices.
    EXPECT_NE(outOfRange.message.find("index 2 is 9, out of range of 4 vertices"), std::string::npos)
        << outOfRange.message;
}

TEST(NavMeshBuildTest, AFailedRebuildDropsTheOldArea) {
    NavMesh mesh = BuiltFrom(testing::SquareFloor(10.0f));
    ASSERT_TRUE(mesh.CalculatePath({-2, 0, 0}, {2, 0, 0}).IsComplete());
    // The old area is not kept as a fallback: after a failed build the same path that worked
    // before is invalid.
    EXPECT_EQ(mesh.Build(NavMeshGeometry{}).status, NavMeshBuildStatus::BadInput);
    EXPECT_EQ(mesh.CalculatePath({-2, 0, 0}, {2, 0, 0}).status, NavPathStatus::Invalid);
}

TEST(NavMeshBuildTest, ARebuildReplacesTheArea) {
    NavMesh mesh = BuiltFrom(testing::TwoIslands());
    EXPECT_EQ(mesh.CalculatePath({-6, 0, 0}, {6, 0, 0}).status, NavPathStatus::Partial);
    // The argument is the width of a bridge between the islands, so the path that was partial
    // before can now be completed on the same mesh object.
    ASSERT_TRUE(mesh.Build(testing::TwoIslands(3.0f)).ok());
    EXPECT_TRUE(mesh.CalculatePath({-6, 0, 0}, {6, 0, 0}).IsComplete());
    mesh.Clear();
    EXPECT_FALSE(mesh.IsBuilt());
    EXPECT_EQ(mesh.CalculatePath({-6, 0, 0}, {6, 0, 0}).status, NavPathStatus::Invalid);
}

TEST(NavMeshBuildTest, AMovedAreaStillAnswers) {
    NavMesh original = BuiltFrom(testing::SquareFloor(10.0f));
    // Covers move construction here and move assignment below. Only the receiving mesh is queried
    // after each move.
    NavMesh moved = std::move(original);
    EXPECT_TRUE(moved.CalculatePath({-2, 0, 0}, {2, 0, 0}).IsComplete());
    NavMesh assigned;
    assigned = std::move(moved);
    EXPECT_TRUE(assigned.CalculatePath({-2, 0, 0}, {2, 0, 0}).IsComplete());
}

TEST(NavMeshBuildTest, AHollowHouseIsSolidOnlyWhenMarkedAsAnObstacle) {
    // A closed 4x4 box, 3 high, standing on the floor: its triangles alone enclose a floor with head room.
    for (const bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "marked solid" : "triangles only");
        NavMeshGeometry geometry = testing::SquareFloor(20.0f);
        const Mat4 house = glm::translate(Mat4(1.0f), Vec3(0.0f, 1.5f, 0.0f));
        // The box is given by half sizes around its centre: raised by 1.5 with a half height of
        // 1.5, it reaches from 0 to 3.
        geometry.AddBox(house, Vec3(2.0f, 1.5f, 2.0f));
        if (marked) {
            const std::vector<Vec3> footprint{{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}};
            // The range runs past the box at both ends, so the floor at 0 and the roof at 3 both
            // fall inside the obstacle.
            ASSERT_TRUE(geometry.AddObstacle(footprint, -0.5f, 3.5f));  // its flat top too
        }
        const NavMesh mesh = BuiltFrom(geometry);
        if (marked)
            EXPECT_EQ(mesh.IslandCount(), 1) << "the street alone";
        else
            EXPECT_GT(mesh.IslandCount(), 1) << "the street and a floor inside the house";
        // The middle of the house can be sampled when the walls are mere triangles and cannot once
        // the block is solid. The short reach of 0.1 keeps the roof and the street from answering
        // instead.
        EXPECT_EQ(mesh.SamplePosition({0, 0, 0}, 0.1f).has_value(), !marked);
        EXPECT_TRUE(mesh.CalculatePath({-6, 0, 0}, {6, 0, 0}).IsComplete()) << "round the house";
    }
    // Two points enclose no area, so the obstacle is refused.
    const std::vector<Vec3> line{{0, 0, 0}, {1, 0, 0}};
    EXPECT_FALSE(NavMeshGeometry().AddObstacle(line, 0.0f, 1.0f)) << "no footprint";
    const std::vector<Vec3> square{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}};
    // Bottom and top are equal, so the footprint is good but the block has no height.
    EXPECT_FALSE(NavMeshGeometry().AddObstacle(square, 1.0f, 1.0f)) << "no height";
}

// ---------------------------------------------------------------------------------------------------------
// A flat 20x20 floor, top at 0

class FlatFloorTest : public ::testing::Test {
protected:
    NavMesh mesh = BuiltFrom(testing::SquareFloor(20.0f));
};

TEST_F(FlatFloorTest, IsOneIslandKeptAnAgentRadiusInsideTheEdges) {
    EXPECT_EQ(mesh.IslandCount(), 1);
    const std::vector<Vec3> triangles = mesh.Triangles();
    ASSERT_FALSE(triangles.empty());
    EXPECT_EQ(triangles.size() % 3, 0u);
    float reach = 0.0f;
    for (const Vec3& v : triangles) {
        // Heights come from voxels too, so a vertex may sit about one voxel off the real floor.
        EXPECT_NEAR(v.y, 0.0f, 0.11f);
        // Collects the largest distance from the centre along x or z. On this floor it should be
        // 10 - 0.5 = 9.5.
        reach = std::max({reach, std::abs(v.x), std::abs(v.z)});
    }
    EXPECT_NEAR(reach, 10.0f - mesh.settings().agentRadius, kVoxelSlack);
}

struct Sample {
    std::string name;
    Vec3 point;
    float maxDistance;
    // Empty when no walkable point lies within reach.
    std::optional<Vec3> expected;
};

// Joins the flat floor fixture with the table parameter, so each case gets its own freshly built
// floor.
class FlatFloorSampleTest : public FlatFloorTest, public ::testing::WithParamInterface<Sample> {};

TEST_P(FlatFloorSampleTest, FindsTheNearestWalkablePointWithinReach) {
    const Sample& c = GetParam();
    const std::optional<Vec3> found = mesh.SamplePosition(c.point, c.maxDistance);
    // Must stop the test on a mismatch, since the lines below read both optionals once a point was
    // found.
    ASSERT_EQ(found.has_value(), c.expected.has_value());
    if (found) {
        ExpectNear(*found, *c.expected, kVoxelSlack);
        // The reach is a sphere around the asked point; the small extra allows for rounding.
        EXPECT_LE(glm::distance(*found, c.point), c.maxDistance + 1e-4f);
    }
}

// The walkable area ends at 9.5. From x = 12 that is 2.5 away, so a reach of 3 finds the edge and
// a reach of 2 does not. The corner case is 2 away on each axis, inside a box of 2.5, but 2.83 in
// a straight line and so out of reach. A reach of zero still finds a point that lies on the floor,
// while a negative one finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Points, FlatFloorSampleTest,
    ::testing::ValuesIn(std::vector<Sample>{
        {"OnTheFloor", {3, 0, -4}, 0.1f, Vec3{3, 0, -4}},
        {"AboveTheFloor", {3, 1.5f, -4}, 2.0f, Vec3{3, 0, -4}},
        {"TooHighAbove", {3, 1.5f, -4}, 1.0f, std::nullopt},
        {"PastTheEdge", {12, 0, 2}, 3.0f, Vec3{9.5f, 0, 2}},
        {"TooFarPastTheEdge", {12, 0, 2}, 2.0f, std::nullopt},
        {"PastACornerWithinTheBoxButNotTheSphere", {11.5f, 0, 11.5f}, 2.5f, std::nullopt},
        {"FarBelow", {0, -5, 0}, 2.0f, std::nullopt},
        {"ZeroReachOnTheFloor", {1, 0, 1}, 0.0f, Vec3{1, 0, 1}},
        {"NegativeReach", {1, 0, 1}, -1.0f, std::nullopt},
        {"NotANumber", {kNaN, 0, 0}, 5.0f, std::nullopt},
    }),
    [](const auto& testCase) { return testCase.param.name; });

TEST_F(FlatFloorTest, AnOpenPathIsOneStraightRun) {
    const NavPath path = mesh.CalculatePath({-8, 0, -8}, {8, 0, 8});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // Start and goal alone: an open floor must not leave extra corners where the path passes from
    // one polygon to the next.
    ASSERT_EQ(path.corners.size(), 2u);
    ExpectNear(path.corners.front(), {-8, 0, -8}, 0.05f);
    ExpectNear(path.corners.back(), {8, 0, 8}, 0.05f);
    EXPECT_NEAR(path.Length(), glm::distance(Vec3(-8, 0, -8), Vec3(8, 0, 8)), 0.05f);
}

TEST_F(FlatFloorTest, EndsAreSnappedToTheArea) {
    // A knocked-down target aimed at from a bot's height, and a goal a little past the edge.
    const NavPath path = mesh.CalculatePath({0, 1.2f, 0}, {11, 0.5f, 0});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    ExpectNear(path.corners.front(), {0, 0, 0}, 0.05f);
    // The goal at x = 11 lies outside the walkable area and is pulled back to its edge at 9.5, yet
    // the path still counts as complete.
    ExpectNear(path.corners.back(), {9.5f, 0, 0}, kVoxelSlack);
}

TEST_F(FlatFloorTest, AGoalOnTheStartIsAPathOfNoLength) {
    const NavPath path = mesh.CalculatePath({2, 0, 2}, {2, 0, 2});
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    // The path still has a corner, so callers may read its front or back after a complete result
    // even when there is nowhere to go.
    ASSERT_FALSE(path.corners.empty());
    EXPECT_NEAR(path.Length(), 0.0f, 1e-4f);
}

TEST_F(FlatFloorTest, EndsOffTheAreaGiveNoPath) {
    // In turn: the goal too far out, the start too far out, the goal far below the floor, and a
    // start that is not a number. Unlike a partial path, these come back without corners.
    for (const auto& [from, to] : std::vector<std::pair<Vec3, Vec3>>{{{0, 0, 0}, {40, 0, 0}},
                                                                     {{40, 0, 0}, {0, 0, 0}},
                                                                     {{0, 0, 0}, {0, -20, 0}},
                                                                     {{0, kNaN, 0}, {1, 0, 1}}}) {
        const NavPath path = mesh.CalculatePath(from, to);
        EXPECT_EQ(path.status, NavPathStatus::Invalid);
        EXPECT_TRUE(path.corners.empty());
    }
}

// ---------------------------------------------------------------------------------------------------------
// A 20x20 floor with a 6x6 hole in its middle

class HoleFloorTest : public ::testing::Test {
protected:
    static constexpr float kHoleHalf = 3.0f;
    // The helper takes the full width of the hole, hence twice the half side.
    NavMesh mesh = BuiltFrom(testing::SquareWithHole(20.0f, 2.0f * kHoleHalf));
};

TEST_F(HoleFloorTest, APathAcrossGoesRoundTheHole) {
    const NavPath path = mesh.CalculatePath({-8, 0, 0}, {8, 0, 0});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // At least the start, two corners of the hole and the goal.
    EXPECT_GE(path.corners.size(), 4u);
    // The path keeps 0.5 from the hole, so its bends lie near 3.5; less the voxel slack, nothing
    // may come inside 3.35.
    ExpectPathAvoidsSquare(path, kHoleHalf + mesh.settings().agentRadius - kVoxelSlack);
    // Round one side, hugging the hole's corners at an agent radius: 2 x |(4.5, 3.5)| + 7.
    const float around = 2.0f * glm::length(Vec2(4.5f, 3.5f)) + 7.0f;
    // From (-8, 0) to the bend at (-3.5, 3.5) is (4.5, 3.5), about 5.70 long. Two of these and the
    // 7 along the hole make about 18.4.
    EXPECT_NEAR(path.Length(), around, 0.3f);
}

TEST_F(HoleFloorTest, AGoalInTheHoleIsSnappedToItsRim) {
    const NavPath path = mesh.CalculatePath({-8, 0, 0}, {-2.5f, 0, 0});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // The goal at -2.5 lies inside the hole. The nearest walkable point is on the side it came
    // from, at -3 - 0.5 = -3.5.
    EXPECT_NEAR(path.corners.back().x, -kHoleHalf - mesh.settings().agentRadius, kVoxelSlack);
}

TEST_F(HoleFloorTest, ARandomPathWalksTheAskedLengthOnTheArea) {
    // Several seeds, because a single lucky walk could miss the hole by chance. The trace names
    // the seed in a failure.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        const NavPath path = mesh.CalculateRandomPath({-8, 0, -8}, 10.0f, Seeded(seed));
        ASSERT_EQ(path.status, NavPathStatus::Complete);
        // The length must match closely, so a walk cannot simply end wherever a random goal
        // happens to lie.
        EXPECT_NEAR(path.Length(), 10.0f, 1e-3f);
        ExpectNear(path.corners.front(), {-8, 0, -8}, 0.05f);
        ExpectEveryCornerOnArea(mesh, path);
        ExpectPathAvoidsSquare(path, kHoleHalf + mesh.settings().agentRadius - kVoxelSlack);
    }
}

TEST_F(HoleFloorTest, ARandomPathLongerThanAnyCrossingStillWalksItsLength) {
    // The longest straight line on this floor is about 27, from corner to corner of the walkable
    // square, so a walk of 60 has to turn and go on over several legs.
    const NavPath path = mesh.CalculateRandomPath({0, 0, -8}, 60.0f, Seeded(3));
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_NEAR(path.Length(), 60.0f, 1e-2f);
    ExpectEveryCornerOnArea(mesh, path);
}

TEST_F(HoleFloorTest, RandomPathsReplayWithTheSameSeedAndDifferWithAnother) {
    const NavPath first = mesh.CalculateRandomPath({-8, 0, -8}, 10.0f, Seeded(7));
    // Builds a new source with the same seed; reusing the first one would continue its stream and
    // give another path.
    const NavPath again = mesh.CalculateRandomPath({-8, 0, -8}, 10.0f, Seeded(7));
    const NavPath other = mesh.CalculateRandomPath({-8, 0, -8}, 10.0f, Seeded(8));
    // Compared exactly, without a tolerance: the same numbers must lead to the same corners.
    EXPECT_EQ(first.corners, again.corners);
    EXPECT_NE(first.corners, other.corners);
}

TEST_F(HoleFloorTest, RandomPathsRefuseWhatTheyCannotWalk) {
    EXPECT_EQ(mesh.CalculateRandomPath({-8, 0, -8}, 0.0f, Seeded(1)).status, NavPathStatus::Invalid);
    EXPECT_EQ(mesh.CalculateRandomPath({-8, 0, -8}, -3.0f, Seeded(1)).status, NavPathStatus::Invalid);
    EXPECT_EQ(mesh.CalculateRandomPath({-8, 0, -8}, kNaN, Seeded(1)).status, NavPathStatus::Invalid);
    // Empty braces stand for a missing random source, which must be refused and not called.
    EXPECT_EQ(mesh.CalculateRandomPath({-8, 0, -8}, 5.0f, {}).status, NavPathStatus::Invalid);
    // The start is in the middle of the hole, 3.5 from the nearest walkable point, which is too
    // far to be snapped.
    EXPECT_EQ(mesh.CalculateRandomPath({0, 0, 0}, 5.0f, Seeded(1)).status, NavPathStatus::Invalid);
}

TEST_F(HoleFloorTest, ASourceThatReturnsItsBoundsStaysOnTheArea) {
    // Seeded stops short of 1, so the upper bound needs a source of its own: a pick scaled by
    // exactly 1 lands at the very end of a range, where an index would be one too high.
    for (float value : {0.0f, 1.0f}) {
        const std::optional<Vec3> point = mesh.RandomPoint({-8, 0, -8}, [value] { return value; });
        ASSERT_TRUE(point.has_value());
        EXPECT_TRUE(mesh.SamplePosition(*point, 0.05f).has_value());
    }
}

// ---------------------------------------------------------------------------------------------------------
// Two 8x8 floors 4 apart

class TwoIslandsTest : public ::testing::Test {
protected:
    // Called without a bridge width, so nothing joins the two floors.
    NavMesh mesh = BuiltFrom(testing::TwoIslands());
};

TEST_F(TwoIslandsTest, APathToTheOtherIslandStopsAtTheNearestEdge) {
    ASSERT_EQ(mesh.IslandCount(), 2);
    const NavPath path = mesh.CalculatePath({-6, 0, 1}, {6, 0, 1});
    ASSERT_EQ(path.status, NavPathStatus::Partial);
    ASSERT_FALSE(path.corners.empty());
    // The left floor ends at x = -2 and the agent keeps 0.5 from it, so the walk stops at -2.5. It
    // stays at z = 1, the point closest to the goal across the gap.
    ExpectNear(path.corners.back(), {-2.0f - mesh.settings().agentRadius, 0, 1}, kVoxelSlack);
    ExpectEveryCornerOnArea(mesh, path);
}

TEST_F(TwoIslandsTest, APathOnOneIslandIsComplete) {
    EXPECT_TRUE(mesh.CalculatePath({-8, 0, -3}, {-3, 0, 3}).IsComplete());
    EXPECT_TRUE(mesh.CalculatePath({3, 0, -3}, {8, 0, 3}).IsComplete());
}

TEST_F(TwoIslandsTest, RandomWalksStayOnTheStartsIsland) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const std::optional<Vec3> point = mesh.RandomPoint({6, 0, 0}, Seeded(seed));
        ASSERT_TRUE(point.has_value());
        // The right floor begins at x = 2, so any greater x shows that the point did not land on
        // the other island.
        EXPECT_GT(point->x, 2.0f);
    }
    // Far longer than the island allows even over several legs: the walk it managed, flagged partial.
    const NavPath path = mesh.CalculateRandomPath({-6, 0, 0}, 500.0f, Seeded(5));
    EXPECT_EQ(path.status, NavPathStatus::Partial);
    // The lower bound makes sure that a partial walk still gets somewhere and is not cut off at
    // its start.
    EXPECT_GT(path.Length(), 5.0f);
    EXPECT_LT(path.Length(), 500.0f);
    for (const Vec3& corner : path.corners) {
        EXPECT_LT(corner.x, -2.0f);
    }
}

// ---------------------------------------------------------------------------------------------------------
// What the agent can walk: narrow bridges, steps and ramps

struct Reach {
    // Used as the test's name ending; the case itself is a floor, an agent and two points to join.
    std::string name;
    NavMeshGeometry geometry;
    NavMeshSettings settings;
    Vec3 from;
    Vec3 to;
    NavPathStatus expected;
};

std::vector<Reach> Reaches() {
    float gentleTop = 0.0f;
    float steepTop = 0.0f;
    // Ramp writes the place where the slope ends into its last argument, so these calls must come
    // before the table, which puts the goals 4 beyond it on the upper floor.
    NavMeshGeometry gentle = testing::Ramp(30.0f, 2.0f, gentleTop);
    NavMeshGeometry steep = testing::Ramp(60.0f, 2.0f, steepTop);
    // Lower than the step of 0.3 that the default agent can climb, so the same floor falls apart
    // into two islands.
    const NavMeshSettings lowClimb = With([](NavMeshSettings& s) { s.agentMaxClimb = 0.2f; });
    // On a bridge 0.8 wide this radius leaves 0.4 to walk on, while the default 0.5 on both sides
    // needs more than there is.
    const NavMeshSettings thin = With([](NavMeshSettings& s) { s.agentRadius = 0.2f; });
    return {
        {"WideBridge", testing::TwoIslands(2.0f), {}, {-6, 0, 0}, {6, 0, 0}, NavPathStatus::Complete},
        {"BridgeNarrowerThanTheAgent",
         testing::TwoIslands(0.8f),
         {},
         {-6, 0, 0},
         {6, 0, 0},
         NavPathStatus::Partial},
        {"SameBridgeForAThinAgent",
         testing::TwoIslands(0.8f),
         thin,
         {-6, 0, 0},
         {6, 0, 0},
         NavPathStatus::Complete},
        {"StepWithinClimb", testing::Step(0.3f), {}, {-6, 0, 0}, {6, 0.3f, 0}, NavPathStatus::Complete},
        {"StepAboveClimb", testing::Step(0.6f), {}, {-6, 0, 0}, {6, 0.6f, 0}, NavPathStatus::Partial},
        {"SameStepAboveALowerClimb",
         testing::Step(0.3f),
         lowClimb,
         {-6, 0, 0},
         {6, 0.3f, 0},
         NavPathStatus::Partial},
        {"GentleRamp", gentle, {}, {-8, 0, 0}, {gentleTop + 4, 2, 0}, NavPathStatus::Complete},
        {"SteepRamp", steep, {}, {-8, 0, 0}, {steepTop + 4, 2, 0}, NavPathStatus::Partial},
    };
}

class NavMeshReachTest : public ::testing::TestWithParam<Reach> {};

TEST_P(NavMeshReachTest, PathsCrossOnlyWhatTheAgentCanWalk) {
    const Reach& c = GetParam();
    NavMesh mesh;
    const NavMeshBuildResult result = mesh.Build(c.geometry, c.settings);
    ASSERT_TRUE(result.ok()) << result.message;
    const NavPath path = mesh.CalculatePath(c.from, c.to);
    EXPECT_EQ(path.status, c.expected);
    // Each floor in the table has two level parts, so a crossing that works joins them into one
    // island and one that fails leaves two. A new case with more parts would need another count.
    EXPECT_EQ(mesh.IslandCount(), c.expected == NavPathStatus::Complete ? 1 : 2);
    if (c.expected == NavPathStatus::Complete) {
        // Checked for complete paths alone, since a partial one ends short of the goal.
        ExpectNear(path.corners.back(), c.to, 0.15f);
    }
}

INSTANTIATE_TEST_SUITE_P(Floors, NavMeshReachTest, ::testing::ValuesIn(Reaches()),
                         [](const auto& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace engine
