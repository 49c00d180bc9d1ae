/*
 * Turns a stack of flag layers into opaque pixels. `Paint` prepares the layers once for the
 * target's aspect ratio, so the point tests that follow need no trigonometry and no repeated
 * scaling of corners. Each colour lookup then walks the layers from the last to the first and
 * stops at the one that covers the point. Stripes and rectangles compare plain fractions of the
 * flag, while the other shapes measure in units of its height.
 */
#include "engine/text/FlagPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

namespace {

// Samples per pixel along each axis.
constexpr int kSamples = 3;

// A shape ready for point tests, in "flag units": x runs 0..aspect, y runs 0..1.
struct Prepared {
    // Points into the design given to `Paint`, which has to outlive the prepared layers.
    const FlagShape* shape = nullptr;
    std::vector<Vec2> polygon;
    std::vector<float> bounds;  // stripe boundaries, 0..1
};

// Even-odd test: flips `inside` at each edge that a ray from `p` towards larger x crosses, so
// concave outlines such as stars work in either winding direction.
bool InsidePolygon(const std::vector<Vec2>& poly, Vec2 p) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[i];
        const Vec2 b = poly[j];
        // The first half holds only when the edge's ends lie on different sides of p.y, so
        // horizontal edges drop out and the division never sees a zero height.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Running sums of the weights over their total give each stripe's far edge: weights 1, 2, 1 become
// 0.25, 0.75, 1. Missing weights count as 1 and surplus ones are ignored.
std::vector<float> StripeBounds(const FlagShape& s) {
    std::vector<float> bounds;
    float total = 0.0f;
    for (std::size_t i = 0; i < s.stripes.size(); ++i)
        total += i < s.weights.size() ? s.weights[i] : 1.0f;
    float sum = 0.0f;
    for (std::size_t i = 0; i < s.stripes.size(); ++i) {
        sum += i < s.weights.size() ? s.weights[i] : 1.0f;
        // Without a positive total every boundary is 1, which gives the whole flag to the first
        // stripe.
        bounds.push_back(total > 0.0f ? sum / total : 1.0f);
    }
    return bounds;
}

Prepared Prepare(const FlagShape& s, float aspect) {
    Prepared p;
    p.shape = &s;
    if (s.kind == FlagShapeKind::HorizontalStripes || s.kind == FlagShapeKind::VerticalStripes) {
        p.bounds = StripeBounds(s);
    } else if (s.kind == FlagShapeKind::Polygon) {
        for (const Vec2& v : s.points)
            p.polygon.push_back({v.x * aspect, v.y});
    } else if (s.kind == FlagShapeKind::Star) {
        const int n = std::max(3, s.starPoints);
        const Vec2 c{s.center.x * aspect, s.center.y};
        for (int i = 0; i < 2 * n; ++i) {
            // The first point straight up.
            const float angle = std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
            // Even steps are tips and odd steps are notches, so five points make ten corners 36
            // degrees apart.
            const float r = (i % 2 == 0) ? s.radius : s.radius * s.thickness;
            p.polygon.push_back({c.x + r * std::sin(angle), c.y - r * std::cos(angle)});
        }
    }
    return p;
}

// The colour the shape gives the point, or false when it does not cover it.
bool Sample(const Prepared& p, Vec2 unit, float aspect, std::uint32_t& color) {
    const FlagShape& s = *p.shape;
    const Vec2 q{unit.x * aspect, unit.y};
    switch (s.kind) {
        case FlagShapeKind::HorizontalStripes:
        case FlagShapeKind::VerticalStripes: {
            if (s.stripes.empty())
                return false;
            const float t = s.kind == FlagShapeKind::HorizontalStripes ? unit.y : unit.x;
            std::size_t i = 0;
            // The last stripe is taken whatever its boundary, so rounding in the sums cannot push
            // the index past the colours. With boundaries 0.25, 0.75, 1, a point at 0.5 passes the
            // first and stops at stripe 1.
            while (i + 1 < p.bounds.size() && t >= p.bounds[i])
                ++i;
            color = s.stripes[i];
            return true;
        }
        case FlagShapeKind::Rect:
            // The far edges are exclusive, so two boxes that share an edge do not both claim the
            // points on it.
            if (s.points.size() < 2 || unit.x < s.points[0].x || unit.x >= s.points[1].x ||
                unit.y < s.points[0].y || unit.y >= s.points[1].y)
                return false;
            break;
        case FlagShapeKind::Cross:
            // A miss has to lie outside both arms. At aspect 1.5 with a centred cross of
            // half-thickness 0.1, the upright arm spans x from 0.65 to 0.85.
            if (std::abs(q.x - s.center.x * aspect) >= s.thickness &&
                std::abs(q.y - s.center.y) >= s.thickness)
                return false;
            break;
        case FlagShapeKind::Saltire:
        case FlagShapeKind::Band: {
            // Length of the diagonal (aspect, 1); dividing by it turns the two line equations
            // below into perpendicular distances, so the bands keep their thickness at any aspect
            // ratio.
            const float norm = std::sqrt(aspect * aspect + 1.0f);
            const float falling = std::abs(q.x - q.y * aspect) / norm;
            const float risingDistance = std::abs(q.x + (q.y - 1.0f) * aspect) / norm;
            const bool hit = s.kind == FlagShapeKind::Saltire
                                 ? std::min(falling, risingDistance) < s.thickness
                                 : (s.rising ? risingDistance : falling) < s.thickness;
            if (!hit)
                return false;
            break;
        }
        case FlagShapeKind::Disc: {
            const Vec2 d = q - Vec2{s.center.x * aspect, s.center.y};
            if (d.x * d.x + d.y * d.y >= s.radius * s.radius)
                return false;
            break;
        }
        case FlagShapeKind::Star:
        case FlagShapeKind::Polygon:
            if (p.polygon.size() < 3 || !InsidePolygon(p.polygon, q))
                return false;
            break;
    }
    color = s.color;
    return true;
}

}  // namespace

