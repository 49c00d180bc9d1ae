/*
 * Checks the steps that turn raw bytes into what text layout draws: parsing one sprite tag,
 * splitting a string into characters and sprites, and decoding UTF-8. Tables of cases pin down
 * what is accepted, and bad input has to come back as plain text or replacement characters, never
 * as an error.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/text/RichTextParser.h"
#include "engine/text/SpriteSheetSet.h"
#include "engine/text/SpriteTag.h"
#include "engine/text/Utf8Decoder.h"

namespace engine {
namespace {

struct TagCase {
    std::string text;
    bool valid;
    std::string sheet;
    int index;
    // Bytes taken by the tag alone, so a reader can go on right behind it: with " Bob" following,
    // the length is still 24.
    std::size_t length;
};

TEST(SpriteTag, ParsesWellFormedTagsAndRejectsTheRest) {
    // Letter case and blanks around the equals signs are free, and the index may be quoted if both
    // quotes are there. The blank between sheet and index is required, and the tag must start at
    // the first byte. The ten-digit index is refused although it would fit a 32-bit int.
    const TagCase cases[] = {
        {R"(<sprite="flags" index=7>)", true, "flags", 7, 24},
        {R"(<sprite="flags" index=7> Bob)", true, "flags", 7, 24},
        {R"(<SPRITE = "flags"  INDEX = "12" >)", true, "flags", 12, 33},
        {R"(<sprite="flags" index=0>)", true, "flags", 0, 24},
        {R"(<sprite="flags" index=-1>)", false, "", 0, 0},
        {R"(<sprite="flags" index=>)", false, "", 0, 0},
        {R"(<sprite="flags" index=7)", false, "", 0, 0},
        {R"(<sprite="flags"index=7>)", false, "", 0, 0},
        {R"(<sprite=flags index=7>)", false, "", 0, 0},
        {R"(<sprite="" index=7>)", false, "", 0, 0},
        {R"(<sprite="flags" index=1234567890>)", false, "", 0, 0},
        {R"(<sprite="flags" index="7>)", false, "", 0, 0},
        {R"(<sprite="fl>ags" index=7>)", false, "", 0, 0},
        {R"(<sprit="flags" index=7>)", false, "", 0, 0},
        {R"( <sprite="flags" index=7>)", false, "", 0, 0},
        {R"(<sprite="flags" index=7x>)", false, "", 0, 0},
        {"<", false, "", 0, 0},
        {"", false, "", 0, 0},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto tag = SpriteTag::Parse(c.text);
        // Stops the test on a mismatch, so the tag is not read below when there is none.
        ASSERT_EQ(tag.has_value(), c.valid);
        if (!c.valid)
            continue;
        EXPECT_EQ(tag->sheet, c.sheet);
        EXPECT_EQ(tag->index, c.index);
        EXPECT_EQ(tag->length, c.length);
    }
    EXPECT_EQ(SpriteTag::Format("flags", 7), R"(<sprite="flags" index=7>)");
}

TEST(RichTextParser, KeepsTagsOfUnknownSheetsOrPicturesAsText) {
    SpriteSheetSet sheets;
    // Two cells of one pixel each, so indices 0 and 1 exist and 2 is the first that does not.
    sheets.Add(SpriteSheet(
        "flags", Image{2, 1, std::vector<std::uint8_t>(8, 255)},
        {SpriteCell{0, "AA", "A", {}, {0, 0, 1, 1}, {}}, SpriteCell{1, "BB", "B", {}, {1, 0, 1, 1}, {}}}));
    const std::string known = R"(x<sprite="flags" index=1>y)";
    const auto elements = RichTextParser::Parse(known, &sheets);
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_TRUE(elements[1].IsSprite());
    EXPECT_EQ(elements[1].cell, 1);
    // Offsets count bytes of the source, not elements: x is byte 0, the tag fills 1 to 24, and y
    // is element 2 at byte 25.
    EXPECT_EQ(elements[2].sourceOffset, known.size() - 1);

    for (const std::string text : {R"(<sprite="flags" index=2>)", R"(<sprite="other" index=0>)"}) {
        const auto plain = RichTextParser::Parse(text, &sheets);
        // The text is plain ASCII, so a tag kept as text gives one element per byte.
        EXPECT_EQ(plain.size(), text.size()) << text;
        EXPECT_FALSE(plain.front().IsSprite());
    }
    EXPECT_EQ(RichTextParser::Parse(known, nullptr).size(), known.size());
    // Control characters other than newline and tab are dropped.
    EXPECT_EQ(RichTextParser::Parse("a\r\n\tb\x01", nullptr).size(), 4u);
}

struct Utf8Case {
    // A std::string, not a C string, because the last case holds a zero byte and needs its
    // explicit length of 3.
    std::string bytes;
    std::u32string expected;
};

TEST(Utf8Decoder, DecodesAndReplacesEachBadSequenceOnce) {
    // A sequence cut short but valid so far gives one replacement: E2 82 is one. A byte that
    // cannot follow its lead ends the sequence there, and the leftovers count as strays: after E0
    // the byte 80 is not allowed, so E0 80 AF gives three.
    const Utf8Case cases[] = {
        {"abc", U"abc"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\x80x", U"\uFFFDx"},                              // stray continuation
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong lead, then a stray continuation
        {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},            // overlong three-byte form
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xE2\x82", U"\uFFFD"},                            // cut short at the end
        {"\xE2\x82x", U"\uFFFDx"},                          // cut short, the next character survives
        {"\xFF\xFE", U"\uFFFD\uFFFD"},
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(Utf8Decoder::Decode(c.bytes), c.expected);
    }
    // One character for each encoded length, from one byte to four.
    for (const char32_t cp : {U'A', U'\u00E9', U'\u20AC', U'\U0001F600'}) {
        EXPECT_EQ(Utf8Decoder::Decode(Utf8Decoder::Encode(cp)), std::u32string(1, cp));
    }
    // A lone surrogate has no UTF-8 form, so it is encoded as the replacement character.
    EXPECT_EQ(Utf8Decoder::Encode(0xD800), Utf8Decoder::Encode(Utf8Decoder::kReplacement));
}

}  // namespace
}  // namespace engine
