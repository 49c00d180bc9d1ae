#pragma once

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/ui/ScreenRect.h"

namespace engine {

/// A laid-out rectangle: where it is in its canvas's layout units and how those units map to screen
/// pixels (the canvas scale factor and the local scales of the rectangle and its ancestors).
struct UiFrame {
    /// The rectangle in layout units (y up).
    Vec2 min{0.0f, 0.0f};
    Vec2 max{0.0f, 0.0f};
    /// Layout units to screen pixels: pixel = offset + scale * unit.
    Vec2 scale{1.0f, 1.0f};
    Vec2 offset{0.0f, 0.0f};

    Vec2 ToScreen(Vec2 p) const { return offset + scale * p; }
    Vec2 FromScreen(Vec2 pixel) const {
        return {scale.x != 0.0f ? (pixel.x - offset.x) / scale.x : 0.0f,
                scale.y != 0.0f ? (pixel.y - offset.y) / scale.y : 0.0f};
    }
    ScreenRect screenRect() const {
        const Vec2 a = ToScreen(min);
        const Vec2 b = ToScreen(max);
        return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    }
};

}  // namespace engine
