#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "characters/CharacterKickTarget.h"
#include "characters/CharacterPhysics.h"
#include "characters/CharacterTrail.h"
#include "characters/CharactersComponents.h"
#include "characters/Step.h"
#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/StateBehaviourRegistry.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Trail.h"
#include "engine/render/WorldText.h"
#include "engine/tween/TweenSystem.h"
#include "game/GameSettings.h"
#include "screens/ScreensComponents.h"
#include "screens/VictimAddedAnimation.h"

namespace {

using characters::Activity;
using engine::Vec3;

/// The shipped bot prefab, twice, on a small floating floor over a "Hole" volume, with physics, the
/// shipped animation controller and tweens: what a level gives two fighters, without the match around them.
class KnockOffEdgeTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;
    /// The floor's half size; its top is at height 0.
    static constexpr float kHalfFloor = 2.0f;

    KnockOffEdgeTest() {
        world.log().SetEnabled(false);
        world.Own(std::make_unique<engine::AnimationLibrary>());
        characters::RegisterCharactersBehaviours(
            world.Own(std::make_unique<engine::StateBehaviourRegistry>()));
        engine::RegisterPhysicsComponents(registry);
        engine::RegisterAnimComponents(registry);
        engine::RegisterRenderComponents(registry);
        characters::RegisterCharactersComponents(registry);
        screens::RegisterScreensComponents(registry);

        engine::Scene& scene = world.scenes().active();
        engine::Object& floor = scene.CreateObject("Floor");
        floor.SetLayer(world.layers().NameToLayer("Arena"));
        floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<engine::BoxCollider>()->SetSize({2 * kHalfFloor, 1.0f, 2 * kHalfFloor});
        engine::Object& hole = scene.CreateObject("Hole");
        hole.SetTag("Hole");
        hole.transform().SetPosition({0.0f, -4.0f, 0.0f});
        auto* volume = hole.AddComponent<engine::BoxCollider>();
        volume->SetIsTrigger(true);
        volume->SetSize({60.0f, 3.0f, 60.0f});
    }
    ~KnockOffEdgeTest() override { game::GameSettings::ResetInstance(); }

    characters::Character& Spawn(const std::string& name, const Vec3& at) {
        std::string error;
        engine::Object* root = prefabs.Instantiate(world.scenes().active(), "Character", nullptr, at,
                                                   engine::math::Identity(), &error);
        EXPECT_NE(root, nullptr) << error;
        if (root == nullptr)
            throw std::runtime_error(error);
        root->SetName(name);
        auto* character = root->GetComponent<characters::Character>();
        if (character == nullptr)
            throw std::runtime_error("the prefab has no Character");
        return *character;
    }

    static characters::CharacterPhysics& PhysicsOf(characters::Character& c) {
        return *c.object().GetComponent<characters::CharacterPhysics>();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Tick(kFrame);
    }

    engine::World world{17};
    engine::PhysicsSystem& physicsSystem = world.AddSystem<engine::PhysicsSystem>();
    engine::AnimationSystem& animation = world.AddSystem<engine::AnimationSystem>();
    engine::TweenSystem& tweens = world.AddSystem<engine::TweenSystem>();
    engine::ComponentRegistry registry;
    engine::PrefabLibrary prefabs{engine::AssetFolder(), registry};
};

