/*
 * Checks the two lookups of Config: from a number of victories to a rank's name and level, and
 * from an index plus environment text to a character material. The rank cases are rows of one
 * parameterised test that builds a new world and Config for each row, so no row sees another's
 * table. The plain tests check the defaults of the records and fill the colour tables by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/Config.h"

using game::Config;
using game::Rank;
using game::RankLevel;

namespace {

Rank MakeRank(std::string name, std::vector<RankLevel> levels) {
    Rank rank;
    rank.name = std::move(name);
    rank.levels = std::move(levels);
    return rank;
}

// The ranks and the victories go in, the name and the level are expected out. The level counts
// from 1 inside its rank, and 0 means that no rank matched.
struct RankCase {
    const char* table;
    std::vector<Rank> ranks;
    int victories;
    std::string name;
    int level;
};

class RankLookupTest : public ::testing::TestWithParam<RankCase> {};

TEST_P(RankLookupTest, NameAndLevelFollowTheTable) {
    engine::World world;
    auto* config = world.scenes().active().CreateObject("config").AddComponent<Config>();
    config->ranks = GetParam().ranks;
    EXPECT_EQ(config->GetRankName(GetParam().victories), GetParam().name);
    EXPECT_EQ(config->GetRankLevel(GetParam().victories), GetParam().level);
}

// Levels are {minVictories, maxVictories} with both ends included: 5 is still A level 2 and 6 is
// already B level 1.
const std::vector<Rank> kAB = {MakeRank("A", {{0, 2}, {3, 5}}), MakeRank("B", {{6, 10}})};

// The first match in list order wins: with A 0..5 and B 3..9, 4 gives A and 7 gives B. A rank
// without levels, or with the inverted range 5..2, matches nothing and the search goes on to the
// next rank. An unnamed rank still matches, so its level is 1 although its name reads "Undefined".
INSTANTIATE_TEST_SUITE_P(
    Ranks, RankLookupTest,
    ::testing::Values(
        RankCase{"A(0..2,3..5) B(6..10)", kAB, 0, "A", 1}, RankCase{"A(0..2,3..5) B(6..10)", kAB, 4, "A", 2},
        RankCase{"A(0..2,3..5) B(6..10)", kAB, 5, "A", 2}, RankCase{"A(0..2,3..5) B(6..10)", kAB, 6, "B", 1},
        RankCase{"A(0..2,3..5) B(6..10)", kAB, 10, "B", 1},
        RankCase{"A(0..2,3..5) B(6..10)", kAB, 11, "Undefined", 0},
        RankCase{"A(0..2,3..5) B(6..10)", kAB, -1, "Undefined", 0},
        RankCase{"overlapping ranks", {MakeRank("A", {{0, 5}}), MakeRank("B", {{3, 9}})}, 4, "A", 1},
        RankCase{"overlapping ranks", {MakeRank("A", {{0, 5}}), MakeRank("B", {{3, 9}})}, 7, "B", 1},
        RankCase{"overlapping levels", {MakeRank("A", {{0, 5}, {3, 9}})}, 4, "A", 1},
        RankCase{"overlapping levels", {MakeRank("A", {{0, 5}, {3, 9}})}, 8, "A", 2},
        RankCase{"empty level list", {MakeRank("E", {}), MakeRank("B", {{0, 9}})}, 1, "B", 1},
        RankCase{"inverted level", {MakeRank("I", {{5, 2}}), MakeRank("B", {{0, 9}})}, 3, "B", 1},
        RankCase{"default level", {MakeRank("D", {RankLevel{}})}, 2147483647, "D", 1},
        RankCase{"default level", {MakeRank("D", {RankLevel{}})}, 0, "D", 1},
        RankCase{"unnamed rank", {MakeRank("", {{0, 9}})}, 3, "Undefined", 1},
        RankCase{"no ranks", {}, 0, "Undefined", 0}));

TEST(ConfigTest, NewRecordsCarryTheirDefaults) {
    const Rank rank;
    EXPECT_EQ(rank.name, "rank");
    EXPECT_TRUE(rank.levels.empty());
    const RankLevel level;
    EXPECT_EQ(level.minVictories, 0);
    EXPECT_EQ(level.maxVictories, 2147483647);
}

TEST(ConfigTest, ColourTableFollowsTheExactEnvironmentText) {
    engine::World world;
    auto* config = world.scenes().active().CreateObject("config").AddComponent<Config>();
    for (int i = 0; i < 3; ++i) {
        engine::Material water;
        // The index goes into blue here and into red for the sky, so entry 2 shows both table and
        // position. At index 0 the two colours would be equal.
        water.color = engine::Vec4(0.0f, 0.0f, static_cast<float>(i), 1.0f);
        config->characterColors.push_back(water);
        engine::Material sky;
        sky.color = engine::Vec4(static_cast<float>(i), 0.0f, 0.0f, 1.0f);
        config->characterSkyColors.push_back(sky);
    }
    EXPECT_EQ(config->characterColorsTotal(), 3);
    ASSERT_NE(config->GetCharacterColorAt(2, "sky"), nullptr);
    EXPECT_EQ(*config->GetCharacterColorAt(2, "sky"), config->characterSkyColors[2]);
    for (const char* other : {"water", "Sky", "", "sky "}) {
        SCOPED_TRACE(other);
        ASSERT_NE(config->GetCharacterColorAt(2, other), nullptr);
        EXPECT_EQ(*config->GetCharacterColorAt(2, other), config->characterColors[2]);
    }
    // A damaged index reads nothing rather than past the table.
    EXPECT_EQ(config->GetCharacterColorAt(3, "water"), nullptr);
    EXPECT_EQ(config->GetCharacterColorAt(-1, "sky"), nullptr);
    // The sky table now has 2 entries and the other still 3. Index 2 is checked against the sky
    // table itself, with no fallback to the water colour.
    config->characterSkyColors.pop_back();
    EXPECT_EQ(config->GetCharacterColorAt(2, "sky"), nullptr);
}

}  // namespace
