/*
 * Checks how the profile maps onto the key-value store: exact keys, defaults, limits and what
 * survives reopening. Tests often write through one side and read through the other, so that a
 * matching mistake in a setter and its getter cannot cancel out. Ticking the world runs the
 * profile's start, which dresses a fake character in the saved colour, name and environment. The
 * last two tests do without the fixture: one covers plain arithmetic, the other a profile in a
 * world that has no store.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "GameTestWorld.h"
#include "game/Config.h"
#include "game/DressableCharacter.h"
#include "game/Profile.h"

using game::Config;
using game::Profile;

namespace {

/// Records how the profile dresses it.
class FakeCharacter : public game::DressableCharacter {
public:
    void SetColor(const engine::Material& material) override { colors.push_back(material.color.x); }
    void SetName(const std::string& name) override { names.push_back(name); }
    void SetEnvironment(const std::string& environment) override { environments.push_back(environment); }

    // Each call adds an entry, so comparing with a one-element list also proves that the look was
    // set exactly once.
    std::vector<float> colors;  // the red channel tells the materials of the test apart
    std::vector<std::string> names;
    std::vector<std::string> environments;
};

class BoxColliderStandIn : public engine::Component {
public:
    // Answers to the collider's type name without any physics, which is all the leg needs in the
    // renaming tests.
    std::string_view typeName() const override { return "BoxCollider"; }
};

class ProfileTest : public game_testing::GameTestWorld {
protected:
    // Every call adds a new object with its own profile, but all of them use the fixture's store.
    Profile& MakeProfile() { return *Make("profile").AddComponent<Profile>(); }

    /// Eight colours; water material i has red i, sky material i has red 10 + i.
    Config& MakeConfig() {
        // The offset of 10 lets one recorded number tell both index and environment: colour 3
        // shows as 3 in water and as 13 in sky.
        auto& config = *Make("config").AddComponent<Config>();
        for (int i = 0; i < 8; ++i) {
            engine::Material water;
            water.color.x = static_cast<float>(i);
            config.characterColors.push_back(water);
            engine::Material sky;
            sky.color.x = static_cast<float>(10 + i);
            config.characterSkyColors.push_back(sky);
        }
        // Each pair is a range of victories with both ends included, and its position gives the
        // rank level. 0 to 1 is Rookie level 1, 2 to 3 is Rookie level 2, 4 to 100 is Pro level 1,
        // and 101 has no rank.
        config.ranks = {game::Rank{"Rookie", {{0, 1}, {2, 3}}}, game::Rank{"Pro", {{4, 100}}}};
        return config;
    }
};

TEST_F(ProfileTest, FreshStoreReadsEveryDefaultAndWritesNothing) {
    Profile& profile = MakeProfile();
    EXPECT_EQ(profile.currentLevelIndex(), 0);
    EXPECT_EQ(profile.maxLevelIndex(), 0);
    EXPECT_EQ(profile.completedLevelsTotal(), 0);
    EXPECT_EQ(profile.victoriesTotal(), 0);
    EXPECT_EQ(profile.playerName(), "Nickname");
    EXPECT_EQ(profile.playerColor(), 0);
    EXPECT_EQ(profile.activeEnvironment(), "sky");
    EXPECT_EQ(profile.levelsPool(), "");
    EXPECT_EQ(profile.arenasLoop(), 1);
    EXPECT_TRUE(profile.GetLastLevels().empty());
    EXPECT_EQ(profile.previousRank(), "");
    EXPECT_EQ(profile.previousRankLevel(), 0);
    EXPECT_EQ(profile.GetLevelsTotalAt("BEACH"), 0);
    // Reading must leave no trace: a getter that saved its default would make that default look
    // like the player's own choice from then on.
    for (const char* key : {"CUR_LEVEL", "MAX_LEVEL", "COMP_LEVELS", "VICTORIES", "NAME", "COLOR", "ENV",
                            "LEVELS_POOL", "ARENAS_LOOP", "LAST_LEVELS", "PREV_RANK", "PREV_RANK_LVL"}) {
        EXPECT_FALSE(store->HasKey(key)) << key;
    }
}

TEST_F(ProfileTest, ValuesLandUnderTheirExactKeysAndSurviveARestart) {
    {
        Profile& profile = MakeProfile();
        profile.SetCurrentLevelIndex(5);
        profile.SetMaxLevelIndex(9);
        profile.SetCompletedLevelsTotal(12);
        profile.SetVictoriesTotal(11);
        profile.SetLevelsPool("Level01_ARENA,Level03_CUBE");
        profile.SetArenasLoop(3);
        profile.SetActiveEnvironment("water");
        profile.SetPreviousRank("Pro");
        profile.SetPreviousRankLevel(2);
        profile.SetPlayerName("Ada");
        profile.SetLevelsTotalAt("BEACH", 4);
        const std::vector<int> recent{5, 3, 12};
        profile.SetLastLevels(recent);
    }
    // Reopening the store plays the restart, so the values below come from what was saved and not
    // from the first profile.
    OpenStore();
    EXPECT_EQ(store->GetInt("CUR_LEVEL"), 5);
    EXPECT_EQ(store->GetInt("MAX_LEVEL"), 9);
    EXPECT_EQ(store->GetInt("COMP_LEVELS"), 12);
    EXPECT_EQ(store->GetInt("VICTORIES"), 11);
    EXPECT_EQ(store->GetString("LEVELS_POOL"), "Level01_ARENA,Level03_CUBE");
    EXPECT_EQ(store->GetInt("ARENAS_LOOP"), 3);
    EXPECT_EQ(store->GetString("ENV"), "water");
    EXPECT_EQ(store->GetString("PREV_RANK"), "Pro");
    EXPECT_EQ(store->GetInt("PREV_RANK_LVL"), 2);
    EXPECT_EQ(store->GetString("NAME"), "Ada");
    // The total for an arena is kept under its name with "_T" added.
    EXPECT_EQ(store->GetInt("BEACH_T"), 4);
    // The list is kept as one string, joined by commas in the order given.
    EXPECT_EQ(store->GetString("LAST_LEVELS"), "5,3,12");

    Profile& reopened = MakeProfile();
    EXPECT_EQ(reopened.currentLevelIndex(), 5);
    EXPECT_EQ(reopened.arenasLoop(), 3);
    EXPECT_EQ(reopened.activeEnvironment(), "water");
    EXPECT_EQ(reopened.playerName(), "Ada");
    EXPECT_EQ(reopened.GetLevelsTotalAt("BEACH"), 4);
    EXPECT_EQ(reopened.GetLastLevels(), (std::deque<int>{5, 3, 12}));
}

TEST_F(ProfileTest, ProfilesOfTheSameWorldShareEveryValue) {
    Profile& first = MakeProfile();
    Profile& second = MakeProfile();
    // The second profile already exists when the first one writes, so it can only see 3 if values
    // are read from the store and not from a copy made earlier.
    first.SetVictoriesTotal(3);
    EXPECT_EQ(second.victoriesTotal(), 3);
}

TEST_F(ProfileTest, LastLevelsRoundTripAndSkipDamagedPieces) {
    Profile& profile = MakeProfile();
    profile.SetLastLevels(std::vector<int>{});
    // The fallback "unset" tells an empty value from a missing key: saving an empty list still
    // writes the key.
    EXPECT_EQ(store->GetString("LAST_LEVELS", "unset"), "");
    EXPECT_TRUE(profile.GetLastLevels().empty());

    struct Case {
        const char* text;
        std::deque<int> levels;
    };
    // A piece counts only if the whole of it is a number that fits an int. In the fifth case " 4"
    // fails for its space, "2a" for its letter and 99999999999 for its size, which leaves -1. A
    // bad piece is dropped without losing its neighbours, so "5,x,3" still gives 5 and 3.
    for (const Case& c : {Case{"7", {7}}, Case{"5,3,12", {5, 3, 12}}, Case{"5,x,3", {5, 3}},
                          Case{"5,,3,", {5, 3}}, Case{" 4,2a,-1,99999999999", {-1}}, Case{"garbage", {}}}) {
        SCOPED_TRACE(c.text);
        store->SetString("LAST_LEVELS", c.text);
        EXPECT_EQ(profile.GetLastLevels(), c.levels);
    }
    store->SetInt("LAST_LEVELS", 4);  // another type under the key reads as the default
    EXPECT_TRUE(profile.GetLastLevels().empty());
}

TEST_F(ProfileTest, StartDressesThePlayerInTheSavedLook) {
    Config& config = MakeConfig();
    engine::Object& body = Make("Character_User");
    auto* character = body.AddComponent<FakeCharacter>();
    engine::Object& leg = world->scenes().active().CreateObject("Leg", &body);
    leg.AddComponent<BoxColliderStandIn>();
    // The look is saved before the tick, because the profile reads it when it starts.
    store->SetInt("COLOR", 3);
    store->SetString("NAME", "Ada");
    store->SetString("ENV", "water");

    Profile& profile = MakeProfile();
    profile.config = &config;
    profile.userCharacter = character;
    // The first tick starts the profile, so its config and character must be linked by now.
    world->Tick(0.02f);

    EXPECT_EQ(character->colors, std::vector<float>{3.0f});
    EXPECT_EQ(character->names, std::vector<std::string>{"Ada"});
    EXPECT_EQ(character->environments, std::vector<std::string>{"water"});
    // Under a body named "Character_User" the leg gets the prefix "User_"; the next test shows
    // that a bot's leg keeps its name.
    EXPECT_EQ(leg.name(), "User_Leg");
}

TEST_F(ProfileTest, ABotNamedBodyKeepsItsLegNameAndNoCharacterIsFine) {
    engine::Object& body = Make("Character_Bot");
    auto* character = body.AddComponent<FakeCharacter>();
    engine::Object& leg = world->scenes().active().CreateObject("Leg", &body);
    leg.AddComponent<BoxColliderStandIn>();
    Profile& dressing = MakeProfile();
    dressing.config = &MakeConfig();
    dressing.userCharacter = character;
    // This one has neither config nor character, and it must get through the same tick as the
    // other.
    Profile& bare = MakeProfile();  // a scene without a player character
    world->Tick(0.02f);
    EXPECT_EQ(leg.name(), "Leg");
    EXPECT_EQ(character->colors, std::vector<float>{10.0f});  // colour 0 of the default "sky"
    // With nobody to dress, the setter still saves the name.
    bare.SetPlayerName("Solo");
    EXPECT_EQ(bare.playerName(), "Solo");
}

TEST_F(ProfileTest, ColourSetterKeepsWithinTheTable) {
    Config& config = MakeConfig();
    auto* character = Make("Character_User").AddComponent<FakeCharacter>();
    Profile& profile = MakeProfile();
    profile.config = &config;
    profile.userCharacter = character;
    profile.SetActiveEnvironment("water");

    // With eight colours the valid indices are 0 to 7, so 8 is the first one past the end. A
    // rejected index must neither be saved nor reach the character.
    for (int rejected : {8, -1, 1000}) {
        profile.SetPlayerColor(rejected);
        EXPECT_FALSE(store->HasKey("COLOR")) << rejected;
    }
    EXPECT_TRUE(character->colors.empty());
    // The last valid index is saved and shown at once, without a tick.
    profile.SetPlayerColor(7);
    EXPECT_EQ(store->GetInt("COLOR"), 7);
    EXPECT_EQ(character->colors, std::vector<float>{7.0f});
    profile.SetActiveEnvironment("sky");
    profile.SetPlayerColor(2);
    // Sky colour 2 has red 10 + 2 = 12, so the setter picks the table of the environment active
    // now.
    EXPECT_EQ(character->colors.back(), 12.0f);

    // A stored colour the table does not hold keeps the current look instead of reading past it.
    store->SetInt("COLOR", 42);
    auto* late = Make("Late_User").AddComponent<FakeCharacter>();
    Profile& next = MakeProfile();
    next.config = &config;
    next.userCharacter = late;
    world->Tick(0.02f);
    EXPECT_TRUE(late->colors.empty());
    // The name is still set, so an unusable colour does not stop the rest of the dressing.
    EXPECT_EQ(late->names.size(), 1u);
}

TEST_F(ProfileTest, RankFollowsTheSavedVictoriesAtOnce) {
    Profile& profile = MakeProfile();
    EXPECT_EQ(profile.rank(), "Undefined");  // no configuration linked
    profile.config = &MakeConfig();
    EXPECT_EQ(profile.rank(), "Rookie");
    EXPECT_EQ(profile.rankLevel(), 1);
    // Written straight to the store, with no setter call and no tick: the rank has to be worked
    // out from the saved victories on each read.
    store->SetInt("VICTORIES", 3);
    EXPECT_EQ(profile.rank(), "Rookie");
    EXPECT_EQ(profile.rankLevel(), 2);
    // One victory more crosses from Rookie's last range into Pro's first, and the level starts
    // again at 1.
    store->SetInt("VICTORIES", 4);
    EXPECT_EQ(profile.rank(), "Pro");
    EXPECT_EQ(profile.rankLevel(), 1);
    store->SetInt("VICTORIES", 101);
    EXPECT_EQ(profile.rank(), "Undefined");
    EXPECT_EQ(profile.rankLevel(), 0);
}

TEST_F(ProfileTest, WrongTypedValuesReadAsDefaults) {
    Profile& profile = MakeProfile();
    // The three mismatches are text under a number's key, a number under a text's key and a float
    // under an int's key. The float is not rounded either: 2.5 reads as the default 1, not as 2.
    store->SetString("CUR_LEVEL", "three");
    store->SetInt("NAME", 5);
    store->SetFloat("ARENAS_LOOP", 2.5f);
    EXPECT_EQ(profile.currentLevelIndex(), 0);
    EXPECT_EQ(profile.playerName(), "Nickname");
    EXPECT_EQ(profile.arenasLoop(), 1);
}

// A saved name of any size (edited into the file, or from an older build without the field's limit) is
// read and shown as the name field can take it: 16 characters, never cut inside a character.
TEST_F(ProfileTest, NamesAreCutToWhatTheNameFieldTakes) {
    Profile& profile = MakeProfile();
    auto& character = *Make("User").AddComponent<FakeCharacter>();
    profile.userCharacter = &character;
    struct Case {
        std::string saved;
        std::string read;
    };
    // The first name is 4 MiB long and comes back as 16 characters. The last repeats one two-byte
    // pair 17 times and comes back with 16 pairs, which is 32 bytes, so the limit counts
    // characters and not bytes.
    const Case cases[] = {
        {std::string(4u << 20, 'x'), std::string(16, 'x')},
        {"Ann", "Ann"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        // Saved past the setter, so the getter has to cut the name by itself. The setter is then
        // given the same long name and must cut it before both saving and showing it.
        store->SetString(Profile::kNameKey, c.saved);
        EXPECT_EQ(profile.playerName(), c.read);
        profile.SetPlayerName(c.saved);
        EXPECT_EQ(store->GetString(Profile::kNameKey), c.read) << "stored cut";
        EXPECT_EQ(character.names.back(), c.read) << "shown cut";
    }
    // Other text has a limit too, this one in bytes: 1 MiB saved reads back as kMaxTextBytes.
    store->SetString(Profile::kLevelsPoolKey, std::string(1u << 20, 'p'));
    EXPECT_EQ(profile.levelsPool().size(), Profile::kMaxTextBytes);
}

TEST(ProfileAddOneTest, StopsAtTheLargestInt) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(Profile::AddOne(0), 1);
    EXPECT_EQ(Profile::AddOne(-1), 0);
    // The step up to the largest value still counts, and the next one stays there, since signed
    // overflow is undefined behaviour in C++.
    EXPECT_EQ(Profile::AddOne(kMax - 1), kMax);
    EXPECT_EQ(Profile::AddOne(kMax), kMax);
}

TEST(ProfileWithoutStoreTest, ReadsDefaultsAndDropsWrites) {
    // A bare world with no store: the write of 4 is dropped without failing, and the read gives
    // the default 0.
    engine::World world;
    auto* profile = world.scenes().active().CreateObject("profile").AddComponent<Profile>();
    profile->SetCurrentLevelIndex(4);
    EXPECT_EQ(profile->currentLevelIndex(), 0);
    EXPECT_EQ(profile->arenasLoop(), 1);
}

}  // namespace
