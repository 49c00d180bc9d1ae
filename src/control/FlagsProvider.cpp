/*
 * Deals out flag indices by quota: first the USA flag, then random picks from the developed
 * countries' list, then random picks from the rest. Awake draws both quotas and builds the list of
 * the rest; GetNextUnusedFlag counts the quotas down. Drawn indices stay in their lists, so a flag
 * can come up again.
 */
#include "control/FlagsProvider.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace control {

void FlagsProvider::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("flagsTotal", flagsTotal);
    visitor.Field("usaFlagIndex", usaFlagIndex);
    visitor.Field("minPlayersFromUsa", minPlayersFromUsa);
    visitor.Field("maxPlayersFromUsa", maxPlayersFromUsa);
    visitor.Field("developedCountriesFlagIndices", developedCountriesFlagIndices);
    visitor.Field("minPlayersFromDevelopedCountries", minPlayersFromDevelopedCountries);
    visitor.Field("maxPlayersFromDevelopedCountries", maxPlayersFromDevelopedCountries);
}

void FlagsProvider::Awake() {
    otherFlagIndices.clear();
    for (int j = 0; j < flagsTotal; ++j) {
        // With flagsTotal 6, USA index 2 and developed indices 0 and 4, the rest are 1, 3 and 5.
        if (j == usaFlagIndex ||
            std::ranges::find(developedCountriesFlagIndices, j) != developedCountriesFlagIndices.end())
            continue;
        otherFlagIndices.push_back(j);
    }
    // Both bounds included.
    usaPlayersLeft = random().Range(minPlayersFromUsa, maxPlayersFromUsa + 1);
    // Bounds of 2 and 4 give a quota of 2, 3 or 4.
    developedPlayersLeft =
        random().Range(minPlayersFromDevelopedCountries, maxPlayersFromDevelopedCountries + 1);
}

int FlagsProvider::GetNextUnusedFlag() {
    if (usaPlayersLeft >= 1) {
        --usaPlayersLeft;
        return usaFlagIndex;
    }
    // An empty list ends its quota rather than failing the draw.
    if (developedPlayersLeft >= 1 && !developedCountriesFlagIndices.empty()) {
        --developedPlayersLeft;
        const int at = random().Range(0, static_cast<int>(developedCountriesFlagIndices.size()));
        return developedCountriesFlagIndices[static_cast<std::size_t>(at)];
    }
    // With no other flags to draw from, the USA flag is given even though its quota is spent.
    if (otherFlagIndices.empty())
        return usaFlagIndex;
    const int at = random().Range(0, static_cast<int>(otherFlagIndices.size()));
    return otherFlagIndices[static_cast<std::size_t>(at)];
}

}  // namespace control
