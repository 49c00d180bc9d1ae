/*
 * Checks the order in which a component's calls arrive, from waking to destruction, and how many
 * fixed steps run. Recorder components write lines such as "a.Awake" to a journal, which the tests
 * compare. World::Tick moves things on: a component starts before its first update, and requested
 * destruction is done by the time Tick returns. Waking needs no Tick: it happens when a component
 * joins an active object, when its object is activated, or at EndCreation for a batch.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Recorder.h"
#include "engine/core/World.h"

using engine::Object;
using engine::Ref;
using engine::World;
using testing_support::Recorder;

namespace {

class LifecycleTest : public ::testing::Test {
protected:
    Object& Make(const std::string& name, Object* parent = nullptr) {
        return world.scenes().active().CreateObject(name, parent);
    }
    // The dot in the suffix keeps the calls apart: ".Update" matches "a.Update" but not
    // "a.LateUpdate" or "a.FixedUpdate".
    std::vector<std::string> Only(const std::string& call) const {
        std::vector<std::string> out;
        std::copy_if(journal.begin(), journal.end(), std::back_inserter(out),
                     [&](const std::string& s) { return s.ends_with("." + call); });
        return out;
    }
    std::vector<std::string> journal;  // outlives the world, whose teardown still writes to it
    World world{1};
};

TEST_F(LifecycleTest, BatchWakesEverythingBeforeAnyEnable) {
    world.BeginCreation();
    Make("a").AddComponent<Recorder>(journal, "a");
    Make("b").AddComponent<Recorder>(journal, "b");
    EXPECT_TRUE(journal.empty());
    world.EndCreation();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable"}));
}

TEST_F(LifecycleTest, ObjectDeactivatedInItsBatchWakesWhenActivatedInALaterOne) {
    world.BeginCreation();
    Object& bot = Make("bot");
    bot.AddComponent<Recorder>(journal, "bot");
    // The batch ends with the object inactive, so its wake is held back but not lost.
    bot.SetActive(false);
    world.EndCreation();
    EXPECT_TRUE(journal.empty());

    world.BeginCreation();
    bot.SetActive(true);
    world.EndCreation();
    EXPECT_EQ(journal, (std::vector<std::string>{"bot.Awake", "bot.OnEnable"}));
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdates) {
    Make("a").AddComponent<Recorder>(journal, "a");
    // Drops the Awake and OnEnable lines, so that index 0 is the first call made by the Tick.
    journal.clear();
    world.Tick(0.02f);
    world.Tick(0.02f);
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal[0], "a.Start");
    EXPECT_EQ(Only("Start").size(), 1u);
    EXPECT_EQ(Only("Update").size(), 2u);
    EXPECT_EQ(Only("LateUpdate").size(), 2u);
}

TEST_F(LifecycleTest, ComponentAddedDuringAFrameStartsOnTheNext) {
    struct Spawner : engine::Component {
        std::vector<std::string>* journal = nullptr;
        void Update() override {
            // Adds the Recorder once; without the flag each update would add another.
            if (!spawned)
                object().AddComponent<Recorder>(*journal, "late");
            spawned = true;
        }
        bool spawned = false;
    };
    Make("s").AddComponent<Spawner>()->journal = &journal;
    world.Tick(0.01f);
    EXPECT_EQ(journal, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    world.Tick(0.01f);
    // Entries 0 and 1 are Awake and OnEnable, written during the first Tick; Start had to wait for
    // the second.
    EXPECT_EQ(journal[2], "late.Start");
    EXPECT_EQ(Only("Update").size(), 1u);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    Object& parent = Make("parent");
    parent.SetActive(false);
    Object& child = Make("child", &parent);
    child.AddComponent<Recorder>(journal, "c");
    world.Tick(0.02f);
    EXPECT_TRUE(journal.empty());
    // The child was not switched off itself; it is inactive through its parent.
    EXPECT_FALSE(child.activeInHierarchy());
    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent.SetActive(false);
    EXPECT_EQ(journal.back(), "c.OnDisable");
}

TEST_F(LifecycleTest, DestroyHappensAtTheEndOfTheFrameAndClearsRefs) {
    Object& victim = Make("victim");
    victim.AddComponent<Recorder>(journal, "v");
    Object& child = Make("child", &victim);
    Ref<Object> victimRef(&victim);
    Ref<Object> childRef(&child);
    world.Tick(0.02f);
    journal.clear();

    victim.Destroy();
    // Destroy only marks the object and its child; references to them hold until the Tick.
    EXPECT_TRUE(victimRef);
    EXPECT_TRUE(child.destroyRequested());
    world.Tick(0.02f);
    // The match is exact, so it also shows that a marked object gets no update in its last frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"v.OnDisable", "v.OnDestroy"}));
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(world.scenes().active().objects().empty());
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    Object& o = Make("o");
    auto* recorder = o.AddComponent<Recorder>(journal, "r");
    Ref<Recorder> ref(recorder);
    o.DestroyComponent(*recorder);
    world.Tick(0.02f);
    // Asks the Ref and not the raw recorder pointer, which must not be used after the Tick.
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(world.scenes().active().objects().size(), 1u);
}

// The expected steps are frame * frames * timeScale / 0.02, unless capped. In slow motion 0.02 *
// 10 * 0.5 is 0.1 seconds, so 5 steps. The stall of 0.3 seconds would need 15 steps, but 8 run.
struct FixedCase {
    float frame;
    int frames;
    float timeScale;
    int expectedSteps;
};

class FixedStepTest : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedStepTest, StepsFollowGameTime) {
    const FixedCase c = GetParam();
    std::vector<std::string> journal;
    World world;
    world.scenes().active().CreateObject("o").AddComponent<Recorder>(journal, "o");
    world.time().timeScale = c.timeScale;
    for (int i = 0; i < c.frames; ++i)
        world.Tick(c.frame);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "o.FixedUpdate"), c.expectedSteps);
}

INSTANTIATE_TEST_SUITE_P(Clock, FixedStepTest,
                         ::testing::Values(FixedCase{1.0f / 60.0f, 60, 1.0f, 50},  // one second
                                           FixedCase{0.02f, 10, 0.5f, 5},          // slow motion
                                           FixedCase{0.02f, 10, 0.0f, 0},          // paused
                                           FixedCase{0.3f, 1, 1.0f, 8}));          // stall: capped

TEST(SendMessageTest, CallsBoundOperationsByName) {
    struct Door : engine::Component {
        int opened = 0;
        void Fields(engine::FieldVisitor& v) override {
            v.Method("Open", [this] { ++opened; });
        }
    };
    World world;
    Object& o = world.scenes().active().CreateObject("door");
    auto* a = o.AddComponent<Door>();
    auto* b = o.AddComponent<Door>();
    // The result counts the operations called: two Doors give 2, and a name that nothing binds
    // gives 0.
    EXPECT_EQ(o.SendMessage("Open"), 2);
    EXPECT_EQ(o.SendMessage("Close"), 0);
    EXPECT_EQ(a->opened + b->opened, 2);
}

}  // namespace
