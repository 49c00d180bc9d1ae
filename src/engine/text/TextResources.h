#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/text/FontAtlas.h"
#include "engine/text/SpriteSheetSet.h"
#include "engine/text/TextLayout.h"

namespace engine {

class TextureLibrary;
class World;

/// The world's text service: the default font atlas, the sprite sheets that labels may name (the flag
/// sheet "flags" among them) and a layout over both. Labels reach it with `world.Find<TextResources>()`.
class TextResources {
public:
    TextResources(std::shared_ptr<const FontAtlas> font, SpriteSheetSet sheets);
    /// Takes the libraries it put the font into off the shared atlas's list.
    ~TextResources();
    // The layout points at the members.
    TextResources(const TextResources&) = delete;
    TextResources& operator=(const TextResources&) = delete;

    /// The world's service, made on first call: loads the font (once per run: later worlds share that
    /// atlas), reads the flag designs (resources/Flags.json of the default asset folder; plain flags and a
    /// warning when they cannot be read), puts both pictures into the world's `TextureLibrary` (owning a
    /// new one when the world has none). Null, with an error logged, when the font cannot be loaded.
    static TextResources* Install(World& world,
                                  const std::string& fontPath = std::string(FontAtlas::kDefaultFontPath));

    const FontAtlas& font() const { return *font_; }
    const SpriteSheetSet& sheets() const { return sheets_; }
    const TextLayout& layout() const { return layout_; }

    /// Adds (or replaces) a sheet and its picture in `library`.
    void AddSheet(SpriteSheet sheet, TextureLibrary& library);
    /// Puts the font atlas and every sheet's picture into `library`, which must outlive this service or
    /// be gone only once no other world paints characters into the shared atlas.
    void PutInto(TextureLibrary& library);

private:
    std::shared_ptr<const FontAtlas> font_;
    SpriteSheetSet sheets_;
    TextLayout layout_;
    // Where the shared atlas tells of painted characters on this service's behalf.
    std::vector<const TextureLibrary*> libraries_;
};

}  // namespace engine
