/*
 * Checks how anchors, pivots, sizes and the canvas scaler turn into screen rectangles, in pixels
 * with y counted up from the bottom. A table of cases runs through one parameterised test;
 * separate tests cover nested scaling and moving an element to another parent.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

using engine::ScreenRect;
using engine::UiRect;
using engine::Vec2;

namespace {

struct RectCase {
    const char* name;
    Vec2 screen;
    float match;  // the scaler's blend between the reference width (0) and height (1)
    // Size adds to the span between the anchors. In TallPhoneInsetStretch the anchors span 1080
    // and the size is -40, which leaves 1040 pixels, from 20 to 1060. With both anchors on one
    // point, the size is the whole extent.
    Vec2 anchorMin, anchorMax, pivot, position, size;
    // The width ratio to the power of 1 - match, times the height ratio to the power of match. For
    // 1920 × 1080 at 0.5 that is √(1.7778 × 0.5625) = 1. Positions and sizes are multiplied by it,
    // so 20 becomes 11.25 at 0.5625.
    float scaleFactor;
    ScreenRect expected;
};

// Reference resolution 1080 × 1920 throughout.
const RectCase kCases[] = {
    {"TallPhoneStretch",
     {1080, 2340},
     0.0f,
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     1.0f,
     {{0, 0}, {1080, 2340}}},
    {"TallPhoneTopBar",
     {1080, 2340},
     0.0f,
     {0.5f, 1},
     {0.5f, 1},
     {0.5f, 1},
     {0, -50},
     {600, 200},
     1.0f,
     {{240, 2090}, {840, 2290}}},
    {"TallPhoneInsetStretch",
     {1080, 2340},
     0.0f,
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 10},
     {-40, -60},
     1.0f,
     {{20, 40}, {1060, 2320}}},
    // (2340 / 1920)^0.6: the blend that tall screens get.
    {"TallPhoneBlendedCentre",
     {1080, 2340},
     0.6f,
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 100},
     1.126027f,
     {{483.6987f, 1113.6987f}, {596.3013f, 1226.3013f}}},
    {"LandscapeMatchWidthStretch",
     {1920, 1080},
     0.0f,
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     1.777778f,
     {{0, 0}, {1920, 1080}}},
    {"LandscapeMatchWidthTopBar",
     {1920, 1080},
     0.0f,
     {0.5f, 1},
     {0.5f, 1},
     {0.5f, 1},
     {0, -50},
     {600, 200},
     1.777778f,
     {{426.6667f, 635.5556f}, {1493.3333f, 991.1111f}}},
    {"LandscapeMatchHeightCorner",
     {1920, 1080},
     1.0f,
     {0, 0},
     {0, 0},
     {0, 0},
     {20, 30},
     {100, 50},
     0.5625f,
     {{11.25f, 16.875f}, {67.5f, 45.0f}}},
    {"LandscapeHalfBlendRightEdge",
     {1920, 1080},
     0.5f,
     {1, 0.5f},
     {1, 0.5f},
     {1, 0.5f},
     {-10, 0},
     {200, 100},
     1.0f,
     {{1710, 490}, {1910, 590}}},
};

// Joins the UI fixture with gtest's parameter interface, so each table row gets a new world and
// canvas.
class AnchorsAndScaler : public ui_testing::UiFixture, public ::testing::WithParamInterface<RectCase> {};

TEST_P(AnchorsAndScaler, GiveTheExpectedScreenRectangle) {
    const RectCase& c = GetParam();
    input.SetScreenSize(c.screen);
    auto& canvas = MakeCanvas();
    auto* scaler = canvas.AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = c.match;
    auto& element = Make("Element", &canvas);
    const UiRect& rect = Rect(element, c.anchorMin, c.anchorMax, c.position, c.size, c.pivot);

    // The factor is checked before the rectangle, so a failure shows whether scaling or anchoring
    // went wrong. The tolerances allow for the rounded decimals in the table.
    EXPECT_NEAR(canvas.GetComponent<engine::Canvas>()->scaleFactor(), c.scaleFactor, 1e-4f);
    const ScreenRect r = rect.screenRect();
    EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-2f);
    EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-2f);
    EXPECT_NEAR(r.max.x, c.expected.max.x, 1e-2f);
    EXPECT_NEAR(r.max.y, c.expected.max.y, 1e-2f);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Screens, AnchorsAndScaler, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

using Layout = ui_testing::UiFixture;

TEST_F(Layout, ChildrenFollowTheirParentAndItsScaleAboutThePivot) {
    auto& canvas = MakeCanvas();
    auto& box = Make("Box", &canvas);
    Rect(box, {0, 0}, {0, 0}, {300, 400}, {200, 100});  // 200..400 × 350..450
    auto& inner = Make("Inner", &box);
    const UiRect& innerRect = Rect(inner, {0, 0}, {1, 1}, {0, 0}, {-20, -20});
    EXPECT_EQ(innerRect.screenRect(), (ScreenRect{{210, 360}, {390, 440}}));

    box.transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    // Halved about the box's centre at (300, 400): the inner half extents of 90 and 40 shrink to
    // 45 and 20. The child's own scale is untouched; it follows its parent's.
    EXPECT_EQ(innerRect.screenRect(), (ScreenRect{{255, 380}, {345, 420}}));
    box.transform().SetLocalScale({0.0f, 0.0f, 1.0f});
    // A zero scale must collapse to an empty size, not to an undefined one.
    EXPECT_EQ(innerRect.screenRect().size(), Vec2(0.0f));
}

TEST_F(Layout, ReparentingKeepsTheScreenPlacementUntilTheAnchoredPositionChanges) {
    input.SetScreenSize({1080, 2340});
    auto& canvas = MakeCanvas();
    // A scaled canvas makes the test stricter, since the new anchored position has to be converted
    // from pixels back to canvas units.
    canvas.AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 1.0f;
    auto& container = Make("Container", &canvas);
    Rect(container, {0.5f, 1}, {0.5f, 1}, {0, -300}, {500, 300});
    auto& block = Make("Block", &canvas);
    UiRect& blockRect = Rect(block, {0, 0}, {0, 0}, {200, 500}, {240, 120});

    const ScreenRect before = blockRect.screenRect();
    // SetParent must rework the anchored position so that the pixels stay the same although the
    // anchors now refer to the container. The comparison allows for rounding on the way there and
    // back.
    ASSERT_TRUE(blockRect.SetParent(container.GetComponent<UiRect>()));
    EXPECT_EQ(block.transform().parent(), &container.transform());
    const ScreenRect after = blockRect.screenRect();
    EXPECT_NEAR(after.min.x, before.min.x, 1e-2f);
    EXPECT_NEAR(after.min.y, before.min.y, 1e-2f);
    EXPECT_NEAR(after.max.x, before.max.x, 1e-2f);
    EXPECT_NEAR(after.max.y, before.max.y, 1e-2f);

    // Now the block sits at the container's anchor (its bottom-left corner), pivot on it.
    blockRect.anchoredPosition = {0, 0};
    const ScreenRect containerRect = container.GetComponent<UiRect>()->screenRect();
    EXPECT_NEAR(blockRect.screenRect().center().x, containerRect.min.x, 1e-2f);
    EXPECT_NEAR(blockRect.screenRect().center().y, containerRect.min.y, 1e-2f);

    // The block is now a child of the container, so this would close a loop in the hierarchy; it
    // must be refused with false.
    EXPECT_FALSE(container.GetComponent<UiRect>()->SetParent(&blockRect));
}

}  // namespace
