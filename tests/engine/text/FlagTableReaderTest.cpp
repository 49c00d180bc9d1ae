/*
 * Tests reading flag designs from JSON, from the parser up to the start of the game's text
 * resources. Good input is compared shape by shape with shapes built in code; bad input must be
 * refused with a message that names the place. The fixture then puts a design file, or none, into
 * a temporary asset folder and checks the loading above the parser. There a failed read is
 * replaced by a whole table of plain flags, with the reason in an error text or a logged warning.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetFolder.h"
#include "engine/core/TextureLibrary.h"
#include "engine/core/World.h"
#include "engine/text/FlagSheet.h"
#include "engine/text/FlagTableReader.h"
#include "engine/text/TextResources.h"

namespace engine {
namespace {

// Compares all fields whatever the kind, so a value that the reader sets by mistake in a field the
// shape does not use is caught as well. The trace adds the shape's position to any failure message
// inside.
void ExpectSameShape(const FlagShape& got, const FlagShape& want, std::size_t index) {
    SCOPED_TRACE("shape " + std::to_string(index));
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.color, want.color);
    EXPECT_EQ(got.stripes, want.stripes);
    EXPECT_EQ(got.weights, want.weights);
    // Fatal, because the loop below indexes both lists by the length of one. It ends just this
    // helper, and the caller goes on to the next shape.
    ASSERT_EQ(got.points.size(), want.points.size());
    for (std::size_t i = 0; i < got.points.size(); ++i) {
        // Floats are compared exactly here and below: the number parsed from text must be the very
        // float that the C++ literal gives.
        EXPECT_EQ(got.points[i].x, want.points[i].x);
        EXPECT_EQ(got.points[i].y, want.points[i].y);
    }
    EXPECT_EQ(got.center.x, want.center.x);
    EXPECT_EQ(got.center.y, want.center.y);
    EXPECT_EQ(got.radius, want.radius);
    EXPECT_EQ(got.thickness, want.thickness);
    EXPECT_EQ(got.starPoints, want.starPoints);
    EXPECT_EQ(got.rising, want.rising);
}

// Every shape with its keys given and left out: what the painter gets must be what the designer wrote.
TEST(FlagTableReader, ReadsEveryShapeWithItsDefaults) {
    // Optional keys appear both given and left out: weights, center, points and inner. The colours
    // mix upper and lower case, and the second flag has no "developed" key.
    const std::string json = R"({"flags": [
      {"code": "AA", "name": "Every Shape", "developed": true, "shapes": [
        {"shape": "horizontal", "colors": ["#010203", "#aBcDeF"]},
        {"shape": "vertical", "colors": ["#FF0000", "#00FF00", "#0000FF"], "weights": [1, 2.5, 0]},
        {"shape": "rect", "color": "#102030", "from": [0.1, 0.2], "to": [0.3, 0.53846157]},
        {"shape": "cross", "color": "#FFFFFF", "halfWidth": 0.1},
        {"shape": "cross", "color": "#FFFFFF", "center": [0.375, 0.5], "halfWidth": 0.0625},
        {"shape": "saltire", "color": "#C8102E", "halfWidth": 0.035},
        {"shape": "band", "color": "#000000", "halfWidth": 0.13, "rising": false},
        {"shape": "disc", "color": "#BC002D", "radius": 0.3},
        {"shape": "star", "color": "#FFFF00", "center": [0.1667, 0.25], "radius": 0.15},
        {"shape": "star", "color": "#FFFF00", "radius": 0.2, "points": 16, "inner": 0.6},
        {"shape": "polygon", "color": "#123456", "corners": [[0, 0], [0.5, 0.5], [0, 1]]}
      ]},
      {"code": "BB", "name": "Plain", "shapes": [{"shape": "rect", "color": "#000000", "from": [0, 0], "to": [1, 1]}]}
    ]})";
    FlagTable table;
    std::string error;
    ASSERT_TRUE(FlagTableReader::Read(json, table, &error)) << error;
    ASSERT_EQ(table.size(), 2);
    const FlagDesign& flag = table.all()[0];
    EXPECT_EQ(flag.code, "AA");
    EXPECT_EQ(flag.name, "Every Shape");
    EXPECT_TRUE(flag.developed);
    // Leaving out "developed" means false.
    EXPECT_FALSE(table.all()[1].developed);
    // In the order of the JSON above. "#aBcDeF" becomes 0xABCDEF, and 0.53846157 must land on the
    // same float as 7/13. A cross, disc or star without "center" sits at {0.5, 0.5}, and a star
    // without "points" and "inner" gets the default arguments of StarAt.
    const std::vector<FlagShape> want{
        FlagShape::Horizontal({0x010203, 0xABCDEF}),
        FlagShape::Vertical({0xFF0000, 0x00FF00, 0x0000FF}, {1.0f, 2.5f, 0.0f}),
        FlagShape::Box(0x102030, 0.1f, 0.2f, 0.3f, 7.0f / 13.0f),
        FlagShape::CrossAt(0xFFFFFF, {0.5f, 0.5f}, 0.1f),
        FlagShape::CrossAt(0xFFFFFF, {0.375f, 0.5f}, 0.0625f),
        FlagShape::DiagonalCross(0xC8102E, 0.035f),
        FlagShape::DiagonalBand(0x000000, 0.13f, false),
        FlagShape::Circle(0xBC002D, {0.5f, 0.5f}, 0.3f),
        FlagShape::StarAt(0xFFFF00, {0.1667f, 0.25f}, 0.15f),
        FlagShape::StarAt(0xFFFF00, {0.5f, 0.5f}, 0.2f, 16, 0.6f),
        FlagShape::Poly(0x123456, {{0, 0}, {0.5f, 0.5f}, {0, 1}}),
    };
    // Stops the test before the loop could index past the end of a shorter list.
    ASSERT_EQ(flag.shapes.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        ExpectSameShape(flag.shapes[i], want[i], i);
    // Indices follow the order of the flags in the file, so the second one is 1.
    EXPECT_EQ(table.IndexOf("BB"), 1);
    EXPECT_EQ(table.DevelopedIndices(), std::vector<int>{0});
}

// A design file someone got wrong says what and where, and the table read before stays as it was.
TEST(FlagTableReader, RejectsMalformedDesignsSayingWhere) {
    // Wraps one shape in an otherwise complete flag, so the shape is the one thing wrong and its
    // errors are located at flags[0].shapes[0].
    const auto flag = [](const std::string& shape) {
        return R"({"flags": [{"code": "AA", "name": "A", "shapes": [)" + shape + "]}]}";
    };
    // Each row pairs an input with a part of the message it must give. Some inputs hold two
    // mistakes and so fix which is reported first: an empty "flags" list wins over the unknown key
    // "extra", but that key wins over a flag without "shapes". Limits are tried from outside, such
    // as 2 corners where 3 to 64 are allowed, and 1e300, which is valid JSON but too large for a
    // float.
    const struct {
        std::string json;
        std::string error;
    } cases[] = {
        {"", "not valid JSON"},
        {"{\"flags\": [", "not valid JSON"},
        {"[]", "expected an object"},
        {"{}", "missing \"flags\""},
        {R"({"flags": []})", "flags: expected a list of 1 to 1024 flags"},
        {R"({"flags": [{"code": "AA", "name": "A", "shapes": []}]})", "flags[0].shapes: expected a list"},
        {R"({"flags": [{"code": "", "name": "A", "shapes": []}]})", "flags[0].code: expected a text"},
        {R"({"flags": [{"code": "AA", "shapes": []}]})", "flags[0]: missing \"name\""},
        {R"({"flags": [], "extra": 1})", "flags: expected a list"},
        {R"({"flags": [{"code": "AA", "name": "A"}], "extra": 1})", "unknown key \"extra\""},
        {flag(R"({"shape": "disc", "color": "#FFFFFF", "radius": 0.3, "radios": 1})"),
         "flags[0].shapes[0]: unknown key \"radios\""},
        {flag(R"({"shape": "circle", "color": "#FFFFFF"})"),
         "flags[0].shapes[0].shape: unknown shape \"circle\""},
        {flag(R"({"shape": 3})"), "flags[0].shapes[0].shape: expected the name of a shape"},
        {flag(R"({"color": "#FFFFFF"})"), "flags[0].shapes[0]: missing \"shape\""},
        {flag(R"({"shape": "disc", "color": "#FFF", "radius": 0.3})"), "shapes[0].color: expected a colour"},
        {flag(R"({"shape": "disc", "color": "#GG0000", "radius": 0.3})"),
         "shapes[0].color: expected a colour"},
        {flag(R"({"shape": "disc", "color": 16777215, "radius": 0.3})"),
         "shapes[0].color: expected a colour"},
        {flag(R"({"shape": "disc", "color": "#FFFFFF"})"), "shapes[0]: missing \"radius\""},
        {flag(R"({"shape": "disc", "color": "#FFFFFF", "radius": "big"})"),
         "shapes[0].radius: expected a number"},
        {flag(R"({"shape": "disc", "color": "#FFFFFF", "radius": 1e300})"),
         "radius: the number is out of range"},
        {flag(R"({"shape": "disc", "color": "#FFFFFF", "radius": 0.3, "center": [0.5]})"),
         "shapes[0].center: expected a point [x, y]"},
        {flag(R"({"shape": "rect", "color": "#FFFFFF", "from": [0, 0], "to": [1, "1"]})"),
         "shapes[0].to[1]: expected a number"},
        {flag(R"({"shape": "horizontal", "colors": []})"), "shapes[0].colors: expected a list of 1 to 64"},
        {flag(R"({"shape": "horizontal", "colors": ["#FFFFFF"], "weights": [1, 2]})"),
         "shapes[0].weights: expected one weight per colour"},
        {flag(R"({"shape": "horizontal", "colors": ["#FFFFFF"], "weights": [-1]})"),
         "shapes[0].weights: weights cannot be negative"},
        {flag(R"({"shape": "star", "color": "#FFFFFF", "radius": 0.1, "points": 1000000})"),
         "shapes[0].points: expected a whole number from 3 to 64"},
        {flag(R"({"shape": "star", "color": "#FFFFFF", "radius": 0.1, "points": 5.5})"),
         "shapes[0].points: expected a whole number"},
        {flag(R"({"shape": "polygon", "color": "#FFFFFF", "corners": [[0, 0], [1, 1]]})"),
         "shapes[0].corners: expected a list of 3 to 64"},
        {flag(R"({"shape": "band", "color": "#FFFFFF", "halfWidth": 0.1, "rising": 1})"),
         "shapes[0].rising: expected true or false"},
        {R"({"flags": [{"code": "AA", "name": "A", "shapes": [{"shape": "disc", "color": "#FFFFFF", "radius": 1}]},
                       {"code": "AA", "name": "B", "shapes": [{"shape": "disc", "color": "#FFFFFF", "radius": 1}]}]})",
         "flags[1].code: \"AA\" is already the code of another flag"},
    };
    // Three flags is more than any input above contains, so a table that was partly overwritten
    // would show a different size.
    const FlagTable before = FlagTable::Plain(3);
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one failure from spoiling the cases after it.
        FlagTable table = before;
        std::string error;
        EXPECT_FALSE(FlagTableReader::Read(c.json, table, &error)) << c.json;
        // A substring is enough, which lets rows leave out the leading "flags[0]." or the end of a
        // message.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << "\n  gave: " << error;
        EXPECT_EQ(table.size(), 3) << c.json;
    }
}

// Gives each test its own asset folder on disk without a design file; a test that wants one calls
// WriteDesigns. The folder is removed before and after use.
class FlagAssetFolder : public ::testing::Test {
protected:
    FlagAssetFolder() {
        // gtest sets the current test before it constructs the fixture, so the name is available
        // here. Having it in the path keeps tests that run at the same time in separate processes
        // out of each other's folders.
        root =
            std::filesystem::path(TI_TEST_BINARY_DIR) /
            ("flag-assets-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that was cut short may have left, since the destructor did not run
        // then.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "resources");
    }
    ~FlagAssetFolder() override { std::filesystem::remove_all(root); }

    void WriteDesigns(const std::string& text) const {
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before the caller loads it. Opening it also empties the file, so a second call replaces
        // the first design.
        std::ofstream(root / "resources" / "Flags.json") << text;
    }

    // Recognises the fallback by its size and by one pixel of each cell, 5 in from the left and
    // top, whose first and last bytes must be the same for all flags.
    static void ExpectPlain(const FlagTable& table) {
        ASSERT_EQ(table.size(), FlagTable::kPlainCount);
        const SpriteSheet sheet = FlagSheet::Build(table);
        for (const SpriteCell& cell : sheet.cells()) {
            const std::uint8_t* pixel = sheet.image().Pixel(cell.rect.x + 5, cell.rect.y + 5);
            EXPECT_EQ(pixel[0], 0xC8);
            EXPECT_EQ(pixel[3], 0xFF);
        }
    }

    std::filesystem::path root;
};

TEST_F(FlagAssetFolder, AMissingOrMalformedFileGivesPlainFlagsAndSaysWhich) {
    std::string error;
    // The folder has no Flags.json yet, which is the missing-file case.
    ExpectPlain(FlagTable::Load(AssetFolder(root), &error));
    EXPECT_NE(error.find("resources/Flags.json: no such file"), std::string::npos) << error;

    WriteDesigns(R"({"flags": [{"code": "AA", "name": "A", "shapes": [{"shape": "disc"}]}]})");
    // Emptied before each load so that the text checked afterwards can come from that call alone.
    error.clear();
    // The file names one flag, yet the full plain table is expected: one bad shape discards the
    // whole file, not just that flag.
    ExpectPlain(FlagTable::Load(AssetFolder(root), &error));
    EXPECT_NE(error.find("resources/Flags.json: flags[0].shapes[0]: missing \"color\""), std::string::npos)
        << error;

    WriteDesigns(R"({"flags": [{"code": "AA", "name": "A", "shapes": [{"shape": "disc", "color": "#FFFFFF",
                     "radius": 0.2}]}]})");
    error.clear();
    const FlagTable read = FlagTable::Load(AssetFolder(root), &error);
    EXPECT_EQ(error, "");
    // The size comes from the file, not from kPlainCount, so these are the designs as written and
    // not the fallback.
    EXPECT_EQ(read.size(), 1);
}

// The game's start: without its designs it still draws every flag a scene may name, and says so once.
TEST_F(FlagAssetFolder, TheGameStartsWithPlainFlagsWhenTheDesignsAreMissing) {
    // The default root is shared by the whole process. It is put back right after Install, ahead
    // of the first fatal check, so an early return cannot leave later tests with this folder.
    const std::filesystem::path previous = AssetFolder::DefaultRoot();
    AssetFolder::SetDefaultRoot(root);
    World world;
    // With the log switched off the sink must still receive lines, as the count below depends on
    // it.
    world.log().SetEnabled(false);
    std::vector<std::string> warnings;
    // The line arrives as a view, so emplace_back makes a string of its own to keep after the
    // callback returns.
    world.log().SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning)
            warnings.emplace_back(line);
    });
    TextResources* text = TextResources::Install(world);
    AssetFolder::SetDefaultRoot(previous);
    ASSERT_NE(text, nullptr);
    const SpriteSheet* flags = text->sheets().Find(FlagSheet::kName);
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(flags->cellCount(), FlagTable::kPlainCount);
    // Painting all flags before counting makes sure that a warning raised while drawing would be
    // counted too.
    flags->RevealAll();
    // One warning for the whole table, not one per flag. Fatal, because the next check reads the
    // first entry.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Flags.json: no such file; the flags are drawn plain"), std::string::npos)
        << warnings[0];
}

}  // namespace
}  // namespace engine
