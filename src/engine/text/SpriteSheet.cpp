/*
 * Keeps a sheet's cells in index order and paints their pictures on demand. The constructor sorts
 * the cells and sets a painted flag for each; Reveal consults the flags, paints into the shared
 * image and notifies the library that PutInto recorded.
 */
#include "engine/text/SpriteSheet.h"

#include <algorithm>

#include "engine/core/TextureLibrary.h"

namespace engine {

SpriteSheet::SpriteSheet(std::string name, Image image, std::vector<SpriteCell> cells, bool smooth)
    : SpriteSheet(std::move(name), std::move(image), std::move(cells), smooth, nullptr) {}

SpriteSheet::SpriteSheet(std::string name, Image image, std::vector<SpriteCell> cells, bool smooth,
                         CellPainter painter)
    : name_(std::move(name)),
      image_(std::make_shared<Image>(std::move(image))),
      cells_(std::move(cells)),
      smooth_(smooth),
      painter_(std::move(painter)) {
    // FindCell and Reveal use the index as a position in the vector, which holds only once the
    // cells are sorted.
    std::sort(cells_.begin(), cells_.end(),
              [](const SpriteCell& a, const SpriteCell& b) { return a.index < b.index; });
    // Without a painter every cell counts as painted, so Reveal returns before it could call an
    // empty function.
    painted_.assign(cells_.size(), painter_ == nullptr);
}

void SpriteSheet::Reveal(int index) const {
    if (index < 0 || index >= cellCount() || painted_[static_cast<std::size_t>(index)])
        return;
    painter_(cells_[static_cast<std::size_t>(index)], *image_);
    painted_[static_cast<std::size_t>(index)] = true;
    // The library is told after the pixels have changed. Before PutInto there is none to tell, and
    // the paint simply waits in the image.
    if (shownIn_ != nullptr)
        shownIn_->Touch(name_);
}

void SpriteSheet::RevealAll() const {
    for (int i = 0; i < cellCount(); ++i)
        Reveal(i);
}

const SpriteCell* SpriteSheet::FindCell(int index) const {
    if (index < 0 || index >= cellCount())
        return nullptr;
    return &cells_[static_cast<std::size_t>(index)];
}

// If several cells share a code, the lowest index wins.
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
    if (painter_ == nullptr) {
        library.Put(name_, *image_, smooth_);
        return;
    }
    library.Share(name_, image_, smooth_);
    // Kept as a plain pointer, so the library must outlive later calls to Reveal.
    shownIn_ = &library;
}

}  // namespace engine
