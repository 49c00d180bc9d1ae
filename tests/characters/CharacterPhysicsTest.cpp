#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CoreRig.h"
#include "characters/CelebrateState.h"
#include "characters/FallState.h"
#include "characters/PointKickTarget.h"
#include "game/Fence.h"

namespace core_test {
namespace {

class CharacterPhysicsTest : public CoreWorld {};

TEST_F(CharacterPhysicsTest, StartsIdleWithTheLegSwitchedOffAndTheDragOfTheSettings) {
    CoreRig bot = MakeCharacter("Bot", {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(bot.activity(), Activity::Idle);
    EXPECT_EQ(bot.events->KickCollider_Leg.get(), bot.leg);
    EXPECT_FALSE(bot.leg->enabled());
    EXPECT_TRUE(bot.physics->attackAllowed());
    Frames(1);
    EXPECT_FLOAT_EQ(bot.body->drag(), game::GameSettings::instanceOrDefaults().characterDragAmount);
}

TEST_F(CharacterPhysicsTest, LeavingTheArenaFallsOutAsThroughTheHole) {
    // Two holes side by side: the bound spans both, from their bottom up.
    for (const float x : {-30.0f, 30.0f}) {
        engine::Object& hole = world.scenes().active().CreateObject("Hole");
        hole.SetTag("Hole");
        hole.transform().SetPosition({x, -3.6f, 0.0f});
        auto* box = hole.AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({60.0f, 4.0f, 120.0f});
    }
    struct Case {
        const char* where;
        Vec3 at;
        bool fallsOut;
    };
    for (const Case c : {Case{"high over the arena", {55.0f, 40.0f, -55.0f}, false},
                         Case{"over the sea near the edge", {-59.0f, 0.0f, 59.0f}, false},
                         Case{"beyond the footprint", {0.0f, 2.0f, 61.0f}, true},
                         Case{"beyond the other side", {-60.5f, 0.0f, 0.0f}, true},
                         Case{"below the bottom", {10.0f, -7.0f, 10.0f}, true}}) {
        SCOPED_TRACE(c.where);
        CoreRig bot = MakeCharacter("Bot", c.at);
        CoreRig pusher = MakeCharacter("Pusher", {0.0f, 0.0f, 0.0f});
        int falls = 0;
        bot.physics->OnFallenDown.Add([&] { ++falls; });
        bot.character->LetMove();
        bot.physics->lastPusher = pusher.character;
        Frames(3);
        EXPECT_EQ(bot.physics->outsideArena(), c.fallsOut);
        EXPECT_EQ(bot.activity(), c.fallsOut ? Activity::Fall : Activity::Move);
        EXPECT_EQ(pusher.character->victimsTotal(), c.fallsOut ? 1 : 0);
        Frames(3);
        EXPECT_EQ(falls, c.fallsOut ? 1 : 0) << "falls out once, and then just falls";
        bot.root->Destroy();
        pusher.root->Destroy();
        Frames(1);
    }
}

TEST_F(CharacterPhysicsTest, InALevelWithoutAHoleNobodyFallsOut) {
    CoreRig bot = MakeCharacter("Bot", {500.0f, -100.0f, 0.0f});
    bot.character->LetMove();
    Frames(3);
    EXPECT_FALSE(bot.physics->arenaBound.has_value());
    EXPECT_EQ(bot.activity(), Activity::Move);
}

TEST_F(CharacterPhysicsTest, PendingWinIsReannouncedAfterEverySwitchUntilCelebrate) {
    CoreRig bot = MakeCharacter("Bot", {0.0f, 0.0f, 0.0f});
    bot.physics->SetActivity(Activity::Fall);
    bot.physics->SetWinner();  // a falling character ignores the win, which stays pending
    EXPECT_EQ(bot.activity(), Activity::Fall);
    EXPECT_TRUE(bot.physics->winPending);

    bot.physics->SetActivity(Activity::Idle);  // the new state hears the win at once
    EXPECT_EQ(bot.activity(), Activity::Celebrate);
    EXPECT_FALSE(bot.physics->winPending);
    EXPECT_NE(dynamic_cast<characters::CelebrateState*>(bot.physics->state()), nullptr);
}

TEST_F(CharacterPhysicsTest, ContinueAfterWinWhilePendingOnlyCancelsTheWin) {
    CoreRig bot = MakeCharacter("Bot", {0.0f, 0.0f, 0.0f});
    bot.physics->SetActivity(Activity::Fall);
    bot.physics->SetWinner();
    bot.physics->ContinueAfterWin();
    EXPECT_FALSE(bot.physics->winPending);
    bot.physics->SetActivity(Activity::Idle);
    EXPECT_EQ(bot.activity(), Activity::Idle);
}

TEST_F(CharacterPhysicsTest, AWinTakenBackDuringAPushOrKickEndsInMoveNotInCelebrate) {
    // A bot told it has won while it is busy, then told to fight on (the player came back) before it is done.
    struct Case {
        Activity busy;
        bool lying;
        std::function<void(CoreRig&)> finish;
    };
    const auto settle = [this](CoreRig& rig) {
        for (int frame = 0; frame < 300 && rig.activity() != Activity::Move; ++frame) {
            Frames(1);
            rig.events->WakeUpAnimationFinished();
        }
    };
    const auto kickEnds = [](CoreRig& rig) {
        rig.physics->state()->PhysicsTick();  // a bottom kick starts on its first physics step
        rig.events->KickAnimationFinished();
    };
    const std::vector<Case> cases = {
        {Activity::Pushed, false, settle},
        {Activity::Kick, false, kickEnds},
        {Activity::BottomKick, false, kickEnds},
        {Activity::StandUp, true, settle},
    };
    Ground();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(characters::ActivityName(c.busy)));
        CoreRig bot = MakeCharacter("Bot", {0.0f, 0.3f, 0.0f});
        if (c.lying)  // face down, as a knocked-down character lies
            bot.root->transform().SetRotation(engine::math::Euler({90.0f, 0.0f, 0.0f}));
        bot.physics->kickTarget =
            std::make_shared<characters::PointKickTarget>(Vec3(0.0f, 0.0f, 1.0f), Vec3(0.0f, 0.0f, 1.0f));
        bot.physics->SetActivity(c.busy);
        bot.physics->SetWinner();
        ASSERT_EQ(bot.activity(), c.busy) << "the win waits for the end of what the bot is doing";
        bot.physics->ContinueAfterWin();
        c.finish(bot);
        EXPECT_EQ(bot.activity(), Activity::Move) << "nobody would ever ask a celebration to end";
        EXPECT_FALSE(bot.physics->winPending);
    }
}

TEST_F(CharacterPhysicsTest, CelebrationEndsOnlyAtAWinAnimationEndAfterContinue) {
    CoreRig bot = MakeCharacter("Bot", {0.0f, 0.0f, 0.0f});
    bot.physics->SetWinner();
    ASSERT_EQ(bot.activity(), Activity::Celebrate);
    EXPECT_TRUE(bot.animator->GetBool("Winner") || bot.animator->GetBool("Dance"));

    bot.events->WinAnimationFinished();  // no continue asked: keeps celebrating
    EXPECT_EQ(bot.activity(), Activity::Celebrate);

    bot.physics->ContinueAfterWin();
    bot.physics->ContinueAfterWin();  // a second ask changes nothing
    EXPECT_EQ(bot.activity(), Activity::Celebrate);
    bot.events->WinAnimationFinished();
    EXPECT_EQ(bot.activity(), Activity::Move);
    EXPECT_FALSE(bot.animator->GetBool("Winner"));
    EXPECT_FALSE(bot.animator->GetBool("Dance"));
}

TEST_F(CharacterPhysicsTest, DroppedCelebrationIgnoresALateWinAnimationEnd) {
    CoreRig bot = MakeCharacter("Bot", {0.0f, 0.0f, 0.0f});
    bot.physics->SetWinner();
    bot.physics->ContinueAfterWin();
    bot.physics->state()->HandleTrigger(Volume("Hole"));
    ASSERT_EQ(bot.activity(), Activity::Fall);
    bot.events->WinAnimationFinished();  // the celebration is gone: the fallen character stays down
    EXPECT_EQ(bot.activity(), Activity::Fall);
}

TEST_F(CharacterPhysicsTest, LegHitsAndFenceContactsAreDebouncedByFrameApart) {
    CoreRig victim = MakeCharacter("Bot", {0.0f, 0.0f, 0.0f});
    CoreRig kicker = MakeCharacter("Kicker", {0.0f, 0.0f, 1.0f});
    const engine::Collision contact = FenceContact({0.0f, 0.0f, 1.0f});

    // Idle takes the hits without moving; the kicker hears each accepted one.
    struct Case {
        std::int32_t frame;
        bool legTaken;
    };
    const std::vector<Case> cases = {{1, false}, {2, true}, {2, false}, {3, false}, {4, true}, {9, true}};
    int expectedKicks = 0;
    for (const Case& c : cases) {
        world.time().frameCount = c.frame;
        victim.physics->state()->HandleTrigger(*kicker.leg);
        victim.physics->state()->HandleCollision(contact);
        if (c.legTaken)
            ++expectedKicks;
        EXPECT_EQ(kicker.character->kicksLanded, expectedKicks) << "frame " << c.frame;
        // Fence contacts keep their own counter and follow the same rule.
        EXPECT_EQ(victim.physics->lastFenceHitFrame, victim.physics->lastLegHitFrame) << "frame " << c.frame;
    }
    EXPECT_EQ(victim.physics->lastLegHitFrame, 9);
    EXPECT_EQ(victim.activity(), Activity::Idle);
    EXPECT_EQ(victim.physics->lastPusher.get(), nullptr);
}

TEST_F(CharacterPhysicsTest, LegHitPushesAlongTheKickersFrontWithUpOnlyForAStandingOwnTarget) {
    CoreRig victim = MakeCharacter("Bot", {0.0f, 0.0f, 0.0f});
    CoreRig kicker = MakeCharacter("Kicker", {0.0f, 0.0f, 1.0f});
    kicker.root->transform().SetRotation(engine::math::Euler({0.0f, 90.0f, 0.0f}));  // forward +X
    tuning.bot_camKick_Frequency = 0.0f;
    tuning.botxbot_kickUp_Random = {0.5f, 0.5f};
    tuning.kickUp_Rotation = {10.0f, 0.0f, 0.0f};
    victim.physics->SetActivity(Activity::Move);
    world.time().frameCount = 10;

    victim.physics->state()->HandleTrigger(*kicker.leg);  // no own target: flat push, no tilt
    EXPECT_EQ(victim.activity(), Activity::Pushed);
    EXPECT_EQ(victim.physics->lastPusher.get(), kicker.character);
    ExpectNear(victim.physics->pendingPush, {-9.0f, 0.0f, 0.0f}, 1e-4f);
    ExpectNear(victim.root->transform().eulerAngles(), {0.0f, 0.0f, 0.0f}, 1e-3f);

    CoreRig second = MakeCharacter("Bot2", {3.0f, 0.0f, 0.0f});
    second.physics->SetActivity(Activity::Move);
    second.physics->kickTarget = std::make_shared<characters::PointKickTarget>(Vec3(0.0f), Vec3(1.0f, 0, 0));
    second.physics->state()->HandleTrigger(*kicker.leg);
    ExpectNear(second.physics->pendingPush, {-9.0f, 4.5f, 0.0f}, 1e-4f);
    EXPECT_NEAR(second.root->transform().localEulerAngles().x, 10.0f, 1e-3f);
}

TEST_F(CharacterPhysicsTest, OwnLegNeverKicksItsCharacter) {
    CoreRig bot = MakeCharacter("Bot", {0.0f, 0.0f, 0.0f});
    bot.physics->SetActivity(Activity::Move);
    world.time().frameCount = 10;
    bot.physics->state()->HandleTrigger(*bot.leg);
    EXPECT_EQ(bot.activity(), Activity::Move);
    EXPECT_EQ(bot.physics->lastLegHitFrame, 0);
}

TEST_F(CharacterPhysicsTest, TwoKnockedDownCharactersPushEachOtherApartOnEveryContact) {
    CoreRig a = MakeCharacter("Bot", {0.0f, 0.0f, 0.0f});
    CoreRig b = MakeCharacter("Other", {0.0f, 0.0f, 2.0f});
    engine::Collision contact;
    contact.object = b.root;
    a.physics->state()->HandleCollision(contact);
    EXPECT_EQ(b.character->kicksLanded, 0);  // neither lies down yet

    a.physics->knockedDown = true;
    b.physics->knockedDown = true;
    a.physics->state()->HandleCollision(contact);
    a.physics->state()->HandleCollision(contact);  // no debounce
    EXPECT_EQ(b.character->kicksLanded, 2);
}

TEST_F(CharacterPhysicsTest, FallCreditsTheLastPusherOnceThenRaisesWithAttackForbidden) {
    CoreRig victim = MakeCharacter("Bot", {0.0f, 0.0f, 0.0f});
    CoreRig pusher = MakeCharacter("Pusher", {0.0f, 0.0f, 3.0f});
    victim.physics->lastPusher = pusher.character;
    std::vector<bool> attackAllowedSeen;
    std::vector<characters::Character*> fallen;
    victim.physics->OnFallenDown.Add([&] { attackAllowedSeen.push_back(victim.physics->attackAllowed()); });
    victim.character->OnFallenDown.Add([&](characters::Character& c) { fallen.push_back(&c); });

    engine::Collider& hole = Volume("Hole");
    victim.physics->state()->HandleTrigger(hole);
    EXPECT_EQ(victim.activity(), Activity::Fall);
    EXPECT_EQ(pusher.character->victimsTotal(), 1);
    EXPECT_EQ(pusher.character->pointsTotal(), 1);
    EXPECT_EQ(victim.physics->lastPusher.get(), nullptr);
    EXPECT_EQ(attackAllowedSeen, std::vector<bool>{false});
    EXPECT_EQ(fallen, std::vector<characters::Character*>{victim.character});
    EXPECT_FALSE(victim.character->alive());
    EXPECT_FALSE(victim.trailL->activeSelf());
    EXPECT_FALSE(victim.trailR->activeSelf());
    EXPECT_FALSE(victim.indicator->enabled());

    const characters::CharacterState* firstFall = victim.physics->state();
    victim.physics->state()->HandleTrigger(hole);  // a hole again: nobody credited, raised again
    EXPECT_NE(victim.physics->state(), firstFall);
    EXPECT_EQ(victim.activity(), Activity::Fall);
    EXPECT_EQ(pusher.character->victimsTotal(), 1);
    EXPECT_EQ(fallen.size(), 2u);
    Frames(2);  // the dropped states are released safely
}

TEST_F(CharacterPhysicsTest, FallInWaterOutranksFog) {
    CoreRig bot = MakeCharacter("Bot", {0.0f, 10.0f, 0.0f});
    bot.physics->state()->HandleTrigger(Volume("Water"));  // before the fall: not remembered
    bot.physics->state()->HandleTrigger(Volume("Hole"));
    auto* fall = dynamic_cast<characters::FallState*>(bot.physics->state());
    ASSERT_NE(fall, nullptr);
    EXPECT_FALSE(fall->inWater());
    bot.physics->state()->HandleTrigger(Volume("Fog"));
    bot.physics->state()->HandleTrigger(Volume("Water"));
    bot.body->SetVelocity({0.0f, -5.0f, 0.0f});
    Frames(3);
    EXPECT_LE(engine::math::Magnitude(bot.body->velocity()), 1.0f + 9.81f * kFrame + 1e-3f);
    EXPECT_TRUE(bot.eyes->activeSelf());
}

TEST_F(CharacterPhysicsTest, AddPowerSlowsWeighsAndGrowsThroughTheTween) {
    CoreRig bot = MakeCharacter("Bot", {0.0f, 0.0f, 0.0f});
    const float mass = bot.body->mass();
    bot.physics->AddPower(2);
    EXPECT_FLOAT_EQ(bot.physics->maxSpeed, 0.475f - 0.475f * 0.01f * 2.0f);
    EXPECT_FLOAT_EQ(bot.body->mass(), mass * 1.1f);
    EXPECT_EQ(bot.character->growStarts, 1);
    EXPECT_EQ(bot.character->growFinishes, 0);
    Frames(30);  // 0.6 s: past the wait and the overshoot
    Frames(10);
    EXPECT_EQ(bot.character->growFinishes, 1);
    ExpectNear(bot.root->transform().localScale(), Vec3(1.2f), 1e-4f);
}

TEST_F(CharacterPhysicsTest, AddPowerAtTheMaximumScaleChangesAllButTheSize) {
    struct Case {
        float scale;
        bool grows;
    };
    for (const Case c : {Case{1.5f, false}, Case{1.505f, false}, Case{1.52f, true}}) {
        CoreRig bot = MakeCharacter("UserBot", {0.0f, 0.0f, 0.0f}, /*user=*/true);
        bot.root->transform().SetLocalScale(Vec3(c.scale));
        bot.physics->AddPower(1);
        EXPECT_EQ(bot.character->growStarts, c.grows ? 1 : 0) << c.scale;
        EXPECT_FLOAT_EQ(bot.physics->maxSpeed, 0.5f - 0.475f * 0.01f) << c.scale;
        EXPECT_FLOAT_EQ(bot.body->mass(), 1.1f) << c.scale;
        EXPECT_FLOAT_EQ(bot.animator->GetFloat(characters::CharacterPhysics::speedFactorHash), 1.05f)
            << c.scale;
    }
}

TEST_F(CharacterPhysicsTest, BotCreditedThreeThenOne) {
    CoreRig bot = MakeCharacter("Bot", {0.0f, 0.0f, 0.0f});
    bot.character->IncreaseVictims(3);
    EXPECT_EQ(bot.character->victimsTotal(), 1);
    EXPECT_EQ(bot.character->pointsTotal(), 3);
    EXPECT_NEAR(bot.character->kickForce(), 9.675f, 1e-4f);
    bot.character->IncreaseVictims(1);
    EXPECT_EQ(bot.character->victimsTotal(), 2);
    EXPECT_EQ(bot.character->pointsTotal(), 4);
    EXPECT_NEAR(bot.character->kickForce(), 9.9f, 1e-4f);
    // The bot speed is the base of the slowdown for everyone.
    EXPECT_NEAR(bot.physics->maxSpeed, 0.475f - 0.475f * 0.01f * 4.0f, 1e-6f);
}

}  // namespace
}  // namespace core_test
