#pragma once

#include <string>
#include <string_view>

#include "engine/text/FlagTable.h"
#include "engine/text/SpriteSheet.h"

namespace engine {

/// The sprite sheet "flags": every flag of a `FlagTable`, picture index = table index.
/// Cells carry the country code, the name and the tag "developed" where it applies.
class FlagSheet {
public:
    static constexpr std::string_view kName = "flags";
    static constexpr std::string_view kDevelopedTag = "developed";
    /// One flag's picture in pixels (3:2), and the blank border kept around it against filtering bleed.
    static constexpr int kCellWidth = 72;
    static constexpr int kCellHeight = 48;
    static constexpr int kCellPadding = 2;
    static constexpr int kColumns = 13;

    /// Every flag painted.
    static SpriteSheet Build(FlagTable flags);
    /// Each flag painted the first time a label shows it (the game's: a level shows a dozen of them).
    static SpriteSheet BuildLazy(FlagTable flags);
    /// The index table that scenes and tools read (assets/textures/flags.json): the USA index, the
    /// developed countries' indices and every flag by code with its index and name.
    static std::string IndexJson(const FlagTable& flags);
};

}  // namespace engine
