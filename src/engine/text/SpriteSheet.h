#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Image.h"
#include "engine/text/SpriteCell.h"

namespace engine {

class TextureLibrary;

/// A named RGBA atlas of pictures addressed by index, for inline sprites in text.
class SpriteSheet {
public:
    SpriteSheet() = default;
    /// `cells` must hold the indices 0 .. n − 1 once each (in any order). `name` is also the texture's name.
    SpriteSheet(std::string name, Image image, std::vector<SpriteCell> cells, bool smooth = true);
    /// Paints one cell's picture into the sheet's image.
    using CellPainter = std::function<void(const SpriteCell& cell, Image& image)>;
    /// A sheet whose pictures are painted one by one, the first time each is shown (`Reveal`), into
    /// `image` (blank at first); the library that holds the picture is told each time.
    SpriteSheet(std::string name, Image image, std::vector<SpriteCell> cells, bool smooth,
                CellPainter painter);

    const std::string& name() const { return name_; }
    const Image& image() const { return *image_; }
    bool smooth() const { return smooth_; }
    int cellCount() const { return static_cast<int>(cells_.size()); }
    /// Every cell, in index order.
    const std::vector<SpriteCell>& cells() const { return cells_; }

    /// The cell with this index, or none when the index is out of range.
    const SpriteCell* FindCell(int index) const;
    /// The index of the cell whose code is `code` (exact match), or none.
    std::optional<int> FindIndexByCode(std::string_view code) const;
    /// The indices of the cells that carry `tag`, ascending.
    std::vector<int> IndicesWithTag(std::string_view tag) const;

    /// Puts (or replaces) the picture under `name()`.
    void PutInto(TextureLibrary& library) const;
    /// Paints the cell's picture if it is painted lazily and not yet (out-of-range indices are ignored).
    void Reveal(int index) const;
    /// Paints every cell not painted yet.
    void RevealAll() const;

private:
    std::string name_;
    // Shared with the texture library, which so sees cells painted later.
    std::shared_ptr<Image> image_ = std::make_shared<Image>();
    std::vector<SpriteCell> cells_;
    bool smooth_ = true;
    CellPainter painter_;
    mutable std::vector<bool> painted_;
    mutable TextureLibrary* shownIn_ = nullptr;
};

}  // namespace engine
