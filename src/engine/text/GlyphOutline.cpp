/*
 * Grows a glyph's alpha into an outline by giving each target pixel the strongest product of
 * nearby coverage and pen weight. The weights are computed once into a square table and looked up
 * during the scan. The two images must be distinct, or pixels already grown would be read back as
 * coverage.
 */
#include "engine/text/GlyphOutline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

void GlyphOutline::Paint(const Image& coverage, const PixelRect& glyph, int margin, float radius,
                         Image& outline) {
    const int reach = static_cast<int>(std::ceil(radius + 0.5f));
    // The pen's weight at each offset: full inside the radius, fading over the last pixel.
    const int side = 2 * reach + 1;
    std::vector<float> pen(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const float d = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
            // With radius 2, reach is 3 and side is 7: the weight is 1 at distance 1, 0.5 at
            // distance 2 and 0 at distance 3.
            pen[static_cast<std::size_t>((dy + reach) * side + dx + reach)] =
                std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
        }
    }
    // The target is clipped to the picture; a margin smaller than the pen's reach cuts the rim
    // off.
    const int x0 = std::max(glyph.x - margin, 0);
    const int y0 = std::max(glyph.y - margin, 0);
    const int x1 = std::min(glyph.x + glyph.width + margin, outline.width);
    const int y1 = std::min(glyph.y + glyph.height + margin, outline.height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float strongest = 0.0f;
            // Staying inside the glyph's own rectangle keeps neighbours in the coverage image out
            // of this outline.
            const int qy0 = std::max(y - reach, glyph.y);
            const int qy1 = std::min(y + reach, glyph.y + glyph.height - 1);
            const int qx0 = std::max(x - reach, glyph.x);
            const int qx1 = std::min(x + reach, glyph.x + glyph.width - 1);
            for (int qy = qy0; qy <= qy1 && strongest < 1.0f; ++qy) {
                for (int qx = qx0; qx <= qx1; ++qx) {
                    const float covered = static_cast<float>(coverage.Pixel(qx, qy)[3]) / 255.0f;
                    if (covered <= 0.0f)
                        continue;
                    const float weight =
                        pen[static_cast<std::size_t>((qy - y + reach) * side + qx - x + reach)];
                    strongest = std::max(strongest, covered * weight);
                }
            }
            // Pixels with no coverage in reach are overwritten with 0; a strength of 0.5 gives
            // 127.5, stored as 128.
            outline.Pixel(x, y)[3] = static_cast<std::uint8_t>(std::lround(strongest * 255.0f));
        }
    }
}

}  // namespace engine
