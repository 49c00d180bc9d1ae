/*
 * Checks that debug segments last for one frame: a list kept per world takes them, the next Tick
 * drops them, and a cap bounds how many it holds. The first test works on the list alone, with no
 * renderer. The drawing test borrows the window of RenderFixture and compares pixels and draw
 * calls before, during and after the frame that holds the lines. Segments belong after the Tick
 * that starts their frame, since a Tick empties the list.
 */
#include "engine/render/DebugLines.h"

#include <gtest/gtest.h>

#include "DemoScene.h"
#include "RenderFixture.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

using engine::DebugLines;
using engine::Vec3;
using engine::Vec4;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr Vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

TEST(DebugLinesTest, KeepsOneFramesSegmentsAndDropsThemOnTheNext) {
    engine::World world(1);
    DebugLines& lines = DebugLines::Install(world);
    // A second Install returns the list already there, so code may call it without asking whether
    // another caller did.
    EXPECT_EQ(&DebugLines::Install(world), &lines);
    EXPECT_EQ(world.Find<DebugLines>(), &lines);

    const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    lines.AddPolyline(points, kRed);
    lines.AddLine({0, 0, 0}, {0, 1, 0}, kRed);
    lines.AddCross({2, 0, 2}, 0.5f, kRed);
    // The polyline stays open: 4 points give 3 segments, with no closing one. The line adds 1 and
    // the cross 3.
    ASSERT_EQ(lines.lineCount(), 3u + 1u + 3u);
    EXPECT_EQ(lines.lines()[1].from, points[1]);
    EXPECT_EQ(lines.lines()[1].to, points[2]);

    // Nobody draws or clears here: the next frame still starts empty.
    world.Tick(kFrame);
    EXPECT_EQ(lines.lineCount(), 0u);
    lines.AddLine({0, 0, 0}, {1, 1, 1}, kRed);
    EXPECT_EQ(lines.lineCount(), 1u);

    // A runaway producer is capped rather than growing without end.
    for (std::size_t i = 0; i < DebugLines::kMaxLines + 10; ++i)
        lines.AddLine({0, 0, 0}, {1, 0, 0}, kRed);
    EXPECT_EQ(lines.lineCount(), DebugLines::kMaxLines);
}

class DebugLinesDrawing : public render_test::RenderFixture {};

TEST_F(DebugLinesDrawing, DrawsOverTheSceneInOneCallForOneFrame) {
    engine::Object& cam = world->scenes().active().CreateObject("Camera");
    cam.transform().SetPosition({0.0f, 0.0f, -5.0f});
    cam.transform().LookAt({0.0f, 0.0f, 0.0f});
    cam.AddComponent<engine::Camera>()->clearColor = {0.0f, 0.0f, 0.0f, 1.0f};
    // A blue box stands between the camera and the line.
    render_test::AddMesh(*world, "Box", engine::MeshShape::Box, Vec3{1.0f}, {0.0f, 0.0f, -1.0f},
                         {0.0f, 0.0f, 1.0f, 1.0f});
    // The camera looks level at y = 0, so that line falls near row 60 of 120; a few rows either
    // side absorb rounding. Column 80 is where the box stands, and the low blue limit keeps its
    // colour from counting.
    const auto redNearMiddleRow = [&] {
        for (int y = 57; y <= 63; ++y) {
            const Vec4 c = PixelAt(80, y);
            if (c.r > 0.8f && c.b < 0.3f)
                return true;
        }
        return false;
    };

    world->Tick(kFrame);
    const int sceneCalls = render->drawCalls();
    EXPECT_FALSE(redNearMiddleRow());

    DebugLines& lines = DebugLines::Install(*world);
    world->Tick(kFrame);  // a new frame: segments are added within it
    // This line passes behind the box, so red at the centre shows that depth does not hide it.
    lines.AddLine({-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, kRed);
    lines.AddLine({-3.0f, 1.0f, 0.0f}, {3.0f, 1.0f, 0.0f}, kRed);
    // Render draws again without a Tick, which would have dropped the segments just added.
    render->Render(*world);
    EXPECT_TRUE(redNearMiddleRow());
    // Two segments cost one extra draw call, not two.
    EXPECT_EQ(render->drawCalls(), sceneCalls + 1);
    EXPECT_EQ(render->stats().debugLines, 2);

    world->Tick(kFrame);
    EXPECT_FALSE(redNearMiddleRow());
    EXPECT_EQ(render->drawCalls(), sceneCalls);
}

}  // namespace
