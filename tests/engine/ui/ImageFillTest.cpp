/*
 * Draws a single 200 × 200 image with different fill settings and measures the triangles that come
 * out. Linear fills are checked by corner positions and texture coordinates, radial fills by
 * covered area, and the aspect option by the rectangle the image chooses to draw in.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/core/TextureLibrary.h"

using engine::DrawList2D;
using engine::UiImage;
using engine::Vec2;

namespace {

/// The area covered by the list's triangles.
float CoveredArea(const DrawList2D& list) {
    // Half the cross product of two edges gives a triangle's area, and the absolute value makes
    // winding irrelevant. Overlapping triangles count twice, so a fill that covers a spot twice
    // shows as too large.
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < list.vertices.size(); i += 3) {
        const Vec2 a = list.vertices[i].position;
        const Vec2 b = list.vertices[i + 1].position;
        const Vec2 c = list.vertices[i + 2].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

class ImageFill : public ui_testing::UiFixture {
protected:
    ImageFill() {
        auto& canvas = MakeCanvas();
        auto& o = Make("Timer", &canvas);
        Rect(o, {0, 0}, {0, 0}, {300, 300}, {200, 200});  // 200..400 on both axes
        image = o.AddComponent<UiImage>();
        image->type = UiImage::Type::Filled;
    }
    // Returns the one shared list, redrawn: references from earlier calls show the new contents,
    // so a test must finish with one drawing before asking for the next.
    const DrawList2D& Drawn() {
        list.Clear();
        ui.Draw(world, list);
        return list;
    }
    UiImage* image;
    DrawList2D list;
};

TEST_F(ImageFill, HorizontalAndVerticalFillsCutTheQuadAndItsPicture) {
    image->fillAmount = 0.25f;
    const DrawList2D& left = Drawn();
    ASSERT_EQ(left.vertices.size(), 6u);
    EXPECT_EQ(left.batches[0].texture, engine::TextureLibrary::kWhite);
    EXPECT_FLOAT_EQ(CoveredArea(left), 200.0f * 50.0f);
    // The picture is cut, not squeezed: a quarter of the width shows a quarter of the texture.
    EXPECT_FLOAT_EQ(left.vertices[2].uv.x, 0.25f);  // bottom-right corner

    image->fillMethod = UiImage::FillMethod::Vertical;
    image->fillOrigin = 0;  // from the bottom: the lowest quarter on screen is the largest y (y down)
    const DrawList2D& bottom = Drawn();
    // The rectangle spans 200..400 from the bottom, so its lowest quarter ends at 250, which is
    // 1750 when counted down from the top of the 2000-pixel screen.
    EXPECT_FLOAT_EQ(bottom.vertices[0].position.y, 2000.0f - 250.0f);
    EXPECT_FLOAT_EQ(bottom.vertices[0].uv.y, 0.75f);

    image->fillAmount = 0.0f;
    EXPECT_TRUE(Drawn().vertices.empty());
}

TEST_F(ImageFill, RadialFillCoversItsShareOfTheRectangle) {
    image->fillMethod = UiImage::FillMethod::Radial360;
    for (int origin = 0; origin < 4; ++origin) {
        for (bool clockwise : {true, false}) {
            for (float amount : {0.125f, 0.25f, 0.5f, 0.75f, 1.0f}) {
                image->fillOrigin = origin;
                image->fillClockwise = clockwise;
                image->fillAmount = amount;
                // The amounts are multiples of 45 degrees, for which a sector of a square has
                // exactly its share of the area: an eighth is a triangle of 100 × 100 / 2 = 5000 =
                // 0.125 × 40000. Other angles would not match this formula.
                EXPECT_NEAR(CoveredArea(Drawn()), amount * 200.0f * 200.0f, 1.0f)
                    << "origin " << origin << " clockwise " << clockwise << " amount " << amount;
            }
        }
    }
}

TEST_F(ImageFill, PreserveAspectCentresThePictureAtItsOwnShape) {
    auto& textures = world.Own(std::make_unique<engine::TextureLibrary>());
    engine::Image wide;
    wide.width = 4;
    wide.height = 2;
    wide.rgba.assign(4 * 2 * 4, 255);
    textures.Put("flag", wide);
    image->type = UiImage::Type::Simple;
    image->texture = "flag";
    image->preserveAspect = true;
    const engine::ScreenRect r =
        image->DrawnRect(image->GetComponent<engine::UiRect>()->screenRect(), &textures);
    // The picture is twice as wide as high, so it keeps the full 200 pixels of width, takes 100 of
    // height and leaves 50 free above and below.
    EXPECT_EQ(r, (engine::ScreenRect{{200, 250}, {400, 350}}));
}

}  // namespace
