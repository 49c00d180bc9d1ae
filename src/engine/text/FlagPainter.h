#pragma once

#include "engine/core/Image.h"
#include "engine/text/FlagDesign.h"

namespace engine {

/// Paints a flag design into a rectangle of an image, smoothing edges by supersampling.
class FlagPainter {
public:
    /// The rectangle (`x`, `y`, `width`, `height`) must lie inside `target`.
    static void Paint(const FlagDesign& design, Image& target, int x, int y, int width, int height);
};

}  // namespace engine
