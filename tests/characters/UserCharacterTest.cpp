/*
 * Follows a user-controlled character through its fire kick charge, its delayed crown, the camera
 * that trails it and the haptic pulse for a push. SetUp wires a crown, a fire indicator and a
 * camera to the character, and the tests watch those objects as well as the character's own
 * fields. Time passes through Seconds and Frames, so checks made between two direct calls see
 * their immediate effect.
 */
#include <memory>

#include "PlayerTestWorld.h"
#include "characters/BotCharacter.h"
#include "characters/FireIndicator.h"
#include "characters/UserCharacter.h"
#include "engine/platform/LocalHaptics.h"
#include "engine/platform/PlatformServices.h"

using characters::Activity;
using engine::Vec3;

namespace {

class UserCharacterTest : public player_testing::PlayerTestWorld {
protected:
    void SetUp() override {
        user = &MakeCharacter<characters::UserCharacter>("UserCharacter", {0, 0, 0});
        crown = &Make("Crown");
        // Starts hidden, so that an active crown later on can be put down to ShowCrown.
        crown->SetActive(false);
        user->crown = crown;
        indicator = Make("FireIndicator").AddComponent<characters::FireIndicator>();
        user->fireIndicator = indicator;
        camera = &Make("Main Camera");
        user->mainCamera = camera;
    }

