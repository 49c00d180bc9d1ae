#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/FieldVisitor.h"

namespace game {

/// One level of a rank: the victory counts it covers, both ends included. A new level covers every
/// count from 0 up.
struct RankLevel {
    std::int32_t minVictories = 0;
    std::int32_t maxVictories = std::numeric_limits<std::int32_t>::max();

    /// Whether `victories` lies within min..max (never when min exceeds max).
    bool Holds(std::int32_t victories) const {
        return minVictories <= victories && victories <= maxVictories;
    }

    void Fields(engine::FieldVisitor& v) {
        v.Field("minVictories", minVictories);
        v.Field("maxVictories", maxVictories);
    }
};

}  // namespace game
