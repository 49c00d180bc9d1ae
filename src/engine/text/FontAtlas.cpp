/*
 * Bakes a fixed set of characters from a TrueType font into one RGBA picture, in two stages.
 * Loading checks the bytes, measures the characters and lays their cells out in rows; their pixels
 * wait until `Reveal` or `RevealAll` asks for them. Outline pictures share that layout, so texture
 * coordinates mean the same in both: a character painted later also goes into the existing
 * outlines, and a new outline starts with the characters painted so far. One mutex guards pixels,
 * painted flags, outlines and the library list, and the methods ending in `Locked` expect the
 * caller to hold it.
 */
#include "engine/text/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/TextureLibrary.h"
#include "engine/text/GlyphOutline.h"

namespace engine {

// `info` keeps a pointer into `bytes`, so the bytes must be neither changed nor reallocated once
// the font is initialised.
struct FontAtlas::FontData {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    float scale = 1.0f;
};

namespace {

// The width is fixed; the height is chosen after placement and grows in powers of two.
constexpr int kAtlasWidth = 1024;
constexpr int kPadding = FontAtlas::kPadding;

// Both ends are included. The ranges must not overlap each other or `kSingles`, or a character
// would be given two cells, the second of them never used.
constexpr std::array<std::pair<char32_t, char32_t>, 4> kRanges{{
    {0x20, 0x7E},      // ASCII
    {0xA0, 0x17F},     // Latin-1 and Latin Extended-A
    {0x2010, 0x2027},  // dashes, quotes, bullet, ellipsis
    {0x20AC, 0x20AC},  // euro
}};
constexpr std::array<char32_t, 2> kSingles{0x2122, 0xFFFD};

void SetError(std::string* error, std::string message) {
    if (error != nullptr)
        *error = std::move(message);
}

// Font files are big-endian: the bytes 00 01 00 00 give 0x00010000. The caller makes sure that `at
// + 3` is inside the data.
std::uint32_t ReadU32(const std::vector<unsigned char>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           std::uint32_t{b[at + 3]};
}

// stb_truetype trusts its input; check the table directory fits before handing it over so a truncated or
// foreign file is an error rather than a read past the end.
bool LooksLikeTrueType(const std::vector<unsigned char>& b) {
    if (b.size() < 12)
        return false;
    const std::uint32_t tag = ReadU32(b, 0);
    if (tag != 0x00010000u && tag != 0x74727565u /* true */ && tag != 0x4F54544Fu /* OTTO */)
        return false;
    // The table count is a 16-bit number at byte 4. The directory is a 12-byte header plus 16
    // bytes per table, so ten tables need at least 172 bytes.
    const std::size_t tables = (std::size_t{b[4]} << 8) | std::size_t{b[5]};
    if (tables == 0 || 12 + tables * 16 > b.size())
        return false;
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t record = 12 + i * 16;
        // Held in 64 bits so that the sum below cannot wrap: 0xFFFFFFFF plus 2 would be 1 in 32
        // bits and pass the test.
        const std::uint64_t offset = ReadU32(b, record + 8);
        const std::uint64_t length = ReadU32(b, record + 12);
        if (offset + length > b.size())
            return false;
    }
    return true;
}

std::vector<char32_t> CodepointsToBake() {
    std::vector<char32_t> out;
    for (const auto& [first, last] : kRanges) {
        for (char32_t c = first; c <= last; ++c)
            out.push_back(c);
    }
    out.insert(out.end(), kSingles.begin(), kSingles.end());
    return out;
}

// In one go where the size is known: a byte at a time took longer than measuring every character.
std::vector<unsigned char> ReadAll(const std::string& path, std::ifstream& file) {
    std::error_code failed;
    // A pipe or device has no size to ask for, so it is read through to its end instead.
    if (!std::filesystem::is_regular_file(path, failed))
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    // `tellg` gives -1 on failure; the clamp turns that into an empty buffer instead of a huge
    // size.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(std::max<std::streamoff>(size, 0)));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Keeps only what was really read, in case the file came out shorter than its size said.
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return bytes;
}

// White everywhere so filtering at a character's edge fades its alpha only.
Image BlankImage(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 0;
    return image;
}

}  // namespace

