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

namespace engine {

class TextureLibrary;

/// The characters of one TrueType font at `bakeSize` in an RGBA picture (white, coverage in alpha) with
/// each character's metrics. Holds Latin (ASCII, Latin-1, Latin Extended-A), common punctuation and
/// U+FFFD, which stands in for every character the atlas lacks.
///
/// Loading measures every character and gives it its place in the picture; its pixels are painted the
/// first time it is shown (`Reveal`), since a run shows few of them. Painting is thread-safe: one atlas
/// serves every world of a run, and each library it was put into is told of every change.
class FontAtlas {
public:
    static constexpr std::string_view kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr std::string_view kDefaultTextureName = "font";
    static constexpr float kDefaultBakeSize = 48.0f;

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

private:
    struct FontData;
    struct Entry {
        Glyph glyph;
        PixelRect place;
        bool painted = false;
    };
    FontAtlas();

    bool PaintLocked(Entry& entry) const;
    void TouchLocked() const;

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
    mutable std::mutex mutex_;
    Glyph blank_;
};

}  // namespace engine
