#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Math.h"

namespace engine {

/// One picture of laid-out text: a character of the font atlas or an inline sprite.
/// Pixels, y down, relative to the top-left corner of the layout box.
struct TextQuad {
    Vec2 min{0.0f, 0.0f};
    Vec2 max{0.0f, 0.0f};
    /// Texture coordinates of `min` and `max` (v down: row 0 of the image is v = 0).
    Vec2 uvMin{0.0f, 0.0f};
    Vec2 uvMax{0.0f, 0.0f};
    /// The style's colour for characters; white with the style's alpha for sprites, so pictures keep theirs.
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    /// A name in the `TextureLibrary`: the font atlas's or the sprite sheet's.
    std::string texture;
    bool sprite = false;
    /// Byte offset in the source text of the character (the `<` of a sprite tag).
    std::size_t sourceOffset = 0;
    /// Line number, from 0.
    int line = 0;
};

}  // namespace engine
