#pragma once

#include <string>
#include <vector>

#include "engine/text/PixelRect.h"
#include "engine/text/UvRect.h"

namespace engine {

/// One picture of a sprite sheet.
struct SpriteCell {
    /// The picture index that sprite tags name (0 .. count − 1).
    int index = 0;
    /// A short key for lookups by content (a flag's ISO country code, "US").
    std::string code;
    /// A readable name ("United States").
    std::string name;
    /// Free labels that scenes can select by ("developed").
    std::vector<std::string> tags;
    PixelRect rect;
    UvRect uv;

    float aspect() const { return rect.height > 0 ? static_cast<float>(rect.width) / rect.height : 1.0f; }
};

}  // namespace engine
