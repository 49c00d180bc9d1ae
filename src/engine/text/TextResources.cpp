#include "engine/text/TextResources.h"

#include "engine/core/TextureLibrary.h"
#include "engine/core/World.h"
#include "engine/text/FlagSheet.h"

namespace engine {

TextResources::TextResources(std::unique_ptr<FontAtlas> font, SpriteSheetSet sheets)
    : font_(std::move(font)), sheets_(std::move(sheets)), layout_(*font_, &sheets_) {}

TextResources* TextResources::Install(World& world, const std::string& fontPath) {
    if (auto* existing = world.Find<TextResources>())
        return existing;
    std::string error;
    std::unique_ptr<FontAtlas> font = FontAtlas::Load(fontPath, &error);
    if (!font) {
        world.log().Error("text: " + error);
        return nullptr;
    }
    SpriteSheetSet sheets;
    sheets.Add(FlagSheet::BuildLazy());
    TextureLibrary* library = world.Find<TextureLibrary>();
    if (library == nullptr)
        library = &world.Own(std::make_unique<TextureLibrary>());
    auto& resources = world.Own(std::make_unique<TextResources>(std::move(font), std::move(sheets)));
    resources.PutInto(*library);
    return &resources;
}

void TextResources::AddSheet(SpriteSheet sheet, TextureLibrary& library) {
    sheet.PutInto(library);
    sheets_.Add(std::move(sheet));
}

void TextResources::PutInto(TextureLibrary& library) const {
    font_->PutInto(library);
    for (int id = 0; id < sheets_.size(); ++id)
        sheets_.Find(id)->PutInto(library);
}

}  // namespace engine
