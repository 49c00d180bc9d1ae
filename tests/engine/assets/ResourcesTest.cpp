/*
 * Tests loading JSON files from the resources folder into plain structs. A struct lists its
 * members in Fields and Load fills them by key, so the values the members start with act as
 * defaults. The first test covers good files; the second runs a table of bad names and files,
 * checking the error text and that the record is unchanged. Both share one const Resources object.
 */
#include <gmock/gmock.h>

#include "engine/assets/Resources.h"
#include "engine/assets/TestComponents.h"

namespace assets_test {
namespace {

using ::testing::HasSubstr;

struct Tuning {
    float gravity = -9.81f;
    Mode mode = Mode::Idle;
    Stats stats;
    std::vector<Wave> waves;
    void Fields(engine::FieldVisitor& v) {
        v.Field("gravity", gravity);
        v.Field("mode", mode, kModeNames);
        v.Field("stats", stats);
        v.Field("waves", waves);
    }
};

struct Colours {
    engine::Color tint{1.0f};
    std::vector<engine::Color> palette;
    void Fields(engine::FieldVisitor& v) {
        v.Field("tint", tint);
        v.Field("palette", palette);
    }
};

const engine::Resources kResources{engine::AssetFolder(TI_ASSETS_TEST_DATA)};

TEST(ResourcesTest, ReadsTypedRecordsKeepingDefaultsForMissingKeys) {
    Tuning tuning;
    std::string error;
    ASSERT_TRUE(kResources.Load("Tuning", tuning, &error)) << error;
    EXPECT_EQ(tuning.gravity, -20.0f);
    EXPECT_EQ(tuning.mode, Mode::Flee);
    EXPECT_EQ(tuning.stats.lives, 5);
    // 2.0 is also the default in Stats, whereas lives differs from its default of 3: a partly
    // filled nested record keeps the rest.
    EXPECT_EQ(tuning.stats.speed, 2.0f);
    ASSERT_EQ(tuning.waves.size(), 2u);
    EXPECT_EQ(tuning.waves[0].prefab, "Bot");
    EXPECT_EQ(tuning.waves[1].count, 1);

    Colours colours;
    ASSERT_TRUE(kResources.Load("sub/Colours", colours, &error)) << error;
    EXPECT_EQ(colours.tint.a, 64.0f / 255.0f);
    EXPECT_EQ(colours.palette.size(), 2u);

    std::string text;
    ASSERT_TRUE(kResources.GetText("Tuning", text));
    EXPECT_THAT(text, HasSubstr("\"gravity\""));
}

TEST(ResourcesTest, BadFilesAndNamesFailAndLeaveTheRecordAlone) {
    const std::pair<const char*, const char*> cases[] = {
        {"BadTuning", "data/resources/BadTuning.json: /stats/lives: expected an integer"},
        {"Missing", "data/resources/Missing.json: no such file"},
        {"../scenes/Level", "resources: invalid asset name \"../scenes/Level\""},
        {"/etc/passwd", "resources: invalid asset name \"/etc/passwd\""},
        {"sub/../Tuning", "resources: invalid asset name"},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        Tuning tuning;
        std::string error;
        EXPECT_FALSE(kResources.Load(name, tuning, &error));
        EXPECT_THAT(error, HasSubstr(expected));
        EXPECT_EQ(tuning.gravity, -9.81f);
        std::string text;
        // GetText hands back the raw text without filling a record, so BadTuning succeeds here
        // though Load refused it. The string_view makes == compare characters instead of pointers.
        EXPECT_EQ(kResources.GetText(name, text), std::string_view(name) == "BadTuning");
    }
}

}  // namespace
}  // namespace assets_test
