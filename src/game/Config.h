#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "game/Rank.h"

namespace game {

/// Scene data of every level: the characters' colour materials for each environment and the rank table.
/// Reads its tables at each call; caches and writes nothing.
class Config : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Config";
    static constexpr std::string_view kUndefinedRank = "Undefined";

    /// Colours of the water look (any environment other than "sky").
    std::vector<engine::Material> characterColors;
    /// Colours of the "sky" look; entry i stands in for entry i of `characterColors`.
    std::vector<engine::Material> characterSkyColors;
    /// Searched in list order; the earlier rank wins where ranges overlap.
    std::vector<Rank> ranks;

    /// Entry `index` of the sky table when `environment` is exactly "sky", else of the water table.
    /// Null when the index lies outside that table, so a damaged saved index cannot read past it.
    const engine::Material* GetCharacterColorAt(int index, std::string_view environment) const;
    /// The length of `characterColors`.
    int characterColorsTotal() const { return static_cast<int>(characterColors.size()); }
    /// The first rank that holds `victories`, or null.
    const Rank* FindRank(std::int32_t victories) const;
    /// The found rank's name; "Undefined" when no rank holds the count or its name is empty.
    std::string GetRankName(std::int32_t victories) const;
    /// The 1-based level within the found rank; 0 when no rank holds the count (matching "Undefined").
    int GetRankLevel(std::int32_t victories) const;

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }
};

}  // namespace game
