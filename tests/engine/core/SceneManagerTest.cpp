/*
 * Checks scene loading through a scripted loader instead of real files. The fixture gives the
 * scene manager two functions, one that fills a scene and one that says whether a name exists, and
 * counts the loader's runs. The tests load by name, at once or at the end of a frame, then look
 * for root objects and read the collected log lines and failure events.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using engine::Object;
using engine::Ref;
using engine::Scene;
using engine::World;

namespace {

class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() {
        world.log().SetSink([this](engine::LogLevel, std::string_view line) { errors.emplace_back(line); });
        world.scenes().SetLoader(
            [this](Scene& scene, std::string_view name, std::string& error) {
                ++loads;
                if (name == "Broken") {
                    // Leaves an object behind before failing, so a test can see that the manager
                    // clears it away.
                    scene.CreateObject("half made");
                    error = "bad file";
                    return false;
                }
                scene.CreateObject(std::string(name) + " root");
                return true;
            },
            [](std::string_view name) { return name != "Missing"; });
    }
    World world;
    std::vector<std::string> errors;
    int loads = 0;
};

TEST_F(SceneManagerTest, LoadRequestedInAFrameHappensAtItsEnd) {
    ASSERT_TRUE(world.scenes().LoadSceneNow("Level1"));
    Ref<Object> old(world.FindRoot("Level1 root"));
    world.scenes().LoadScene("Level2");
    // LoadScene has just queued the load, so the old root lives until the tick below.
    EXPECT_TRUE(old);
    world.Tick(0.02f);
    EXPECT_FALSE(old);
    EXPECT_EQ(world.scenes().active().name(), "Level2");
    EXPECT_NE(world.FindRoot("Level2 root"), nullptr);
}

TEST_F(SceneManagerTest, KeptObjectsSurviveLoads) {
    Object& keeper = world.scenes().active().CreateObject("keeper");
    world.scenes().active().CreateObject("child", &keeper);
    world.scenes().KeepOnLoad(keeper);
    ASSERT_TRUE(world.scenes().LoadSceneNow("Level1"));
    EXPECT_NE(world.FindRoot("keeper"), nullptr);
    // Two objects, since keeping a root takes its child along.
    EXPECT_EQ(world.scenes().kept().objects().size(), 2u);
}

TEST_F(SceneManagerTest, FailedLoadsReportAndLeaveNothingHalfMade) {
    std::vector<std::string> failed;
    world.scenes().OnSceneLoadFailed.Add(
        [&](const std::string& name, const std::string& why) { failed.push_back(name + ": " + why); });
    std::string error;
    EXPECT_FALSE(world.scenes().LoadSceneNow("Missing", &error));
    // The name check refused first, so the loader did not run.
    EXPECT_EQ(loads, 0);
    EXPECT_FALSE(world.scenes().LoadSceneNow("Broken", &error));
    EXPECT_EQ(error, "bad file");
    EXPECT_EQ(world.FindRoot("half made"), nullptr);
    EXPECT_EQ(failed, (std::vector<std::string>{"Missing: no such scene", "Broken: bad file"}));
    EXPECT_EQ(errors.size(), 2u);
}

}  // namespace
