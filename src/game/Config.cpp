/*
 * Answers lookups by colour index and by victory count straight from the scene's tables. The rank
 * name and the rank level both go through FindRank, so they agree on which rank a count belongs
 * to.
 */
#include "game/Config.h"

namespace game {

const engine::Material* Config::GetCharacterColorAt(int index, std::string_view environment) const {
    const auto& table = environment == "sky" ? characterSkyColors : characterColors;
    if (index < 0 || static_cast<std::size_t>(index) >= table.size())
        return nullptr;
    // Points into the table itself, so the pointer must not be kept across a change to that
    // vector.
    return &table[static_cast<std::size_t>(index)];
}

const Rank* Config::FindRank(std::int32_t victories) const {
    for (const Rank& rank : ranks) {
        if (rank.Holds(victories))
            return &rank;
    }
    return nullptr;
}

std::string Config::GetRankName(std::int32_t victories) const {
    const Rank* rank = FindRank(victories);
    // A rank with an empty name shows as undefined here, yet GetRankLevel still returns its level.
    if (rank == nullptr || rank->name.empty())
        return std::string(kUndefinedRank);
    return rank->name;
}

int Config::GetRankLevel(std::int32_t victories) const {
    const Rank* rank = FindRank(victories);
    return rank != nullptr ? rank->LevelOf(victories) : 0;
}

void Config::Fields(engine::FieldVisitor& v) {
    v.Field("characterColors", characterColors);
    v.Field("characterSkyColors", characterSkyColors);
    v.Field("ranks", ranks);
}

}  // namespace game
