/*
 * Checks how coroutines started on a component advance with world time. A small component offers
 * three routines that log their progress in a vector; the tests start them, play the world in
 * steps of a tenth of a second, then read the vector and the handles. Starting a routine runs it
 * up to its first wait, and later stretches run inside the ticks.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using engine::Object;
using engine::Routine;
using engine::RoutineHandle;
using engine::World;

namespace {

struct Runner : engine::Component {
    std::vector<std::string> steps;
    RoutineHandle handle;

    Routine Countdown() {
        for (int i = 3; i > 0; --i) {
            steps.push_back(std::to_string(i));
            co_await engine::wait::Seconds{1.0f};
        }
        steps.push_back("go");
    }
    Routine WaitsFor(RoutineHandle other) {
        co_await other;
        steps.push_back("after");
    }
    Routine StopsItself() {
        // StartRoutine runs the body up to this wait before it returns, so the wait gives the
        // caller time to store the handle that StopRoutine needs below.
        co_await engine::wait::NextFrame{};
        steps.push_back("before");
        StopRoutine(handle);
        co_await engine::wait::NextFrame{};
        steps.push_back("never");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void Play(float seconds) { world.RunFor(seconds, 0.1f); }
    World world;
    Object& object = world.scenes().active().CreateObject("o");
    Runner& runner = *object.AddComponent<Runner>();
};

TEST_F(RoutineTest, RunsToTheFirstWaitAtOnceThenFollowsGameTime) {
    runner.StartRoutine(runner.Countdown());
    EXPECT_EQ(runner.steps, std::vector<std::string>{"3"});
    // A little more than one second, so the first wait ends and the second does not.
    Play(1.05f);
    EXPECT_EQ(runner.steps, (std::vector<std::string>{"3", "2"}));
    Play(2.0f);
    EXPECT_EQ(runner.steps.back(), "go");
}

TEST_F(RoutineTest, PausedTimeHoldsScaledWaits) {
    runner.StartRoutine(runner.Countdown());
    world.time().timeScale = 0.0f;
    Play(5.0f);
    EXPECT_EQ(runner.steps.size(), 1u);
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
    RoutineHandle countdown = runner.StartRoutine(runner.Countdown());
    runner.StartRoutine(runner.WaitsFor(countdown));
    Play(2.5f);
    EXPECT_EQ(runner.steps.back(), "1");
    Play(1.0f);
    EXPECT_EQ(runner.steps.back(), "after");
}

TEST_F(RoutineTest, StopFromInsideEndsAtTheNextWait) {
    runner.handle = runner.StartRoutine(runner.StopsItself());
    const RoutineHandle copy = runner.handle;
    Play(0.5f);
    EXPECT_EQ(runner.steps, std::vector<std::string>{"before"});
    // The copy turns false too, so a handle reports the state of the routine and not its own.
    EXPECT_FALSE(copy);
}

TEST_F(RoutineTest, DeactivationAndDestructionStopRoutines) {
    RoutineHandle h = runner.StartRoutine(runner.Countdown());
    object.SetActive(false);
    EXPECT_FALSE(h);
    object.SetActive(true);
    h = runner.StartRoutine(runner.Countdown());
    object.Destroy();
    Play(5.0f);
    EXPECT_FALSE(h);
    EXPECT_EQ(world.routines().activeCount(), 0u);
}

TEST(RoutineOnInactive, RefusedWithAnEmptyHandle) {
    World world;
    world.log().SetEnabled(false);
    Object& o = world.scenes().active().CreateObject("o");
    auto* r = o.AddComponent<Runner>();
    o.SetActive(false);
    EXPECT_FALSE(r->StartRoutine(r->Countdown()));
    // Countdown writes "3" as its first act, so an empty list shows that the body did not begin.
    EXPECT_TRUE(r->steps.empty());
}

}  // namespace
