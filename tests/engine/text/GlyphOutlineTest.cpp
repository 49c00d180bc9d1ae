#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/text/GlyphOutline.h"

namespace {

engine::Image Blank(int size) {
    engine::Image image;
    image.width = size;
    image.height = size;
    image.rgba.assign(static_cast<std::size_t>(size * size * 4), 0);
    return image;
}

/// One fully covered pixel in the middle of a picture, its outline painted with a pen of radius 4: a
/// round spot, as wide along the diagonals as along the axes, with a soft rim of one pixel.
TEST(GlyphOutline, APenOfOneRadiusReachesEquallyInEveryDirection) {
    constexpr int kSize = 21;
    constexpr int kMiddle = 10;
    constexpr float kRadius = 4.0f;
    engine::Image coverage = Blank(kSize);
    coverage.Pixel(kMiddle, kMiddle)[3] = 255;
    engine::Image outline = Blank(kSize);
    engine::GlyphOutline::Paint(coverage, engine::PixelRect{kMiddle, kMiddle, 1, 1}, 8, kRadius, outline);

    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float d = std::hypot(static_cast<float>(x - kMiddle), static_cast<float>(y - kMiddle));
            const float alpha = static_cast<float>(outline.Pixel(x, y)[3]) / 255.0f;
            const float expected = std::clamp(kRadius + 0.5f - d, 0.0f, 1.0f);
            EXPECT_NEAR(alpha, expected, 0.01f) << "at (" << x - kMiddle << ", " << y - kMiddle << ")";
        }
    }
}

/// Only the character's place grown by the margin is written: the neighbours in the atlas stay as they
/// are.
TEST(GlyphOutline, PaintsNoFurtherThanTheMargin) {
    engine::Image coverage = Blank(30);
    for (int y = 10; y < 20; ++y) {
        for (int x = 10; x < 20; ++x)
            coverage.Pixel(x, y)[3] = 255;
    }
    engine::Image outline = Blank(30);
    outline.Pixel(5, 15)[3] = 77;  // a neighbour's pixel
    engine::GlyphOutline::Paint(coverage, engine::PixelRect{10, 10, 10, 10}, 3, 6.0f, outline);
    EXPECT_EQ(outline.Pixel(5, 15)[3], 77);
    EXPECT_EQ(outline.Pixel(7, 15)[3], 255);
    EXPECT_EQ(outline.Pixel(15, 15)[3], 255);
}

}  // namespace