void FlagPainter::Paint(const FlagDesign& design, Image& target, int x, int y, int width, int height) {
    // Also protects the aspect ratio below from a division by zero.
    if (width <= 0 || height <= 0)
        return;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    std::vector<Prepared> layers;
    layers.reserve(design.shapes.size());
    for (const FlagShape& s : design.shapes)
        layers.push_back(Prepare(s, aspect));

    const auto colorAt = [&](Vec2 unit) {
        // White remains where no layer covers the point, because `Sample` writes the colour only
        // when it returns true.
        std::uint32_t color = 0xFFFFFF;
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
            if (Sample(*it, unit, aspect, color))
                break;
        }
        return color;
    };
    const float fw = static_cast<float>(width);
    const float fh = static_cast<float>(height);
    // Colours at the pixel corners: a pixel whose corners and centre agree lies inside one shape and
    // needs no supersampling, which skips most of the work.
    const std::size_t cornersW = static_cast<std::size_t>(width) + 1;
    std::vector<std::uint32_t> corners(cornersW * (static_cast<std::size_t>(height) + 1));
    for (int cy = 0; cy <= height; ++cy) {
        for (int cx = 0; cx <= width; ++cx) {
            // The last column and row are pulled just inside the flag: at width 72, corner 72 is
            // sampled at 71.99 / 72. At exactly 1 a full-size rectangle would miss, and its border
            // pixels would be supersampled for nothing.
            corners[static_cast<std::size_t>(cy) * cornersW + static_cast<std::size_t>(cx)] =
                colorAt({std::min(static_cast<float>(cx), fw - 0.01f) / fw,
                         std::min(static_cast<float>(cy), fh - 0.01f) / fh});
        }
    }
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            const std::size_t c = static_cast<std::size_t>(py) * cornersW + static_cast<std::size_t>(px);
            const std::uint32_t center =
                colorAt({(static_cast<float>(px) + 0.5f) / fw, (static_cast<float>(py) + 0.5f) / fh});
            int sum[3] = {0, 0, 0};
            int count = 0;
            const auto add = [&](std::uint32_t color) {
                sum[0] += static_cast<int>((color >> 16) & 0xFFu);
                sum[1] += static_cast<int>((color >> 8) & 0xFFu);
                sum[2] += static_cast<int>(color & 0xFFu);
                ++count;
            };
            // Corners are shared between neighbouring pixels, so a uniform pixel costs one new
            // lookup instead of nine more.
            if (corners[c] == center && corners[c + 1] == center && corners[c + cornersW] == center &&
                corners[c + cornersW + 1] == center) {
                add(center);
            } else {
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        add(colorAt(
                            {(static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) / fw,
                             (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) / fh}));
                    }
                }
            }
            std::uint8_t* out = target.Pixel(x + px, y + py);
            // Adding half the count rounds to nearest: five of nine samples at 255 give (1275 + 4)
            // / 9 = 142, where plain division gives 141. A single sample passes through unchanged.
            for (int k = 0; k < 3; ++k)
                out[k] = static_cast<std::uint8_t>((sum[k] + count / 2) / count);
            out[3] = 255;
        }
    }
}

}  // namespace engine
