/*
 * Stores sheets in a vector whose positions serve as their numbers. Nothing is removed and a known
 * name is replaced in place, so numbers stay valid and names unique.
 */
#include "engine/text/SpriteSheetSet.h"

namespace engine {

int SpriteSheetSet::Add(SpriteSheet sheet) {
    if (const std::optional<int> existing = FindId(sheet.name())) {
        sheets_[static_cast<std::size_t>(*existing)] = std::move(sheet);
        return *existing;
    }
    sheets_.push_back(std::move(sheet));
    return size() - 1;
}

std::optional<int> SpriteSheetSet::FindId(std::string_view name) const {
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        if (sheets_[i].name() == name)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

// The pointer leads into the vector, so a later Add may invalidate it; keep the number instead.
const SpriteSheet* SpriteSheetSet::Find(int id) const {
    if (id < 0 || id >= size())
        return nullptr;
    return &sheets_[static_cast<std::size_t>(id)];
}

const SpriteSheet* SpriteSheetSet::Find(std::string_view name) const {
    const std::optional<int> id = FindId(name);
    return id ? Find(*id) : nullptr;
}

}  // namespace engine
