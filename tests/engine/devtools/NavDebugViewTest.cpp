/*
 * Checks what the navigation overlay hands to the debug line list. The fixture builds a square
 * floor with a hole, and the tests tick the world and read the lines it collected. One test sorts
 * them by color and compares them with the mesh triangles and the path corners; the other switches
 * the overlay with scripted key presses.
 */
#include "engine/devtools/NavDebugView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavPathFinder.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTestFloors.h"
#include "engine/render/DebugLines.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class NavDebugViewTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(nav.Build(testing::SquareWithHole(20.0f, 6.0f)).ok()); }

    std::vector<DebugLines::Line> LinesOf(const Vec4& color) const {
        std::vector<DebugLines::Line> out;
        // The line list may not exist in the world, which counts as no lines.
        if (const DebugLines* lines = world.Find<DebugLines>()) {
            for (const DebugLines::Line& line : lines->lines()) {
                if (line.color == color)
                    out.push_back(line);
            }
        }
        return out;
    }

    static bool SameEdge(const DebugLines::Line& line, const Vec3& a, const Vec3& b) {
        // Neighbouring triangles can walk a shared edge in opposite directions, so both directions
        // count as the same edge.
        return (line.from == a && line.to == b) || (line.from == b && line.to == a);
    }

    World world{1};
    InputSystem& input = world.AddSystem<InputSystem>();
    NavSystem& nav = world.AddSystem<NavSystem>();
    NavDebugView& view = world.AddSystem<NavDebugView>();
};

TEST_F(NavDebugViewTest, DrawsEachEdgeOfTheAreaOnceAndEachPathWithItsCorners) {
    view.SetEnabled(true);
    NavPathFinder& finder = *world.scenes().active().CreateObject("Bot").AddComponent<NavPathFinder>();
    finder.StartPath({-8, 0, 0}, {8, 0, 0}, nullptr);
    world.Tick(kFrame);
    world.Tick(kFrame);

    // Every triangle edge is drawn, and a shared one only once.
    const std::vector<Vec3> triangles = nav.navMesh().Triangles();
    ASSERT_GE(triangles.size(), 3u * 4u);
    const std::vector<DebugLines::Line> area = LinesOf(NavDebugView::kAreaColor);
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
        for (std::size_t i = 0; i < 3; ++i) {
            const Vec3& a = triangles[t + i];
            // The remainder wraps round to the first corner, giving the edges 0-1, 1-2 and 2-0.
            const Vec3& b = triangles[t + (i + 1) % 3];
            const auto n = std::count_if(area.begin(), area.end(),
                                         [&](const DebugLines::Line& l) { return SameEdge(l, a, b); });
            EXPECT_EQ(n, 1) << "triangle " << t / 3 << " edge " << i;
        }
    }
    // The vertex count equals the edge count with shared edges taken twice: two triangles joined
    // along one edge have 6 vertices but need 5 lines.
    EXPECT_LT(area.size(), triangles.size()) << "shared edges drawn twice";

    // The path goes round the hole: its legs plus a three-line cross on each corner.
    const std::vector<Vec3>& corners = finder.lastPath().corners;
    ASSERT_GE(corners.size(), 3u);
    const std::vector<DebugLines::Line> path = LinesOf(NavDebugView::kPathColor);
    // Four corners, for example, make 3 legs and 12 cross lines, 15 in all.
    ASSERT_EQ(path.size(), (corners.size() - 1) + 3 * corners.size());
    // The legs come first in the list, in path order, so leg i is found at index i - 1.
    for (std::size_t i = 1; i < corners.size(); ++i)
        EXPECT_TRUE(SameEdge(path[i - 1], corners[i - 1], corners[i])) << "leg " << i;
}

TEST_F(NavDebugViewTest, StaysOffUntilF3AndF3TurnsItOffAgain) {
    const auto drawn = [this] {
        const DebugLines* lines = world.Find<DebugLines>();
        return lines != nullptr && lines->lineCount() > 0;
    };
    world.Tick(kFrame);
    EXPECT_FALSE(view.enabled());
    EXPECT_FALSE(drawn());

    input.scripted().PressKey("F3");
    world.Tick(kFrame);
    EXPECT_TRUE(view.enabled());
    EXPECT_TRUE(drawn());
    world.Tick(kFrame);  // the key's release frame: still on
    EXPECT_TRUE(drawn());

    // Key names ignore case, so this is the same key as above.
    input.scripted().PressKey("f3");
    world.Tick(kFrame);
    EXPECT_FALSE(view.enabled());
    EXPECT_FALSE(drawn());
}

}  // namespace
}  // namespace engine
