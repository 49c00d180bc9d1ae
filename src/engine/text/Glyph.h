#pragma once

#include "engine/core/Math.h"
#include "engine/text/UvRect.h"

namespace engine {

/// One baked character. Distances are pixels at the atlas's bake size, y down.
struct Glyph {
    char32_t codepoint = 0;
    /// The font's own glyph number, for kerning.
    int fontGlyph = 0;
    /// Top-left of the picture relative to the pen on the baseline.
    Vec2 offset{0.0f, 0.0f};
    /// Size of the picture; zero for blanks.
    Vec2 size{0.0f, 0.0f};
    UvRect uv;
    /// How far the pen moves after this character.
    float advance = 0.0f;
};

}  // namespace engine
