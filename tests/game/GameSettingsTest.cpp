/*
 * Checks the tuning values of the game along three routes: the defaults in code, JSON text read
 * over them, and the shared instance loaded from the shipped asset. Two visitors passed to Fields
 * make the field list testable, one collecting names and one writing JSON. The last two sources
 * are compared with the defaults so that code and asset cannot drift apart. The shared instance is
 * process-wide state, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/json/JsonFieldWriter.h"
#include "game/Fence.h"
#include "game/GameSettings.h"

using game::GameSettings;

namespace {

/// Collects the names of the serialized fields.
class FieldNames : public engine::NullFieldVisitor {
public:
    void Field(std::string_view name, bool&) override { Add(name); }
    void Field(std::string_view name, int&) override { Add(name); }
    void Field(std::string_view name, float&) override { Add(name); }
    void Field(std::string_view name, engine::Vec2&) override { Add(name); }
    void Field(std::string_view name, engine::Vec3&) override { Add(name); }
    void Field(std::string_view name, std::vector<engine::Vec3>&) override { Add(name); }
    void Enum(std::string_view name, int&, std::span<const std::string_view>) override { Add(name); }
    using engine::NullFieldVisitor::Field;

    // Copies the name into the set, so nothing depends on how long the visited text lives. The
    // field values are neither read nor changed.
    void Add(std::string_view name) {
        ++count;
        names.emplace(name);
    }
    // Counts every visit, while the set merges equal names. The two agree only if no field is
    // visited twice under one name.
    int count = 0;
    std::set<std::string> names;
};

class GameSettingsTest : public ::testing::Test {
protected:
    // Resetting on both sides matters because a test may change the shared instance, as with the
    // fence force of 3.5 below, and later tests in the process would read that value.
    GameSettingsTest() { GameSettings::ResetInstance(); }
    ~GameSettingsTest() override { GameSettings::ResetInstance(); }
};

TEST_F(GameSettingsTest, NewAssetCarriesTheDefaults) {
    const GameSettings s;
    EXPECT_FALSE(s.adsOff);
    EXPECT_EQ(s.levelName, GameSettings::LevelName::none);
    EXPECT_FLOAT_EQ(s.userCharacterInitialKickPower, 10.0f);
    EXPECT_FLOAT_EQ(s.botCharacterInitialSpeed, 0.475f);
    EXPECT_EQ(s.botExtraOpponentsAmount, 3);
    EXPECT_EQ(s.wanderingPathLength, 10);
    EXPECT_FLOAT_EQ(s.camDist, 6.81f);
    EXPECT_TRUE(s.kick_lookAt);
    // Leg hits push flat until the asset says otherwise.
    EXPECT_EQ(s.botkickUp_user, 0.0f);
    EXPECT_EQ(s.botxbot_kickUp_Random, engine::Vec2(0.0f));
    EXPECT_EQ(s.userkickbot_Up_Random, engine::Vec2(0.0f));
    EXPECT_EQ(s.kickUp_Rotation, engine::Vec3(0.0f));
    EXPECT_EQ(s.kickUp_Spin_Axis, (std::vector<engine::Vec3>{{1.0f, 0.0f, 0.0f}}));
    EXPECT_EQ(s.bot_camKick_Power, engine::Vec2(14.0f, 20.0f));
    EXPECT_FLOAT_EQ(s.fireKickMultiplier, 2.0f);

    FieldNames fields;
    // Visitors receive non-const references to the fields, so the walk uses a second object
    // instead of the const one above.
    GameSettings copy;
    copy.Fields(fields);
    EXPECT_EQ(fields.count, 63);  // every tuning value once
    EXPECT_EQ(fields.names.size(), 63u);
}

TEST_F(GameSettingsTest, AssetTextOverridesOnlyWhatItSays) {
    GameSettings s;
    std::string problems;
    // A whole number is accepted for a float field, as with camDist. The axis list is replaced,
    // not extended: one default axis and two in the text give two, not three.
    ASSERT_TRUE(GameSettings::ReadFrom(R"({"adsOff": true, "levelName": "Level05_EIGHT", "camDist": 4,
        "botExtraOpponentsAmount": 5, "kickUp_Spin_Axis": [[1, 0, 0], [0, 0, 1]],
        "bot_camKick_Power": [3, 4]})",
                                       s, &problems));
    EXPECT_EQ(problems, "");
    EXPECT_TRUE(s.adsOff);
    EXPECT_EQ(s.levelName, GameSettings::LevelName::Level05_EIGHT);
    EXPECT_FLOAT_EQ(s.camDist, 4.0f);
    EXPECT_EQ(s.botExtraOpponentsAmount, 5);
    EXPECT_EQ(s.kickUp_Spin_Axis.size(), 2u);
    EXPECT_EQ(s.bot_camKick_Power, engine::Vec2(3.0f, 4.0f));
    EXPECT_FLOAT_EQ(s.fencePushForce, 2.0f);  // untouched

    // The level may also be given as its enum number, and the error pointer may be left out.
    ASSERT_TRUE(GameSettings::ReadFrom(R"({"levelName": 14})", s));
    EXPECT_EQ(s.levelName, GameSettings::LevelName::Level14_BOWTIE);
}

TEST_F(GameSettingsTest, DamagedTextLeavesTheSettingsUntouched) {
    struct Case {
        const char* text;
        const char* named;  // what the error must mention
    };
    // Wrong types are refused rather than converted: 2.5 for an int, 1 for a bool, one number for
    // a Vec2. An unknown name fails the whole text too, so the valid camDist beside "camDistance"
    // must not be applied.
    for (const Case& c :
         {Case{R"({"camDist": "far"})", "camDist"}, Case{R"({"levelName": "Level99_NOPE"})", "levelName"},
          Case{R"({"wanderingPathLength": 2.5})", "wanderingPathLength"},
          Case{R"({"bot_camKick_Power": [1]})", "bot_camKick_Power"},
          Case{R"({"kickUp_Spin_Axis": 3})", "kickUp_Spin_Axis"}, Case{R"({"adsOff": 1})", "adsOff"},
          Case{R"({"camDist": 4, "camDistance": 4})", "camDistance"}, Case{"", ""}, Case{"not json", ""},
          Case{"[1, 2]", ""}, Case{R"({"camDist": )", ""}}) {
        SCOPED_TRACE(c.text);
        GameSettings s;
        // Differs from the default of 10, so a failed read that reset the object to its defaults
        // would be noticed as well.
        s.wanderingPathLength = 12;
        std::string error;
        EXPECT_FALSE(GameSettings::ReadFrom(c.text, s, &error));
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        EXPECT_FLOAT_EQ(s.camDist, 6.81f);
        EXPECT_EQ(s.wanderingPathLength, 12);
        EXPECT_EQ(s.levelName, GameSettings::LevelName::none);
        EXPECT_FALSE(s.adsOff);
    }
}

TEST_F(GameSettingsTest, SharedInstanceLoadsTheShippedAssetOnce) {
    GameSettings* first = GameSettings::instance();
    ASSERT_NE(first, nullptr) << GameSettings::lastLoadError();
    EXPECT_EQ(GameSettings::lastLoadError(), "");
    EXPECT_EQ(GameSettings::instance(), first);
    EXPECT_EQ(first->levelName, GameSettings::LevelName::none);  // normal level order ships

    // The shipped asset names every field, so nothing falls back to a default unnoticed.
    std::ifstream file(std::string(TI_ASSETS_DIR) + "/resources/GameSettings.json");
    std::stringstream text;
    text << file.rdbuf();
    FieldNames fields;
    first->Fields(fields);
    // The quotes are part of the search, so a field whose name is only a piece of a longer one is
    // not taken as present.
    for (const std::string& name : fields.names)
        EXPECT_NE(text.str().find("\"" + name + "\""), std::string::npos) << name;

    // Differs from the default of 2, which shows that the fence takes its force from the shared
    // instance.
    first->fencePushForce = 3.5f;
    engine::World world;
    auto* fence = world.scenes().active().CreateObject("fence").AddComponent<game::Fence>();
    EXPECT_FLOAT_EQ(fence->pushForce(), 3.5f);
}

// Numbers as the game holds them (floats), so 0.02 in the file and 0.02f in the code are the same value.
void ExpectSameValue(const nlohmann::ordered_json& code, const nlohmann::ordered_json& shipped,
                     const std::string& path) {
    // Narrowing both sides to float also makes an integer 4 in one source equal to 4.0 in the
    // other.
    if (shipped.is_number() && code.is_number()) {
        EXPECT_EQ(code.get<float>(), shipped.get<float>()) << path;
    } else if (shipped.is_array() && code.is_array() && shipped.size() == code.size()) {
        // Recursion handles nested lists and extends the path, so a wrong second component of the
        // first axis is reported as "/kickUp_Spin_Axis/0/1".
        for (std::size_t i = 0; i < shipped.size(); ++i)
            ExpectSameValue(code[i], shipped[i], path + "/" + std::to_string(i));
    } else {
        // Arrays of different length land here as well and fail as a whole, so the loop above
        // never indexes past the shorter one.
        EXPECT_EQ(code, shipped) << path;
    }
}

// A damaged asset makes the game play on the code's defaults: they must be the game as shipped.
TEST_F(GameSettingsTest, TheCodesDefaultsAreTheShippedSettings) {
    GameSettings defaults;
    engine::JsonFieldWriter writer;
    defaults.Fields(writer);
    const nlohmann::ordered_json& code = writer.result();
    std::ifstream file(std::string(TI_ASSETS_DIR) + "/resources/GameSettings.json");
    const auto shipped = nlohmann::ordered_json::parse(file);
    // Equal sizes, together with the check that each shipped key exists in the code, mean that
    // both hold exactly the same keys.
    EXPECT_EQ(code.size(), shipped.size());
    for (const auto& [key, value] : shipped.items()) {
        // Must stop the test: `code` is const, and operator[] on a const JSON object has no
        // defined result for a missing key.
        ASSERT_TRUE(code.contains(key)) << key;
        ExpectSameValue(code[key], value, "/" + key);
    }
}

TEST_F(GameSettingsTest, LevelNamesRoundTrip) {
    // Positions in kLevelNames are cast to enum values, so the table must keep the order of the
    // enum. A duplicate name would fail here, since parsing could return only one of its two
    // levels.
    for (std::size_t i = 0; i < GameSettings::kLevelNames.size(); ++i) {
        const auto level = static_cast<GameSettings::LevelName>(i);
        EXPECT_EQ(GameSettings::ParseLevelName(GameSettings::LevelNameText(level)), level);
    }
    EXPECT_EQ(GameSettings::LevelNameText(GameSettings::LevelName::Level11_CITY_01), "Level11_CITY_01");
    // Parsing is case-sensitive and answers nullopt for unknown text, whereas a number outside the
    // enum turns into the text "none".
    EXPECT_EQ(GameSettings::ParseLevelName("level05_eight"), std::nullopt);
    EXPECT_EQ(GameSettings::LevelNameText(static_cast<GameSettings::LevelName>(40)), "none");
}

}  // namespace
