#include <gtest/gtest.h>

#include "CharacterRig.h"
#include "characters/BottomKickState.h"
#include "characters/KickState.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Math.h"

namespace characters_test {
namespace {

using characters::Activity;
using characters::BottomKickState;
using characters::KickState;
namespace math = engine::math;

class KickStateTest : public CharacterWorld {};

// The whole kick through the shipped controller: the animation switches the leg on, the leg's touch
// pushes the victim, the animation's end returns the kicker to Move.
TEST_F(KickStateTest, TheLegHitsAStandingTargetAndTheAnimationEndReturnsToMove) {
    world.AddSystem<engine::AnimationSystem>();
    Rig kicker = MakeCharacter("Kicker", {0, 0, 0}, false, true);
    Rig victim = MakeCharacter("Victim", {0, 0, -0.7f});
    victim.character->LetMove();
    victim.body->SetIsKinematic(true);  // runs on the spot
    Steps(3);                           // past the leg-hit debounce of the first frames
    ASSERT_FALSE(kicker.leg->enabled());

    kicker.physics->kickTarget = TargetOf(victim);
    kicker.physics->SetActivity(Activity::Kick);
    EXPECT_EQ(kicker.body->constraints(),
              engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationZ);
    for (int i = 0; i < 30 && victim.activity() != Activity::Pushed; ++i)
        Steps(1);
    ASSERT_EQ(victim.activity(), Activity::Pushed);
    EXPECT_EQ(victim.physics->lastPusher.get(), kicker.character);
    // Pushed the way the kicker's front faces, that is toward the victim.
    EXPECT_LT(victim.physics->pendingPush.z + victim.body->velocity().z, 0.0f);
    // The kicker faces its target: its forward axis points away from it.
    ExpectNear(kicker.root->transform().forward(), {0, 0, 1}, 1e-3f);

    for (int i = 0; i < 60 && kicker.activity() == Activity::Kick; ++i)
        Steps(1);
    EXPECT_EQ(kicker.activity(), Activity::Move);
    EXPECT_EQ(kicker.physics->kickTarget, nullptr);
    Steps(5);  // the animator's crossfade out of the kick
    EXPECT_FALSE(kicker.leg->enabled()) << "the leg is off once the kick state is left";
}

TEST_F(KickStateTest, AWinDuringTheKickCelebratesAfterIt) {
    Rig kicker = MakeCharacter("Kicker", {0, 0, 0});
    Rig victim = MakeCharacter("Victim", {0, 0, -2});
    kicker.physics->kickTarget = TargetOf(victim);
    kicker.physics->SetActivity(Activity::Kick);
    kicker.physics->SetWinner();
    Steps(1);
    EXPECT_EQ(kicker.activity(), Activity::Kick);
    kicker.events->KickAnimationFinished();
    EXPECT_EQ(kicker.activity(), Activity::Celebrate);
}

class BottomKickTest : public CharacterWorld {
protected:
    /// A knocked-down victim `distance` away from the kicker's front, `offDegrees` off its aim, lying so that
    /// its origin bone (the aim point) is level with the kicker's position.
    Rig MakeVictim(float offDegrees, float distance = 0.8f) {
        const Vec3 front = math::AngleAxis(offDegrees, math::kUp) * Vec3(0, 0, -1);
        Rig victim = MakeCharacter("Victim", front * distance - Vec3(0, 0.5f, 0));
        victim.physics->knockedDown = true;
        return victim;
    }
};

// The key frame pushes the target through a fresh bottom-kick state of its own into Pushed.
TEST_F(BottomKickTest, TheKeyFramePushesTheTargetWithTheKickersForce) {
    Rig kicker = MakeCharacter("Kicker", {0, 0, 0});
    Rig victim = MakeVictim(0.0f);
    kicker.physics->kickTarget = TargetOf(victim);
    kicker.physics->SetActivity(Activity::BottomKick);
    EXPECT_FALSE(kicker.animator->GetBool(BottomKickState::bottomKickHash))
        << "nothing before the first step";
    Steps(1);
    auto* state = dynamic_cast<BottomKickState*>(kicker.physics->state());
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->kickStarted);
    EXPECT_TRUE(kicker.animator->GetBool(BottomKickState::bottomKickHash));

