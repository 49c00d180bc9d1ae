#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "control/FlagsProvider.h"
#include "engine/assets/AssetFolder.h"
#include "engine/text/FlagTable.h"

namespace {

/// What the shipped bots spawner's flags provider deals from: the prefab's values over the defaults.
struct Deal {
    int flagsTotal = 0;
    int usaFlagIndex = 0;
    std::vector<int> developedCountriesFlagIndices;
};

Deal ShippedDeal() {
    std::ifstream file(std::string(TI_ASSETS_DIR) + "/prefabs/level/BotsSpawner.json");
    const nlohmann::json prefab = nlohmann::json::parse(file, nullptr, false);
    const control::FlagsProvider defaults;
    for (const nlohmann::json& component : prefab.value("components", nlohmann::json::array())) {
        if (component.value("type", "") != control::FlagsProvider::kTypeName)
            continue;
        return {component.value("flagsTotal", defaults.flagsTotal),
                component.value("usaFlagIndex", defaults.usaFlagIndex),
                component.value("developedCountriesFlagIndices", defaults.developedCountriesFlagIndices)};
    }
    ADD_FAILURE() << "prefabs/level/BotsSpawner.json has no FlagsProvider";
    return {};
}

// Every flag a bot can be dealt is drawn from a design of its own: the USA's where the provider puts the
// USA, the developed countries' where it puts those.
TEST(FlagDesigns, EveryCountryTheBotsCanDrawHasADesign) {
    std::string error;
    const engine::FlagTable designs = engine::FlagTable::Load(engine::AssetFolder(TI_ASSETS_DIR), &error);
    ASSERT_EQ(error, "");
    const Deal flags = ShippedDeal();

    ASSERT_GT(flags.flagsTotal, 0);
    ASSERT_LE(flags.flagsTotal, designs.size()) << "bots would be dealt flags that have no design";
    for (int index = 0; index < flags.flagsTotal; ++index) {
        const engine::FlagDesign& flag = designs.all()[static_cast<std::size_t>(index)];
        EXPECT_EQ(flag.code.size(), 2u) << "flag " << index;
        EXPECT_FALSE(flag.name.empty()) << "flag " << index;
        EXPECT_FALSE(flag.shapes.empty()) << "flag " << index << " (" << flag.code << ")";
    }
    EXPECT_EQ(designs.IndexOf(engine::FlagTable::kUsaCode), flags.usaFlagIndex);
    // The USA is developed too, but dealt by its own quota.
    std::vector<int> developed = designs.DevelopedIndices();
    std::erase(developed, flags.usaFlagIndex);
    EXPECT_EQ(developed, flags.developedCountriesFlagIndices);
}

}  // namespace
