#pragma once

#include <cstddef>

namespace engine {

/// One unit of laid-out text: a character, or an inline picture standing where its tag was.
struct TextElement {
    /// The character; U+FFFC for a picture.
    char32_t codepoint = 0;
    /// Number of the sheet in the `SpriteSheetSet`, or −1 for a character.
    int sheet = -1;
    /// Picture index in that sheet, or −1 for a character.
    int cell = -1;
    /// Byte offset of the element in the source text (the `<` of a tag), for carets and selections.
    std::size_t sourceOffset = 0;

    bool IsSprite() const { return sheet >= 0; }
};

}  // namespace engine
