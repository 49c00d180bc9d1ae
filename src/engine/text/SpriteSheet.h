#pragma once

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

    const std::string& name() const { return name_; }
    const Image& image() const { return image_; }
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

private:
    std::string name_;
    Image image_;
    std::vector<SpriteCell> cells_;
    bool smooth_ = true;
};

}  // namespace engine
