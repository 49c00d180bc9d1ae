#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "game/RankLevel.h"

namespace game {

/// A named rank made of levels, numbered from 1 in list order.
struct Rank {
    std::string name = "rank";
    std::vector<RankLevel> levels;

    /// Whether any of the levels holds `victories`.
    bool Holds(std::int32_t victories) const;
    /// The 1-based number of the first level that holds `victories`; 0 when none does.
    int LevelOf(std::int32_t victories) const;

    void Fields(engine::FieldVisitor& v) {
        v.Field("name", name);
        v.Field("levels", levels);
    }
};

}  // namespace game
