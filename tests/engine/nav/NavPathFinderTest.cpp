/*
 * Checks how path requests travel from a finder component through the navigation system and back
 * to a callback. The fixture builds a walkable area from simple slabs, starts requests and then
 * ticks the world by hand, since answers are delivered only while a frame runs. Callbacks store
 * the path with the frame number, so the tests can check timing and order as well as geometry. The
 * last tests leave the fixture aside and check when the area is built from a scene's geometry, and
 * that random paths depend on the seed.
 */
#include "engine/nav/NavPathFinder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTestFloors.h"

namespace engine {
namespace {

/// What a callback received and on which frame.
struct Delivery {
    // Held by value, since the callback is only lent a reference to the path.
    NavPath path;
    int frame = 0;
};

class NavPathFinderTest : public ::testing::Test {
protected:
    // The floor spans -10 to 10 and the hole -3 to 3. With the 0.5 margin, the walkable ring runs
    // from 3.5 to 9.5 on each side.
    static constexpr float kHoleHalf = 3.0f;

    // A fatal failure here keeps the test body from running without an area.
    void SetUp() override { ASSERT_TRUE(nav.Build(testing::SquareWithHole(20.0f, 2.0f * kHoleHalf)).ok()); }

    // The returned callback keeps a reference to `out`, so the vector must outlive the request.
    // The frame is read when the answer arrives, not when the callback is made.
    NavPathFinder::Callback Record(std::vector<Delivery>& out) {
        return [this, &out](const NavPath& path) { out.push_back({path, world.time().frameCount}); };
    }

    // The first tick runs as frame 1, so after Tick(n) on a fresh world the frame count is n.
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.Tick(1.0f / 60.0f);
        }
    }

    // Declaration order matters: `nav` and `finder` are references obtained from `world`, which
    // must be constructed first.
    World world{1};
    NavSystem& nav = world.AddSystem<NavSystem>();
    NavPathFinder& finder = *world.scenes().active().CreateObject("Bot").AddComponent<NavPathFinder>();
};

TEST_F(NavPathFinderTest, TellsAtOnceWhereSearchesCanStartAndTheNearestWalkablePoint) {
    // The area ends 0.5 inside the floor's edge and round the hole; searches reach 2 across and 3 up.
    struct Case {
        const char* where;
        Vec3 point;
        bool canStart;
        std::optional<Vec3> nearest;  // within 5
    };
    // With the walkable edge at 9.5, x = 11 is 1.5 away and within reach, while x = 13 is 3.5
    // away: too far to start from, yet inside the radius of 5. From z = 1 in the hole the nearest
    // ground is 2.5 away, at z = 3.5. The point at x = 30 is beyond both limits.
    for (const Case& c : {Case{"on the floor", {-6, 0, -6}, true, Vec3{-6, 0, -6}},
                          Case{"just past the edge", {11, 0, 1}, true, Vec3{9.5f, 0, 1}},
                          Case{"well past the edge", {13, 0, 1}, false, Vec3{9.5f, 0, 1}},
                          Case{"high above the floor", {-6, 3.5f, -6}, false, Vec3{-6, 0, -6}},
                          Case{"in the hole", {0, 0, 1}, false, Vec3{0, 0, 3.5f}},
                          Case{"far out", {30, 0, 0}, false, std::nullopt}}) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(finder.CanStartFrom(c.point), c.canStart);
        const std::optional<Vec3> nearest = finder.NearestWalkablePoint(c.point, 5.0f);
        // Has to be fatal, because the block below dereferences both optionals after testing only
        // one.
        ASSERT_EQ(nearest.has_value(), c.nearest.has_value());
        if (nearest) {
            EXPECT_NEAR(nearest->x, c.nearest->x, 0.15f);
            EXPECT_NEAR(nearest->z, c.nearest->z, 0.15f);
        }
    }
    EXPECT_FALSE(finder.pending()) << "no search was started";

    // This world has no NavSystem, so the queries must answer "no" by themselves.
    World bare{2};
    NavPathFinder& alone = *bare.scenes().active().CreateObject("Bot").AddComponent<NavPathFinder>();
    EXPECT_FALSE(alone.CanStartFrom({0, 0, 0})) << "without a walkable area";
    EXPECT_FALSE(alone.NearestWalkablePoint({0, 0, 0}, 5.0f).has_value());
}

