#pragma once

#include "engine/core/Math.h"

namespace engine {

/// An axis-aligned rectangle in screen pixels, origin at the bottom left, y up (the input's space).
struct ScreenRect {
    Vec2 min{0.0f, 0.0f};
    Vec2 max{0.0f, 0.0f};

    Vec2 size() const { return max - min; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vec2 center() const { return (min + max) * 0.5f; }
    /// Edges included; an empty rectangle contains nothing.
    bool Contains(Vec2 p) const {
        return width() > 0.0f && height() > 0.0f && p.x >= min.x && p.x <= max.x && p.y >= min.y &&
               p.y <= max.y;
    }
    bool operator==(const ScreenRect&) const = default;
};

}  // namespace engine
