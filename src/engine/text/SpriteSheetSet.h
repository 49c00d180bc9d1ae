#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/text/SpriteSheet.h"

namespace engine {

/// The sprite sheets that text may name, each with a stable number (its order of addition) that
/// text quads carry so the renderer can pick the texture.
class SpriteSheetSet {
public:
    /// Adds the sheet and returns its number; a sheet with the same name is replaced in place.
    int Add(SpriteSheet sheet);
    /// The number of the sheet with this name (exact match), or none.
    std::optional<int> FindId(std::string_view name) const;
    /// The sheet with this number, or none.
    const SpriteSheet* Find(int id) const;
    const SpriteSheet* Find(std::string_view name) const;
    int size() const { return static_cast<int>(sheets_.size()); }

private:
    std::vector<SpriteSheet> sheets_;
};

}  // namespace engine