// One fighter kicks another standing near the edge: the kick throws it off the floor into the hole, the
// fall is announced once, and the kicker is credited, grows and shows its "+1".
TEST_F(KnockOffEdgeTest, AKickOverTheEdgeEndsInAFallCreditedToTheKicker) {
    // The victim stands half a unit from the near edge, the kicker just behind it, inside the knock-down
    // distance, facing the edge (a character's front is its negative forward axis).
    characters::Character& victim = Spawn("Victim", {0.0f, 0.05f, -kHalfFloor + 0.5f});
    characters::Character& kicker = Spawn("Kicker", {0.0f, 0.05f, -kHalfFloor + 1.15f});
    characters::CharacterPhysics& victimPhysics = PhysicsOf(victim);
    characters::CharacterPhysics& kickerPhysics = PhysicsOf(kicker);
    auto* popUp = kicker.victimAddedAnimation.get();
    ASSERT_NE(popUp, nullptr) << "the prefab links the pop-up";
    ASSERT_FALSE(popUp->object().activeSelf());

    std::vector<characters::Character*> fallen;
    victim.OnFallenDown.Add(this, [&fallen](characters::Character& c) { fallen.push_back(&c); });
    kicker.OnFallenDown.Add(this, [&fallen](characters::Character& c) { fallen.push_back(&c); });

    // The victim runs toward the kicker (it must be moving to take a kick); the kicker holds its ground
    // so that it stays on the floor after the kick.
    victim.transform().SetRotation(engine::math::Euler(Vec3(0.0f, 180.0f, 0.0f)));
    kickerPhysics.body->SetIsKinematic(true);
    Frames(3);  // settled on the floor, past the first frames' leg-hit debounce
    victim.LetMove();
    Frames(1);
    ASSERT_EQ(victimPhysics.activity(), Activity::Move);

    kickerPhysics.kickTarget = std::make_shared<characters::CharacterKickTarget>(victimPhysics);
    kickerPhysics.SetActivity(Activity::Kick);

    std::vector<Activity> route{victimPhysics.activity()};
    for (int i = 0; i < 400 && fallen.empty(); ++i) {
        Frames(1);
        if (route.back() != victimPhysics.activity())
            route.push_back(victimPhysics.activity());
    }
    ASSERT_EQ(fallen.size(), 1u) << "the victim fell within 8 s";
    EXPECT_EQ(fallen.front(), &victim);
    EXPECT_EQ(route, (std::vector<Activity>{Activity::Move, Activity::Pushed, Activity::Fall}));
    EXPECT_FALSE(victim.alive());
    EXPECT_LT(victim.transform().position().y, -1.0f);

    EXPECT_EQ(kicker.victimsTotal(), 1);
    EXPECT_EQ(kicker.pointsTotal(), 1);
    EXPECT_TRUE(kicker.alive());
    const float scaleWhenCredited = kicker.transform().localScale().x;
    EXPECT_TRUE(popUp->object().activeSelf());
    ASSERT_TRUE(popUp->amountLabel && popUp->amountShadow);
    EXPECT_EQ(popUp->amountLabel->text, "+1");
    EXPECT_EQ(popUp->amountShadow->text, "+1");

    // The growth tween has run by a second later: one step bigger.
    Frames(50);
    EXPECT_NEAR(kicker.transform().localScale().x,
                scaleWhenCredited + game::GameSettings::instanceOrDefaults().characterScaleDelta, 1e-3f);
    // The pop-up has run its 1.25 s and hidden itself; the fall was not announced again.
    Frames(30);
    EXPECT_FALSE(popUp->object().activeSelf());
    EXPECT_EQ(fallen.size(), 1u);
    victim.OnFallenDown.RemoveAll(this);
    kicker.OnFallenDown.RemoveAll(this);
}

// The looks the prefab wires: both leg trails emit when switched on, footprints land while the character
// runs over the floor, and the bones the stand-up relies on are there.
TEST_F(KnockOffEdgeTest, TheRunningPrefabLeavesFootprintsAndTrails) {
    characters::Character& runner = Spawn("Runner", {0.0f, 0.05f, 1.5f});
    auto* trail = runner.object().GetComponent<characters::CharacterTrail>();
    ASSERT_NE(trail, nullptr);
    ASSERT_GE(trail->steps.size(), 4u);
    for (const auto& step : trail->steps)
        ASSERT_TRUE(step);
    auto& physics = PhysicsOf(runner);
    ASSERT_TRUE(physics.animationsEvents);
    for (const auto* legTrail : {&physics.animationsEvents->Trail_L, &physics.animationsEvents->Trail_R}) {
        ASSERT_TRUE(*legTrail);
        auto* effect = (*legTrail)->GetComponent<engine::Trail>();
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(effect->emitting) << "switching the object on is all it takes";
    }
    ASSERT_TRUE(physics.origin);
    EXPECT_NEAR(glm::dot(physics.origin->transform().forward(), runner.transform().forward()), -1.0f, 1e-4f)
        << "the origin bone faces the other way, so turning about its right axis lifts a body on its back";

    runner.LetMove();
    Frames(40);  // 0.8 s of running toward the far side, over the floor
    EXPECT_EQ(physics.activity(), Activity::Move);
    EXPECT_TRUE(physics.animationsEvents->Trail_L->activeSelf());
    int placed = 0;
    for (const auto& step : trail->steps) {
        if (step->object().activeSelf()) {
            ++placed;
            EXPECT_NEAR(step->transform().position().y, characters::CharacterTrail::kStepHeight, 1e-4f);
            EXPECT_EQ(step->transform().parent(), nullptr) << "a placed footprint stays where it was put";
        }
    }
    EXPECT_GE(placed, 2);
}

}  // namespace
