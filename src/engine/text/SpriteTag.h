#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// An inline picture in a label: `<sprite="flags" index=7>` draws picture 7 of the sheet "flags".
/// Names are matched case-insensitively, blanks around `=` and before `>` are allowed, the index may be
/// quoted; anything else is no tag and stays plain text.
struct SpriteTag {
    /// Points into the parsed text; valid while that text is.
    std::string_view sheet;
    int index = 0;
    /// Bytes from `<` to `>`, both included.
    std::size_t length = 0;

    /// The tag at the very start of `text`, or none when `text` does not start with a well-formed one.
    static std::optional<SpriteTag> Parse(std::string_view text);
    /// The tag's text, as labels write it.
    static std::string Format(std::string_view sheet, int index);
};

}  // namespace engine