FontAtlas::FontAtlas() : font_(std::make_unique<FontData>()) {}
// Defined here because destroying the `unique_ptr` needs the complete `FontData`, which the header
// only declares.
FontAtlas::~FontAtlas() = default;

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& path, std::string* error, float bakeSize,
                                           std::string textureName) {
    std::error_code failed;
    std::ifstream file(path, std::ios::binary);
    // On some platforms a directory opens like a file and fails only when read, hence the separate
    // test.
    if (!file || std::filesystem::is_directory(path, failed)) {
        SetError(error, "cannot open font file '" + path + "'");
        return nullptr;
    }
    std::string inner;
    auto atlas = FromMemory(ReadAll(path, file), &inner, bakeSize, std::move(textureName));
    if (!atlas)
        SetError(error, "font file '" + path + "': " + inner);
    return atlas;
}

std::unique_ptr<FontAtlas> FontAtlas::FromMemory(std::vector<unsigned char> ttf, std::string* error,
                                                 float bakeSize, std::string textureName) {
    // Written as a negated range so that NaN, for which every comparison is false, is refused too.
    if (!(bakeSize >= 4.0f && bakeSize <= 256.0f)) {
        SetError(error, "bake size out of range (4..256)");
        return nullptr;
    }
    if (!LooksLikeTrueType(ttf)) {
        SetError(error, "not a TrueType font");
        return nullptr;
    }
    // `make_unique` cannot reach the private constructor.
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    FontData& font = *atlas->font_;
    // The bytes move to their final home before the font is initialised, because `info` will point
    // into them.
    font.bytes = std::move(ttf);
    if (stbtt_InitFont(&font.info, font.bytes.data(), 0) == 0) {
        SetError(error, "not a TrueType font");
        return nullptr;
    }
    // Scales so that ascent minus descent spans `bakeSize` pixels. With 1900 and -500 font units
    // at size 48, the scale is 48 / 2400 = 0.02, giving an ascent of 38 and a descent of -10.
    font.scale = stbtt_ScaleForPixelHeight(&font.info, bakeSize);
    atlas->bakeSize_ = bakeSize;
    atlas->textureName_ = std::move(textureName);

    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&font.info, &ascent, &descent, &lineGap);
    atlas->ascent_ = static_cast<float>(ascent) * font.scale;
    atlas->descent_ = static_cast<float>(descent) * font.scale;
    atlas->lineGap_ = static_cast<float>(lineGap) * font.scale;

    // Metrics and shelf positions for every character now; the pixels when each is first shown.
    std::vector<Entry> placed;
    // The pen marks the top-left corner of the character itself, not of its border, so it starts
    // one padding in from both edges.
    int penX = kPadding;
    int penY = kPadding;
    int shelf = 0;
    for (const char32_t c : CodepointsToBake()) {
        const int index = stbtt_FindGlyphIndex(&font.info, static_cast<int>(c));
        if (index == 0)
            continue;
        int advance = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&font.info, index, &advance, &bearing);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The box is relative to the pen on the baseline with y pointing down, so `y0` is negative
        // for the part above the baseline.
        stbtt_GetGlyphBitmapBox(&font.info, index, font.scale, font.scale, &x0, &y0, &x1, &y1);
        Entry e;
        e.glyph.codepoint = c;
        e.glyph.fontGlyph = index;
        e.glyph.advance = static_cast<float>(advance) * font.scale;
        // A space has an empty box; it keeps its advance but takes no room in the picture.
        const int w = std::max(0, x1 - x0);
        const int h = std::max(0, y1 - y0);
        if (w > 0 && h > 0) {
            // Each character owns the blank border on all four sides: its outline is painted there, and
            // a neighbour's reaching into it showed as a sliver at the edge of this one's outline.
            if (penX + w + kPadding > kAtlasWidth) {
                penX = kPadding;
                // Adds the lower border of the finished row and the upper border of the next. From
                // `penY` 8 with a tallest character of 40, the next row starts at 64.
                penY += shelf + 2 * kPadding;
                shelf = 0;
            }
            e.place = PixelRect{penX, penY, w, h};
            penX += w + 2 * kPadding;
            shelf = std::max(shelf, h);
            e.glyph.offset = {static_cast<float>(x0), static_cast<float>(y0)};
            e.glyph.size = {static_cast<float>(w), static_cast<float>(h)};
        }
        placed.push_back(e);
    }
    if (placed.empty()) {
        SetError(error, "the font has none of the characters to bake");
        return nullptr;
    }
    int height = 1;
    // Includes the border under the last row: with `penY` 300 and a row of 40, 348 pixels are
    // needed and the height becomes 512.
    while (height < penY + shelf + kPadding)
        height *= 2;
    *atlas->image_ = BlankImage(kAtlasWidth, height);

    const float invW = 1.0f / static_cast<float>(kAtlasWidth);
    const float invH = 1.0f / static_cast<float>(height);
    // A second pass, because texture coordinates depend on the height, which is known only after
    // the last character is placed.
    for (Entry& e : placed) {
        const PixelRect& r = e.place;
        if (r.width > 0)
            e.glyph.uv =
                UvRect{static_cast<float>(r.x) * invW, static_cast<float>(r.y) * invH,
                       static_cast<float>(r.x + r.width) * invW, static_cast<float>(r.y + r.height) * invH};
        // Characters without a cell count as painted from the start, so `PaintLocked` never tries
        // to rasterise an empty bitmap.
        e.painted = r.width == 0;
        atlas->glyphs_.emplace(e.glyph.codepoint, e);
    }
    return atlas;
}

