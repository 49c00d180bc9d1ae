/*
 * Each builder starts from the default layer and sets the kind plus the fields that the painter
 * reads for that kind, taking vectors by value and moving them in.
 */
#include "engine/text/FlagShape.h"

namespace engine {

FlagShape FlagShape::Horizontal(std::vector<std::uint32_t> colors, std::vector<float> weights) {
    FlagShape s;
    s.kind = FlagShapeKind::HorizontalStripes;
    s.stripes = std::move(colors);
    s.weights = std::move(weights);
    return s;
}

FlagShape FlagShape::Vertical(std::vector<std::uint32_t> colors, std::vector<float> weights) {
    // Both stripe kinds store the same data, and only the kind tells the painter which axis to
    // compare.
    FlagShape s = Horizontal(std::move(colors), std::move(weights));
    s.kind = FlagShapeKind::VerticalStripes;
    return s;
}

FlagShape FlagShape::Box(std::uint32_t color, float x0, float y0, float x1, float y1) {
    FlagShape s;
    s.kind = FlagShapeKind::Rect;
    s.color = color;
    // The top-left corner has to come first: the painter tests against point 0 as the lower limit
    // and point 1 as the upper, so swapped corners cover nothing.
    s.points = {{x0, y0}, {x1, y1}};
    return s;
}

FlagShape FlagShape::CrossAt(std::uint32_t color, Vec2 center, float halfThickness) {
    FlagShape s;
    s.kind = FlagShapeKind::Cross;
    s.color = color;
    s.center = center;
    s.thickness = halfThickness;
    return s;
}

FlagShape FlagShape::DiagonalCross(std::uint32_t color, float halfThickness) {
    FlagShape s;
    s.kind = FlagShapeKind::Saltire;
    s.color = color;
    s.thickness = halfThickness;
    return s;
}

FlagShape FlagShape::DiagonalBand(std::uint32_t color, float halfThickness, bool rising) {
    FlagShape s;
    s.kind = FlagShapeKind::Band;
    s.color = color;
    s.thickness = halfThickness;
    s.rising = rising;
    return s;
}

FlagShape FlagShape::Circle(std::uint32_t color, Vec2 center, float radius) {
    FlagShape s;
    s.kind = FlagShapeKind::Disc;
    s.color = color;
    s.center = center;
    s.radius = radius;
    return s;
}

FlagShape FlagShape::StarAt(std::uint32_t color, Vec2 center, float radius, int points, float inner) {
    FlagShape s;
    s.kind = FlagShapeKind::Star;
    s.color = color;
    s.center = center;
    s.radius = radius;
    s.starPoints = points;
    // A ratio, not a length: radius 0.2 with inner 0.382 puts the notches 0.0764 from the centre.
    s.thickness = inner;
    return s;
}

FlagShape FlagShape::Poly(std::uint32_t color, std::vector<Vec2> points) {
    FlagShape s;
    s.kind = FlagShapeKind::Polygon;
    s.color = color;
    s.points = std::move(points);
    return s;
}

}  // namespace engine
