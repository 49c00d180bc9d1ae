#include "engine/text/SpriteSheet.h"

#include <algorithm>

#include "engine/core/TextureLibrary.h"

namespace engine {

SpriteSheet::SpriteSheet(std::string name, Image image, std::vector<SpriteCell> cells, bool smooth)
    : name_(std::move(name)), image_(std::move(image)), cells_(std::move(cells)), smooth_(smooth) {
    std::sort(cells_.begin(), cells_.end(),
              [](const SpriteCell& a, const SpriteCell& b) { return a.index < b.index; });
}

const SpriteCell* SpriteSheet::FindCell(int index) const {
    if (index < 0 || index >= cellCount())
        return nullptr;
    return &cells_[static_cast<std::size_t>(index)];
}

std::optional<int> SpriteSheet::FindIndexByCode(std::string_view code) const {
    for (const SpriteCell& cell : cells_) {
        if (cell.code == code)
            return cell.index;
    }
    return std::nullopt;
}

std::vector<int> SpriteSheet::IndicesWithTag(std::string_view tag) const {
    std::vector<int> indices;
    for (const SpriteCell& cell : cells_) {
        if (std::find(cell.tags.begin(), cell.tags.end(), tag) != cell.tags.end())
            indices.push_back(cell.index);
    }
    return indices;
}

void SpriteSheet::PutInto(TextureLibrary& library) const {
    library.Put(name_, image_, smooth_);
}

}  // namespace engine
