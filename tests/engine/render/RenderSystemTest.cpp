/*
 * Draws small scenes into the fixture's hidden 160 by 120 window and judges them by pixels read
 * back and by the renderer's counters. A test fills the world, ticks it to draw, and only then
 * reads pixels or stats, since both describe the last frame. One test compares a whole picture
 * with a stored golden image, while parameterized suites cover batching and the shrinking of
 * textures. Shared libraries and the 2D draw list reach the renderer by being handed to the world
 * with Own.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <stb_image_write.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "DemoScene.h"
#include "RenderFixture.h"
#include "engine/core/DrawList2D.h"
#include "engine/core/TextureLibrary.h"
#include "engine/render/MaterialLibrary.h"

using engine::MeshShape;
using engine::Vec3;
using engine::Vec4;
using render_test::AddMesh;
using render_test::RenderFixture;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The folder is derived from this source file's path as the compiler saw it, so the golden image
// is read from, and written to, the source tree.
std::filesystem::path GoldenDir() {
    return std::filesystem::path(__FILE__).parent_path() / "golden";
}

// The black background cannot pass for red, so a red pixel has to come from a mesh.
void LookFrom(engine::World& world, const Vec3& from, const Vec3& at) {
    engine::Object& cam = world.scenes().active().CreateObject("Camera");
    cam.transform().SetPosition(from);
    cam.transform().LookAt(at);
    cam.AddComponent<engine::Camera>()->clearColor = {0.0f, 0.0f, 0.0f, 1.0f};
}

// The red limit is well below 1 so that a shaded face still counts.
bool IsRed(const Vec4& c) {
    return c.r > 0.4f && c.g < 0.2f && c.b < 0.2f;
}

class RenderSystemTest : public RenderFixture {};

TEST_F(RenderSystemTest, DemoSceneMatchesTheGoldenImage) {
    render_test::BuildDemoScene(*world);
    // Twenty fixed steps come to a third of a second, so the confetti is caught in flight at the
    // same simulated time on each run.
    for (int i = 0; i < 20; ++i)
        world->Tick(kFrame);
    const engine::Image frame = render->CaptureFrame();
    const std::filesystem::path golden = GoldenDir() / "demo_160x120.png";
    // Only the presence of the variable counts, whatever its value. The run then writes the image
    // and skips the comparison, so a second run without it is needed to test anything.
    if (std::getenv("TI_UPDATE_GOLDEN") != nullptr) {
        ASSERT_TRUE(render->SaveScreenshot(golden.string()));
        GTEST_SKIP() << "golden image written to " << golden;
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    // Asking for 4 channels makes the loaded bytes line up with the frame's RGBA data whatever the
    // file stores.
    stbi_uc* expected = stbi_load(golden.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(expected, nullptr) << "missing " << golden << " (run with TI_UPDATE_GOLDEN=1 to make it)";
    ASSERT_EQ(w, frame.width);
    ASSERT_EQ(h, frame.height);
    // Drivers differ in the last bit of filtering: a small mean difference, few pixels far off.
    double sum = 0.0;
    int farOff = 0;
    // This counts channel values, not pixels: 160 * 120 * 4 = 76800. So fewer than 768 values may
    // be more than 48 off, and the mean difference must stay under 2 of 255.
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    for (std::size_t i = 0; i < n; ++i) {
        const int d = std::abs(static_cast<int>(expected[i]) - static_cast<int>(frame.rgba[i]));
        sum += d;
        if (d > 48)
            ++farOff;
    }
    stbi_image_free(expected);
    // The actual picture is saved before the checks, so the path in a failure message leads to a
    // file from this run.
    const std::string actual =
        (std::filesystem::path(TI_TEST_BINARY_DIR) / "demo_160x120_actual.png").string();
    render->SaveScreenshot(actual);
    EXPECT_LT(sum / static_cast<double>(n), 2.0) << "see " << actual;
    EXPECT_LT(farOff, static_cast<int>(n / 100)) << "see " << actual;
}

TEST_F(RenderSystemTest, ObjectsOnTheRightAppearOnTheRightAndUpFacingPlanesFromAbove) {
    LookFrom(*world, {0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f});
    AddMesh(*world, "Right", MeshShape::Box, Vec3{1.0f}, {1.5f, 0.0f, 0.0f}, {1, 0, 0, 1});
    world->Tick(kFrame);
    // The camera looks along +z with +x to its right, so the box belongs right of the centre
    // column, 80. The mirrored pixel catches a flipped image.
    EXPECT_TRUE(IsRed(PixelAt(120, 60)));
    EXPECT_FALSE(IsRed(PixelAt(40, 60)));

    // A plane is one-sided: seen from above it shows, from below it is culled.
    for (const float eyeY : {5.0f, -5.0f}) {
        // A fresh world drops the camera and floor of the previous scene. The render pointer
        // belonged to the world being replaced, so it has to be set again before its next use.
        world = std::make_unique<engine::World>(7);
        render = &world->AddSystem<engine::RenderSystem>(*window);
        // The small z offset keeps the view from being exactly vertical, where the viewing
        // direction and the up axis would be parallel.
        LookFrom(*world, {0.0f, eyeY, -0.01f}, {0.0f, 0.0f, 0.0f});
        AddMesh(*world, "Floor", MeshShape::Plane, {4.0f, 1.0f, 4.0f}, {0.0f, 0.0f, 0.0f}, {1, 0, 0, 1});
        world->Tick(kFrame);
        EXPECT_EQ(IsRed(PixelAt(80, 60)), eyeY > 0.0f) << "eye at y " << eyeY;
    }
}

// The build function adds to a world that already has a camera. The count is the number of mesh
// batches expected after one tick.
struct BatchCase {
    std::string name;
    std::function<void(engine::World&)> build;
    int meshBatches;
};

// RenderFixture already derives from the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring that base in a second time.
class RenderBatching : public RenderFixture, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(RenderBatching, DrawsOnceForEachMeshAndMaterial) {
    LookFrom(*world, {0.0f, 4.0f, -8.0f}, {0.0f, 0.0f, 0.0f});
    GetParam().build(*world);
    world->Tick(kFrame);
    EXPECT_EQ(render->stats().meshBatches, GetParam().meshBatches);
    // Total draw calls must equal the mesh batches, so a case may hold only meshes: a label or a
    // shadow would raise this count alone.
    EXPECT_EQ(render->stats().drawCalls, GetParam().meshBatches);
}

void Capsules(engine::World& world, int count, bool varyColor) {
    for (int i = 0; i < count; ++i) {
        const float k = static_cast<float>(i);
        // With varyColor the red part runs from 0 to 0.9 over ten capsules. Alpha stays 1, so they
        // all remain opaque.
        AddMesh(world, "C", MeshShape::Capsule, {0.5f, 1.0f, 0.5f}, {k - 3.0f, 0.0f, 0.0f},
                varyColor ? Vec4{k / 10.0f, 0.5f, 0.5f, 1.0f} : Vec4{1.0f});
    }
}

// Colour travels with each instance and does not split a batch. A different texture, transparency,
// shape or size does.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderBatching,
    ::testing::Values(
        BatchCase{"Empty", [](engine::World&) {}, 0},
        BatchCase{"TenCapsulesOneMaterial", [](engine::World& w) { Capsules(w, 10, false); }, 1},
        BatchCase{"ColoursRideAlongInOneBatch", [](engine::World& w) { Capsules(w, 10, true); }, 1},
        BatchCase{"ATextureSplitsTheBatch",
                  [](engine::World& w) {
                      Capsules(w, 4, false);
                      // Same capsule mesh as the others, so the texture alone accounts for the
                      // second batch.
                      AddMesh(w, "T", MeshShape::Capsule, {0.5f, 1.0f, 0.5f}, {2, 0, 0}, Vec4{1.0f})
                          .materials[0]
                          .texture = "render/disc";
                  },
                  2},
        BatchCase{"TransparentDrawsApart",
                  [](engine::World& w) {
                      Capsules(w, 4, false);
                      // Alpha below 1 makes this one transparent, which takes it out of the opaque
                      // batch although mesh and size match.
                      AddMesh(w, "Glass", MeshShape::Capsule, {0.5f, 1.0f, 0.5f}, {2, 0, 0}, {1, 1, 1, 0.5f});
                  },
                  2},
        BatchCase{"EachShapeAndSizeIsAMesh",
                  [](engine::World& w) {
                      // The capsules make one batch, the two unit boxes share another, and the box
                      // of size 2 needs a third.
                      Capsules(w, 3, false);
                      AddMesh(w, "B1", MeshShape::Box, Vec3{1.0f}, {0, 0, 2}, Vec4{1.0f});
                      AddMesh(w, "B2", MeshShape::Box, Vec3{1.0f}, {1, 0, 2}, Vec4{1.0f});
                      AddMesh(w, "B3", MeshShape::Box, Vec3{2.0f}, {2, 0, 2}, Vec4{1.0f});
                  },
                  3},
        BatchCase{"InactiveAndUnknownMeshesDrawNothing",
                  [](engine::World& w) {
                      Capsules(w, 2, false);
                      AddMesh(w, "Off", MeshShape::Box, Vec3{1.0f}, {0, 0, 2}, Vec4{1.0f})
                          .object()
                          .SetActive(false);
                      // A mesh name that cannot be found is skipped without spoiling the frame;
                      // only the capsules' batch remains.
                      auto& m = AddMesh(w, "Missing", MeshShape::Mesh, Vec3{1.0f}, {0, 0, 2}, Vec4{1.0f});
                      m.mesh = "no-such-mesh";
                  },
                  1}),
    [](const ::testing::TestParamInfo<BatchCase>& param) { return param.param.name; });

TEST_F(RenderSystemTest, SharedMaterialRecoloursEveryRendererThatNamesIt) {
    LookFrom(*world, {0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f});
    auto& library = world->Own(std::make_unique<engine::MaterialLibrary>());
    for (float x : {-1.5f, 1.5f}) {
        auto& r = AddMesh(*world, "Wall", MeshShape::Box, Vec3{1.0f}, {x, 0.0f, 0.0f}, Vec4{1.0f});
        // The slot's own colour is white, yet red is expected below: a named library material
        // takes precedence over it.
        r.materials[0].name = "EnvironmentColor";
    }
    library.Set("EnvironmentColor", engine::Material{"", {1, 0, 0, 1}, "", false});
    world->Tick(kFrame);
    EXPECT_TRUE(IsRed(PixelAt(40, 60)));
    EXPECT_TRUE(IsRed(PixelAt(120, 60)));
    // Changing the library is enough, with no renderer touched: the name is resolved again for the
    // next frame. Both walls still share one batch.
    library.Set("EnvironmentColor", engine::Material{"", {0, 0, 1, 1}, "", false});
    world->Tick(kFrame);
    const Vec4 c = PixelAt(40, 60);
    EXPECT_GT(c.b, 0.4f);
    EXPECT_LT(c.r, 0.2f);
    EXPECT_EQ(render->stats().meshBatches, 1);
}

TEST_F(RenderSystemTest, OverlayDrawsInPixelsFromTheTopLeftInListOrder) {
    auto& list = world->Own(std::make_unique<engine::DrawList2D>());
    const std::string white(engine::TextureLibrary::kWhite);
    // A quad is given by its two opposite corners, so this one covers x 0 to 20 and the next x 10
    // to 20. Pixel 15 lies in both and shows the later quad. No camera is needed for the overlay.
    list.AddQuad(white, {0, 0}, {20, 10}, {0, 0}, {1, 1}, {1, 0, 0, 1});
    list.AddQuad(white, {10, 0}, {20, 10}, {0, 0}, {1, 1}, {0, 1, 0, 1});  // over the red one's right half
    world->Tick(kFrame);
    EXPECT_TRUE(IsRed(PixelAt(5, 5)));
    EXPECT_GT(PixelAt(15, 5).g, 0.9f);
    // Row 115 is where the quad would appear if y were counted from the bottom.
    EXPECT_FALSE(IsRed(PixelAt(5, 115)));
    EXPECT_EQ(render->stats().drawCalls, 1);  // consecutive quads of one texture merge
}

// A red and blue checker drawn a few pixels small reads as their mix: its smaller levels exist and are
// averages, whatever the picture's size (odd sizes and single rows or columns included).
class MinifiedTexture : public RenderFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(MinifiedTexture, ShowsTheMeanOfItsPixels) {
    const auto [width, height] = GetParam();
    engine::Image checker;
    checker.width = width;
    checker.height = height;
    checker.rgba.resize(static_cast<std::size_t>(width * height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The colours also alternate when there is just one row or column, so each size
            // averages to about half red and half blue.
            const bool red = (x + y) % 2 == 0;
            std::uint8_t* p = checker.Pixel(x, y);
            p[0] = red ? 255 : 0;
            p[1] = 0;
            p[2] = red ? 0 : 255;
            p[3] = 255;
        }
    }
    world->Own(std::make_unique<engine::TextureLibrary>()).Put("checker", checker);
    auto& list = world->Own(std::make_unique<engine::DrawList2D>());
    // The corners enclose 2 by 2 pixels, so a 64 by 64 checker puts 32 by 32 texels on each. A
    // pixel taken from a single texel would lack red or blue; the 0.25 limits leave room around
    // the ideal 0.5.
    list.AddQuad("checker", {50, 50}, {52, 52}, {0, 0}, {1, 1}, {1, 1, 1, 1});
    world->Tick(kFrame);
    const Vec4 c = PixelAt(51, 51);
    EXPECT_GT(c.r, 0.25f);
    EXPECT_GT(c.b, 0.25f);
    EXPECT_LT(c.g, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MinifiedTexture,
                         ::testing::Values(std::pair{64, 64}, std::pair{99, 41}, std::pair{128, 1},
                                           std::pair{1, 77}));

TEST_F(RenderSystemTest, ScreenshotIsAPngOfTheFrameAndABadPathIsAnError) {
    render_test::BuildDemoScene(*world);
    world->Tick(kFrame);
    const std::string path = (std::filesystem::path(TI_TEST_BINARY_DIR) / "screenshot_test.png").string();
    // Removes the result of an earlier run, which could otherwise pass for a new screenshot. A
    // file that does not exist is no error here.
    std::filesystem::remove(path);
    ASSERT_TRUE(render->SaveScreenshot(path)) << render->error();
    int w = 0;
    int h = 0;
    int channels = 0;
    // stbi_info reads just the image's header and returns 1 on success, which is enough to check
    // format and size.
    ASSERT_EQ(stbi_info(path.c_str(), &w, &h, &channels), 1);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 120);
    // A path that cannot be written gives false and an error text.
    EXPECT_FALSE(render->SaveScreenshot("/no/such/folder/shot.png"));
    EXPECT_FALSE(render->error().empty());
}

TEST_F(RenderSystemTest, LabelsParticlesTrailsAndShadowsEachDrawAsOneBatchPerTexture) {
    render_test::BuildDemoScene(*world);
    world->Tick(kFrame);
    const engine::RenderStats& s = render->stats();
    // Also shows that the text resources were installed, since the demo scene leaves the label out
    // without them.
    EXPECT_EQ(s.labels, 1);
    // Four shadows share one draw, and so do the confetti particles; their number is left open
    // because only the batching matters here.
    EXPECT_GT(s.particles, 0);
    // Mesh batches, plus shadows (1), confetti (1), the label's outline, font and flags (3).
    EXPECT_EQ(s.drawCalls, s.meshBatches + 5);
}

}  // namespace
