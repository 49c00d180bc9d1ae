#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PrefabArena.h"
#include "characters/CharacterKickTarget.h"
#include "characters/StandUpState.h"

namespace {

using characters::Activity;
using engine::Vec3;

std::string Route(const std::vector<Activity>& route) {
    std::string text;
    for (Activity a : route)
        text += std::to_string(static_cast<int>(a)) + " ";
    return text;
}

/// The shipped prefab on a floor wide enough that nobody slides off: a knock-down is a setback, and the
/// character gets up by itself.
class StandUpPrefabTest : public characters_test::PrefabArena {
protected:
    StandUpPrefabTest() : PrefabArena(8.0f) {}

    /// Frames until `physics` reaches Move (or `maxSeconds` pass), noting each activity it goes through.
    std::vector<Activity> RunUntilMove(characters::CharacterPhysics& physics, float maxSeconds) {
        std::vector<Activity> route{physics.activity()};
        for (int i = 0; i < static_cast<int>(maxSeconds / kFrame); ++i) {
            Frames(1);
            if (route.back() != physics.activity())
                route.push_back(physics.activity());
            if (physics.activity() == Activity::Move && route.size() > 1)
                break;
        }
        return route;
    }
};

TEST_F(StandUpPrefabTest, AKickedBotTopplesLiesAndGetsBackOnItsFeet) {
    characters::Character& victim = Spawn("Victim", {0.0f, 0.05f, 0.0f}, engine::math::Euler({0, 180, 0}));
    characters::Character& kicker = Spawn("Kicker", {0.0f, 0.05f, 0.65f});
    characters::CharacterPhysics& victimPhysics = PhysicsOf(victim);
    characters::CharacterPhysics& kickerPhysics = PhysicsOf(kicker);
    kickerPhysics.body->SetIsKinematic(true);
    Frames(3);
    victim.LetMove();
    Frames(1);
    ASSERT_EQ(victimPhysics.activity(), Activity::Move);
    kickerPhysics.kickTarget = std::make_shared<characters::CharacterKickTarget>(victimPhysics);
    kickerPhysics.SetActivity(Activity::Kick);

    float lowestUp = 1.0f;
    std::vector<Activity> route{victimPhysics.activity()};
    int framesToMove = 0;
    for (int i = 0; i < 400; ++i) {
        Frames(1);
        lowestUp = std::min(lowestUp, glm::dot(victim.transform().up(), engine::math::kUp));
        if (route.back() != victimPhysics.activity())
            route.push_back(victimPhysics.activity());
        framesToMove = i + 1;
        if (route.size() > 1 && victimPhysics.activity() == Activity::Move)
            break;
    }
    EXPECT_EQ(route,
              (std::vector<Activity>{Activity::Move, Activity::Pushed, Activity::StandUp, Activity::Move}))
        << Route(route);
    EXPECT_LT(lowestUp, 0.5f) << "the kick laid it down";
    EXPECT_LT(static_cast<float>(framesToMove) * kFrame, 6.0f);
    // On its feet and running again, upright and on the floor.
    EXPECT_GT(glm::dot(victim.transform().up(), engine::math::kUp), 0.999f);
    EXPECT_FALSE(victimPhysics.knockedDown);
    EXPECT_TRUE(victim.alive());
    EXPECT_NEAR(victim.transform().position().y, 0.0f, 0.15f);
}

TEST_F(StandUpPrefabTest, EveryLyingPoseEndsOnItsFeet) {
    struct Case {
        const char* name;
        Vec3 euler;
        float height;
        /// Where its forward axis points at the start (its front is the other way).
        Vec3 forward;
    };
    const Case cases[] = {
        {"on its back", {90, 0, 0}, 0.35f, {0, -1, 0}},
        {"on its front", {-90, 0, 0}, 0.35f, {0, 1, 0}},
        {"on its left side", {0, 0, 90}, 0.35f, {0, 0, 1}},
        {"on its right side", {0, 0, -90}, 0.35f, {0, 0, 1}},
        {"upright and limp", {0, 0, 0}, 0.02f, {0, 0, 1}},
    };
    float x = -6.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        characters::Character& bot = Spawn(c.name, {x, c.height, 0.0f}, engine::math::Euler(c.euler));
        x += 2.0f;
        characters::CharacterPhysics& physics = PhysicsOf(bot);
        EXPECT_GT(glm::dot(bot.transform().forward(), c.forward), 0.99f) << "the table's pose";
        Frames(1);
        // Knocked down where it lies, by a push too weak to move it.
        physics.knockedDown = true;
        physics.pendingPush = {0.0f, 0.01f, 0.0f};
        physics.SetActivity(Activity::Pushed);
        const std::vector<Activity> route = RunUntilMove(physics, 12.0f);
        EXPECT_EQ(route, (std::vector<Activity>{Activity::Pushed, Activity::StandUp, Activity::Move}))
            << Route(route);
        EXPECT_LT(engine::math::Angle(bot.transform().up(), engine::math::kUp), 0.5f);
        bot.object().Destroy();
        Frames(1);
    }
}

