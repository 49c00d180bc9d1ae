#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class FlagShapeKind {
    HorizontalStripes,
    VerticalStripes,
    Rect,
    Cross,
    Saltire,
    Band,
    Disc,
    Star,
    Polygon
};

/// One layer of a flag's design, painted over the layers before it. Positions are fractions of the
/// flag's width (x) and height (y) from its top-left corner; radii and half-thicknesses are fractions of
/// its height, so discs stay round and crosses even.
struct FlagShape {
    FlagShapeKind kind = FlagShapeKind::Rect;
    /// 0xRRGGBB.
    std::uint32_t color = 0;
    /// Stripes: one colour each, with relative widths (all 1 when empty).
    std::vector<std::uint32_t> stripes;
    std::vector<float> weights;
    /// Polygon corners; a rectangle's two corners.
    std::vector<Vec2> points;
    Vec2 center{0.5f, 0.5f};
    float radius = 0.0f;
    /// Half-thickness of crosses and bands; for stars the inner radius as a fraction of the outer one.
    float thickness = 0.0f;
    int starPoints = 5;
    /// Bands: true rises from the bottom-left corner to the top-right one.
    bool rising = true;

    static FlagShape Horizontal(std::vector<std::uint32_t> colors, std::vector<float> weights = {});
    static FlagShape Vertical(std::vector<std::uint32_t> colors, std::vector<float> weights = {});
    static FlagShape Box(std::uint32_t color, float x0, float y0, float x1, float y1);
    /// A cross through `center` (x = 0.5 for a centred one, about 0.36 for a Nordic one).
    static FlagShape CrossAt(std::uint32_t color, Vec2 center, float halfThickness);
    static FlagShape DiagonalCross(std::uint32_t color, float halfThickness);
    static FlagShape DiagonalBand(std::uint32_t color, float halfThickness, bool rising);
    static FlagShape Circle(std::uint32_t color, Vec2 center, float radius);
    static FlagShape StarAt(std::uint32_t color, Vec2 center, float radius, int points = 5,
                            float inner = 0.382f);
    static FlagShape Poly(std::uint32_t color, std::vector<Vec2> points);
};

}  // namespace engine