// Takes no lock: the set of characters and their metrics are fixed at load. The pointer holds as
// long as the atlas does, since nothing is added to the map afterwards.
const Glyph* FontAtlas::Find(char32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it == glyphs_.end() ? nullptr : &it->second.glyph;
}

const Glyph& FontAtlas::FindOrFallback(char32_t codepoint) const {
    if (const Glyph* g = Find(codepoint))
        return *g;
    if (const Glyph* g = Find(U'\uFFFD'))
        return *g;
    if (const Glyph* g = Find(U'?'))
        return *g;
    return blank_;
}

PixelRect FontAtlas::PlaceOf(char32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it == glyphs_.end() ? PixelRect{} : it->second.place;
}

float FontAtlas::Kerning(const Glyph& left, const Glyph& right) const {
    // 0 is the font's index for a missing character, so such a pair gets no adjustment.
    if (left.fontGlyph == 0 || right.fontGlyph == 0)
        return 0.0f;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&font_->info, left.fontGlyph, right.fontGlyph)) *
           font_->scale;
}

// Listing the library and sharing the outlines happen under one lock, so an outline made on
// another thread is either shared here or finds the library in the list.
void FontAtlas::PutInto(TextureLibrary& library) const {
    const std::lock_guard lock(mutex_);
    library.Share(textureName_, image_, true);
    for (const Outline& outline : outlines_)
        library.Share(outline.textureName, outline.image, true);
    // Calling this again shares the pictures anew but lists the library once, so it is not told
    // twice of a change. The list does not own the library; `Forget` must be called before it goes
    // away.
    if (std::find(libraries_.begin(), libraries_.end(), &library) == libraries_.end())
        libraries_.push_back(&library);
}

void FontAtlas::Forget(const TextureLibrary* library) const {
    // Waits for painting under way on another thread, so once this returns the library is not
    // touched again unless it is put in anew.
    const std::lock_guard lock(mutex_);
    std::erase(libraries_, library);
}

void FontAtlas::Reveal(char32_t codepoint) const {
    const std::lock_guard lock(mutex_);
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end() && PaintLocked(it->second))
        TouchLocked();
}

void FontAtlas::RevealAll() const {
    const std::lock_guard lock(mutex_);
    bool painted = false;
    // `PaintLocked` has to stand on the left of `||`; the other way round, painting would stop
    // after the first success.
    for (auto& [codepoint, entry] : glyphs_)
        painted = PaintLocked(entry) || painted;
    if (painted)
        TouchLocked();
}

// Returns whether pixels changed, which tells the caller if the libraries need a `TouchLocked`.
bool FontAtlas::PaintLocked(Entry& entry) const {
    if (entry.painted)
        return false;
    const PixelRect& r = entry.place;
    std::vector<unsigned char> coverage(static_cast<std::size_t>(r.width) *
                                        static_cast<std::size_t>(r.height));
    stbtt_MakeGlyphBitmap(&font_->info, coverage.data(), r.width, r.height, r.width, font_->scale,
                          font_->scale, entry.glyph.fontGlyph);
    Image& image = *image_;
    // Only alpha is written; the colour stays white from `BlankImage`.
    for (int row = 0; row < r.height; ++row) {
        for (int col = 0; col < r.width; ++col)
            image.Pixel(r.x + col, r.y + row)[3] =
                coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(r.width) +
                         static_cast<std::size_t>(col)];
    }
    // Comes after the copy above, because the outlines are made from the pixels now in the atlas
    // picture.
    for (const Outline& outline : outlines_)
        GlyphOutline::Paint(image, r, kPadding, outline.width, *outline.image);
    entry.painted = true;
    return true;
}