TEST_F(NavPathFinderTest, APathAcrossTheArenaGoesRoundTheHole) {
    std::vector<Delivery> got;
    finder.StartPath({-8, 0, 0}, {8, 0, 0}, Record(got));
    Tick();
    ASSERT_EQ(got.size(), 1u);
    const NavPath& path = got[0].path;
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    // The straight line is blocked by the hole, so the shortest way has the start, two bends and
    // the goal.
    ASSERT_GE(path.corners.size(), 4u);
    EXPECT_NEAR(path.corners.back().x, 8.0f, 0.05f);
    // Allows 0.15 of slack for mesh precision: with a radius of 0.5, the path must stay outside a
    // half side of 3.35.
    const float keepOut = kHoleHalf + nav.settings().agentRadius - 0.15f;
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        // Samples along each segment, because two corners outside the hole can still be joined by
        // a line that cuts through it.
        for (int step = 0; step <= 50; ++step) {
            const Vec3 p = glm::mix(path.corners[i - 1], path.corners[i], static_cast<float>(step) / 50.0f);
            ASSERT_FALSE(testing::InsideSquare(p, keepOut)) << "segment " << i;
        }
    }
}

TEST_F(NavPathFinderTest, ARandomPathWalksItsLengthInThousandths) {
    // 25 units cannot be walked straight: the farthest walkable corner from the start, (9.5, 9.5),
    // is about 24.7 away. The longest case therefore has to turn.
    for (int length : {2'000, 10'000, 25'000}) {
        SCOPED_TRACE(length);
        std::vector<Delivery> got;
        finder.StartRandomPath({-8, 0, -8}, length, Record(got));
        Tick();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].path.status, NavPathStatus::Complete);
        EXPECT_NEAR(got[0].path.Length(), static_cast<float>(length) / 1000.0f, 0.01f);
        for (const Vec3& corner : got[0].path.corners) {
            EXPECT_TRUE(nav.navMesh().SamplePosition(corner, 0.05f).has_value());
        }
    }
}

TEST_F(NavPathFinderTest, FailedSearchesDeliverAnEmptyPath) {
    ASSERT_TRUE(nav.Build(testing::TwoIslands()).ok());
    struct Case {
        std::string name;
        Vec3 from;
        Vec3 to;
        int length;  // > 0: a random path of this length from `from`
    };
    // The first goal fails because partial paths are not allowed here. The origin lies in the gap
    // between the islands, 2.5 from either walkable edge and so beyond the reach of 2.
    for (const Case& c : std::vector<Case>{{"GoalOnTheOtherIsland", {-6, 0, 0}, {6, 0, 0}, 0},
                                           {"StartOffTheArea", {0, 0, 30}, {6, 0, 0}, 0},
                                           {"GoalFarBelow", {-6, 0, 0}, {-6, -20, 0}, 0},
                                           {"RandomFromOffTheArea", {0, 0, 0}, {}, 5'000},
                                           {"RandomOfNoLength", {-6, 0, 0}, {}, -1}}) {
        SCOPED_TRACE(c.name);
        std::vector<Delivery> got;
        // Zero selects StartPath, so a random path of no length is written as -1 and raised to 0
        // before the call.
        if (c.length != 0) {
            finder.StartRandomPath(c.from, std::max(c.length, 0), Record(got));
        } else {
            finder.StartPath(c.from, c.to, Record(got));
        }
        Tick();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_TRUE(got[0].path.corners.empty());
        EXPECT_NE(got[0].path.status, NavPathStatus::Complete);
    }
}

TEST_F(NavPathFinderTest, PartialPathsWhenAllowedLeadToTheNearestReachablePoint) {
    ASSERT_TRUE(nav.Build(testing::TwoIslands()).ok());
    finder.allowPartial = true;
    std::vector<Delivery> got;
    finder.StartPath({-6, 0, 0}, {6, 0, 0}, Record(got));
    Tick();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].path.status, NavPathStatus::Partial);
    ASSERT_FALSE(got[0].path.corners.empty());
    // The path stops at the near island's edge at x = -2, drawn in by the agent radius.
    EXPECT_NEAR(got[0].path.corners.back().x, -2.0f - nav.settings().agentRadius, 0.15f);
}

// A component that asks from inside its own update, as the bots do.
struct Asker : Component {
    // `finder` and `got` are borrowed and must be set before the frame `askOnFrame`, when Update
    // uses them unchecked.
    NavPathFinder* finder = nullptr;
    std::vector<Delivery>* got = nullptr;
    int askOnFrame = 0;
    int answeredInsideRequest = 0;
    void Update() override {
        if (time().frameCount != askOnFrame) {
            return;
        }
        // Comparing the size around the call reveals a callback that ran before StartPath
        // returned.
        const std::size_t before = got->size();
        finder->StartPath({-8, 0, -8}, {8, 0, 8}, [this](const NavPath& path) {
            got->push_back({path, time().frameCount});
        });
        answeredInsideRequest += got->size() != before ? 1 : 0;
    }
};

