#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreRig.h"
#include "engine/anim/AnimComponents.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "screens/ScreensComponents.h"

namespace core_test {
namespace {

class CharacterCoreTest : public CoreWorld {};

TEST_F(CharacterCoreTest, KickStatesSwitchTheLegOnAndAnyExitSwitchesItOff) {
    CoreRig bot = MakeCharacter("Bot", {0.0f, 0.0f, 0.0f});
    ASSERT_NE(bot.animator->controller(), nullptr);
    bot.animator->SetTrigger("Kick");
    bot.animator->Update(0.1f);
    EXPECT_TRUE(bot.leg->enabled());
    bot.animator->Play("Idle");  // left by force, not by its own end
    EXPECT_FALSE(bot.leg->enabled());
    bot.animator->Play("BottomKick");
    EXPECT_TRUE(bot.leg->enabled());
    bot.animator->Update(2.0f);  // the clip ends and the controller moves on
    EXPECT_FALSE(bot.leg->enabled());
}

TEST_F(CharacterCoreTest, ClipEventsReachTheRelayByNameAndBothLegsStepLeftFirst) {
    CoreRig bot = MakeCharacter("Bot", {0.0f, 0.0f, 0.0f});
    std::vector<std::string> heard;
    bot.events->OnLeftLegStep.Add([&] { heard.push_back("left"); });
    bot.events->OnRightLegStep.Add([&] { heard.push_back("right"); });
    bot.events->OnKickAnimationFinished.Add([&] { heard.push_back("kick"); });
    bot.events->OnBottomKickAnimationAchievedKeyFrame.Add([&] { heard.push_back("key"); });
    bot.events->OnWakeUpAnimationFinished.Add([&] { heard.push_back("wake"); });
    bot.events->OnWinAnimationFinished.Add([&] { heard.push_back("win"); });
    engine::Object& model = bot.events->object();
    for (const char* receiver :
         {"BothLegOnGround", "KickAnimationFinished", "BottomKickAnimationAchievedKeyFrame",
          "WakeUpAnimationFinished", "WinAnimationFinished", "RightLegOnGround"})
        EXPECT_EQ(model.SendMessage(receiver), 1) << receiver;
    EXPECT_EQ(heard, (std::vector<std::string>{"left", "right", "kick", "key", "wake", "win", "right"}));
}

TEST_F(CharacterCoreTest, BotCrownShowsAtOnceAndColourDressesHeadAndBag) {
    CoreRig bot = MakeCharacter("Bot", {0.0f, 0.0f, 0.0f});
    engine::Object& crown = world.scenes().active().CreateObject("Crown", bot.root);
    crown.SetActive(false);
    bot.character->crown = &crown;
    bot.character->ShowCrown(true, false);
    EXPECT_TRUE(bot.character->isCrownVisible());
    bot.character->ShowCrown(false, true);
    EXPECT_FALSE(bot.character->isCrownVisible());

    auto* head = world.scenes().active().CreateObject("Head", bot.root).AddComponent<engine::MeshRenderer>();
    auto* bag = world.scenes().active().CreateObject("Bag", bot.root).AddComponent<engine::MeshRenderer>();
    bag->materials.resize(2);
    bot.character->head = head;
    bot.character->bag = bag;
    engine::Material red;
    red.color = {1.0f, 0.0f, 0.0f, 1.0f};
    bot.character->SetColor(red);
    EXPECT_EQ(head->materials.at(0).color, red.color);
    EXPECT_EQ(bag->materials.at(0).color, red.color);
    EXPECT_EQ(bag->materials.size(), 2u);
}

}  // namespace
}  // namespace core_test

namespace core_test {
namespace {

/// The shipped character prefab, loaded through the prefab library with every registered component.
class CharacterPrefabTest : public CoreWorld {
protected:
    CharacterPrefabTest() {
        engine::RegisterPhysicsComponents(registry);
        engine::RegisterAnimComponents(registry);
        engine::RegisterRenderComponents(registry);
        characters::RegisterCharactersComponents(registry);
        screens::RegisterScreensComponents(registry);  // the characters carry their victim pop-up
    }

    engine::ComponentRegistry registry;
    engine::PrefabLibrary prefabs{engine::AssetFolder(), registry};
};

TEST_F(CharacterPrefabTest, WiresTheModelLegTrailsAndBonesAndRunsWhenLetMove) {
    Ground();
    std::string error;
    engine::Object* root = prefabs.Instantiate(world.scenes().active(), "Character", nullptr, Vec3(0.0f),
                                               engine::math::Identity(), &error);
    ASSERT_NE(root, nullptr) << error;
    EXPECT_EQ(root->tag(), "Character");
    EXPECT_EQ(root->layer(), world.layers().FindLayer("Character"));
    auto* physics = root->GetComponent<characters::CharacterPhysics>();
    ASSERT_NE(physics, nullptr);
    ASSERT_NE(physics->character, nullptr);
    ASSERT_NE(physics->body, nullptr);
    EXPECT_EQ(physics->activity(), Activity::Idle);
    EXPECT_EQ(root->transform().GetChild(0)->object().name(), "Model");
    ASSERT_TRUE(physics->animationsEvents);
    ASSERT_TRUE(physics->animationsEvents->KickCollider_Leg);
    EXPECT_TRUE(physics->animationsEvents->KickCollider_Leg->object().CompareTag("Leg"));
    EXPECT_FALSE(physics->animationsEvents->KickCollider_Leg->enabled());
    EXPECT_TRUE(physics->animationsEvents->Trail_L && physics->animationsEvents->Trail_R);
    for (const auto* bone : {&physics->lb, &physics->rb, &physics->lf, &physics->rf, &physics->origin})
        EXPECT_TRUE(*bone);
    ASSERT_NE(root->transform().Find("Model/Indicator"), nullptr);
    ASSERT_TRUE(physics->animator);
    ASSERT_NE(physics->animator->controller(), nullptr);

    physics->character->LetMove();
    Frames(50);
    EXPECT_LT(root->transform().position().z, -0.5f);  // ran toward its front
    EXPECT_EQ(physics->activity(), Activity::Move);
    EXPECT_TRUE(physics->animator->GetCurrentState().IsName("Run"));

    physics->state()->HandleTrigger(Volume("Hole"));
    EXPECT_FALSE(physics->animationsEvents->Trail_L->activeSelf());
    EXPECT_FALSE(
        root->transform().Find("Model/Indicator")->object().GetComponent<engine::MeshRenderer>()->enabled());
}

}  // namespace
}  // namespace core_test

namespace core_test {
namespace {

TEST_F(CharacterCoreTest, AnEnabledLegTouchingAnotherCharacterPushesIt) {
    CoreRig kicker = MakeCharacter("Kicker", {0.0f, 0.0f, 0.0f});
    CoreRig victim = MakeCharacter("Victim", {0.0f, 0.0f, -0.75f});
    for (CoreRig* rig : {&kicker, &victim})
        rig->body->SetUseGravity(false);
    victim.character->LetMove();
    victim.physics->maxSpeed = 0.0f;  // runs on the spot
    Frames(3);                        // past the first frames, which no leg hit counts in
    kicker.leg->SetEnabled(true);
    for (int i = 0; i < 5 && victim.activity() != Activity::Pushed; ++i)
        Frames(1);
    ASSERT_EQ(victim.activity(), Activity::Pushed);
    EXPECT_EQ(victim.physics->lastPusher.get(), kicker.character);
    EXPECT_EQ(kicker.activity(), Activity::Idle);  // its own leg touching itself does nothing
}

}  // namespace
}  // namespace core_test
