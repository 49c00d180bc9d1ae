#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameRuntime.h"
#include "characters/Activity.h"
#include "characters/CharacterPhysics.h"
#include "characters/UserCharacter.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiRect.h"
#include "game/GameSettings.h"
#include "screens/HomeScreen.h"
#include "support/TestFolder.h"

namespace {

using characters::Activity;

constexpr float kFrame = 1.0f / 60.0f;
/// How long a player who has not touched the screen yet must still be on the arena after FIGHT.
constexpr float kSurvivalSeconds = 5.0f;
/// Watched longer than that, for the figures only.
constexpr float kWatchSeconds = 20.0f;

const char* const kLevels[] = {
    "Level01_ARENA",   "Level02_BRIDGE", "Level03_CUBE",         "Level04_CUBEPLUS", "Level05_EIGHT",
    "Level06_PLUS",    "Level07_S",      "Level08_SPINNER",      "Level09_TRIANGLE", "Level10_TRIPLET",
    "Level11_CITY_01", "Level12_BEACH",  "Level13_MOVING_FENCE", "Level14_BOWTIE",
};

/// A new player's first seconds on each level: the real runtime over the shipped assets on a fresh profile
/// (no wins on the level, so the first start point), the level chosen as `--level` does; "Play" is
/// pressed, and from then on nobody touches the screen.
class IdlePlayerTest : public testing::TestWithParam<const char*> {
protected:
    IdlePlayerTest() {
        app::RuntimeConfig config;
        config.seed = 11;
        config.dataFolder = folder.path;
        runtime = std::make_unique<app::GameRuntime>(config);
    }
    ~IdlePlayerTest() override {
        runtime.reset();
        game::GameSettings::ResetInstance();
    }

    engine::World& world() { return runtime->world(); }
    void Tick() { world().Tick(kFrame); }
    template <class Done>
    bool TickUntil(Done done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done())
                return true;
            Tick();
        }
        return done();
    }

    test_support::TestFolder folder{"ti-idle"};
    std::unique_ptr<app::GameRuntime> runtime;
};

TEST_P(IdlePlayerTest, StaysOnTheArenaFiveSecondsAfterFight) {
    const std::string scene = GetParam();
    const auto level = game::GameSettings::ParseLevelName(scene);
    ASSERT_TRUE(level.has_value()) << scene;
    ASSERT_NE(game::GameSettings::instance(), nullptr);
    game::GameSettings::instance()->levelName = *level;

    std::string error;
    ASSERT_TRUE(runtime->Boot("Boot", error)) << error;
    screens::HomeScreen* home = nullptr;
    ASSERT_TRUE(TickUntil(
        [&] {
            home = world().scenes().active().name() == scene ? world().FindComponent<screens::HomeScreen>()
                                                             : nullptr;
            return home != nullptr && home->isOpen();
        },
        5.0f));
    for (int i = 0; i < 30; ++i)
        Tick();
    engine::Transform* play = home->transform().Find("Play");
    ASSERT_NE(play, nullptr);
    auto* rect = play->object().GetComponent<engine::UiRect>();
    ASSERT_NE(rect, nullptr);
    runtime->input().scripted().Click(rect->screenRect().center());

    auto* user = world().FindComponent<characters::UserCharacter>();
    ASSERT_NE(user, nullptr);
    ASSERT_NE(user->characterPhysics, nullptr);
    // FIGHT: the countdown is over and the match lets the player's character run.
    ASSERT_TRUE(TickUntil([&] { return user->characterPhysics->activity() == Activity::Move; }, 10.0f));

    const engine::Vec3 start = user->transform().position();
    float onArena = 0.0f;
    float farthest = 0.0f;
    while (onArena < kWatchSeconds && user->alive() && user->characterPhysics->activity() != Activity::Fall &&
           user->transform().position().y > -0.5f) {
        Tick();
        onArena += kFrame;
        const engine::Vec3 to = user->transform().position() - start;
        farthest = std::max(farthest, std::hypot(to.x, to.z));
    }
    std::printf("%-22s on the arena %5.2f s after FIGHT, ran %5.2f m from (%.2f, %.2f)\n", scene.c_str(),
                onArena, farthest, start.x, start.z);
    EXPECT_GE(onArena, kSurvivalSeconds) << scene;
}

std::string LevelName(const testing::TestParamInfo<const char*>& level) {
    return level.param;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, IdlePlayerTest, testing::ValuesIn(kLevels), LevelName);

}  // namespace
