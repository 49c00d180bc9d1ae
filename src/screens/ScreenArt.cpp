#include "screens/ScreenArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>

#include "engine/core/Image.h"
#include "engine/core/Math.h"
#include "engine/core/TextureLibrary.h"
#include "engine/core/World.h"

namespace screens {

namespace {

/// White pixels whose alpha is `coverage(x, y)` at each pixel centre (pixel units, y down).
engine::Image Draw(int width, int height, const std::function<float(float, float)>& coverage) {
    engine::Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.Pixel(x, y);
            const float a =
                std::clamp(coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 0.0f, 1.0f);
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    }
    return image;
}

/// Coverage of a rounded rectangle of `w` x `h` with corner radius `r`, anti-aliased over one pixel.
float RoundedRect(float x, float y, float w, float h, float r) {
    const float qx = std::abs(x - w / 2) - (w / 2 - r);
    const float qy = std::abs(y - h / 2) - (h / 2 - r);
    const float outside =
        std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
    return 0.5f - (outside - r);
}

/// Whether (x, y) lies inside the polygon `points` (even-odd rule).
bool Inside(const std::array<engine::Vec2, 10>& points, float x, float y) {
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const engine::Vec2& a = points[i];
        const engine::Vec2& b = points[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

/// Coverage of a five-pointed star filling a `size` square, point up, from 4 x 4 samples per pixel.
float Star(float x, float y, float size) {
    constexpr float kPi = std::numbers::pi_v<float>;
    std::array<engine::Vec2, 10> points;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float radius = (i % 2 == 0 ? 0.49f : 0.22f) * size;
        const float angle = static_cast<float>(i) * kPi / 5;
        points[i] = {size / 2 + radius * std::sin(angle), size * 0.53f - radius * std::cos(angle)};
    }
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            if (Inside(points, x - 0.5f + (static_cast<float>(sx) + 0.5f) / 4,
                       y - 0.5f + (static_cast<float>(sy) + 0.5f) / 4))
                ++hits;
        }
    }
    return static_cast<float>(hits) / 16.0f;
}

}  // namespace

void ScreenArt::PutInto(engine::TextureLibrary& library) {
    // Every screen wakes one of these on each level load: paint only what the library lacks.
    auto put = [&library](std::string_view name, int width, int height,
                          const std::function<float(float, float)>& coverage) {
        if (!library.Has(name))
            library.Put(std::string(name), Draw(width, height, coverage));
    };
    put(kPill, 512, 128, [](float x, float y) { return RoundedRect(x, y, 512, 128, 63); });
    put(kPanel, 256, 256, [](float x, float y) { return RoundedRect(x, y, 256, 256, 44); });
    put(kDisc, 128, 128, [](float x, float y) { return 63.0f - std::hypot(x - 64, y - 64) + 0.5f; });
    put(kStar, 128, 128, [](float x, float y) { return Star(x, y, 128); });
    put(kRing, 256, 256, [](float x, float y) {
        const float d = std::hypot(x - 128, y - 128);
        return std::min(127.0f - d, d - 96.0f) + 0.5f;
    });
    put(kGloss, 8, 64, [](float, float y) { return 0.55f * (1.0f - y / 64.0f); });
}

void ScreenArt::Awake() {
    if (auto* library = world().Find<engine::TextureLibrary>())
        PutInto(*library);
}

}  // namespace screens