// Held where it lies (pitched, with its head propped up, say), the roll cannot bring the body's front
// down: it is turned upright as it lies once the roll has stalled, instead of lying there for good.
TEST_F(StandUpPrefabTest, ABodyTheRollCannotTurnIsTurnedUprightWhereItLies) {
    characters::Character& bot = Spawn("Propped", {0.0f, 0.4f, 0.0f}, engine::math::Euler({-50, 0, 70}));
    characters::CharacterPhysics& physics = PhysicsOf(bot);
    Frames(1);
    physics.body->SetIsKinematic(true);
    physics.knockedDown = true;
    physics.pendingPush = {0.0f, 0.01f, 0.0f};
    physics.SetActivity(Activity::Pushed);
    Frames(2);
    ASSERT_EQ(physics.activity(), Activity::StandUp);
    ASSERT_GT(engine::math::Angle(bot.transform().forward(), engine::math::kDown),
              game::GameSettings::instanceOrDefaults().wakeUpManualRotationAngle);
    const Vec3 lyingAt = bot.transform().position();

    Frames(static_cast<int>((characters::StandUpState::kStalledRollSeconds - 0.1f) / kFrame));
    EXPECT_TRUE(physics.knockedDown) << "still rolling";
    Frames(static_cast<int>(0.2f / kFrame));
    EXPECT_FALSE(physics.knockedDown);
    EXPECT_LT(engine::math::Angle(bot.transform().up(), engine::math::kUp), 0.5f);
    const Vec3 standingAt = bot.transform().position();
    EXPECT_LT(glm::length(Vec3(standingAt.x - lyingAt.x, 0.0f, standingAt.z - lyingAt.z)), 1.0f);
}

}  // namespace

// A push from beyond the knock-down distance that runs the bot into another one: braced on its feet, it
// bounces off and brakes upright instead of tipping over on the one it hit.
TEST_F(StandUpPrefabTest, APushFromAfarIntoAnotherBotEndsOnItsFeet) {
    characters::Character& victim = Spawn("Victim", {0.0f, 0.05f, 0.0f}, engine::math::Euler({0, 90, 0}));
    characters::Character& pusher = Spawn("Pusher", {-2.0f, 0.05f, 0.0f});
    characters::Character& obstacle = Spawn("Obstacle", {1.0f, 0.05f, 0.1f});
    characters::CharacterPhysics& physics = PhysicsOf(victim);
    PhysicsOf(pusher).body->SetIsKinematic(true);
    PhysicsOf(obstacle).body->SetIsKinematic(true);
    Frames(3);
    victim.LetMove();
    Frames(1);
    physics.Push(&pusher, {pusher.kickForce(), 0.0f, 0.0f});
    ASSERT_EQ(physics.activity(), Activity::Pushed);
    ASSERT_FALSE(physics.knockedDown);
    float lowestUp = 1.0f;
    for (int i = 0; i < 300 && physics.activity() == Activity::Pushed; ++i) {
        Frames(1);
        lowestUp = std::min(lowestUp, victim.transform().up().y);
    }
    EXPECT_EQ(physics.activity(), Activity::Move);
    EXPECT_GT(lowestUp, 0.95f);
}
