#include "engine/text/TextResources.h"

#include "engine/assets/AssetFolder.h"
#include "engine/core/TextureLibrary.h"
#include "engine/core/World.h"
#include "engine/text/FlagSheet.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace engine {

namespace {

// Loading a font is a good part of a runtime's start-up and its metrics never change, so every world of
// a run shares one atlas per font file (and the characters any of them has painted). A font that failed
// is tried again next time.
std::shared_ptr<const FontAtlas> BakeOnce(const std::string& path, std::string& error) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const FontAtlas>, std::less<>> baked;
    const std::lock_guard lock(mutex);
    std::shared_ptr<const FontAtlas>& atlas = baked[path];
    if (!atlas)
        atlas = FontAtlas::Load(path, &error);
    return atlas;
}

}  // namespace

TextResources::TextResources(std::shared_ptr<const FontAtlas> font, SpriteSheetSet sheets)
    : font_(std::move(font)), sheets_(std::move(sheets)), layout_(*font_, &sheets_) {}

TextResources::~TextResources() {
    for (const TextureLibrary* library : libraries_)
        font_->Forget(library);
}

TextResources* TextResources::Install(World& world, const std::string& fontPath) {
    if (auto* existing = world.Find<TextResources>())
        return existing;
    std::string error;
    std::shared_ptr<const FontAtlas> font = BakeOnce(fontPath, error);
    if (!font) {
        world.log().Error("text: " + error);
        return nullptr;
    }
    std::string flagsError;
    FlagTable flags = FlagTable::Load(AssetFolder(), &flagsError);
    if (!flagsError.empty())
        world.log().Always(LogLevel::Warning, "text: " + flagsError + "; the flags are drawn plain");
    SpriteSheetSet sheets;
    sheets.Add(FlagSheet::BuildLazy(std::move(flags)));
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

void TextResources::PutInto(TextureLibrary& library) {
    font_->PutInto(library);
    if (std::find(libraries_.begin(), libraries_.end(), &library) == libraries_.end())
        libraries_.push_back(&library);
    for (int id = 0; id < sheets_.size(); ++id)
        sheets_.Find(id)->PutInto(library);
}

}  // namespace engine
