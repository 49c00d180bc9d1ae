/*
 * Checks that a font atlas gives characters their places at load but paints them when they are
 * shown. One atlas, painted in full for the whole suite, is the reference; a test gets its own
 * unpainted atlas and compares pixels at the same place in both. From there the tests follow a
 * paint outwards: into the outline picture, out of text layout, and to the version numbers of the
 * texture libraries the atlas was put into. A library has to receive the atlas before its picture
 * or version can be looked up, and leaves the atlas's list through Forget. The last test has
 * several threads share one atlas.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/TextureLibrary.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/TextLayout.h"

namespace engine {
namespace {

// A fresh atlas per test (loading only measures, so it is quick) against one painted in full.
class FontAtlasTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The raw static takes ownership from the smart pointer, so TearDownTestSuite has to
        // delete it. A failed load leaves it null, which SetUp turns into a skip.
        full_ = FontAtlas::Load(std::string(FontAtlas::kDefaultFontPath)).release();
        if (full_ != nullptr)
            full_->RevealAll();
    }
    static void TearDownTestSuite() {
        delete full_;
        full_ = nullptr;
    }
    void SetUp() override {
        // The skip returns from SetUp at once, so without a reference no second atlas is loaded
        // and the test body does not run.
        if (full_ == nullptr)
            GTEST_SKIP() << "no font";
        lazy_ = FontAtlas::Load(std::string(FontAtlas::kDefaultFontPath));
        ASSERT_NE(lazy_, nullptr);
    }

    // The character's pixels in `atlas`, row by row.
    static std::vector<std::uint8_t> Pixels(const FontAtlas& atlas, char32_t codepoint) {
        const PixelRect r = atlas.PlaceOf(codepoint);
        std::vector<std::uint8_t> out;
        // The place is a window in a wider picture, so its rows do not follow one another in
        // memory and are copied one at a time, four bytes a pixel. A place 3 wide and 2 high gives
        // 24 bytes; one of no width gives an empty vector.
        for (int y = r.y; y < r.y + r.height; ++y) {
            const std::uint8_t* row = atlas.image().Pixel(r.x, y);
            out.insert(out.end(), row, row + static_cast<std::ptrdiff_t>(r.width) * 4);
        }
        return out;
    }
    // Comparing works because both atlases put a character at the same place, which the first test
    // checks. A character without pixels compares two empty vectors and counts as painted.
    bool Painted(char32_t codepoint) const { return Pixels(*lazy_, codepoint) == Pixels(*full_, codepoint); }
    bool Blank(char32_t codepoint) const {
        const std::vector<std::uint8_t> pixels = Pixels(*lazy_, codepoint);
        // An unpainted pixel is white with alpha 0, not four zero bytes, so the colour is checked
        // along with the alpha. A character without pixels passes as blank too.
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            if (pixels[i] != 255 || pixels[i + 1] != 255 || pixels[i + 2] != 255 || pixels[i + 3] != 0)
                return false;
        }
        return true;
    }
    // The atlas must have been put into the library first, since the result of Find is used
    // without a check.
    std::uint64_t Version(const TextureLibrary& library) const {
        return library.Find(lazy_->textureName())->version;
    }

    static FontAtlas* full_;
    std::unique_ptr<FontAtlas> lazy_;
};

FontAtlas* FontAtlasTest::full_ = nullptr;

TEST_F(FontAtlasTest, LoadPlacesEveryCharacterAndPaintsNone) {
    EXPECT_EQ(lazy_->image().width, full_->image().width);
    EXPECT_EQ(lazy_->image().height, full_->image().height);
    int placed = 0;
    for (char32_t c = 0x20; c <= 0xFFFD; ++c) {
        const Glyph* mine = lazy_->Find(c);
        const Glyph* baked = full_->Find(c);
        // Both must know the character or both must lack it. This has to stop the test on a
        // mismatch, because the lines below read through both pointers.
        ASSERT_EQ(mine == nullptr, baked == nullptr) << static_cast<std::uint32_t>(c);
        if (mine == nullptr)
            continue;
        EXPECT_EQ(lazy_->PlaceOf(c), full_->PlaceOf(c));
        EXPECT_EQ(mine->uv.u0, baked->uv.u0);
        EXPECT_EQ(mine->uv.v1, baked->uv.v1);
        EXPECT_EQ(mine->size, baked->size);
        // Characters with a glyph but no pixels, such as a blank, are left out of the count.
        placed += lazy_->PlaceOf(c).width > 0 ? 1 : 0;
    }
    EXPECT_GT(placed, 300);
    // Starts at 3, the alpha byte of the first pixel, and steps by whole pixels; i = 7 is the
    // alpha of pixel 1.
    for (std::size_t i = 3; i < lazy_->image().rgba.size(); i += 4)
        ASSERT_EQ(lazy_->image().rgba[i], 0) << "pixel " << i / 4;
}

TEST_F(FontAtlasTest, RevealPaintsTheBakedPixelsOfThatCharacterOnly) {
    const char32_t shown[] = {U'A', U'g', U'\u00E9', U'\u0141', U'\u20AC', U'\u2122', U'\uFFFD'};
    for (const char32_t c : shown) {
        SCOPED_TRACE(static_cast<std::uint32_t>(c));
        ASSERT_TRUE(Blank(c));
        lazy_->Reveal(c);
        EXPECT_TRUE(Painted(c));
        EXPECT_FALSE(Blank(c));
    }
    EXPECT_TRUE(Blank(U'B'));
    lazy_->Reveal(U'\u4E2D');  // not in the atlas: nothing to paint
    // Painting the rest after single reveals must end in the same bytes as painting all at once,
    // so neither the order nor a repeated reveal may leave a trace.
    lazy_->RevealAll();
    EXPECT_EQ(lazy_->image().rgba, full_->image().rgba);
}

// The outline drawn around a character shows that character only, whichever others are shown too:
// neighbours in the picture once painted their outlines into each other's borders.
TEST_F(FontAtlasTest, AnOutlineHoldsNothingOfTheNeighbouringCharacters) {
    TextureLibrary alone;
    TextureLibrary all;
    // OutlineOf names its picture by texture, so both libraries need the atlas's pictures before
    // the helper below can find them.
    lazy_->PutInto(alone);
    full_->PutInto(all);
    const auto outlinePixels = [](const FontAtlas& atlas, const TextureLibrary& library, char32_t c) {
        const Glyph& glyph = *atlas.Find(c);
        TextQuad quad;  // one unit per pixel at the bake size
        quad.max = glyph.size;
        quad.uvMin = {glyph.uv.u0, glyph.uv.v0};
        quad.uvMax = {glyph.uv.u1, glyph.uv.v1};
        // The widest outline reaches furthest towards the neighbours, so it is the hardest case
        // for keeping them out.
        const TextQuad outline = atlas.OutlineOf(quad, FontAtlas::kMaxOutline);
        const Image& image = *library.Find(outline.texture)->image;
        std::vector<std::uint8_t> alpha;
        // Texture coordinates times the picture's size give pixel edges. They are rounded, not cut
        // off, because a product such as 36.9999 would otherwise lose a column.
        const int x0 = static_cast<int>(std::lround(outline.uvMin.x * static_cast<float>(image.width)));
        const int x1 = static_cast<int>(std::lround(outline.uvMax.x * static_cast<float>(image.width)));
        const int y0 = static_cast<int>(std::lround(outline.uvMin.y * static_cast<float>(image.height)));
        const int y1 = static_cast<int>(std::lround(outline.uvMax.y * static_cast<float>(image.height)));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x)
                alpha.push_back(image.Pixel(x, y)[3]);
        }
        return alpha;
    };
    for (const char32_t c : {U'e', U'm', U'c', U'A', U'g'}) {
        SCOPED_TRACE(static_cast<std::uint32_t>(c));
        lazy_->Reveal(c);
        const std::vector<std::uint8_t> own = outlinePixels(*lazy_, alone, c);
        const std::vector<std::uint8_t> amongOthers = outlinePixels(*full_, all, c);
        // The loop below uses one index for both vectors, so it may run only if they are equally
        // long.
        ASSERT_EQ(own.size(), amongOthers.size());
        std::size_t foreign = 0;
        for (std::size_t i = 0; i < own.size(); ++i)
            foreign += own[i] != amongOthers[i] ? 1 : 0;
        EXPECT_EQ(foreign, 0u) << "pixels of " << own.size() << " not the character's own";
    }
    // The reference atlas outlives this test but the local library does not, so it must drop the
    // library before that goes out of scope.
    full_->Forget(&all);
    lazy_->Forget(&alone);
}

TEST_F(FontAtlasTest, LayoutRevealsTheCharactersItDrawsAndMeasureNone) {
    const TextLayout text(*lazy_);
    TextStyle style;
    style.size = 20.0f;
    // Measure has to come before Layout here: once Layout has painted the letters, nothing would
    // show whether Measure had.
    text.Measure("Hq", style);
    EXPECT_TRUE(Blank(U'H'));
    EXPECT_TRUE(Blank(U'q'));
    text.Layout("Hq \u4E2D", style);
    EXPECT_TRUE(Painted(U'H'));
    EXPECT_TRUE(Painted(U'q'));
    EXPECT_TRUE(Painted(U'\uFFFD'));  // what a missing character shows
    EXPECT_TRUE(Blank(U'Z'));
}

TEST_F(FontAtlasTest, EveryLibraryIsToldOfAPaintUntilForgotten) {
    TextureLibrary first;
    TextureLibrary second;
    lazy_->PutInto(first);
    lazy_->PutInto(second);
    lazy_->PutInto(second);  // listed once
    // The library shares the atlas's own image, at the same address, so a later paint shows there
    // without copying.
    EXPECT_EQ(first.Find(lazy_->textureName())->image.get(), &lazy_->image());
    const std::uint64_t before = Version(second);

    lazy_->Reveal(U'A');
    lazy_->Reveal(U'A');  // painted already: no news
    lazy_->Reveal(U' ');  // a blank has nothing to paint
    EXPECT_EQ(Version(second), before + 1);
    lazy_->Forget(&second);
    lazy_->Reveal(U'B');
    EXPECT_EQ(Version(second), before + 1);
    // Read afresh, because this library was still listed when 'B' was painted and has moved on
    // from the earlier number.
    const std::uint64_t told = Version(first);
    lazy_->RevealAll();  // one change, however many characters
    EXPECT_EQ(Version(first), told + 1);
    lazy_->RevealAll();
    EXPECT_EQ(Version(first), told + 1);
}

TEST_F(FontAtlasTest, ThreadsLayingOutTogetherPaintEachCharacterRight) {
    const std::vector<std::string> texts = {"TUMBLE ISLES", "Pick your colour", "PLAY 0123456789",
                                            "Żółć — naïve €"};
    std::vector<std::thread> threads;
    for (const std::string& s : texts) {
        // The text is captured by value and the library is local, so the threads share nothing but
        // the atlas. They join and leave its list while others paint, which puts both the list and
        // the pixels under contention.
        threads.emplace_back([this, s] {
            TextureLibrary library;
            lazy_->PutInto(library);
            TextStyle style;
            for (int i = 0; i < 20; ++i)
                TextLayout(*lazy_).Layout(s, style);
            // Must come before the lambda ends and destroys the library, as other threads may
            // still be painting.
            lazy_->Forget(&library);
        });
    }
    // The pixels are read only after all threads have finished, so the checks below race with no
    // painter.
    for (std::thread& t : threads)
        t.join();
    const char32_t shown[] = {U'T', U'P', U'y', U'9', U'\u017B', U'\u00F3', U'\u2014', U'\u00EF', U'\u20AC'};
    for (const char32_t c : shown)
        EXPECT_TRUE(Painted(c)) << static_cast<std::uint32_t>(c);
    // None of the texts contains an X, so it must still be unpainted.
    EXPECT_TRUE(Blank(U'X'));
}

}  // namespace
}  // namespace engine
