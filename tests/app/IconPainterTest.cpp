#include "app/IconPainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using app::IconPainter;

// The mean of the `factor` x `factor` block of `big` that makes pixel (x, y) of the smaller picture.
double BlockMean(const engine::Image& big, int factor, int x, int y, int channel) {
    double sum = 0.0;
    for (int dy = 0; dy < factor; ++dy)
        for (int dx = 0; dx < factor; ++dx)
            sum += big.Pixel(x * factor + dx, y * factor + dy)[channel];
    return sum / (factor * factor);
}

TEST(IconPainterTest, EverySizeIsThePictureOnARoundedSquare) {
    for (const int size : IconPainter::kSizes) {
        SCOPED_TRACE(size);
        const engine::Image icon = IconPainter::Paint(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        EXPECT_EQ(icon.Pixel(0, 0)[3], 0);  // the corners stay clear for the desktop's background
        EXPECT_EQ(icon.Pixel(size - 1, size - 1)[3], 0);
        EXPECT_EQ(icon.Pixel(size / 2, size / 2)[3], 255);
    }
    EXPECT_TRUE(IconPainter::Paint(0).empty());
}

TEST(IconPainterTest, TheWindowsSmallIconIsTheLargeOneScaledDown) {
    // One set of shapes for every size: the 64 px icon is the 512 px one seen from further away.
    const engine::Image small = IconPainter::Paint(64);
    const engine::Image large = IconPainter::Paint(512);
    double difference = 0.0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            for (int channel = 0; channel < 4; ++channel)
                difference += std::abs(small.Pixel(x, y)[channel] - BlockMean(large, 8, x, y, channel));
    // Edges sampled 16 times a pixel against 1024 differ by a few levels; a shape out of place by far more.
    EXPECT_LT(difference / (64 * 64 * 4), 5.0);
}

}  // namespace
