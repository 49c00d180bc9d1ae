#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/SpriteSheetSet.h"
#include "engine/text/TextLayoutResult.h"
#include "engine/text/TextStyle.h"

namespace engine {

/// Lays out UTF-8 text with inline sprite tags (`<sprite="flags" index=7>`) into quads. Cheap to make;
/// keeps references to the font and the sheets, which must outlive it. Tags naming an unknown sheet or
/// picture, and malformed tags, stay as the characters they are written with.
class TextLayout {
public:
    explicit TextLayout(const FontAtlas& font, const SpriteSheetSet* sheets = nullptr)
        : font_(&font), sheets_(sheets) {}

    /// Lays out `text` in a box of `boxSize` pixels whose top-left corner is (0, 0), y down. The box's
    /// width is the wrapping width (with `style.wrap`, when above 0) and, with its height, what the
    /// alignment aligns to; a zero box with centred alignment centres the text on (0, 0).
    TextLayoutResult Layout(std::string_view text, const TextStyle& style, Vec2 boxSize = {0.0f, 0.0f}) const;
    /// The size of the laid-out block without making quads; `wrapWidth` ≤ 0 means no wrapping.
    Vec2 Measure(std::string_view text, const TextStyle& style, float wrapWidth = 0.0f) const;

    /// Distance between the baselines of two lines at `style`.
    float LinePitch(const TextStyle& style) const;

    const FontAtlas& font() const { return *font_; }
    const SpriteSheetSet* sheets() const { return sheets_; }

private:
    TextLayoutResult Run(std::string_view text, const TextStyle& style, Vec2 boxSize, bool makeQuads) const;

    const FontAtlas* font_;
    const SpriteSheetSet* sheets_;
};

}  // namespace engine