    kicker.events->BottomKickAnimationAchievedKeyFrame();
    const float force = kicker.character->kickForce();
    EXPECT_EQ(victim.activity(), Activity::Pushed);
    EXPECT_TRUE(victim.physics->knockedDown);
    EXPECT_EQ(victim.physics->lastPusher.get(), kicker.character);
    EXPECT_EQ(victim.physics->kickTarget, nullptr);
    ExpectNear(victim.physics->pendingPush, {0, Settings().bottomKickUpForce, -force}, 1e-3f);

    kicker.events->KickAnimationFinished();
    EXPECT_EQ(kicker.activity(), Activity::Move);
    EXPECT_EQ(kicker.physics->kickTarget, nullptr);
}

// A target that fell into a hole (or left the level) between the search and the key frame stays where it
// is: the key frame neither pulls it out of Fall nor pushes it, and the kicker still finishes its kick.
TEST_F(BottomKickTest, TheKeyFrameLeavesAFallenOrRemovedTargetAlone) {
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "removed" : "fallen");
        Rig kicker = MakeCharacter("Kicker", {0, 0, 0});
        Rig victim = MakeVictim(0.0f);
        kicker.physics->kickTarget = TargetOf(victim);
        kicker.physics->SetActivity(Activity::BottomKick);
        Steps(1);
        engine::Object& hole = Make("Hole", nullptr, {50, -50, 50});
        hole.SetTag("Hole");
        victim.physics->state()->HandleTrigger(*hole.AddComponent<engine::BoxCollider>());
        ASSERT_EQ(victim.activity(), Activity::Fall);
        if (removed) {
            victim.root->Destroy();
            Steps(1);
        }

        kicker.events->BottomKickAnimationAchievedKeyFrame();
        if (!removed) {
            EXPECT_EQ(victim.activity(), Activity::Fall);
            EXPECT_FALSE(victim.physics->attackAllowed()) << "it does not report itself alive again";
            EXPECT_EQ(victim.physics->pendingPush, Vec3(0.0f));
            EXPECT_EQ(victim.physics->lastPusher.get(), nullptr);
        }
        kicker.events->KickAnimationFinished();
        EXPECT_EQ(kicker.activity(), Activity::Move);
        kicker.root->Destroy();
        hole.Destroy();
        if (!removed)
            victim.root->Destroy();
        Steps(1);
    }
}

TEST_F(BottomKickTest, AimsOnlyWhenTheTargetIsOffByMoreThanTheAllowedAngle) {
    const float allowed = Settings().maxBottomKickWithoutAimingAngle;
    for (float off : {allowed - 5.0f, allowed + 5.0f}) {
        SCOPED_TRACE(off);
        Rig kicker = MakeCharacter("Kicker", {10, 0, 0});
        Rig victim = MakeVictim(off);
        victim.root->transform().SetPosition(victim.root->transform().position() + Vec3(10, 0, 0));
        kicker.physics->kickTarget = TargetOf(victim);
        kicker.physics->SetActivity(Activity::BottomKick);
        Steps(1);
        // Turned fully, its forward axis along the direction from the target to the kicker; else untouched.
        const Vec3 away = math::AngleAxis(off, math::kUp) * Vec3(0, 0, 1);
        ExpectNear(kicker.root->transform().forward(), off > allowed ? away : Vec3(0, 0, 1), 1e-3f);
        kicker.root->Destroy();
        victim.root->Destroy();
        Steps(1);
    }
}

TEST_F(BottomKickTest, APushCancelsTheAttack) {
    Rig kicker = MakeCharacter("Kicker", {0, 0, 0});
    Rig victim = MakeVictim(0.0f);
    kicker.physics->kickTarget = TargetOf(victim);
    kicker.physics->SetActivity(Activity::BottomKick);
    Steps(1);

    kicker.physics->Push(nullptr, {1, 0, 0});
    EXPECT_EQ(kicker.activity(), Activity::Pushed);
    EXPECT_EQ(kicker.physics->kickTarget, nullptr);
    kicker.events->BottomKickAnimationAchievedKeyFrame();
    EXPECT_EQ(victim.activity(), Activity::Idle) << "no key-frame push after the cancel";
}

}  // namespace
}  // namespace characters_test