// The request is made during frame 3 and must still be pending when that frame ends; the answer
// comes in frame 4.
TEST_F(NavPathFinderTest, AnswersArriveOnALaterFrameNeverInsideTheRequest) {
    std::vector<Delivery> got;
    Asker& asker = *world.scenes().active().CreateObject("Asker").AddComponent<Asker>();
    asker.finder = &finder;
    asker.got = &got;
    asker.askOnFrame = 3;
    Tick(3);
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(finder.pending());
    Tick();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].frame, 4);
    EXPECT_EQ(asker.answeredInsideRequest, 0);
    EXPECT_FALSE(finder.pending());
    Tick(3);
    EXPECT_EQ(got.size(), 1u) << "each request is answered once";
}

// Asked between frames 2 and 3, the request needs no extra frame of delay, unlike one made inside
// an update.
TEST_F(NavPathFinderTest, ARequestOutsideAFrameIsAnsweredOnTheNext) {
    std::vector<Delivery> got;
    Tick(2);
    finder.StartPath({-8, 0, -8}, {8, 0, 8}, Record(got));
    EXPECT_TRUE(got.empty());
    Tick();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].frame, 3);
}

// The replaced request is dropped silently: its callback does not even receive a failure.
TEST_F(NavPathFinderTest, ANewRequestReplacesThePendingOne) {
    std::vector<Delivery> first;
    std::vector<Delivery> second;
    finder.StartPath({-8, 0, -8}, {8, 0, 8}, Record(first));
    finder.StartRandomPath({-8, 0, -8}, 4'000, Record(second));
    Tick(3);
    EXPECT_TRUE(first.empty());
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NEAR(second[0].path.Length(), 4.0f, 0.01f);
}

TEST_F(NavPathFinderTest, ACancelledOrDestroyedFinderIsNeverCalledBack) {
    std::vector<Delivery> got;
    finder.StartPath({-8, 0, -8}, {8, 0, 8}, Record(got));
    finder.Cancel();
    Tick();
    EXPECT_TRUE(got.empty());
    // Cancelled requests must not block the next ones.
    finder.StartPath({-8, 0, -8}, {8, 0, 8}, Record(got));
    Tick();
    EXPECT_EQ(got.size(), 1u);

    finder.StartPath({-8, 0, -8}, {8, 0, 8}, Record(got));
    // The finder goes away with its object, so the checks after this look only at `got` and `nav`.
    finder.object().Destroy();
    Tick(2);
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(nav.pendingCount(), 0);
}

TEST_F(NavPathFinderTest, ACallbackThatAsksAgainIsAnsweredOnTheFollowingFrame) {
    // A wanderer fetches its next path from the end of the one it just got.
    std::vector<int> frames;
    // A named std::function lets the lambda pass itself on. It is captured by reference and must
    // outlive the last request.
    std::function<void(const NavPath&)> again = [&](const NavPath& path) {
        frames.push_back(world.time().frameCount);
        // The third answer ends the chain, and the two spare ticks show that nothing follows. The
        // empty check guards `back()` if a search fails.
        if (frames.size() < 3 && !path.corners.empty()) {
            finder.StartRandomPath(path.corners.back(), 5'000, again);
        }
    };
    finder.StartRandomPath({-8, 0, -8}, 5'000, again);
    Tick(5);
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3}));
}

TEST_F(NavPathFinderTest, ASearchBudgetSpreadsRequestsOverFramesInOrder) {
    nav.SetMaxSearchesPerFrame(2);
    std::vector<std::string> order;
    std::vector<NavPathFinder*> finders;
    for (int i = 0; i < 5; ++i) {
        finders.push_back(
            world.scenes().active().CreateObject("Bot" + std::to_string(i)).AddComponent<NavPathFinder>());
        // `i` is captured by value because the callbacks run after the loop has ended.
        finders.back()->StartPath({-8, 0, -8}, {8, 0, 8}, [&, i](const NavPath&) {
            order.push_back(std::to_string(i) + "@" + std::to_string(world.time().frameCount));
        });
    }
    EXPECT_EQ(nav.pendingCount(), 5);
    Tick(3);
    EXPECT_EQ(order, (std::vector<std::string>{"0@1", "1@1", "2@2", "3@2", "4@3"}));
}

