/*
 * Checks the push a character holds right after something pushes it: a fence contact, a kicker's
 * leg or a direct call to Push. The events are handed straight to the character's state or physics
 * and the world is not ticked afterwards, so pendingPush is read before a physics step can use it
 * up. Forces and frame numbers are set by hand to make the expected vectors exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreRig.h"
#include "characters/PushedState.h"
#include "engine/render/Camera.h"
#include "game/Fence.h"

namespace core_test {
namespace {

using characters::PushedState;

/// Pushes that reach a character while it is pushed on its feet, where the pending push shows them whole.
class PushRegressionTest : public CoreWorld {
protected:
    /// Pushed on its feet by nobody, with nothing pending.
    void PushedStanding(CoreRig& rig) {
        // Cleared before the switch, so the character enters Pushed with a zero push.
        rig.physics->pendingPush = {0.0f, 0.0f, 0.0f};
        rig.physics->SetActivity(Activity::Pushed);
        // A failed ASSERT leaves just this helper, and the calling test carries on.
        ASSERT_FALSE(rig.physics->knockedDown);
    }
};

// The expected push is the contact's normal times the force for that kind of character. A normal
// of {0.6, 0, 0.8} has length 1, so the user's force of 5 gives {3, 0, 4}.
TEST_F(PushRegressionTest, AFencePushesAwayFromItselfWithThePlayersOwnForceOrTheFences) {
    tuning.userFencePush = 5.0f;
    const float fenceForce = game::GameSettings::instanceOrDefaults().fencePushForce;
    ASSERT_NE(fenceForce, tuning.userFencePush) << "the two forces must differ to tell them apart";
    const engine::Collision contact = FenceContact({0.6f, 0.0f, 0.8f});

    struct Case {
        const char* name;
        bool user;
        float force;
    };
    const Case cases[] = {{"UserCharacter", true, tuning.userFencePush}, {"Bot", false, fenceForce}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoreRig rig = MakeCharacter(c.name, {x, 0.0f, 0.0f}, c.user);
        // Moves the next character 3 along, so that it does not stand inside the previous one.
        x += 3.0f;
        PushedStanding(rig);
        // Set by hand, so that the frame recorded for the fence hit can be compared with a known
        // number.
        world.time().frameCount = 50;
        rig.physics->state()->HandleCollision(contact);
        ExpectNear(rig.physics->pendingPush, contact.normal * c.force, 1e-5f);
        EXPECT_EQ(rig.physics->lastFenceHitFrame, 50);
    }
}

TEST_F(PushRegressionTest, ACertainCameraKickThrowsABotTowardTheCamera) {
    engine::Object& cameraObject = world.scenes().active().CreateObject("Camera");
    cameraObject.AddComponent<engine::Camera>();
    cameraObject.transform().SetPosition({0.0f, 6.0f, 8.0f});
    tuning.bot_camKick_Frequency = 100.0f;
    tuning.user_camKick_Frequency = 100.0f;
    // Both components of each power are equal, so the expected strength is one number. The kickers
    // get different ones, 7 and 11, to show whose setting was used.
    tuning.bot_camKick_Power = {7.0f, 7.0f};
    tuning.user_camKick_Power = {11.0f, 11.0f};

    struct Case {
        const char* kicker;
        bool kickerIsUser;
        const char* victim;
        bool victimIsUser;
        float power;  ///< 0: no camera kick, the plain push along the kicker's front
    };
    // The kicker picks the power and the victim decides whether there is a camera kick at all: a
    // user victim gets the plain push even with the frequencies at 100.
    const Case cases[] = {
        {"Kicker", false, "Bot", false, 7.0f},
        {"UserKicker", true, "Bot", false, 11.0f},
        {"Kicker", false, "UserVictim", true, 0.0f},
    };
    int frame = 10;
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kicker) + " kicks " + c.victim);
        CoreRig victim = MakeCharacter(c.victim, {x, 0.0f, 0.0f}, c.victimIsUser);
        CoreRig kicker = MakeCharacter(c.kicker, {x, 0.0f, 1.0f}, c.kickerIsUser);
        x += 4.0f;
        victim.physics->SetActivity(Activity::Move);
        world.time().frameCount = frame;
        frame += 5;
        victim.physics->state()->HandleTrigger(*kicker.leg);
        ASSERT_EQ(victim.activity(), Activity::Pushed);
        // The direction starts at the kicker, not the victim. In the first case it runs from (0,
        // 0, 1) to (0, 6, 8), which is (0, 6, 7) with length about 9.22, so power 7 gives about
        // (0, 4.56, 5.31).
        const Vec3 toCamera = engine::math::Normalized(cameraObject.transform().position() -
                                                       kicker.root->transform().position());
        const float kick = kicker.character->kickForce();
        // The kicker stands at z = 1 and the victim at z = 0, so the plain push points along -Z.
        const Vec3 expected = c.power > 0.0f ? toCamera * c.power : Vec3(0.0f, 0.0f, -kick);
        ExpectNear(victim.physics->pendingPush, expected, 1e-4f);
    }
}

TEST_F(PushRegressionTest, TheBrakingPoseFollowsThePushAroundTheCharacter) {
    // Turned a quarter so that its axes are not the world's: forward +X, right -Z.
    CoreRig rig = MakeCharacter("Bot", {0.0f, 0.0f, 0.0f});
    rig.root->transform().SetRotation(engine::math::Euler({0.0f, 90.0f, 0.0f}));
    CoreRig pusher = MakeCharacter("Pusher", {20.0f, 0.0f, 0.0f});  // far outside any knock-down distance
    const Vec3 forward = rig.root->transform().forward();
    const Vec3 right = rig.root->transform().right();
    // The order must match the indices in the case table: back, front, right, left.
    const int braking[] = {PushedState::brakingBackHash, PushedState::brakingFrontHash,
                           PushedState::brakingRightHash, PushedState::brakingLeftHash};

    struct Case {
        const char* name;
        Vec3 push;
        int expected;  ///< index into `braking`, or -1: the pose stays as the previous push left it
    };
    // The rows build on each other, so their order matters. "mostly up" must leave the left pose
    // from the row before it, and "behind again" must then replace that pose. At 40 degrees off, a
    // push of 3 still has about 2.30 ahead against 1.93 sideways, so the front pose is expected.
    const Case cases[] = {
        {"behind", -forward * 3.0f, 0},
        {"ahead", forward * 3.0f, 1},
        {"ahead, 40 degrees off", engine::math::AngleAxis(40.0f, engine::math::kUp) * forward * 3.0f, 1},
        {"to its right", right * 3.0f, 2},
        {"to its left", -right * 3.0f, 3},
        {"mostly up", Vec3(0.0f, 3.0f, 0.0f) + forward * 0.5f, -1},
        {"behind again", -forward * 3.0f, 0},
    };
    PushedStanding(rig);
    int shown = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.physics->Push(pusher.character, c.push);
        ASSERT_FALSE(rig.physics->knockedDown);
        ExpectNear(rig.physics->pendingPush, c.push, 1e-5f);
        if (c.expected >= 0)
            shown = c.expected;
        // Checks all four parameters, so a pose left on from an earlier push fails as surely as a
        // missing one.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(rig.animator->GetBool(braking[i]), i == shown) << "parameter " << i;
    }
}

}  // namespace
}  // namespace core_test
