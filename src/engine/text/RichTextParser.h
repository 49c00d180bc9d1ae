#pragma once

#include <string_view>
#include <vector>

#include "engine/text/SpriteSheetSet.h"
#include "engine/text/TextElement.h"

namespace engine {

/// Turns UTF-8 label text into characters and inline pictures. A sprite tag becomes a picture only when
/// its sheet is in `sheets` and has that index; any other `<…>` (unknown sheet, index out of range,
/// malformed or unterminated) is kept as the characters it is made of. Carriage returns and the other
/// control characters except newline and tab are dropped.
class RichTextParser {
public:
    static constexpr char32_t kObjectReplacement = U'\uFFFC';

    /// `sheets` may be null: then no tag is read and the text stays as written.
    static std::vector<TextElement> Parse(std::string_view text, const SpriteSheetSet* sheets);
};

}  // namespace engine
