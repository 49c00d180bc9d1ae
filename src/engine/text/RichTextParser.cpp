/*
 * Walks the text once by byte offset, emitting a picture for each tag that resolves and a decoded
 * character otherwise. Sheet and index are checked here, so layout can look both up without
 * testing again.
 */
#include "engine/text/RichTextParser.h"

#include <optional>

#include "engine/text/SpriteTag.h"
#include "engine/text/Utf8Decoder.h"

namespace engine {

namespace {

bool IsDroppedControl(char32_t c) {
    return (c < 0x20 && c != U'\n' && c != U'\t') || c == 0x7F;
}

std::optional<TextElement> ReadSprite(std::string_view rest, const SpriteSheetSet& sheets, std::size_t offset,
                                      std::size_t& outLength) {
    const std::optional<SpriteTag> tag = SpriteTag::Parse(rest);
    if (!tag)
        return std::nullopt;
    const std::optional<int> sheetId = sheets.FindId(tag->sheet);
    // FindId has just returned this number, so Find has a sheet to give.
    if (!sheetId || sheets.Find(*sheetId)->FindCell(tag->index) == nullptr)
        return std::nullopt;
    outLength = tag->length;
    return TextElement{RichTextParser::kObjectReplacement, *sheetId, tag->index, offset};
}

}  // namespace

std::vector<TextElement> RichTextParser::Parse(std::string_view text, const SpriteSheetSet* sheets) {
    std::vector<TextElement> elements;
    // An upper bound, as an element uses up at least one byte.
    elements.reserve(text.size());
    std::size_t offset = 0;
    while (offset < text.size()) {
        if (sheets != nullptr && text[offset] == '<') {
            std::size_t length = 0;
            if (const std::optional<TextElement> sprite =
                    ReadSprite(text.substr(offset), *sheets, offset, length)) {
                elements.push_back(*sprite);
                offset += length;
                continue;
            }
        }
        // After a failed tag only the '<' is consumed, so in "<<sprite=..." the second '<' is
        // still tried as a tag. The start is kept because Next moves the offset on.
        const std::size_t start = offset;
        const char32_t codepoint = Utf8Decoder::Next(text, offset);
        if (!IsDroppedControl(codepoint))
            elements.push_back(TextElement{codepoint, -1, -1, start});
    }
    return elements;
}

}  // namespace engine
