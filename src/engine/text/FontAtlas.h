#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Image.h"
#include "engine/text/Glyph.h"

namespace engine {

class TextureLibrary;

/// The characters of one TrueType font baked once at `bakeSize` into an RGBA picture (white, coverage in
/// alpha) with each character's metrics. Bakes Latin (ASCII, Latin-1, Latin Extended-A), common
/// punctuation and U+FFFD, which stands in for every character the atlas lacks.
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
    const Image& image() const { return image_; }
    float bakeSize() const { return bakeSize_; }
    /// Metrics at the bake size in pixels: ascent above the baseline (positive), descent below (negative).
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }

    /// The baked character, or null when the atlas lacks it.
    const Glyph* Find(char32_t codepoint) const;
    /// The baked character, else U+FFFD's, else '?'s.
    const Glyph& FindOrFallback(char32_t codepoint) const;
    /// Extra pen movement between two characters at the bake size (usually ≤ 0).
    float Kerning(const Glyph& left, const Glyph& right) const;

    /// Puts (or replaces) the atlas picture under `textureName()`.
    void PutInto(TextureLibrary& library) const;

private:
    struct FontData;
    FontAtlas();

    std::unique_ptr<FontData> font_;
    std::string textureName_;
    Image image_;
    float bakeSize_ = kDefaultBakeSize;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineGap_ = 0.0f;
    std::unordered_map<char32_t, Glyph> glyphs_;
    Glyph blank_;
};

}  // namespace engine