// Asked after frame 1, the request is answered with an empty path in frame 2; the further tick
// shows it is not repeated.
TEST_F(NavPathFinderTest, WithoutTheSystemAFinderFailsOnALaterFrame) {
    World bare{1};
    NavPathFinder& lone = *bare.scenes().active().CreateObject("Bot").AddComponent<NavPathFinder>();
    std::vector<int> frames;
    bare.Tick(0.02f);
    lone.StartPath({0, 0, 0}, {1, 0, 1}, [&](const NavPath& path) {
        EXPECT_TRUE(path.corners.empty());
        frames.push_back(bare.time().frameCount);
    });
    EXPECT_TRUE(frames.empty());
    bare.Tick(0.02f);
    bare.Tick(0.02f);
    EXPECT_EQ(frames, (std::vector<int>{2}));
}

TEST(NavSystemTest, BuildsFromTheSourceWhenASceneLoadsAndOnRequest) {
    World world{1};
    NavSystem& nav = world.AddSystem<NavSystem>();
    // The loader creates nothing, so the floor comes only from the geometry source.
    world.scenes().SetLoader([](Scene&, std::string_view, std::string&) { return true; });
    NavMeshGeometry floor = testing::TwoIslands();
    std::vector<std::string> gathered;
    // `floor` is captured by reference, so assigning to it changes what the next build gathers.
    // For "Menu" the geometry stays empty.
    nav.SetGeometrySource([&](Scene& scene, NavMeshGeometry& out) {
        gathered.push_back(scene.name());
        if (scene.name() != "Menu") {
            out = floor;
        }
    });

    ASSERT_TRUE(world.scenes().LoadSceneNow("Arena"));
    EXPECT_TRUE(nav.lastBuild().ok()) << nav.lastBuild().message;
    EXPECT_EQ(nav.navMesh().CalculatePath({-6, 0, 0}, {6, 0, 0}).status, NavPathStatus::Partial);

    // The level opened a bridge: build again before the next searches.
    floor = testing::TwoIslands(3.0f);
    // The request alone leaves the old mesh in use; the next tick rebuilds it. The bridge is 3
    // wide, which leaves a strip about 2 wide after the margins.
    nav.RequestRebuild();
    EXPECT_EQ(nav.navMesh().CalculatePath({-6, 0, 0}, {6, 0, 0}).status, NavPathStatus::Partial);
    world.Tick(0.02f);
    EXPECT_TRUE(nav.navMesh().CalculatePath({-6, 0, 0}, {6, 0, 0}).IsComplete());

    // A scene without a floor leaves nothing to walk.
    ASSERT_TRUE(world.scenes().LoadSceneNow("Menu"));
    EXPECT_FALSE(nav.navMesh().IsBuilt());
    EXPECT_EQ(gathered, (std::vector<std::string>{"Arena", "Arena", "Menu"}));
}

TEST(NavSystemTest, ABrokenFloorIsLoggedAndLeavesNoArea) {
    World world{1};
    std::vector<std::string> lines;
    world.log().SetSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    NavSystem& nav = world.AddSystem<NavSystem>();
    world.scenes().SetLoader([](Scene&, std::string_view, std::string&) { return true; });
    nav.SetGeometrySource([](Scene&, NavMeshGeometry& out) {
        // The triangle stands upright in the plane z = 0, so it offers no surface to walk on.
        const Vec3 wall[] = {{0, 0, 0}, {0, 5, 0}, {5, 5, 0}};
        const int face[] = {0, 1, 2};
        out.AddTriangles(wall, face);
    });
    ASSERT_TRUE(world.scenes().LoadSceneNow("Walls"));
    EXPECT_EQ(nav.lastBuild().status, NavMeshBuildStatus::NoWalkableArea);
    EXPECT_FALSE(nav.navMesh().IsBuilt());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("scene Walls"), std::string::npos) << lines.back();
}

TEST(NavSystemTest, TheSameSeedWalksTheSameRandomPaths) {
    // Each call uses its own world, built alike, so only the seed can make the corners differ.
    auto walk = [](std::uint64_t seed) {
        World world{1};
        NavSystem& nav = world.AddSystem<NavSystem>(seed);
        EXPECT_TRUE(nav.Build(testing::SquareWithHole(20.0f, 6.0f)).ok());
        NavPathFinder& finder = *world.scenes().active().CreateObject("Bot").AddComponent<NavPathFinder>();
        std::vector<Vec3> corners;
        finder.StartRandomPath({-8, 0, -8}, 10'000, [&](const NavPath& path) { corners = path.corners; });
        world.Tick(0.02f);
        return corners;
    };
    EXPECT_EQ(walk(5), walk(5));
    // Also catches a path that never arrived: two empty lists would pass the equality check above
    // but fail here.
    EXPECT_NE(walk(5), walk(6));
}

}  // namespace
}  // namespace engine