    characters::UserCharacter* user = nullptr;
    engine::Object* crown = nullptr;
    engine::Object* camera = nullptr;
    characters::FireIndicator* indicator = nullptr;
};

// One victim adds 0.7 and the charge drains by 0.1 a second: 3.5 s leave 0.35, and 7.5 s in all
// would go below zero but must stop at 0.
TEST_F(UserCharacterTest, FireKickChargesDrainsAndDoublesTheKickUntilTheNextAttack) {
    const float base = user->currentKickForce;
    EXPECT_FLOAT_EQ(base, 10.0f);

    user->IncreaseVictims(1);
    EXPECT_FLOAT_EQ(user->fireKickPower, 0.7f);
    EXPECT_FALSE(user->fireKickActivated());
    Seconds(3.5f);
    EXPECT_NEAR(user->fireKickPower, 0.35f, 0.01f);
    EXPECT_NEAR(indicator->lastFill(), user->fireKickPower, 1e-6f);
    Seconds(4.0f);
    EXPECT_EQ(user->fireKickPower, 0.0f) << "drained in 7 s, never below 0";

    user->IncreaseVictims(1);
    Seconds(3.0f);
    // After 3 s the first 0.7 is down to 0.4, and another 0.7 makes 1.1, which is held at 1 and
    // turns the fire kick on.
    user->IncreaseVictims(1);  // less than 4 s after the last one
    EXPECT_TRUE(user->fireKickActivated());
    EXPECT_EQ(user->fireKickPower, 1.0f);
    // Read after the credits rather than taken from base, because the doubling applies to the
    // force the character has now.
    const float grown = user->currentKickForce;
    EXPECT_FLOAT_EQ(user->kickForce(), 2.0f * grown);
    Seconds(10.0f);
    EXPECT_EQ(user->fireKickPower, 1.0f) << "a full charge waits for the next attack";

    // Starting a kick spends the whole charge, and kickForce falls back to the undoubled value at
    // once.
    user->HandleKickStart();
    EXPECT_FALSE(user->fireKickActivated());
    EXPECT_EQ(user->fireKickPower, 0.0f);
    EXPECT_FLOAT_EQ(user->kickForce(), grown);

    user->IncreaseVictims(2);
    EXPECT_TRUE(user->fireKickActivated()) << "a credit of 2 points fills it at once";
}

// The second argument asks for an immediate show; without it the crown waits one second. The waits
// of 0.5 s and then 0.6 s fall on either side of that moment.
TEST_F(UserCharacterTest, CrownShowsAfterOneSecondUnlessHidden) {
    user->ShowCrown(true, false);
    EXPECT_TRUE(user->isCrownVisible()) << "a pending show counts as the holder";
    EXPECT_FALSE(crown->activeSelf());
    Seconds(0.5f);
    EXPECT_FALSE(crown->activeSelf());
    Seconds(0.6f);
    EXPECT_TRUE(crown->activeSelf());
    EXPECT_FALSE(user->crownRoutine);

    user->ShowCrown(false, false);
    EXPECT_FALSE(user->isCrownVisible());
    user->ShowCrown(true, false);
    Seconds(0.5f);
    user->ShowCrown(false, false);
    // Long enough for the cancelled show to have come up if the hide had missed it.
    Seconds(2.0f);
    EXPECT_FALSE(crown->activeSelf());
    EXPECT_FALSE(user->isCrownVisible());
}

TEST_F(UserCharacterTest, AHideStopsEveryDelayedShowEvenAfterTwoInARow) {
    // The match loop asks again while the first show is pending; the lead is then lost.
    user->ShowCrown(true, false);
    Seconds(0.5f);
    // If this second ask started a routine of its own and replaced the stored one, the hide below
    // would stop just the newer, and the older would still put the crown up.
    user->ShowCrown(true, false);
    Seconds(0.2f);
    user->ShowCrown(false, false);
    EXPECT_FALSE(user->isCrownVisible());
    Seconds(2.0f);
    EXPECT_FALSE(crown->activeSelf()) << "no crown on a character that lost the lead";

    user->ShowCrown(true, false);
    Seconds(0.5f);
    user->ShowCrown(true, false);
    // This is 1.1 s after the first ask but 0.6 s after the second, so the crown can be up by now
    // only on the first one's timing.
    Seconds(0.6f);
    EXPECT_TRUE(crown->activeSelf()) << "the repeated ask keeps the first show's timing";
}

// The immediate show neither cancels the waiting one nor is undone by it: crownRoutine stays set
// until its second is over, and the crown is still up afterwards.
TEST_F(UserCharacterTest, ImmediateShowWhileADelayedOneIsPending) {
    user->ShowCrown(true, false);
    user->ShowCrown(true, true);
    EXPECT_TRUE(crown->activeSelf());
    EXPECT_TRUE(user->crownRoutine);
    Seconds(1.2f);
    EXPECT_FALSE(user->crownRoutine) << "the pending show runs out and clears itself";
    EXPECT_TRUE(user->isCrownVisible());
}

TEST_F(UserCharacterTest, CameraFollowsFreezesOnWinAndReviveBringsBackIdle) {
    user->transform().SetPosition({2, 0.5f, 3});
    Frames(1);
    const float d = game::GameSettings::instanceOrDefaults().camDist;
    // At camera scale 1 the camera sits camDist above the character and the same distance behind
    // it along Z.
    const Vec3 expected{2, 0.5f + d, 3 - d};
    EXPECT_NEAR(camera->transform().position().x, expected.x, 1e-4f);
    EXPECT_NEAR(camera->transform().position().y, expected.y, 1e-4f);
    EXPECT_NEAR(camera->transform().position().z, expected.z, 1e-4f);

    user->SetWinner();
    EXPECT_FALSE(user->cameraFollowEnabled);
    user->transform().SetPosition({8, 0.5f, 8});
    Frames(2);
    EXPECT_NEAR(camera->transform().position().x, 2.0f, 1e-4f) << "frozen after the win";

    // Revive is given something to undo: the character is falling, its eyes are hidden and the
    // follow is off since the win.
    user->characterPhysics->SetActivity(Activity::Fall);
    engine::Object& eyesLook = Make("Eyes");
    eyesLook.SetActive(false);
    user->characterEyes = &eyesLook;
    user->Revive();
    EXPECT_EQ(user->characterPhysics->activity(), Activity::Idle);
    EXPECT_TRUE(user->cameraFollowEnabled);
    EXPECT_TRUE(eyesLook.activeSelf());
    Frames(1);
    // The character was moved to x = 8 while the camera was frozen at 2, so one frame after the
    // revival the camera has caught up.
    EXPECT_NEAR(camera->transform().position().x, 8.0f, 1e-4f);
}

TEST_F(UserCharacterTest, FallStopsTheFollow) {
    int falls = 0;
    user->OnFallenDown.Add(this, [&falls](characters::Character&) { ++falls; });
    // Raised by hand, without a real fall. The character must stop the follow and pass the event
    // on once through its own OnFallenDown.
    user->characterPhysics->OnFallenDown.Raise();
    EXPECT_FALSE(user->cameraFollowEnabled);
    EXPECT_EQ(falls, 1);
}

TEST_F(UserCharacterTest, CameraBacksAwayOnlyUpToScaleOneAndNotWhileGrowing) {
    auto& small = MakeCharacter<characters::UserCharacter>("UserSmall", {0, 0, 0}, 0.8f);
    EXPECT_FLOAT_EQ(small.cameraScale, 0.8f);
    small.mainCamera = camera;
    // Both characters share one camera, so the first stops following to leave the camera's
    // position to the small one.
    user->cameraFollowEnabled = false;
    small.transform().SetLocalScale(Vec3(0.9f));
    small.StartGrow();
    Frames(5);
    EXPECT_FLOAT_EQ(small.cameraScale, 0.8f) << "no catching up while a growth tween runs";
    small.FinishGrow();
    Frames(100);
    // The camera scale climbs from 0.8 towards the body's 0.9 but settles a little short of it,
    // hence a range that ends below 0.9.
    EXPECT_GE(small.cameraScale, 0.889f);
    EXPECT_LE(small.cameraScale, 0.896f);
    const float d = game::GameSettings::instanceOrDefaults().camDist;
    // The small character stands at height 0, so the camera's height is camDist times the camera
    // scale alone.
    EXPECT_NEAR(camera->transform().position().y, d * small.cameraScale, 1e-4f);

    user->transform().SetLocalScale(Vec3(1.5f));
    Frames(10);
    EXPECT_FLOAT_EQ(user->cameraScale, 1.0f) << "never beyond 1";
}

TEST_F(UserCharacterTest, EveryLandedPushGivesOneHapticPulse) {
    auto& services = world->Own(std::make_unique<engine::platform::PlatformServices>());
    auto& bot = MakeCharacter<characters::BotCharacter>("Bot", {3, 0, 0});
    // The two pushes together must give one pulse: the first names the user as the pusher, the
    // second names nobody.
    bot.characterPhysics->Push(user, {1, 0, 0});
    bot.characterPhysics->Push(nullptr, {1, 0, 0});
    ASSERT_NE(services.localHaptics(), nullptr);
    EXPECT_EQ(services.localHaptics()->rigidImpacts(), 1);
}

}  // namespace