void FontAtlas::TouchLocked() const {
    for (TextureLibrary* library : libraries_) {
        library->Touch(textureName_);
        for (const Outline& outline : outlines_)
            library->Touch(outline.textureName);
    }
}

const FontAtlas::Outline& FontAtlas::OutlineLocked(float width) const {
    for (const Outline& outline : outlines_) {
        // Exact comparison works because `OutlineOf` rounds widths to half pixels, which a float
        // holds exactly.
        if (outline.width == width)
            return outline;
    }
    Outline made;
    made.width = width;
    // Doubling turns half-pixel widths into distinct whole numbers: for the texture "font", a
    // width of 2.5 gives "font-outline-5".
    made.textureName = textureName_ + "-outline-" + std::to_string(static_cast<int>(width * 2.0f));
    made.image = std::make_shared<Image>(BlankImage(image_->width, image_->height));
    for (const auto& [codepoint, entry] : glyphs_) {
        if (entry.painted && entry.place.width > 0)
            GlyphOutline::Paint(*image_, entry.place, kPadding, width, *made.image);
    }
    // Libraries listed earlier get the new picture here; those put in later get it from `PutInto`.
    for (TextureLibrary* library : libraries_)
        library->Share(made.textureName, made.image, true);
    // Appending may move the earlier entries, so a returned reference holds only until the next
    // new width, and only under the lock.
    outlines_.push_back(std::move(made));
    return outlines_.back();
}

// The quad's share of the picture in pixels, divided by its width in units: a 30-pixel character
// drawn 15 units wide gives 2. Only the width is measured, so the quad must be scaled equally in
// both directions.
float FontAtlas::PixelsPerUnit(const TextQuad& glyph) const {
    const float units = glyph.max.x - glyph.min.x;
    if (!(units > 0.0f) || image_->width <= 0)
        return 0.0f;
    return (glyph.uvMax.x - glyph.uvMin.x) * static_cast<float>(image_->width) / units;
}

TextQuad FontAtlas::Grown(const TextQuad& glyph, float pixels) const {
    const float perUnit = PixelsPerUnit(glyph);
    if (perUnit <= 0.0f || image_->height <= 0)
        return glyph;
    // The limit keeps the grown quad inside the character's own border, away from its neighbours.
    const float grow = std::clamp(pixels, 0.0f, static_cast<float>(kPadding));
    TextQuad out = glyph;
    // The position and the texture coordinates grow by the same number of pixels, which keeps the
    // character in place and at its size. At 2 pixels per unit, growing by 4 adds 2 units on each
    // side.
    const Vec2 units{grow / perUnit};
    const Vec2 uv{grow / static_cast<float>(image_->width), grow / static_cast<float>(image_->height)};
    out.min -= units;
    out.max += units;
    out.uvMin -= uv;
    out.uvMax += uv;
    return out;
}

TextQuad FontAtlas::OutlineOf(const TextQuad& glyph, float width) const {
    const float perUnit = PixelsPerUnit(glyph);
    // Half pixels at the bake size: fine enough to see no step, few enough pictures.
    const float pixels = std::clamp(std::round(width * perUnit * 2.0f) * 0.5f, 0.5f, kMaxOutline);
    // A width of 1.3 units at 2 pixels per unit is 2.6 pixels, rounded to 2.5, so the quad grows
    // by 3.5: the extra pixel holds the soft rim. At `kMaxOutline` this comes to 7, still within
    // the padding of 8.
    TextQuad out = Grown(glyph, pixels + 1.0f);
    const std::lock_guard lock(mutex_);
    // The name is copied while the lock is held, because another thread could add an outline and
    // move the entry.
    out.texture = OutlineLocked(pixels).textureName;
    return out;
}

}  // namespace engine
