#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Recorder.h"
#include "engine/core/World.h"

using engine::Object;
using engine::World;
using testing_support::Recorder;

namespace {

/// Notes the pause calls and counts the drawing passes of the world it is added to.
class PauseListeningSystem : public engine::System {
public:
    explicit PauseListeningSystem(std::vector<std::string>& journal) : journal_(journal) {}
    void OnApplicationPause(World&, bool paused) override {
        journal_.push_back(paused ? "system.Pause" : "system.Resume");
    }
    void OnRender(World&) override { ++renders; }
    int renders = 0;

private:
    std::vector<std::string>& journal_;
};

/// Counts its frame calls and runs a routine that notes when two seconds of game time have passed.
struct Clockwork : engine::Component {
    int updates = 0;
    int fixedUpdates = 0;
    int lateUpdates = 0;
    bool alarm = false;

    void Start() override { StartRoutine(Alarm()); }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void LateUpdate() override { ++lateUpdates; }
    engine::Routine Alarm() {
        co_await engine::wait::Seconds{2.0f};
        alarm = true;
    }
};

class PauseTest : public ::testing::Test {
protected:
    Object& Make(const std::string& name) { return world.scenes().active().CreateObject(name); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Tick(kFrame);
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    std::vector<std::string> journal;  // outlives the world, whose teardown still writes to it
    World world{1};
};

std::vector<std::string> PauseCalls(const std::vector<std::string>& journal) {
    std::vector<std::string> out;
    std::copy_if(journal.begin(), journal.end(), std::back_inserter(out),
                 [](const std::string& s) { return s.ends_with(".Pause") || s.ends_with(".Resume"); });
    return out;
}

TEST_F(PauseTest, PauseAndResumeReachLiveComponentsOfEverySceneAndTheSystemsOnce) {
    auto& system = world.AddSystem<PauseListeningSystem>(journal);
    Make("live").AddComponent<Recorder>(journal, "live");
    Object& kept = Make("kept");
    kept.AddComponent<Recorder>(journal, "kept");
    world.scenes().KeepOnLoad(kept);
    Object& asleep = Make("asleep");
    asleep.AddComponent<Recorder>(journal, "asleep");
    asleep.SetActive(false);
    Make("off").AddComponent<Recorder>(journal, "off")->SetEnabled(false);
    Frames(1);
    journal.clear();

    world.SetPaused(true);
    world.SetPaused(true);  // already paused: nobody hears it twice
    // Components first, so that the systems' services write what the components reported last.
    EXPECT_EQ(journal, (std::vector<std::string>{"live.Pause", "kept.Pause", "system.Pause"}));
    EXPECT_TRUE(world.paused());

    journal.clear();
    world.SetPaused(false);
    world.SetPaused(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"system.Resume", "live.Resume", "kept.Resume"}));
    EXPECT_FALSE(world.paused());
    EXPECT_EQ(system.renders, 1);
}

TEST_F(PauseTest, ComponentThatHasNotStartedYetHearsThePauseToo) {
    Make("new").AddComponent<Recorder>(journal, "new");
    world.SetPaused(true);
    world.SetPaused(false);
    EXPECT_EQ(PauseCalls(journal), (std::vector<std::string>{"new.Pause", "new.Resume"}));
}

TEST_F(PauseTest, NothingRunsAndGameTimeStandsStillWhilePaused) {
    auto& system = world.AddSystem<PauseListeningSystem>(journal);
    auto* clock = Make("clock").AddComponent<Clockwork>();
    Frames(60);  // one second
    const engine::Time before = world.time();
    const int updates = clock->updates;
    const int fixedUpdates = clock->fixedUpdates;
    const int renders = system.renders;
    bool posted = false;

    world.SetPaused(true);
    world.Post([&posted] { posted = true; });
    Frames(600);                 // ten seconds of frames offered while paused
    world.RunFor(5.0f, kFrame);  // returns at once instead of spinning
    EXPECT_EQ(world.time().time, before.time);
    EXPECT_EQ(world.time().unscaledTime, before.unscaledTime);
    EXPECT_EQ(world.time().realtimeSinceStartup, before.realtimeSinceStartup);
    EXPECT_EQ(world.time().fixedTime, before.fixedTime);
    EXPECT_EQ(world.time().frameCount, before.frameCount);
    EXPECT_EQ(clock->updates, updates);
    EXPECT_EQ(clock->lateUpdates, updates);
    EXPECT_EQ(clock->fixedUpdates, fixedUpdates);
    EXPECT_EQ(system.renders, renders);
    EXPECT_FALSE(posted);
    EXPECT_FALSE(clock->alarm);

    // Back again: the next frame is one frame long, with no burst of fixed steps for the time away.
    world.SetPaused(false);
    Frames(1);
    EXPECT_FLOAT_EQ(world.time().time, before.time + kFrame);
    EXPECT_EQ(world.time().frameCount, before.frameCount + 1);
    EXPECT_EQ(clock->updates, updates + 1);
    EXPECT_LE(clock->fixedUpdates, fixedUpdates + 1);
    EXPECT_TRUE(posted);
    // The routine counts game time only: one second before the pause, one more after it.
    Frames(57);
    EXPECT_FALSE(clock->alarm);
    Frames(4);
    EXPECT_TRUE(clock->alarm);
}

}  // namespace
