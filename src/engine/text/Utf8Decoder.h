#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// Reads UTF-8 one code point at a time. Bad input never stops the text: each ill-formed sequence
/// (stray continuation byte, overlong form, surrogate, above U+10FFFF, cut short) reads as one
/// U+FFFD, and reading goes on with the first byte that could start a new sequence.
class Utf8Decoder {
public:
    static constexpr char32_t kReplacement = U'\uFFFD';

    /// The code point starting at `offset`, which moves past it. `offset` must be below the text's size.
    static char32_t Next(std::string_view text, std::size_t& offset);
    /// Every code point of the text.
    static std::u32string Decode(std::string_view text);
    /// The UTF-8 form of a code point; U+FFFD's for surrogates and values above U+10FFFF.
    static std::string Encode(char32_t codepoint);
};

}  // namespace engine
