#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Image.h"
#include "engine/text/Glyph.h"
#include "engine/text/PixelRect.h"
#include "engine/text/TextQuad.h"

namespace engine {

class TextureLibrary;

/// The characters of one TrueType font at `bakeSize` in an RGBA picture (white, coverage in alpha) with
/// each character's metrics. Holds Latin (ASCII, Latin-1, Latin Extended-A), common punctuation and
/// U+FFFD, which stands in for every character the atlas lacks.
///
/// Loading measures every character and gives it its place in the picture; its pixels are painted the
/// first time it is shown (`Reveal`), since a run shows few of them. Painting is thread-safe: one atlas
/// serves every world of a run, and each library it was put into is told of every change.
///
/// Outlines come from pictures of the same layout, one for each outline width asked for, holding every
/// character grown by a round pen (named after the atlas's picture and the width).
class FontAtlas {
public:
    static constexpr std::string_view kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr std::string_view kDefaultTextureName = "font";
    static constexpr float kDefaultBakeSize = 48.0f;
    /// Blank pixels around every character, its own (two neighbours are twice this apart): room for its
    /// outline, and enough that the smaller mipmap levels of small text keep the neighbours apart.
    static constexpr int kPadding = 8;
    /// The widest outline, pixels at the bake size; its soft rim takes one more.
    static constexpr float kMaxOutline = 6.0f;
    /// How much of the blank border a character is drawn with (`Grown`), pixels at the bake size: at a
    /// sixth of the bake size (a small window's banner) still more than half a pixel on every side.
    static constexpr float kDrawMargin = 4.0f;

    /// Null, with `error` set when given, if the file cannot be read or holds no usable font.
    static std::unique_ptr<FontAtlas> Load(const std::string& path, std::string* error = nullptr,
                                           float bakeSize = kDefaultBakeSize,
                                           std::string textureName = std::string(kDefaultTextureName));
    static std::unique_ptr<FontAtlas> FromMemory(std::vector<unsigned char> ttf, std::string* error = nullptr,
                                                 float bakeSize = kDefaultBakeSize,
                                                 std::string textureName = std::string(kDefaultTextureName));

    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;
    ~FontAtlas();

    const std::string& textureName() const { return textureName_; }
    /// The picture; characters not revealed yet are blank (white, alpha 0).
    const Image& image() const { return *image_; }
    float bakeSize() const { return bakeSize_; }
    /// Metrics at the bake size in pixels: ascent above the baseline (positive), descent below (negative).
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }

    /// The character, or null when the atlas lacks it.
    const Glyph* Find(char32_t codepoint) const;
    /// The character, else U+FFFD's, else '?'s.
    const Glyph& FindOrFallback(char32_t codepoint) const;
    /// Extra pen movement between two characters at the bake size (usually ≤ 0).
    float Kerning(const Glyph& left, const Glyph& right) const;
    /// Where the character's picture sits in the atlas, in pixels; empty for blanks and characters the
    /// atlas lacks.
    PixelRect PlaceOf(char32_t codepoint) const;

    /// Shares the picture with `library` under `textureName()` (replacing what it held there); the
    /// library is then told (`Touch`) whenever a character is painted, until `Forget`.
    void PutInto(TextureLibrary& library) const;
    /// Stops telling `library`, which may already be gone: the pointer is only taken off the list.
    void Forget(const TextureLibrary* library) const;
    /// Paints the character's picture if not yet (characters the atlas lacks are ignored).
    void Reveal(char32_t codepoint) const;
    /// Paints every character not painted yet.
    void RevealAll() const;

    /// A character quad laid out from this atlas, grown by `pixels` (bake size, at most `kPadding`) of the
    /// blank border on every side, the character itself where it was: drawn so small that a thin stroke
    /// would fall between pixel centres, the grown quad still covers some, and the picture's smaller
    /// mipmap levels give the stroke's share of them.
    TextQuad Grown(const TextQuad& glyph, float pixels) const;
    /// The quad of a smooth outline `width` wide (in the quad's own units) around a character quad laid
    /// out from this atlas, on the outline picture for that width (rounded to half a pixel at the bake
    /// size, at most `kMaxOutline`), made the first time it is asked for.
    TextQuad OutlineOf(const TextQuad& glyph, float width) const;

private:
    struct FontData;
    struct Entry {
        Glyph glyph;
        PixelRect place;
        bool painted = false;
    };
    /// The outline picture of one width.
    struct Outline {
        float width = 0.0f;
        std::string textureName;
        std::shared_ptr<Image> image;
    };
    FontAtlas();

    bool PaintLocked(Entry& entry) const;
    void TouchLocked() const;
    /// The outline picture of `width` bake pixels, made with every character painted so far if new.
    const Outline& OutlineLocked(float width) const;
    /// Bake pixels per unit of a quad laid out from this atlas; 0 for an empty quad.
    float PixelsPerUnit(const TextQuad& glyph) const;

    std::unique_ptr<FontData> font_;
    std::string textureName_;
    // Shared with the texture libraries, which so see characters painted later.
    std::shared_ptr<Image> image_ = std::make_shared<Image>();
    float bakeSize_ = kDefaultBakeSize;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineGap_ = 0.0f;
    // The painted flags, the pixels and the libraries change under the lock; the rest is fixed at load.
    mutable std::unordered_map<char32_t, Entry> glyphs_;
    mutable std::vector<TextureLibrary*> libraries_;
    mutable std::vector<Outline> outlines_;
    mutable std::mutex mutex_;
    Glyph blank_;
};

}  // namespace engine
