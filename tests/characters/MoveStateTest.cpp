/*
 * Checks the running state and the kick targets it hands on. LetMove enters Move, the rig's input
 * supplies the steering, its kick object supplies the target a search finds, and Frames moves the
 * world on. From there a found target leads to Kick or BottomKick, a push by a character to
 * Pushed, and the loss of the floor to Fall. A character's front is its negative forward axis, so
 * it runs opposite to the direction it is steered by, and the expected signs follow from that.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "CoreRig.h"
#include "characters/CharacterKickTarget.h"
#include "characters/MoveState.h"
#include "characters/PointKickTarget.h"

namespace core_test {
namespace {

class MoveStateTest : public CoreWorld {
protected:
    // Lays the floor before any character is made, since a runner with nothing under it would fall
    // instead of run.
    MoveStateTest() { Ground(); }
};

TEST_F(MoveStateTest, EnteringMoveClearsTheInputAndStandsUp) {
    CoreRig bot = MakeCharacter("Bot", {0.0f, 0.0f, 0.0f});
    int steps = 0;
    bot.events->OnLeftLegStep.Add([&] { ++steps; });
    bot.events->OnRightLegStep.Add([&] { ++steps; });
    // Set by hand, so that the check below sees entering Move clear it.
    bot.physics->knockedDown = true;
    bot.character->LetMove();
    EXPECT_EQ(bot.activity(), Activity::Move);
    EXPECT_FALSE(bot.physics->knockedDown);
    EXPECT_EQ(bot.input->clears, 1);
    // Entering Move raises two leg steps in all, although no frame has run yet.
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(bot.animator->GetBool("Moving"));
}

TEST_F(MoveStateTest, SteeringTurnsAtOnceAndTheCharacterRunsTowardItsFront) {
    struct Case {
        Vec3 steering;
    };
    // The directions have unit length, as (-0.6, 0, 0.8) does, so they can be compared directly
    // with the forward axis.
    for (const Case c : {Case{{1.0f, 0.0f, 0.0f}}, Case{{0.0f, 0.0f, -1.0f}}, Case{{-0.6f, 0.0f, 0.8f}}}) {
        CoreRig bot = MakeCharacter("Bot", {0.0f, 0.0f, 0.0f});
        bot.character->LetMove();
        bot.input->direction = c.steering;
        Frames(2);  // the first frame reads the steering, the next step turns
        ExpectNear(bot.root->transform().forward(), c.steering, 1e-3f);
        const Vec3 start = bot.root->transform().position();
        Frames(30);
        const Vec3 travelled = bot.root->transform().position() - start;
        // Steering along +x turns the forward axis to +x and the run goes toward -x, hence the
        // minus. Height is dropped so that settling on the floor does not count, and 0.99 allows
        // about 8 degrees of drift.
        EXPECT_GT(glm::dot(engine::math::Normalized({travelled.x, 0.0f, travelled.z}), -c.steering), 0.99f);
        // The next case starts from the same spot, so this bot has to be gone before another is
        // made there.
        bot.root->Destroy();
        Frames(1);
    }
}

TEST_F(MoveStateTest, WithoutSteeringItKeepsRunningStraightAndTheLimitBoundsTheSpeed) {
    CoreRig fast = MakeCharacter("Fast", {0.0f, 0.0f, 0.0f});
    CoreRig slow = MakeCharacter("Slow", {0.0f, 0.0f, 10.0f});
    fast.character->LetMove();
    slow.character->LetMove();
    // Sixty frames at fifty a second are 1.2 s, so this limit allows about 0.24 units, while the
    // fast one must cover more than 1.
    slow.physics->maxSpeed = 0.2f;
    Frames(60);
    const Vec3 fastAt = fast.root->transform().position();
    const Vec3 slowAt = slow.root->transform().position();
    EXPECT_LT(fastAt.z, -1.0f);  // toward the negative forward axis
    EXPECT_NEAR(fastAt.x, 0.0f, 1e-3f);
    // The slow bot started at z = 10, so that is taken off before the two distances are compared.
    // Both run toward smaller z, so the greater value is the shorter run.
    EXPECT_GT(slowAt.z - 10.0f, fastAt.z);  // the lower limit runs less far
    EXPECT_LT(slowAt.z, 10.0f);
}

TEST_F(MoveStateTest, APitchedBodyWithoutSteeringRunsAlongTheFloor) {
    // A kick can leave the body pitched when the character returns to the run; the run must not lift it.
    for (const float pitch : {25.0f, 60.0f, -40.0f}) {
        SCOPED_TRACE(testing::Message() << "pitched " << pitch << " degrees");
        CoreRig bot = MakeCharacter("Bot", {0.0f, 0.0f, 0.0f});
        // The yaw of 90 degrees points the forward axis at +x, so the run must go toward -x and
        // leave z near 0, whatever the pitch was.
        bot.root->transform().SetRotation(engine::math::Euler({pitch, 90.0f, 0.0f}));
        bot.character->LetMove();
        float highest = 0.0f;
        for (int frame = 0; frame < 100; ++frame) {
            Frames(1);
            // The peak is kept from each frame, because a body lifted in mid-run could be back on
            // the floor by the last one.
            highest = std::max(highest, bot.root->transform().position().y);
        }
        EXPECT_LT(highest, 0.05f) << "stays on the floor";
        // Leaves room for less than one degree of tilt, so the run must have removed the starting
        // pitch.
        EXPECT_GT(bot.root->transform().up().y, 0.9999f) << "upright";
        const Vec3 at = bot.root->transform().position();
        EXPECT_LT(at.x, -1.0f) << "runs on along its heading, toward its front";
        EXPECT_NEAR(at.z, 0.0f, 1e-2f);
        bot.root->Destroy();
        Frames(1);
    }
}

TEST_F(MoveStateTest, OffTheFloorItFallsInsteadOfRunningOnAir) {
    struct Case {
        const char* where;
        Vec3 at;
        float yaw;  // degrees; 90 runs toward -x
    };
    // Over the floor, as a push that ends in mid-air leaves it; standing on another's head; and hanging on
    // the floor's edge (it ends at x = 30) while running into it.
    for (const Case& c : {Case{"over the floor", {0.0f, 3.0f, 0.0f}, 0.0f},
                          Case{"on another's head", {0.0f, 1.02f, 0.0f}, 0.0f},
                          Case{"on the floor's edge", {30.29f, -0.39f, 0.0f}, 90.0f}}) {
        SCOPED_TRACE(c.where);
        // Standing still in Idle, under the head case only.
        const bool onHead = c.at.y > 0.0f && c.at.y < 2.0f;
        // In the other two cases this second character stands well out of the way, at (10, 0, 10),
        // and only gives the bot something to steer by.
        CoreRig below = MakeCharacter("Below", onHead ? Vec3(0.0f) : Vec3(10.0f, 0.0f, 10.0f));
        CoreRig bot = MakeCharacter("Bot", c.at);
        bot.root->transform().SetRotation(engine::math::Euler({0.0f, c.yaw, 0.0f}));
        bot.character->LetMove();
        for (int frame = 0; frame < 50; ++frame) {  // a second
            // Steering at the one below, as a bot chasing it does.
            const Vec3 away = bot.root->transform().position() - below.root->transform().position();
            // The direction points away from the one below because the body runs against its
            // steering; this makes it run at the other.
            bot.input->direction = engine::math::Normalized(Vec3(away.x, 0.0f, away.z));
            Frames(1);
        }
        const float y = bot.root->transform().position().y;
        // The two cases that start above zero have floor beneath them and must land. The edge case
        // starts at x = 30.29, just outside the floor that ends at 30, and must drop past it
        // although it keeps running inward.
        if (c.at.y > 0.0f)
            EXPECT_NEAR(y, 0.0f, 0.05f) << "landed";
        else
            EXPECT_LT(y, -2.0f) << "fell";
        below.root->Destroy();
        bot.root->Destroy();
        Frames(1);
    }
}

// A push without a character behind it, as a fence gives, must neither end the run nor leave a
// pusher on record.
TEST_F(MoveStateTest, FencePushIsIgnoredWhileRunning) {
    CoreRig bot = MakeCharacter("Bot", {0.0f, 0.0f, 0.0f});
    bot.character->LetMove();
    bot.physics->Push(nullptr, {5.0f, 0.0f, 0.0f});
    EXPECT_EQ(bot.activity(), Activity::Move);
    EXPECT_EQ(bot.physics->lastPusher.get(), nullptr);
}

TEST_F(MoveStateTest, PushByACharacterRecordsItAndSwitchesToPushed) {
    CoreRig bot = MakeCharacter("Bot", {0.0f, 0.0f, 0.0f});
    CoreRig other = MakeCharacter("Other", {0.0f, 0.0f, 0.5f});
    bot.character->LetMove();
    bot.physics->Push(other.character, {0.0f, 0.0f, -4.0f});
    EXPECT_EQ(bot.activity(), Activity::Pushed);
    EXPECT_EQ(bot.physics->lastPusher.get(), other.character);
    // The hit is counted on the one who pushed, while the victim keeps only who it was.
    EXPECT_EQ(other.character->kicksLanded, 1);
    EXPECT_FALSE(bot.animator->GetBool("Moving"));
}

// In Idle the kicker still gets its hit counted, but the victim neither changes state nor
// remembers the pusher.
TEST_F(MoveStateTest, IdleTakesPushesStandingAndRecordsNoPusherButStillFalls) {
    CoreRig bot = MakeCharacter("Bot", {0.0f, 0.0f, 0.0f});
    CoreRig other = MakeCharacter("Other", {0.0f, 0.0f, 0.5f});
    bot.physics->Push(other.character, {0.0f, 0.0f, -4.0f});
    // Gives a push that did reach the body time to show up as speed.
    Frames(3);
    EXPECT_EQ(bot.activity(), Activity::Idle);
    EXPECT_EQ(bot.physics->lastPusher.get(), nullptr);
    EXPECT_EQ(other.character->kicksLanded, 1);
    // The push never reached the body: no sideways speed (it may still settle onto the floor).
    const Vec3 v = bot.body->velocity();
    EXPECT_NEAR(engine::math::Magnitude(Vec3(v.x, 0.0f, v.z)), 0.0f, 1e-4f);
    // The trigger is handed straight to the current state, so the bot need not stand over a real
    // hole.
    bot.physics->state()->HandleTrigger(Volume("Hole"));
    EXPECT_EQ(bot.activity(), Activity::Fall);
}

TEST_F(MoveStateTest, FoundTargetPicksTheKickByItsStateAndWinsOverSteering) {
    CoreRig bot = MakeCharacter("Bot", {0.0f, 0.0f, 0.0f});
    CoreRig victim = MakeCharacter("Victim", {0.0f, 0.0f, -0.8f});
    // The target's kind and whether the victim is lying down, with the kick that should follow. A
    // point target is never down, so it gets the standing kick.
    struct Case {
        bool pointTarget;
        bool victimDown;
        Activity expected;
    };
    for (const Case c : {Case{false, false, Activity::Kick}, Case{false, true, Activity::BottomKick},
                         Case{true, false, Activity::Kick}}) {
        // Brings the bot back to Move after the kick of the case before; the search for a target
        // is made from that state.
        bot.character->LetMove();
        Frames(1);
        bot.input->direction = {1.0f, 0.0f, 0.0f};
        victim.physics->knockedDown = c.victimDown;
        // What the next search will find. It is set only after a frame of plain running, so the
        // change of state can be tied to this target.
        bot.kick->next =
            c.pointTarget ? std::shared_ptr<characters::KickTarget>(
                                std::make_shared<characters::PointKickTarget>(Vec3(0.0f), Vec3(0, 0, -1.0f)))
                          : std::make_shared<characters::CharacterKickTarget>(*victim.physics);
        // Taken before the kick, because state() returns another state afterwards; the direction
        // is still read through this pointer once the bot has left Move.
        auto* move = dynamic_cast<characters::MoveState*>(bot.physics->state());
        ASSERT_NE(move, nullptr);
        Frames(1);  // one step, then the frame update that searches
        EXPECT_EQ(bot.activity(), c.expected);
        EXPECT_EQ(bot.physics->kickTarget, bot.kick->next);
        ExpectNear(move->direction(), Vec3(0.0f), 1e-6f);  // the steering of that frame is not taken
        // Cleared together with the steering, or the next case would kick in its first frame,
        // before its own target is set.
        bot.kick->next.reset();
        bot.input->direction = Vec3(0.0f);
    }
}

// The target keeps hold of the victim and asks it anew at each call, so standing up between search
// and kick changes the answer.
TEST_F(MoveStateTest, CharacterKickTargetReadsTheTargetAtEachCall) {
    CoreRig victim = MakeCharacter("Victim", {1.0f, 0.0f, 2.0f});
    CoreRig kicker = MakeCharacter("Kicker", {0.0f, 0.0f, 0.0f});
    characters::CharacterKickTarget target(*victim.physics);
    EXPECT_TRUE(target.IsObject(*victim.root));
    EXPECT_FALSE(target.IsObject(*kicker.root));
    ExpectNear(target.Position(), {1.0f, 0.0f, 2.0f}, 1e-5f);
    // The aim is half a unit above the position: a victim at (1, 0, 2) is aimed at in (1, 0.5, 2).
    ExpectNear(target.AimPosition(), {1.0f, 0.5f, 2.0f}, 1e-5f);
    victim.physics->knockedDown = true;
    EXPECT_TRUE(target.IsKnockedDown());
    victim.physics->knockedDown = false;  // stood up between the search and the kick
    EXPECT_FALSE(target.IsKnockedDown());

    // Needed before the push, since a victim in Idle would take it standing and never reach
    // Pushed.
    target.SetActivity(Activity::Move);
    EXPECT_EQ(victim.activity(), Activity::Move);
    target.Push(kicker.character, {0.0f, 0.0f, 3.0f});
    EXPECT_EQ(victim.activity(), Activity::Pushed);
    EXPECT_EQ(kicker.character->kicksLanded, 1);

    // A target removed from the level is kicked at where it was last seen, and moves nobody.
    victim.character->RemoveFromLevel();
    Frames(1);
    // From here the victim's own pointers are no longer used. The calls on the target must do
    // nothing, and the kicker's count stays at the 1 it had from the earlier push.
    EXPECT_FALSE(target.IsKnockedDown());
    EXPECT_FALSE(target.IsObject(*kicker.root));
    target.Push(kicker.character, {0.0f, 0.0f, 3.0f});
    target.SetActivity(Activity::Idle);
    EXPECT_EQ(kicker.character->kicksLanded, 1);
}

TEST_F(MoveStateTest, PointTargetLiesTwoUnitsAlongTheDirectionAndMovesNobody) {
    const characters::PointKickTarget target({1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f});
    // From (1, 0, 1), two units along (0, 0, -1) give (1, 0, -1). The aim is the same point,
    // without the half unit that a character target adds.
    ExpectNear(target.Position(), {1.0f, 0.0f, -1.0f}, 1e-6f);
    ExpectNear(target.AimPosition(), target.Position(), 1e-6f);
    EXPECT_FALSE(target.IsKnockedDown());
}

}  // namespace
}  // namespace core_test
