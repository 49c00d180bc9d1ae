/*
 * Checks text layout from the font atlas up to the resources a world installs. The layout tests
 * share one font and one small sprite sheet, and derive their expected numbers from measured
 * widths, so they do not depend on the font's exact metrics. Measure and Layout must agree on
 * sizes, since callers may use one to plan for the other. The last two tests install text into
 * several worlds, which share one atlas while each has its own texture library to be told of new
 * paint.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/TextureLibrary.h"
#include "engine/core/World.h"
#include "engine/text/FlagSheet.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextResources.h"

namespace engine {
namespace {

// One baked font and a one-picture sheet (2:1) for the whole suite: baking is the slow part.
class TextLayoutTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        font_ = FontAtlas::Load(std::string(FontAtlas::kDefaultFontPath), &error).release();
        // A failure returns here and leaves the sheets null; deleting null pointers in the
        // teardown does nothing.
        ASSERT_NE(font_, nullptr) << error;
        sheets_ = new SpriteSheetSet();
        sheets_->Add(SpriteSheet("pics", Image{2, 1, std::vector<std::uint8_t>(8, 255)},
                                 {SpriteCell{0, "P", "Pic", {}, {0, 0, 2, 1}, {0.0f, 0.0f, 1.0f, 1.0f}}}));
    }
    static void TearDownTestSuite() {
        delete font_;
        delete sheets_;
        font_ = nullptr;
        sheets_ = nullptr;
    }
    void SetUp() override {
        if (font_ == nullptr)
            GTEST_SKIP() << "no font";
    }

    TextLayout layout() const { return TextLayout(*font_, sheets_); }

    static FontAtlas* font_;
    static SpriteSheetSet* sheets_;
};

FontAtlas* TextLayoutTest::font_ = nullptr;
SpriteSheetSet* TextLayoutTest::sheets_ = nullptr;

TEST_F(TextLayoutTest, AtlasHoldsLatinAndFallsBackForTheRest) {
    const FontAtlas& font = *font_;
    EXPECT_FALSE(font.image().empty());
    EXPECT_EQ(font.image().rgba.size(),
              static_cast<std::size_t>(font.image().width * font.image().height * 4));
    ASSERT_NE(font.Find(U'A'), nullptr);
    ASSERT_NE(font.Find(U'\u00E9'), nullptr);
    EXPECT_EQ(font.Find(U'\u4E2D'), nullptr);
    EXPECT_EQ(font.FindOrFallback(U'\u4E2D').codepoint, U'\uFFFD');
    const Glyph& a = *font.Find(U'A');
    EXPECT_GT(a.size.x, 0.0f);
    EXPECT_LT(a.offset.y, 0.0f);  // above the baseline
    EXPECT_GT(a.uv.u1, a.uv.u0);
    // The descent is negative below the baseline, so subtracting it adds the two parts: 30 up and
    // -8 down make 38.
    EXPECT_NEAR(font.ascent() - font.descent(), font.bakeSize(), 0.5f);
    // Painted in full, some of the picture is covered, and it is white.
    font.RevealAll();
    int covered = 0;
    // Steps from red byte to red byte, with the alpha three further on. Coverage lives in the
    // alpha alone, so red must be 255 even where nothing is painted.
    for (std::size_t i = 0; i < font.image().rgba.size(); i += 4) {
        covered += font.image().rgba[i + 3] > 128 ? 1 : 0;
        ASSERT_EQ(font.image().rgba[i], 255);
    }
    EXPECT_GT(covered, 1000);
}

TEST(FontAtlas, BadFilesAreErrors) {
    std::string error;
    for (const char* path : {"/nonexistent/font.ttf", "/"}) {  // missing, a folder
        error.clear();
        EXPECT_EQ(FontAtlas::Load(path, &error), nullptr);
        EXPECT_NE(error.find("cannot open"), std::string::npos) << path;
    }
    // An empty buffer, plain text, a table count far beyond the 12 bytes given, and one table that
    // starts at byte 16 and claims 4096 bytes in a buffer of 28. Each must be refused with a
    // message, without reading past the end.
    const std::vector<std::vector<unsigned char>> bad = {
        {},
        {'h', 'e', 'l', 'l', 'o'},
        {0, 1, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0},  // claims 65535 tables
        {0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 'c', 'm', 'a', 'p', 0, 0, 0, 0, 0, 0, 0, 0x10, 0, 0, 0x10, 0},
    };
    for (const auto& bytes : bad) {
        error.clear();
        EXPECT_EQ(FontAtlas::FromMemory(bytes, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(TextLayoutTest, MeasureCountsASpriteAsASquareOfTheLineHeight) {
    TextStyle style;
    style.size = 20.0f;
    const TextLayout text = layout();
    const Vec2 plain = text.Measure("Bob", style);
    const Vec2 tagged = text.Measure(R"(<sprite="pics" index=0>Bob)", style);
    // The picture takes the text size as its width, here 20, whatever its own shape is.
    EXPECT_NEAR(tagged.x, plain.x + 20.0f, 0.01f);
    EXPECT_FLOAT_EQ(tagged.y, 20.0f);
    // A tag naming no picture is text.
    EXPECT_GT(text.Measure(R"(<sprite="pics" index=1>Bob)", style).x, plain.x + 100.0f);

    const TextLayoutResult laid = text.Layout(R"(<sprite="pics" index=0> Bob)", style);
    ASSERT_EQ(laid.quads.size(), 4u);  // the picture and three letters; blanks make none
    const TextQuad& pic = laid.quads[0];
    EXPECT_TRUE(pic.sprite);
    EXPECT_EQ(pic.texture, "pics");
    // A 2:1 picture fits the 20 px square: 20 wide, 10 high, centred on the line.
    EXPECT_FLOAT_EQ(pic.max.x - pic.min.x, 20.0f);
    // The wider side sets the scale: 2 pixels to 20 gives 10 per pixel, so the height is 10, and
    // the 10 left over is split into 5 above and 5 below.
    EXPECT_FLOAT_EQ(pic.max.y - pic.min.y, 10.0f);
    EXPECT_FLOAT_EQ(pic.min.y, 5.0f);
    EXPECT_EQ(laid.quads[1].texture, font_->textureName());
    EXPECT_GE(laid.quads[1].min.x, 20.0f);
    // The tag is 23 bytes and the blank one more, so the B keeps its source position 24 although
    // it is only the second quad.
    EXPECT_EQ(laid.quads[1].sourceOffset, std::string(R"(<sprite="pics" index=0> )").size());
    EXPECT_EQ(laid.size, text.Measure(R"(<sprite="pics" index=0> Bob)", style));
}

TEST_F(TextLayoutTest, WrapsAtBlanksAndInsideOverlongWords) {
    TextStyle style;
    style.size = 20.0f;
    style.wrap = true;
    const TextLayout text = layout();
    // The box widths below are multiples of this measured word, so the expected line counts do not
    // hang on the font's real widths.
    const float word = text.Measure("aaaa", style).x;
    const float pitch = text.LinePitch(style);

    struct Case {
        std::string text;
        float width;
        int lines;
    };
    // At 2.5 words, two words and their blank fit and the third wraps, giving 2 lines. At 0.75 a
    // word splits in two, so two words give 4. In the case with three newlines, the empty line in
    // the middle and the one after the last newline both count, which also makes 4.
    const Case cases[] = {
        {"aaaa aaaa aaaa", word * 2.5f, 2},
        {"aaaa aaaa aaaa", word * 1.5f, 3},
        {"aaaa aaaa", word * 0.75f, 4},  // each word wider than the box breaks too
        {"aaaa aaaa aaaa", word * 100.0f, 1},
        {"aaaaaaaaaaaa", word * 1.01f, 3},  // no blank: breaks between letters
        {"aaaa\naaaa", word * 100.0f, 2},
        {"aaaa\n\naaaa\n", word * 100.0f, 4},
        {"aaaa     ", word * 1.01f, 1},  // trailing blanks hang
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextLayoutResult r = text.Layout(c.text, style, {c.width, 0.0f});
        EXPECT_EQ(r.lineCount, c.lines);
        // Holds for the trailing blanks too: they hang past the edge without counting towards the
        // width.
        EXPECT_LE(r.size.x, c.width + 0.01f);
        // The last line adds the text size instead of a full pitch, so three lines are two pitches
        // plus 20 high.
        EXPECT_NEAR(r.size.y, static_cast<float>(c.lines - 1) * pitch + style.size, 0.01f);
        // A letter's top depends on its shape, so a quad need only lie within one text size of its
        // line's top.
        for (const TextQuad& q : r.quads)
            EXPECT_NEAR(q.min.y, static_cast<float>(q.line) * pitch, style.size);
        EXPECT_EQ(text.Measure(c.text, style, c.width), r.size);
    }
    // Without wrap the width only aligns.
    style.wrap = false;
    // The box is one word wide and the text three, yet it stays on one line.
    EXPECT_EQ(text.Layout("aaaa aaaa aaaa", style, {word, 0.0f}).lineCount, 1);
    // A bigger line spacing spreads the lines.
    style.lineSpacing = 2.0f;
    // Spacing widens the gap between lines but not the last line: two lines are one pitch plus 20
    // high.
    EXPECT_NEAR(text.Measure("a\na", style).y, text.LinePitch(style) + 20.0f, 0.01f);
    EXPECT_NEAR(text.LinePitch(style), pitch * 2.0f, 0.01f);
    // Empty text has no line at all, unlike the empty line that follows a final newline.
    EXPECT_EQ(text.Layout("", style).lineCount, 0);
}

TEST_F(TextLayoutTest, AlignsInTheBox) {
    TextStyle style;
    style.size = 10.0f;
    const TextLayout text = layout();
    const Vec2 box{200.0f, 100.0f};
    const float w = text.Measure("Hi", style).x;
    struct Case {
        TextAlign h;
        TextVerticalAlign v;
        Vec2 blockMin;
    };
    // The block is one line of height 10 in a box of height 100, so the middle starts at (100 -
    // 10) / 2 = 45 and the bottom at 90.
    const Case cases[] = {
        {TextAlign::Left, TextVerticalAlign::Top, {0.0f, 0.0f}},
        {TextAlign::Center, TextVerticalAlign::Middle, {(200.0f - w) / 2.0f, 45.0f}},
        {TextAlign::Right, TextVerticalAlign::Bottom, {200.0f - w, 90.0f}},
    };
    for (const Case& c : cases) {
        style.align = c.h;
        style.verticalAlign = c.v;
        const TextLayoutResult r = text.Layout("Hi", style, box);
        EXPECT_NEAR(r.blockMin.x, c.blockMin.x, 0.01f);
        EXPECT_NEAR(r.blockMin.y, c.blockMin.y, 0.01f);
        ASSERT_FALSE(r.quads.empty());
        // A letter's drawn shape may start or end slightly off the width it was measured with,
        // hence the slack of one unit.
        EXPECT_GE(r.quads.front().min.x, c.blockMin.x - 1.0f);
        EXPECT_LE(r.quads.back().max.x, c.blockMin.x + w + 1.0f);
        EXPECT_GE(r.quads.front().min.y, c.blockMin.y - 0.01f);
    }
    // A zero box with centred alignment centres on the origin (world labels).
    style.align = TextAlign::Center;
    style.verticalAlign = TextVerticalAlign::Middle;
    // No box is passed, so the block is centred on zero: half its width to the left and half of 10
    // above.
    const TextLayoutResult centred = text.Layout("Hi", style);
    EXPECT_NEAR(centred.blockMin.x, -w / 2.0f, 0.01f);
    EXPECT_NEAR(centred.blockMin.y, -5.0f, 0.01f);
}

TEST(TextResources, InstallPutsFontAndFlagsIntoTheWorldsTextures) {
    World world;
    // The library is there before Install runs, so the test can see that the pictures go into the
    // one the world already has.
    TextureLibrary& textures = world.Own(std::make_unique<TextureLibrary>());
    TextResources* text = TextResources::Install(world);
    ASSERT_NE(text, nullptr);
    // Installing again in the same world must return the same object, not a second set of
    // resources.
    EXPECT_EQ(TextResources::Install(world), text);
    EXPECT_EQ(world.Find<TextResources>(), text);
    ASSERT_TRUE(textures.Has(FontAtlas::kDefaultTextureName));
    ASSERT_TRUE(textures.Has(FlagSheet::kName));
    EXPECT_EQ(textures.Find(FlagSheet::kName)->image->width,
              text->sheets().Find(FlagSheet::kName)->image().width);
    TextStyle style;
    const TextLayoutResult r = text->layout().Layout(R"(<sprite="flags" index=0> Sam)", style);
    ASSERT_FALSE(r.quads.empty());
    EXPECT_EQ(r.quads.front().texture, FlagSheet::kName);
    DrawList2D list;
    r.AppendTo(list, {10.0f, 10.0f}, 0.5f);
    // A batch has one texture, so the flag and the letters after it need two.
    ASSERT_EQ(list.batches.size(), 2u);
    // Six vertices are two triangles for each quad: the flag and three letters make 24.
    EXPECT_EQ(list.vertices.size(), r.quads.size() * 6);
    EXPECT_FLOAT_EQ(list.vertices.front().color.a, 0.5f);

    World noFont;
    EXPECT_EQ(TextResources::Install(noFont, "/nonexistent.ttf"), nullptr);
    EXPECT_EQ(TextResources::Install(noFont, "/nonexistent.ttf"), nullptr);  // a failure is not kept

    // A later world of the run shares the baked atlas and still gets its own copy of the picture.
    World later;
    // This world was given no library, so the one found below must come from Install.
    TextResources* again = TextResources::Install(later);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(&again->font(), &text->font());
    const TextureLibrary* laterTextures = later.Find<TextureLibrary>();
    ASSERT_NE(laterTextures, nullptr);
    ASSERT_TRUE(laterTextures->Has(FontAtlas::kDefaultTextureName));
    EXPECT_EQ(laterTextures->Find(FontAtlas::kDefaultTextureName)->image->width, text->font().image().width);
}

TEST(TextResources, ACharacterOneWorldPaintsReachesTheOthersButNotAGoneOne) {
    TextureLibrary gone;
    {
        World world;
        // The world is lent a library that outlives it, so its version can still be read once the
        // world is gone. The end of the block destroys the world, and from then on the shared
        // atlas must not tell that library anything.
        world.Provide(&gone);
        ASSERT_NE(TextResources::Install(world), nullptr);
    }
    World first;
    World second;
    TextResources* text = TextResources::Install(first);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(TextResources::Install(second), nullptr);
    const auto version = [](const TextureLibrary& library) {
        return library.Find(FontAtlas::kDefaultTextureName)->version;
    };
    const TextureLibrary& seconds = *second.Find<TextureLibrary>();
    // Both numbers are taken after all the installs and just before the layout, so the one new
    // character is the only change they can show.
    const std::uint64_t goneBefore = version(gone);
    const std::uint64_t secondBefore = version(seconds);
    // No other test shows this character, so the shared atlas has not painted it yet.
    text->layout().Layout("Ŵ", TextStyle{});
    // The text was laid out in the first world, so this step can reach the second only through the
    // shared atlas.
    EXPECT_EQ(version(seconds), secondBefore + 1);
    EXPECT_EQ(version(gone), goneBefore);
}

}  // namespace
}  // namespace engine
