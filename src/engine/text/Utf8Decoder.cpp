/*
 * Turns UTF-8 bytes into code points and back. Next classifies the first byte through ReadLead,
 * which gives its payload bits, the number of bytes to follow and the range allowed for the second
 * one, then folds in six bits from each following byte. Decode repeats Next until the offset, the
 * only state carried between calls, reaches the end of the text.
 */
#include "engine/text/Utf8Decoder.h"

#include <cstdint>

namespace engine {

namespace {

struct LeadByte {
    int continuations = 0;
    char32_t bits = 0;
    // The second byte's allowed range; narrower than 80..BF where it rules out overlong forms,
    // surrogates and values above U+10FFFF.
    std::uint8_t secondMin = 0x80;
    std::uint8_t secondMax = 0xBF;
};

// None for bytes that cannot start a sequence.
bool ReadLead(std::uint8_t byte, LeadByte& out) {
    // C0 and C1 are left out because they could only start overlong forms of values below U+0080.
    if (byte >= 0xC2 && byte <= 0xDF) {
        out = {1, static_cast<char32_t>(byte & 0x1Fu), 0x80, 0xBF};
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        out = {2, static_cast<char32_t>(byte & 0x0Fu), byte == 0xE0 ? std::uint8_t{0xA0} : std::uint8_t{0x80},
               byte == 0xED ? std::uint8_t{0x9F} : std::uint8_t{0xBF}};
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        out = {3, static_cast<char32_t>(byte & 0x07u), byte == 0xF0 ? std::uint8_t{0x90} : std::uint8_t{0x80},
               byte == 0xF4 ? std::uint8_t{0x8F} : std::uint8_t{0xBF}};
    } else {
        return false;
    }
    return true;
}

std::uint8_t ByteAt(std::string_view text, std::size_t index) {
    // char may be signed, so without the cast a byte such as E2 could compare as negative and pass
    // for ASCII.
    return static_cast<std::uint8_t>(text[index]);
}

}  // namespace

char32_t Utf8Decoder::Next(std::string_view text, std::size_t& offset) {
    const std::uint8_t first = ByteAt(text, offset);
    // Consumed before anything is checked, so even a bad byte moves the offset on and Decode's
    // loop ends.
    ++offset;
    if (first < 0x80)
        return first;

    LeadByte lead;
    if (!ReadLead(first, lead))
        return kReplacement;

    // For E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC.
    char32_t codepoint = lead.bits;
    for (int i = 0; i < lead.continuations; ++i) {
        if (offset >= text.size())
            return kReplacement;
        const std::uint8_t byte = ByteAt(text, offset);
        const std::uint8_t min = i == 0 ? lead.secondMin : std::uint8_t{0x80};
        const std::uint8_t max = i == 0 ? lead.secondMax : std::uint8_t{0xBF};
        // The offending byte is not consumed: it may start the next sequence.
        if (byte < min || byte > max)
            return kReplacement;
        codepoint = (codepoint << 6) | static_cast<char32_t>(byte & 0x3Fu);
        ++offset;
    }
    return codepoint;
}

std::u32string Utf8Decoder::Decode(std::string_view text) {
    std::u32string out;
    // Next consumes at least one byte per code point, so the byte count is an upper bound.
    out.reserve(text.size());
    std::size_t offset = 0;
    while (offset < text.size())
        out.push_back(Next(text, offset));
    return out;
}

std::string Utf8Decoder::Encode(char32_t codepoint) {
    if ((codepoint >= 0xD800 && codepoint <= 0xDFFF) || codepoint > 0x10FFFF)
        codepoint = kReplacement;
    std::string out;
    const auto put = [&out](char32_t bits) {
        out.push_back(static_cast<char>(static_cast<std::uint8_t>(bits)));
    };
    if (codepoint < 0x80) {
        put(codepoint);
    } else if (codepoint < 0x800) {
        // U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, and its low six bits are 0x29.
        put(0xC0 | (codepoint >> 6));
        put(0x80 | (codepoint & 0x3F));
    } else if (codepoint < 0x10000) {
        put(0xE0 | (codepoint >> 12));
        put(0x80 | ((codepoint >> 6) & 0x3F));
        put(0x80 | (codepoint & 0x3F));
    } else {
        put(0xF0 | (codepoint >> 18));
        put(0x80 | ((codepoint >> 12) & 0x3F));
        put(0x80 | ((codepoint >> 6) & 0x3F));
        put(0x80 | (codepoint & 0x3F));
    }
    return out;
}

}  // namespace engine
