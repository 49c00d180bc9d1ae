/*
 * Finds which of a rank's levels covers a victory count; where ranges overlap, the earliest in the
 * list wins.
 */
#include "game/Rank.h"

namespace game {

bool Rank::Holds(std::int32_t victories) const {
    return LevelOf(victories) > 0;
}

int Rank::LevelOf(std::int32_t victories) const {
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i].Holds(victories))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

}  // namespace game
