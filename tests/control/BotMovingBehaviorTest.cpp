/*
 * Checks how the wandering and pursuing behaviours follow a path, fetch the next one and report
 * that they are done. Some tests hand over a path with SetPath and move the bot themselves; others
 * request one from the path finder and play a frame for it to arrive. Both behaviours report into
 * the same completions list, which is cleared wherever a later check needs a fresh start. Steering
 * vectors point from the goal back to the bot, so their signs are opposite to the direction of
 * travel.
 */
#include <cmath>
#include <functional>
#include <vector>

#include "control/BotsTestWorld.h"
#include "engine/physics/BoxCollider.h"

namespace {

using bots_testing::BotsTestWorld;
using engine::Vec3;

class BotMovingBehaviorTest : public BotsTestWorld {
protected:
    BotMovingBehaviorTest() {
        bot = &MakeBot("BotA", {0, 0, 0}, true);
        wander = bot->GetComponent<control::BotWanderingBehavior>();
        pursue = bot->GetComponent<control::BotPursueBehavior>();
        finder = bot->GetComponent<engine::NavPathFinder>();
        wander->OnCompleted.Add([this](bool r) { completions.push_back(r); });
        pursue->OnCompleted.Add([this](bool r) { completions.push_back(r); });
    }

    // Moves the bot without playing a frame, so the clock stands still and no path arrives in
    // between.
    void Place(const Vec3& at) { bot->transform().SetPosition(at); }

    /// Walks `behavior` along its path by standing on each waypoint it heads for; returns the waypoints
    /// approached until it reports completion (or gives up after `steps`).
    std::vector<int> Walk(control::BotMovingBehavior& behavior, float height = 0.0f, int steps = 400) {
        std::vector<int> approached;
        // Completion shows as growth of the list, so reports left from earlier do not end the walk
        // at once.
        const std::size_t before = completions.size();
        for (int i = 0; i < steps && completions.size() == before; ++i) {
            behavior.GetPathDirection();
            // The call may have just finished the path and put the index back to 0, which is no
            // waypoint to stand on.
            if (completions.size() != before || behavior.waypointIndex == 0)
                break;
            if (approached.empty() || approached.back() != behavior.waypointIndex)
                approached.push_back(behavior.waypointIndex);
            Vec3 at = (*behavior.path)[static_cast<std::size_t>(behavior.waypointIndex)];
            // Path points lie on the ground; keeping the bot's own height shows that a waypoint
            // counts as reached by its horizontal distance.
            at.y = height;
            Place(at);
        }
        return approached;
    }

    static std::vector<Vec3> Line(int count) {
        std::vector<Vec3> points;
        for (int i = 0; i < count; ++i)
            points.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
        return points;
    }

