// Files that parse as text but not as sense: every failure becomes the loader's error naming the file and
// the JSON path, never an exception out of the loader.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetsFixture.h"
#include "engine/assets/JsonFields.h"
#include "engine/assets/Resources.h"

namespace assets_test {
namespace {

using ::testing::StartsWith;

// Nested(2) gives "[[]]": balanced brackets, so the text is valid JSON and just its depth is at
// fault.
std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

class HostileFilesTest : public AssetsFixture {};

TEST_F(HostileFilesTest, ScenesWithNumbersOutOfRangeOrTypesAmissNameThePlace) {
    // The error is a prefix, which leaves out wording that follows the place, such as the parser's
    // own message.
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    // 1e400 is beyond the range of a double, and 4294967296 is 2 to the power of 32, one more than
    // 32 bits can hold. Numbers are quoted as written, with their sign and capital E. A slash
    // inside a key appears as ~1, so that it cannot be taken for a step in the path.
    const Case cases[] = {
        {"1e400 in a transform", R"({"objects": [{"name": "A", "transform": {"position": [0, 1e400, 0]}}]})",
         "hostile: /objects/0/transform/position/1: number out of range: 1e400"},
        {"-1e400 in a field", R"({"objects": [{"components": [{"type": "Body", "mass": -1e400}]}]})",
         "hostile: /objects/0/components/0/mass: number out of range: -1e400"},
        {"1e400 after a key with a slash",
         R"({"objects": [{"overrides": {"Model/Head": {"Body": {"mass": 2E999}}}}]})",
         "hostile: /objects/0/overrides/Model~1Head/Body/mass: number out of range: 2E999"},
        {"integer beyond 32 bits",
         R"({"objects": [{"components": [{"type": "Everything", "count": 4294967296}]}]})",
         "hostile: /objects/0/components/0/count: expected"},
        {"a float where an integer goes",
         R"({"objects": [{"components": [{"type": "Everything", "ints": [1, 2.5]}]}]})",
         "hostile: /objects/0/components/0/ints"},
        {"a string where a vector goes",
         R"({"objects": [{"components": [{"type": "Everything", "offset": "up"}]}]})",
         "hostile: /objects/0/components/0/offset: expected"},
        {"arrays nested beyond any scene", R"({"objects": )" + Nested(5000) + "}",
         "hostile: /objects/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0"},
        {"not JSON at all", "{\"objects\": [", "hostile: malformed JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // "hostile" stands in for the file name and opens the error. The same loader and scene
        // serve each case, so a failed load must not disturb the next.
        EXPECT_FALSE(loader.LoadText(world.scenes().active(), c.text, "hostile", error));
        EXPECT_THAT(error, StartsWith(c.error));
    }
    // The loader still loads good files afterwards.
    EXPECT_TRUE(world.scenes().LoadSceneNow("Level"));
}

TEST_F(HostileFilesTest, PrefabsAndResourcesWithNumbersOutOfRangeNameTheirFile) {
    const auto root = std::filesystem::path(TI_TEST_BINARY_DIR) / "hostile_assets";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "prefabs");
    std::filesystem::create_directories(root / "resources");
    // The temporary stream closes at the end of the statement, so the file is fully written before
    // it is read below.
    std::ofstream(root / "prefabs" / "Heavy.json")
        << R"({"name": "Heavy", "components": [{"type": "Body", "mass": 1e400}]})";
    std::ofstream(root / "resources" / "Tuning.json") << R"({"gravity": 1e400})";

    engine::AssetFolder assets(root);
    engine::PrefabLibrary library(assets, registry);
    std::string error;
    // The error names the file from the asset folder's last part onward,
    // hostile_assets/prefabs/Heavy.json, and not by its full path on disk.
    EXPECT_EQ(library.Instantiate(world.scenes().active(), "Heavy", nullptr, &error), nullptr);
    EXPECT_THAT(error,
                StartsWith("hostile_assets/prefabs/Heavy.json: /components/0/mass: number out of range"));

    // A plain struct is enough for loading: Fields names its members, and gravity starts with a
    // default that a failed load must leave alone.
    struct Tuning {
        float gravity = -9.81f;
        void Fields(engine::FieldVisitor& v) { v.Field("gravity", gravity); }
    } tuning;
    error.clear();
    EXPECT_FALSE(engine::Resources(assets).Load("Tuning", tuning, &error));
    EXPECT_THAT(error,
                StartsWith("hostile_assets/resources/Tuning.json: /gravity: number out of range: 1e400"));
    // Exact comparison is right here, since the member must still hold the very literal it started
    // with.
    EXPECT_EQ(tuning.gravity, -9.81f);
    // The same text read without a file: the last argument takes the place of the file name in the
    // error.
    EXPECT_FALSE(engine::JsonFields::Read(R"({"gravity": 1e400})", tuning, &error, "Tuning"));
    EXPECT_THAT(error, StartsWith("Tuning: /gravity: number out of range"));
}

}  // namespace
}  // namespace assets_test
