/*
 * Loads each listed level into a full runtime, lets its bots loose and checks that they wander,
 * pursue, kick, fall and earn a victim. The test body prepares the scene and hands its spawner to
 * Play, which ticks the world in fixed steps and compares every bot with what it showed a frame
 * earlier. One tick has to pass between loading and Play, because the spawner's bot list is filled
 * at its start. The figures are printed before the closing expectations judge them, so a failing
 * level still shows its numbers.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "characters/Activity.h"
#include "characters/BotCharacter.h"
#include "characters/CharacterPhysics.h"
#include "control/BotCharacterInput.h"
#include "control/BotPursueBehavior.h"
#include "control/BotsSpawner.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavPath.h"
#include "engine/nav/NavPathFinder.h"
#include "engine/nav/NavSystem.h"
#include "support/TestFolder.h"

namespace {

using characters::Activity;

constexpr float kFrame = 1.0f / 60.0f;
// Two simulated minutes, 7200 frames, which is the limit the last failure message speaks of.
constexpr int kMaxFrames = 120 * 60;
/// Kept going this long after the first credit, so that the figures show a fight and not one kick.
constexpr int kFramesAfterCredit = 10 * 60;

const char* const kLevels[] = {
    "Level01_ARENA",   "Level02_BRIDGE", "Level03_CUBE",         "Level04_CUBEPLUS", "Level05_EIGHT",
    "Level06_PLUS",    "Level07_S",      "Level08_SPINNER",      "Level09_TRIANGLE", "Level10_TRIPLET",
    "Level11_CITY_01", "Level12_BEACH",  "Level13_MOVING_FENCE", "Level14_BOWTIE",
};

/// What one bot did, read frame by frame from the outside.
struct BotWatch {
    characters::BotCharacter* bot = nullptr;
    engine::NavPathFinder* finder = nullptr;
    control::BotCharacterInput* input = nullptr;
    // Stays -1 until the bot is first seen active, then keeps that frame's index.
    int cameInFrame = -1;
    Activity lastActivity = Activity::Idle;
    // Compared by value, so a new search that returns the same corners does not count as another
    // path.
    std::vector<engine::Vec3> lastCorners;
};

struct Figures {
    int bots = 0;
    int fallen = 0;
    int kicks = 0;
    // Also takes the paths of a bot that has no input component or no current behavior.
    int wanderPaths = 0;
    int pursuePaths = 0;
    float pathLength = 0.0f;
    // -1 means that no bot has been credited.
    int firstCreditFrame = -1;
    int frames = 0;
    // Both flags start true and are only ever and-ed, so a single breach stays visible to the end.
    bool oneByOne = true;
    bool allCameIn = true;
};

/// Each real level scene in the full runtime, the match never started: the player's character stands at
/// its start without moving, and the bots are brought in and let loose the way the match does it.
class LevelBotsScenarioTest : public ::testing::TestWithParam<const char*> {
protected:
    LevelBotsScenarioTest() {
        app::RuntimeConfig config;
        config.seed = 3;
        config.dataFolder = folder.path;
        runtime = std::make_unique<app::GameRuntime>(config);
    }
    ~LevelBotsScenarioTest() override { runtime.reset(); }

    Figures Play(control::BotsSpawner& spawner) {
        std::vector<BotWatch> watches;
        // The watches are made before the bots are released, so each bot's entry is seen from
        // frame 0. Null references are skipped, and f.bots may then be smaller than the spawner's
        // list.
        for (const auto& ref : spawner.bots) {
            BotWatch w;
            w.bot = ref.get();
            if (w.bot == nullptr)
                continue;
            w.finder = w.bot->object().GetComponent<engine::NavPathFinder>();
            w.input = w.bot->object().GetComponent<control::BotCharacterInput>();
            watches.push_back(w);
        }
        Figures f;
        f.bots = static_cast<int>(watches.size());
        spawner.SpawnBots();
        spawner.LetBotsMove();
        for (int frame = 0; frame < kMaxFrames; ++frame) {
            runtime->world().Tick(kFrame);
            int cameInNow = 0;
            bool credited = false;
            for (BotWatch& w : watches) {
                // Each bot passes here once, so cameInNow counts only the bots that turned active
                // during this tick.
                if (w.cameInFrame < 0 && w.bot->object().activeSelf()) {
                    w.cameInFrame = frame;
                    ++cameInNow;
                }
                const Activity now = w.bot->characterPhysics->activity();
                // Only the change into a kick counts: one held for 20 frames adds 1, while going
                // straight from Kick to BottomKick adds 2.
                if (now != w.lastActivity && (now == Activity::Kick || now == Activity::BottomKick))
                    ++f.kicks;
                w.lastActivity = now;
                if (w.finder != nullptr && w.finder->lastPath().corners != w.lastCorners) {
                    w.lastCorners = w.finder->lastPath().corners;
                    // Testing that currentBehavior is set keeps an unset one from matching a null
                    // pursueBehavior.
                    const bool pursuing = w.input != nullptr && w.input->currentBehavior &&
                                          w.input->currentBehavior.get() == w.input->pursueBehavior;
                    ++(pursuing ? f.pursuePaths : f.wanderPaths);
                    f.pathLength += w.finder->lastPath().Length();
                }
                credited = credited || w.bot->victimsTotal() > 0;
            }
            f.oneByOne = f.oneByOne && cameInNow <= 1;
            f.frames = frame + 1;
            if (credited && f.firstCreditFrame < 0)
                f.firstCreditFrame = frame;
            // With the first credit in frame 900 the loop ends after frame 1500, but a credit in
            // frame 7000 gets only the 199 frames left before the limit.
            if (f.firstCreditFrame >= 0 && frame - f.firstCreditFrame >= kFramesAfterCredit)
                break;
        }
        // Falls are read once at the end from alive(), so this is the number of bots down when
        // watching stopped.
        for (const BotWatch& w : watches) {
            f.fallen += w.bot->alive() ? 0 : 1;
            f.allCameIn = f.allCameIn && w.cameInFrame >= 0;
        }
        return f;
    }

    // Declared before runtime, so the folder exists before the runtime is built and outlives it.
    test_support::TestFolder folder{"ti-levelbots"};
    std::unique_ptr<app::GameRuntime> runtime;
};

TEST_P(LevelBotsScenarioTest, BotsFightUntilOneIsCreditedWithAVictim) {
    const std::string level = GetParam();
    std::string error;
    ASSERT_TRUE(runtime->world().scenes().LoadSceneNow(level, &error)) << error;
    auto* nav = runtime->world().FindSystem<engine::NavSystem>();
    ASSERT_NE(nav, nullptr);
    ASSERT_TRUE(nav->navMesh().IsBuilt()) << level << ": the arena gives no walkable area";
    runtime->world().Tick(kFrame);  // the spawner finds its bots and hides them at its start
    auto* spawner = runtime->world().FindComponent<control::BotsSpawner>(true);
    ASSERT_NE(spawner, nullptr);
    ASSERT_GE(spawner->bots.size(), 9u);
    ASSERT_GE(spawner->botNames.size(), 60u);

    const Figures f = Play(*spawner);
    const int paths = f.wanderPaths + f.pursuePaths;
    // A credit in frame 900 prints as 15.0 s and none at all as -1.0 s. The mean guards against a
    // level where no path was found.
    std::printf(
        "%-22s bots %2d  fallen %2d  kicks %3d  paths %4d (wander %4d, pursue %4d)  mean path %.2f  "
        "first victim at %5.1f s\n",
        level.c_str(), f.bots, f.fallen, f.kicks, paths, f.wanderPaths, f.pursuePaths,
        paths > 0 ? f.pathLength / static_cast<float>(paths) : 0.0f,
        f.firstCreditFrame >= 0 ? static_cast<float>(f.firstCreditFrame) * kFrame : -1.0f);
    // These are EXPECTs, so one run reports everything a level fell short of.
    EXPECT_TRUE(f.allCameIn) << level;
    EXPECT_TRUE(f.oneByOne) << level << ": two bots came in on the same frame";
    EXPECT_GT(f.wanderPaths, 0) << level;
    EXPECT_GT(f.pursuePaths, 0) << level;
    EXPECT_GT(f.kicks, 0) << level;
    EXPECT_GT(f.fallen, 0) << level;
    EXPECT_GE(f.firstCreditFrame, 0) << level << ": no bot was credited with a victim within two minutes";
}

// Names each test after its level instead of its index; GoogleTest takes only letters, digits and
// underscores here, which the level names satisfy.
std::string LevelName(const ::testing::TestParamInfo<const char*>& level) {
    return level.param;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelBotsScenarioTest, ::testing::ValuesIn(kLevels), LevelName);

}  // namespace
