#pragma once

#include "engine/core/Image.h"
#include "engine/text/PixelRect.h"

namespace engine {

/// Paints the outline picture of one character: its shape grown by a round pen of `radius` pixels with a
/// one-pixel soft rim, so an outline drawn from it is as smooth along curves and diagonals as along the
/// axes. `coverage` holds the character's coverage in the alpha of `glyph`; the alpha of `glyph` grown by
/// `margin` on every side is written into `outline` (the same place in a picture of the same size).
class GlyphOutline {
public:
    static void Paint(const Image& coverage, const PixelRect& glyph, int margin, float radius,
                      Image& outline);
};

}  // namespace engine
