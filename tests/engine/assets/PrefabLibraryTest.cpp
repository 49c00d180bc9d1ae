/*
 * Creates prefab instances through the library and through the world-level function, and checks
 * what they look like, what a failure leaves behind and how long a parsed file is kept. The
 * journal shows when components wake, and the log shows what was reported.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "engine/assets/AssetsFixture.h"

namespace assets_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class PrefabLibraryTest : public AssetsFixture {};

TEST_F(PrefabLibraryTest, GameCodeInstantiatesAWholeInstanceBeforeAnythingWakes) {
    engine::Scene& scene = world.scenes().active();
    engine::Object& holder = scene.CreateObject("Holder");
    holder.transform().SetPosition({10, 0, 0});

    // The position is in world space although a parent is given: under a holder at x = 10 the
    // instance ends up at x = 1, not 11.
    engine::Object* bot =
        engine::Instantiate(world, "Bot", &holder, {1, 2, 3}, engine::math::Euler({0, 90, 0}));
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(bot->transform().parent(), &holder.transform());
    EXPECT_TRUE(engine::math::ApproximatelyEqual(bot->transform().position(), {1, 2, 3}));
    EXPECT_NEAR(bot->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(bot->layer(), world.layers().FindLayer("Characters"));
    // Both first lines already count 4 objects and name their targets, so the instance is complete
    // and linked before the first component wakes, and enabling follows after that.
    EXPECT_THAT(journal.lines, ElementsAre("Bot: target=Head objects=4", "Head: target=Bot objects=4",
                                           "Bot: enable", "Head: enable"));

    // Prefabs may live in sub-folders.
    journal.lines.clear();
    engine::Object* dust = prefabs.Instantiate(scene, "fx/Dust");
    ASSERT_NE(dust, nullptr);
    EXPECT_FLOAT_EQ(dust->GetComponent<Body>()->mass, 0.1f);
}

TEST_F(PrefabLibraryTest, FailedInstancesLeaveNothingAwake) {
    engine::Scene& scene = world.scenes().active();
    // The last name tries to step out of the prefabs folder; it must fail like the others.
    for (const char* name : {"BrokenBot", "Loop", "Nope", "../scenes/Level"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_EQ(prefabs.Instantiate(scene, name, nullptr, {}, engine::math::Identity(), &error), nullptr);
        EXPECT_FALSE(error.empty());
        // The same message goes to the caller and to the log.
        EXPECT_EQ(logged.back(), error);
    }
    EXPECT_THAT(logged[0], HasSubstr("data/prefabs/BrokenBot.json: /components/1/mass: expected a number"));
    EXPECT_TRUE(journal.lines.empty());
    // The scene is checked after a tick, by which time nothing of the failed instances may remain
    // or wake late.
    world.Tick(0.02f);
    EXPECT_TRUE(scene.objects().empty());
    EXPECT_TRUE(journal.lines.empty());

    // No loader was installed into this world, so there is no library to ask.
    engine::World bare;
    bare.log().SetSink([](engine::LogLevel, std::string_view) {});
    std::string error;
    EXPECT_EQ(engine::Instantiate(bare, "Bot", nullptr, {}, engine::math::Identity(), &error), nullptr);
    EXPECT_THAT(error, HasSubstr("no prefab library"));
}

TEST_F(PrefabLibraryTest, ParsedPrefabsAreKeptUntilTheCacheIsCleared) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(TI_TEST_BINARY_DIR) / "cache_assets";
    fs::remove_all(root);
    fs::create_directories(root / "prefabs");
    fs::copy_file(folder.root() / "prefabs" / "Bot.json", root / "prefabs" / "Bot.json");

    engine::PrefabLibrary library(engine::AssetFolder(root), registry);
    engine::Scene& scene = world.scenes().active();
    ASSERT_NE(library.Instantiate(scene, "Bot"), nullptr);
    // With the file gone, the second instance can come just from the parsed copy. After ClearCache
    // the library has to go back to disk, where it finds nothing.
    fs::remove(root / "prefabs" / "Bot.json");
    EXPECT_NE(library.Instantiate(scene, "Bot"), nullptr);
    library.ClearCache();
    std::string error;
    EXPECT_EQ(library.Instantiate(scene, "Bot", nullptr, &error), nullptr);
    EXPECT_EQ(error, "cache_assets/prefabs/Bot.json: no such file");
    fs::remove_all(root);
}

}  // namespace
}  // namespace assets_test
