#pragma once

namespace engine {

/// A rectangle of whole pixels in a bitmap, top-left corner and size.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelRect&) const = default;

    bool Overlaps(const PixelRect& other) const {
        return x < other.x + other.width && other.x < x + width && y < other.y + other.height &&
               other.y < y + height;
    }
    bool Inside(int areaWidth, int areaHeight) const {
        return x >= 0 && y >= 0 && width > 0 && height > 0 && x + width <= areaWidth &&
               y + height <= areaHeight;
    }
};

}  // namespace engine
