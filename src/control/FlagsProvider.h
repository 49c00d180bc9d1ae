#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace control {

/// Deals the bots' country flags (picture indices of the sprite sheet "flags") by quotas drawn once per
/// level: first a number of USA flags, then developed-country flags, then any other flag. Flags are not
/// marked as taken; the same developed or other flag may go to several bots.
class FlagsProvider : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "FlagsProvider";

    /// The number of pictures in the sheet; valid indices are 0 to `flagsTotal` - 1.
    int flagsTotal = 104;
    int usaFlagIndex = 0;
    int minPlayersFromUsa = 4;
    /// Inclusive.
    int maxPlayersFromUsa = 6;
    std::vector<int> developedCountriesFlagIndices;
    int minPlayersFromDevelopedCountries = 3;
    /// Inclusive.
    int maxPlayersFromDevelopedCountries = 4;
    /// Drawn on creation.
    int usaPlayersLeft = 0;
    int developedPlayersLeft = 0;
    /// Every index that is neither the USA's nor a developed country's, ascending; built on creation.
    std::vector<int> otherFlagIndices;

    /// The flag index for the next bot.
    int GetNextUnusedFlag();

    void Fields(engine::FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Awake() override;
};

}  // namespace control
