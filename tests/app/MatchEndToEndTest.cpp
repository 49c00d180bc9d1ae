/*
 * Plays one match through the full runtime, from boot to the scene that follows the result, with
 * scripted mouse input for every choice. TickUntil moves time on, and during the fight its
 * condition does the playing: each call steers the character or turns down the revive offer. The
 * drag lives in holding_ and held_ between calls, and Release ends it before a button is pressed.
 * Winning is not required, since the expected scene and saved counters follow from the outcome.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "app/GameRuntime.h"
#include "characters/BotCharacter.h"
#include "characters/UserCharacter.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRect.h"
#include "game/CoreGameExit.h"
#include "game/Profile.h"
#include "screens/ContinueScreen.h"
#include "screens/HomeScreen.h"
#include "screens/ReviveScreen.h"
#include "support/TestFolder.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// The real runtime over the shipped assets, with its progress in a fresh temporary folder. The test
/// plays like a player: it presses the buttons it sees and steers the character with mouse drags.
class MatchEndToEndTest : public ::testing::Test {
protected:
    MatchEndToEndTest() {
        app::RuntimeConfig config;
        config.seed = 5;
        config.dataFolder = folder.path;
        // Loading and showing an ad take 0.7 s together, well inside the ten seconds the test
        // waits for the Continue button.
        config.platform.ads.loadDelaySeconds = 0.2f;
        config.platform.ads.adDurationSeconds = 0.5f;
        runtime = std::make_unique<app::GameRuntime>(config);
    }
    ~MatchEndToEndTest() override { runtime.reset(); }

    engine::World& world() { return runtime->world(); }
    engine::ScriptedInput& script() { return runtime->input().scripted(); }
    std::string sceneName() { return world().scenes().active().name(); }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world().Tick(kFrame);
    }
    // Asks done before each frame and once more after the last, so a condition met by the final
    // tick still counts. The limit is simulated time, about 120 frames for 2 s, and frames ticked
    // inside done are not charged to it.
    template <class Done>
    bool TickUntil(Done done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done())
                return true;
            Tick();
        }
        return done();
    }

    // Clicks the centre of the button's current screen rectangle, then ticks three frames for the
    // click to be played and handled. A failed ASSERT leaves only this helper, not the calling
    // test.
    void Press(engine::Object& button) {
        auto* rect = button.GetComponent<engine::UiRect>();
        ASSERT_NE(rect, nullptr) << button.name();
        script().Click(rect->screenRect().center());
        Tick(3);
    }
    engine::Object* Find(engine::Component& screen, std::string_view path) {
        engine::Transform* t = screen.transform().Find(path);
        return t != nullptr ? &t->object() : nullptr;
    }

    /// One frame of steering: hold the mouse and drag from the middle of the screen toward the nearest
    /// standing bot, releasing near it to kick.
    void Steer() {
        // The character and the bots are looked up afresh on every call, so a bot that has fallen
        // is dropped as a target at once.
        auto* user = world().FindComponent<characters::UserCharacter>();
        if (user == nullptr || !user->alive()) {
            Release();
            return;
        }
        const engine::Vec3 from = user->transform().position();
        characters::BotCharacter* target = nullptr;
        float best = std::numeric_limits<float>::max();
        for (auto* bot : world().FindComponents<characters::BotCharacter>()) {
            if (!bot->alive())
                continue;
            const float d = glm::length(bot->transform().position() - from);
            if (d < best) {
                best = d;
                target = bot;
            }
        }
        if (target == nullptr) {
            Release();
            return;
        }
        // The floating joystick's centre is where the drag begins (past the drag threshold).
        const engine::Vec2 centre = runtime->input().screenSize() * 0.5f + engine::Vec2(0, 20);
        // Press and move go into separate frames so that they read as a drag. On a 1000 by 600
        // screen the mouse goes down at (500, 300) and moves to (500, 320), the centre for all
        // later steering.
        if (!holding_) {
            script().MouseDown(centre - engine::Vec2(0, 20)).NextFrame();
            script().MouseMove(centre).NextFrame(3);
            holding_ = true;
            return;
        }
        // held_ grows only while the target is within 1.2, so the 21st such frame releases. It is
        // not cleared when the target gets away, only by Release, and the next call begins a new
        // drag.
        if (best < 1.2f && ++held_ > 20) {
            Release();
            return;
        }
        // Height is dropped so that the drag has its full length on uneven ground. A target
        // straight above or below leaves a vector near zero, which must not be divided by its
        // length.
        engine::Vec3 to = target->transform().position() - from;
        to.y = 0.0f;
        const float length = glm::length(to);
        if (length > 1e-4f)
            to /= length;
        // Screen x steers along the world's x, screen y along its z.
        script().MouseMove(centre + engine::Vec2(to.x, to.z) * 150.0f).NextFrame();
    }
    // Does nothing without a drag, so callers may use it on every frame without sending a stray
    // mouse-up.
    void Release() {
        if (!holding_)
            return;
        script().MouseUp(runtime->input().screenSize() * 0.5f).NextFrame();
        holding_ = false;
        held_ = 0;
    }

    test_support::TestFolder folder{"ti-e2e"};
    std::unique_ptr<app::GameRuntime> runtime;
    bool holding_ = false;
    int held_ = 0;
};

TEST_F(MatchEndToEndTest, BootPlayAMatchAndGoOnToTheLevelTheResultChose) {
    std::string error;
    ASSERT_TRUE(runtime->Boot("Boot", error)) << error;
    ASSERT_TRUE(TickUntil([&] { return sceneName() == "Level01_ARENA"; }, 2.0f)) << sceneName();
    Tick(30);

    auto* home = world().FindComponent<screens::HomeScreen>();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(home->isOpen());
    engine::Object* play = Find(*home, "Play");
    ASSERT_NE(play, nullptr);
    Press(*play);
    EXPECT_FALSE(home->isOpen()) << "play closes the home screen";

    auto* exit = world().FindComponent<game::CoreGameExit>();
    ASSERT_NE(exit, nullptr);
    auto* revive = world().FindComponent<screens::ReviveScreen>();
    auto* results = world().FindComponent<screens::ContinueScreen>();
    ASSERT_NE(revive, nullptr);
    ASSERT_NE(results, nullptr);

    // The fight: steer until the match ends; decline the revive offer when it comes.
    const bool ended = TickUntil(
        [&] {
            // The drag has to end first, as the same mouse presses the button. While NoThanks is
            // not active yet, nothing is pressed and the next frame looks again.
            if (revive->isOpen()) {
                Release();
                if (engine::Object* no = Find(*revive, "Content/NoThanks"); no && no->activeInHierarchy())
                    Press(*no);
            } else if (!exit->activated()) {
                Steer();
            }
            return exit->activated();
        },
        240.0f);
    ASSERT_TRUE(ended) << "the match never ended";
    Release();
    // Copied while the match's scene is still loaded, before Continue changes it.
    const bool won = exit->gameWon;
    ASSERT_TRUE(TickUntil([&] { return results->isOpen(); }, 3.0f));

    engine::Object* proceed = Find(*results, "ResultsPanel/Continue");
    ASSERT_NE(proceed, nullptr);
    // The results screen can be open before its Continue button is shown, hence the second wait.
    ASSERT_TRUE(TickUntil([&] { return proceed->activeInHierarchy(); }, 10.0f));
    Tick(10);
    Press(*proceed);
    const std::string expected = won ? "Level02_BRIDGE" : "Level01_ARENA";
    ASSERT_TRUE(TickUntil(
        [&] { return sceneName() == expected && world().FindComponent<screens::HomeScreen>(); }, 3.0f))
        << sceneName();
    // The folder began empty, so a win leaves one victory and level index 1, while a loss leaves
    // both at 0.
    EXPECT_EQ(runtime->store().GetInt(std::string(game::Profile::kVictoriesKey), 0), won ? 1 : 0);
    EXPECT_EQ(runtime->store().GetInt(std::string(game::Profile::kCurrentLevelKey), 0), won ? 1 : 0);
}

}  // namespace
