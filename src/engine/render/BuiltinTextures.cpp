/*
 * Draws the built-in pictures pixel by pixel and stores them in a texture library by name. Each
 * shape is a small function giving the coverage at a point, which a shared helper samples over a
 * square and writes as alpha.
 */
#include "engine/render/BuiltinTextures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace engine {

namespace {

// White pictures whose alpha comes from `coverage(x, y)` with x, y in −1..1.
template <class Fn>
Image Shape(int side, Fn coverage) {
    Image image;
    image.width = side;
    image.height = side;
    // Colour stays white even where alpha will be 0, so filtering blends no dark fringe into the
    // edges.
    image.rgba.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4, 255);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Samples at pixel centres: with side 64, x = 0 gives -0.984 and x = 63 gives 0.984,
            // which keeps the shape symmetric.
            const float fx = (static_cast<float>(x) + 0.5f) / static_cast<float>(side) * 2.0f - 1.0f;
            const float fy = (static_cast<float>(y) + 0.5f) / static_cast<float>(side) * 2.0f - 1.0f;
            const float a = std::clamp(coverage(fx, fy), 0.0f, 1.0f);
            image.Pixel(x, y)[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    }
    return image;
}

}  // namespace

void BuiltinTextures::PutInto(TextureLibrary& library) {
    Image white;
    white.width = 1;
    white.height = 1;
    white.rgba = {255, 255, 255, 255};
    library.Put(std::string(TextureLibrary::kWhite), std::move(white));

    // Dense in the middle, fading smoothly to nothing at the rim.
    library.Put(std::string(kBlob), Shape(64, [](float x, float y) {
                    const float r = std::sqrt(x * x + y * y);
                    const float t = std::clamp(1.0f - r, 0.0f, 1.0f);
                    return t * t * (3.0f - 2.0f * t);
                }));
    library.Put(std::string(kDisc), Shape(32, [](float x, float y) {
                    const float r = std::sqrt(x * x + y * y);
                    // One pixel of 32 is 1/16 wide in these coordinates, so the factor 16 makes
                    // the rim fade over about one pixel; the clamp in Shape cuts off the rest.
                    return (1.0f - r) * 16.0f;
                }));
    // Five points: the radius swings between the inner and outer radius with the angle.
    library.Put(std::string(kStar), Shape(64, [](float x, float y) {
                    constexpr float kPi = std::numbers::pi_v<float>;
                    const float r = std::sqrt(x * x + y * y);
                    // Zero points towards row 0, so one tip of the star lies there.
                    const float angle = std::atan2(x, -y);
                    const float sector =
                        std::fmod(angle + 2.0f * kPi, 2.0f * kPi / 5.0f) / (2.0f * kPi / 5.0f);
                    // The sector runs 0..1 from tip to tip: 0 gives radius 0.95 (tip), 0.5 gives
                    // 0.45 (notch).
                    const float edge = 0.45f + 0.5f * std::abs(sector * 2.0f - 1.0f);
                    return (edge - r) * 24.0f;
                }));
}

}  // namespace engine
