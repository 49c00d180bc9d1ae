#include <gtest/gtest.h>

#include "CharacterRig.h"
#include "characters/PushedState.h"
#include "characters/StandUpState.h"
#include "engine/core/Math.h"

namespace characters_test {
namespace {

using characters::Activity;
using characters::PushedState;
using characters::StandUpState;
using engine::RigidbodyConstraints;
namespace math = engine::math;

/// A soft shove: the squared speed it gives is below `wakeUpStartSpeed`, so the push ends on the step
/// after its impulse.
constexpr Vec3 kSoftShove{0.0f, 0.0f, 0.1f};

struct KnockDownCase {
    const char* name;
    bool victimIsUser;
    bool pusherIsUser;
    float game::GameSettings::*distance;
};

class PushedStateTest : public CharacterWorld, public ::testing::WithParamInterface<KnockDownCase> {};

// The pairing picks the distance; exactly at it knocks down, a hair further does not.
TEST_P(PushedStateTest, KnockDownByDistanceToThePusher) {
    const KnockDownCase& c = GetParam();
    const float limit = Settings().*c.distance;
    Rig victim = MakeCharacter(c.victimIsUser ? "User" : "Victim", {0, 0, 0}, c.victimIsUser);
    Rig near = MakeCharacter(c.pusherIsUser ? "UserNear" : "Near", {limit, 0, 0}, c.pusherIsUser);
    Rig far = MakeCharacter(c.pusherIsUser ? "UserFar" : "Far", {-(limit + 0.01f), 0, 0}, c.pusherIsUser);

    PushInto(victim, far.character, kSoftShove);
    EXPECT_FALSE(victim.physics->knockedDown);
    EXPECT_FALSE(victim.animator->GetBool(PushedState::jerkingHash));
    EXPECT_EQ(victim.body->constraints(),
              c.victimIsUser ? RigidbodyConstraints::FreezeRotation : RigidbodyConstraints::None);

    PushInto(victim, near.character, kSoftShove);
    EXPECT_TRUE(victim.physics->knockedDown);
    EXPECT_TRUE(victim.animator->GetBool(PushedState::jerkingHash));
    EXPECT_EQ(victim.body->constraints(), RigidbodyConstraints::None);
}

INSTANTIATE_TEST_SUITE_P(
    Pairings, PushedStateTest,
    ::testing::Values(
        KnockDownCase{"BotKicksBot", false, false, &game::GameSettings::botKicksBotKnockDownDistance},
        KnockDownCase{"BotKicksUser", true, false, &game::GameSettings::botKicksUserKnockDownDistance},
        KnockDownCase{"UserKicksBot", false, true, &game::GameSettings::userKicksBotKnockDownDistance}),
    [](const ::testing::TestParamInfo<KnockDownCase>& param) { return std::string(param.param.name); });

struct EndCase {
    const char* name;
    bool knockDown;
    bool win;
    /// How far the body leans (about its forward axis) when it comes to rest.
    float tiltDegrees;
    Activity next;
};

class PushedEndTest : public CharacterWorld, public ::testing::WithParamInterface<EndCase> {};

// At rest the push hands over on the step after its impulse: stand up when down, else the next activity. A
// body on its feet that came to rest lying (or, to celebrate, leaning) gets up through the stand-up.
TEST_P(PushedEndTest, EndsAtRestInTheNextActivity) {
    const EndCase& c = GetParam();
    Rig victim = MakeCharacter("Victim", {0, 0, 0});
    Rig pusher = MakeCharacter("Pusher", {c.knockDown ? 0.5f : 3.0f, 0, 0});
    PushInto(victim, pusher.character, kSoftShove);
    if (c.win)
        victim.physics->SetWinner();

    Steps(1);
    EXPECT_EQ(victim.activity(), Activity::Pushed) << "the impulse step";
    EXPECT_GT(victim.body->velocity().z, 0.0f);
    victim.root->transform().SetRotation(math::AngleAxis(c.tiltDegrees, math::kForward));
    Steps(1);
    EXPECT_EQ(victim.activity(), c.next);
    EXPECT_EQ(victim.physics->knockedDown, c.next == Activity::StandUp);
    EXPECT_EQ(victim.animator->GetBool(PushedState::jerkingHash), c.next == Activity::StandUp);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, PushedEndTest,
    ::testing::Values(EndCase{"OnItsFeet", false, false, 0.0f, Activity::Move},
                      EndCase{"OnItsFeetWithWin", false, true, 0.0f, Activity::Celebrate},
                      EndCase{"KnockedDown", true, false, 0.0f, Activity::StandUp},
                      EndCase{"LeaningOnItsFeet", false, false, 55.0f, Activity::Move},
                      EndCase{"LyingOnItsFeet", false, false, 65.0f, Activity::StandUp},
                      EndCase{"UprightWinner", false, true, 20.0f, Activity::Celebrate},
                      EndCase{"LeaningWinner", false, true, 30.0f, Activity::StandUp}),
    [](const ::testing::TestParamInfo<EndCase>& param) { return std::string(param.param.name); });

class PushedPushTest : public CharacterWorld {};

TEST_F(PushedPushTest, OnlyTheLaterOfTwoPushesIsAppliedAndAFencePushKeepsThePusher) {
    Rig victim = MakeCharacter("Victim", {0, 0, 0});
    Rig pusher = MakeCharacter("Pusher", {3, 0, 0});
    // A push along the character's right axis brakes to the right.
    PushInto(victim, pusher.character, {2, 0, 0});
    EXPECT_TRUE(victim.animator->GetBool(PushedState::brakingRightHash));

    victim.physics->Push(nullptr, {0, 0, 1});
    EXPECT_EQ(victim.physics->activity(), Activity::Pushed);
    EXPECT_EQ(victim.physics->lastPusher.get(), pusher.character);
    EXPECT_FALSE(victim.physics->knockedDown);
    for (int hash : {PushedState::brakingBackHash, PushedState::brakingFrontHash,
                     PushedState::brakingLeftHash, PushedState::brakingRightHash})
        EXPECT_FALSE(victim.animator->GetBool(hash));

    Steps(1);
    const Vec3 v = victim.body->velocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-5f);
    EXPECT_GT(v.z, 0.5f);
}

TEST_F(PushedPushTest, AKnockedDownCharacterPushedAgainStaysDown) {
    Rig victim = MakeCharacter("Victim", {0, 0, 0});
    Rig pusher = MakeCharacter("Pusher", {0.5f, 0, 0});
    Rig fence = MakeCharacter("Far", {5, 0, 0});
    PushInto(victim, pusher.character, {0, 0, 1});
    ASSERT_TRUE(victim.physics->knockedDown);

    victim.physics->Push(fence.character, {0, 0, -3});
    EXPECT_TRUE(victim.physics->knockedDown);
    EXPECT_EQ(victim.physics->lastPusher.get(), fence.character);
    ExpectNear(victim.physics->pendingPush, {0, 0, -3});
    EXPECT_FALSE(victim.animator->GetBool(PushedState::brakingBackHash));
}

// On its feet the body braces: about its level axes it is as many times harder to tip as the factor says;
// knocked down it is limp again, with the colliders' own inertia. The spin about its length never changes.
TEST_F(PushedPushTest, ABodyOnItsFeetIsHardToTipAndALimpOneIsNot) {
    Rig victim = MakeCharacter("Victim", {0, 0, 0});
    Rig far = MakeCharacter("Far", {3, 0, 0});
    Rig near = MakeCharacter("Near", {0.5f, 0, 0});
    victim.physics->standingTiltInertiaFactor = 40.0f;
    Steps(1);
    const Vec3 limp = victim.body->inertiaTensor();

    PushInto(victim, far.character, kSoftShove);
    ASSERT_FALSE(victim.physics->knockedDown);
    ExpectNear(victim.body->inertiaTensor(), {limp.x * 40.0f, limp.y, limp.z * 40.0f});

    victim.physics->Push(near.character, kSoftShove);
    ASSERT_TRUE(victim.physics->knockedDown);
    ExpectNear(victim.body->inertiaTensor(), limp);
}

class StandUpTest : public CharacterWorld {
protected:
    /// Lying on its back (forward axis down), rolled a little onto its right side.
    static engine::Quat LyingOnItsBack(float rollDegrees) {
        return math::AngleAxis(rollDegrees, math::kForward) * math::Euler({90.0f, 0.0f, 0.0f});
    }
};

TEST_F(StandUpTest, AWinAnnouncedWhileDownSurvivesPushedAndStandUpIntoCelebrate) {
    Rig victim = MakeCharacter("Victim", {0, 0.3f, 0});
    Rig pusher = MakeCharacter("Pusher", {0.5f, 0.3f, 0});
    victim.root->transform().SetRotation(LyingOnItsBack(3.0f));
    PushInto(victim, pusher.character, kSoftShove);
    victim.physics->SetWinner();

    Steps(2);
    ASSERT_EQ(victim.activity(), Activity::StandUp);
    auto* standUp = dynamic_cast<StandUpState*>(victim.physics->state());
    ASSERT_NE(standUp, nullptr);
    EXPECT_EQ(standUp->nextActivity, Activity::Celebrate);

    // Within the manual angle: upright in one step, before the wake-up animation has even started.
    Steps(1);
    EXPECT_TRUE(standUp->wakingUp);
    EXPECT_FALSE(victim.physics->knockedDown);
    EXPECT_LT(math::Angle(victim.root->transform().up(), math::kUp), 0.5f);
    EXPECT_NEAR(victim.root->transform().position().y, StandUpState::kStandHeight, 1e-4f);
    EXPECT_EQ(victim.body->constraints(),
              RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    EXPECT_FALSE(victim.animator->GetBool(StandUpState::jerkingHash));
    EXPECT_TRUE(victim.animator->GetBool(StandUpState::wakeUpHash));
    ExpectNear(victim.body->velocity(), Vec3(0.0f));

    victim.events->WakeUpAnimationFinished();
    EXPECT_EQ(victim.activity(), Activity::Celebrate);
    EXPECT_FALSE(victim.physics->winPending);
}

TEST_F(StandUpTest, WakeUpEndReturnsToMove) {
    Rig victim = MakeCharacter("Victim", {0, 0.3f, 0});
    victim.root->transform().SetRotation(LyingOnItsBack(-2.0f));
    victim.physics->knockedDown = true;
    victim.physics->SetActivity(Activity::StandUp);
    Steps(1);
    EXPECT_LT(math::Angle(victim.root->transform().up(), math::kUp), 0.5f);
    victim.events->WakeUpAnimationFinished();
    EXPECT_EQ(victim.activity(), Activity::Move);
}

TEST_F(StandUpTest, AFencePushClearsTheCreditAndCancelsTheWakeUp) {
    Rig victim = MakeCharacter("Victim", {0, 0.3f, 0});
    Rig kicker = MakeCharacter("Kicker", {4, 0, 0});
    victim.root->transform().SetRotation(LyingOnItsBack(0.0f));
    victim.physics->knockedDown = true;
    victim.physics->lastPusher = kicker.character;
    victim.physics->SetActivity(Activity::StandUp);
    Steps(1);

    victim.physics->Push(nullptr, {0, 0, 2});
    EXPECT_EQ(victim.activity(), Activity::Pushed);
    EXPECT_EQ(victim.physics->lastPusher.get(), nullptr);
    ExpectNear(victim.physics->pendingPush, {0, 0, 2});
    // The stand-up's wake-up handler is gone: a late animation end changes nothing.
    victim.events->WakeUpAnimationFinished();
    EXPECT_EQ(victim.activity(), Activity::Pushed);
}

}  // namespace
}  // namespace characters_test