    characters::BotCharacter* bot = nullptr;
    control::BotWanderingBehavior* wander = nullptr;
    control::BotPursueBehavior* pursue = nullptr;
    engine::NavPathFinder* finder = nullptr;
    std::vector<bool> completions;
};

TEST_F(BotMovingBehaviorTest, EveryOtherWaypointIsApproached) {
    struct Case {
        int points;
        float height;
        std::vector<int> approached;
    };
    // The index goes up by two from 1. With 5 points it runs 1, 3 and then 5, which is past the
    // end, so the path completes without a visit to point 4; with 6 points, 5 is the last one and
    // is approached.
    for (const Case& c :
         {Case{2, 0.0f, {1}}, Case{5, 0.0f, {1, 3}}, Case{6, 0.0f, {1, 3, 5}}, Case{5, 0.5f, {1, 3}}}) {
        SCOPED_TRACE(testing::Message() << c.points << " points, bot at height " << c.height);
        completions.clear();
        Place({0, c.height, 0});
        wander->SetPath(Line(c.points));
        // From (0, 0.5, 0) the difference to waypoint 1 is (-1, 0.5, 0); the height is dropped
        // before normalising, so both heights give the same steering.
        EXPECT_EQ(wander->GetPathDirection(), Vec3(-1, 0, 0)) << "steers from waypoint 1 back to the bot";
        EXPECT_EQ(Walk(*wander, c.height), c.approached);
        EXPECT_EQ(completions, std::vector<bool>{true});
        EXPECT_EQ(wander->waypointIndex, 0) << "without a new path the same one is followed from its start";
    }
}

TEST_F(BotMovingBehaviorTest, ReachingAWaypointKeepsTheHeadingForOneFrame) {
    wander->SetPath(Line(5));
    // 0.05 past waypoint 1 is near enough to count as reached, so the next call moves the index
    // from 1 to 3 and returns the bot's own forward.
    Place({1.05f, 0, 0});
    const Vec3 keep = wander->GetPathDirection();
    EXPECT_NEAR(keep.x, bot->transform().forward().x, 1e-5f);
    EXPECT_NEAR(keep.z, bot->transform().forward().z, 1e-5f);
    EXPECT_EQ(wander->waypointIndex, 3);
    // 1.05 - 3 = -1.95 along x, normalised to -1.
    EXPECT_EQ(wander->GetPathDirection(), Vec3(-1, 0, 0)) << "then steers to waypoint 3";
}

TEST_F(BotMovingBehaviorTest, OnePointOrNoPointKeepsTheCurrentPath) {
    EXPECT_EQ(wander->GetPathDirection(), Vec3(0.0f)) << "no path, no steering";
    wander->SetPath(Line(3));
    // A single point reports false and leaves the three-point path alone. The empty list below
    // leaves it alone too but reports nothing, so the count stays at 1.
    wander->SetPath(std::vector<Vec3>{{5, 0, 5}});
    EXPECT_EQ(completions, std::vector<bool>{false});
    ASSERT_TRUE(wander->path.has_value());
    EXPECT_EQ(wander->path->size(), 3u);
    wander->SetPath(std::vector<Vec3>{});
    EXPECT_EQ(wander->path->size(), 3u) << "a failed search is no path to act on";
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(BotMovingBehaviorTest, WithoutAPathABotOffTheAreaHeadsBackToIt) {
    // The area ends 0.5 inside the 20 x 20 floor; searches reach 2 beyond it.
    struct Case {
        const char* where;
        Vec3 at;
        Vec3 steering;
    };
    // The area's edge is at 9.5 and a search reaches 11.5, so x = 11 needs no steering. At x = 14
    // the nearest edge point is 4.5 back, giving +1 because steering points away from the goal. At
    // the corner both axes are 3.5 outside, giving -0.707 each. At 40 the area is not found and
    // the steering stays zero.
    for (const Case& c : {Case{"on the area: the path is on its way", {3, 0, 3}, {0, 0, 0}},
                          Case{"within a search's reach", {11, 0, 0}, {0, 0, 0}},
                          Case{"off to the side", {14, 0, 0}, {1, 0, 0}},
                          Case{"off a corner", {-13, 0.5f, -13}, {-0.70710677f, 0, -0.70710677f}},
                          Case{"too far to find it", {40, 0, 0}, {0, 0, 0}}}) {
        SCOPED_TRACE(c.where);
        Place(c.at);
        // Both behaviours are put through the same cases, as this rule belongs to their common
        // base and not to either way of choosing a path.
        for (control::BotMovingBehavior* behavior : {static_cast<control::BotMovingBehavior*>(wander),
                                                     static_cast<control::BotMovingBehavior*>(pursue)}) {
            const Vec3 steering = behavior->GetPathDirection();
            EXPECT_NEAR(steering.x, c.steering.x, 1e-3f);
            // Exactly zero even for the corner case, where the bot stands at height 0.5.
            EXPECT_EQ(steering.y, 0.0f);
            EXPECT_NEAR(steering.z, c.steering.z, 1e-3f);
        }
    }
}

TEST_F(BotMovingBehaviorTest, APathlessBotComesBackToTheWalkableArea) {
    // Solid floor reaches well past the walkable area, as a roof or a ledge does.
    engine::Object& floor = Make("Floor");
    // The top lies at -0.5 + 1/2 = 0 and the box reaches 40 units each way, so the bot at x = 14
    // has ground under it.
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider>()->SetSize({80, 1, 80});
    Place({14, 0, 2});
    bot->transform().SetRotation(engine::math::Euler({0, -90, 0}));  // running away from the area
    bot->LetMove();
    bool back = false;
    for (int frame = 0; frame < 300 && !back; ++frame) {
        Frames(1);
        const Vec3 at = bot->transform().position();
        // 9.5 is the edge of the walkable area on both axes.
        back = std::abs(at.x) < 9.5f && std::abs(at.z) < 9.5f;
    }
    EXPECT_TRUE(back) << "at " << bot->transform().position().x << ", " << bot->transform().position().z;
    // Leaves a few frames for a search to be requested and answered now that the bot stands on the
    // area. Either behaviour may be the active one by then, so a path in one of them is enough.
    Frames(5);
    const bool followsAPath =
        (wander->path && !wander->path->empty()) || (pursue->path && !pursue->path->empty());
    EXPECT_TRUE(followsAPath) << "and finds its paths again";
}

TEST_F(BotMovingBehaviorTest, WanderingAsksRandomPathsAndFollowsThem) {
    // Clear merely files the request; the path is there after the next frame, which is why it is
    // still empty below.
    wander->Clear();
    EXPECT_TRUE(finder->pending());
    EXPECT_FALSE(wander->path.has_value());
    Frames(1);
    ASSERT_TRUE(wander->firstPathReceived);
    ASSERT_TRUE(wander->path.has_value());
    const std::vector<Vec3> first = *wander->path;
    ASSERT_GE(first.size(), 2u);
    float length = 0.0f;
    for (std::size_t i = 1; i < first.size(); ++i) {
        const float step = engine::math::Distance(first[i - 1], first[i]);
        EXPECT_LE(step, control::BotMovingBehavior::kWaypointSpacing + 1e-3f) << "runs are split";
        length += step;
    }
    // The splitting adds points along the runs but must not change their total length.
    EXPECT_NEAR(length, 10.0f, 0.05f) << "wanderingPathLength units";
    EXPECT_TRUE(finder->pending()) << "the next path is fetched in advance";

    Frames(1);
    ASSERT_TRUE(wander->nextPath.has_value());
    const std::vector<Vec3> next = *wander->nextPath;
    // The second walk starts where the first ends, so the bot can carry on without a gap or a wait
    // for a search.
    EXPECT_NEAR(engine::math::Distance(next.front(), first.back()), 0.0f, 0.05f)
        << "from the end of the first";
    EXPECT_FALSE(finder->pending()) << "only one path in advance";

    // Walk returns at the completion of the first path, and by then the path fetched in advance
    // has taken its place.
    Place(first[0]);
    Walk(*wander);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(*wander->path, next);
}

TEST_F(BotMovingBehaviorTest, PursuitAimsBehindARunnerAndAtALyingTarget) {
    characters::BotCharacter& target = MakeBot("BotB", {3, 0, 2});
    Frames(1);
    target.characterPhysics->body->SetVelocity({2, 0, 0});
    pursue->target = &target;
    pursue->RequestPursuePath();
    Frames(1);
    ASSERT_TRUE(pursue->path.has_value());
    // The target is at x = 3 and runs along +x, so the aim is 3 - 2 * 0.2 = 2.6; it has no speed
    // along z, so z stays 2.
    EXPECT_NEAR(pursue->path->back().x, 2.6f, 0.02f) << "0.2 s behind at 2 units a second";
    EXPECT_NEAR(pursue->path->back().z, 2.0f, 0.02f);

    KnockDown(target);
    // The same speed is set again, so a missing offset comes from the target lying and not from it
    // being still. The 0.4 units of a runner's offset would far exceed the 0.02 tolerance.
    target.characterPhysics->body->SetVelocity({2, 0, 0});
    // Read after the knock-down and before the frame, which is the position the request sees.
    const Vec3 lying = target.transform().position();
    pursue->RequestPursuePath();
    Frames(1);
    EXPECT_NEAR(pursue->path->back().x, lying.x, 0.02f) << "a lying target directly";
    EXPECT_NEAR(pursue->path->back().z, lying.z, 0.02f);
}

TEST_F(BotMovingBehaviorTest, PursuitRepathsAndGivesTheTargetUp) {
    characters::BotCharacter& target = MakeBot("BotB", {4, 0, 0});
    MakeProvider();
    Frames(1);
    pursue->Clear();
    EXPECT_EQ(pursue->target.get(), &target) << "the only other bot";
    EXPECT_TRUE(finder->pending());
    Frames(1);
    ASSERT_TRUE(pursue->path.has_value());
    // A path that arrives starts with age 0.
    EXPECT_FLOAT_EQ(pursue->pathAge, 0.0f);

    // Re-paths once the path is older than the refresh cool-down, every frame until one arrives.
    pursue->DoMove();
    EXPECT_FALSE(finder->pending());
    EXPECT_FLOAT_EQ(pursue->pathAge, kFrame) << "ages by the frame's duration";
    // The ages are written by hand because BeforeMove compares them without adding to them, so the
    // limit can be met exactly.
    pursue->pathAge = Settings().pursuePathRefreshCooldown;
    pursue->BeforeMove();
    EXPECT_FALSE(finder->pending()) << "exactly the cool-down is not above it";
    pursue->pathAge += 0.01f;
    pursue->BeforeMove();
    EXPECT_TRUE(finder->pending());

    // The target period: exactly the cool-down goes on, above it ends.
    pursue->targetAge = Settings().pursueTargetRefreshCooldown;
    pursue->BeforeMove();
    EXPECT_TRUE(completions.empty());
    pursue->targetAge += 0.01f;
    pursue->BeforeMove();
    EXPECT_EQ(completions, std::vector<bool>{true});

    completions.clear();
    // With the age back at 0, the fall is the one reason left for ending the pursuit.
    pursue->targetAge = 0.0f;
    Fall(target);
    pursue->BeforeMove();
    EXPECT_EQ(completions, std::vector<bool>{true}) << "a fallen target ends the pursuit";

    completions.clear();
    // A false report means that no pursuit could start, unlike the true ones above, which end a
    // pursuit that was running.
    pursue->Clear();
    EXPECT_EQ(completions, std::vector<bool>{false}) << "nobody left to chase";
}

TEST_F(BotMovingBehaviorTest, ABotThatComesNoCloserToItsWaypointTakesANewPath) {
    // Where the bot is on each frame while it heads for waypoint 1 at (4, 0, 0) from the origin.
    struct Case {
        const char* what;
        std::function<Vec3(int frame)> at;
        bool stuck;
    };
    const float seconds = control::BotMovingBehavior::kStuckSeconds;
    // Ten frames more than the stall limit, so rounding in the summed frame times cannot hide a
    // bot that gives up.
    const int frames = static_cast<int>(seconds / kFrame) + 10;
    // What counts is getting closer, not moving. Circling keeps the bot 2 units from the waypoint
    // all the time. Pushing swings the distance between 3.9 and 4.1, never below the 3.9 of the
    // first frame. The slow bot gains 0.3 units per kStuckSeconds, which is enough to keep its
    // path.
    const std::vector<Case> cases = {
        {"held by a wall", [](int) { return Vec3(0.0f); }, true},
        {"circling the waypoint",
         [](int f) { return Vec3(4.0f + 2.0f * std::cos(0.2f * f), 0.0f, 2.0f * std::sin(0.2f * f)); }, true},
        {"pushing back and forth", [](int f) { return Vec3(f % 20 < 10 ? 0.1f : -0.1f, 0.0f, 0.0f); }, true},
        {"slow but getting there", [seconds](int f) { return Vec3(0.3f * f * kFrame / seconds, 0, 0); },
         false},
    };
    // No frames are played in this test, so the frame duration that the stall time is summed from
    // is set by hand.
    world->time().deltaTime = kFrame;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (control::BotMovingBehavior* behavior : {static_cast<control::BotMovingBehavior*>(wander),
                                                     static_cast<control::BotMovingBehavior*>(pursue)}) {
            completions.clear();
            // The two behaviours share one finder, and a wanderer that gave up leaves a search
            // pending. Dropping it makes a pending search below the work of the current case.
            finder->Cancel();
            behavior->SetPath(std::vector<Vec3>{{0, 0, 0}, {4, 0, 0}, {8, 0, 0}});
            for (int f = 0; f < frames && completions.empty() && behavior->path; ++f) {
                Place(c.at(f));
                behavior->GetPathDirection();
            }
            // The two give up differently: the wanderer drops its path and asks for another
            // without reporting, while the pursuer reports completion. The loop above stops on
            // either sign.
            const bool gaveUp = behavior == wander ? !wander->path.has_value() : !completions.empty();
            EXPECT_EQ(gaveUp, c.stuck) << behavior->typeName();
            if (behavior == wander && c.stuck) {
                EXPECT_TRUE(finder->pending()) << "a fresh random walk from where it stands";
                EXPECT_TRUE(completions.empty());
            }
            if (behavior == pursue && c.stuck) {
                EXPECT_EQ(completions, std::vector<bool>{true}) << "the brain chooses again";
            }
        }
    }
}

}  // namespace
