#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// Pixels in CPU memory: 8-bit RGBA, rows top to bottom, no padding. Fonts, flags, downloaded pictures
/// and generated textures all meet the renderer in this form.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* Pixel(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

}  // namespace engine
