/*
 * Builds a headless world and hand-made characters whose steering, kick search and state callbacks
 * are replaced by components the test controls or reads. MakeCharacter assembles the objects
 * inside one creation block, wires the pointers between them and then points the result at the
 * fixture's own tuning object, which the rigs share. A test then sets the rig's input or target
 * and advances time with Frames. The rig holds plain pointers into the scene, good for as long as
 * those objects live.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/BotCharacter.h"
#include "characters/CharacterAnimationsEvents.h"
#include "characters/CharacterInput.h"
#include "characters/CharacterKick.h"
#include "characters/CharacterPhysics.h"
#include "characters/CharactersComponents.h"
#include "characters/kickLeg.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/StateBehaviourRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "game/Fence.h"
#include "game/GameSettings.h"

namespace core_test {

using characters::Activity;
using engine::Vec3;

/// Steering set by the test.
class ScriptedInput : public characters::CharacterInput {
public:
    // Stays in force until the test changes it; Clear counts the call without zeroing it.
    Vec3 direction{0.0f};
    int clears = 0;
    Vec3 movingDirection() const override { return direction; }
    void Clear() override { ++clears; }
};

/// Hands out the target the test put in, every frame until cleared.
class ScriptedKick : public characters::CharacterKick {
public:
    // Null at first, so a search finds no target until the test sets one. FindTarget returns a
    // copy of the pointer and leaves this one in place.
    std::shared_ptr<characters::KickTarget> next;
    std::shared_ptr<characters::KickTarget> FindTarget() override { return next; }
};

/// A bot that counts what the state machine tells it; `user` makes it pass the player's type test.
class CountingBot : public characters::BotCharacter {
public:
    // Changes the answer of isUserCharacter and nothing else; the component is still a
    // BotCharacter by type.
    bool user = false;
    int kicksLanded = 0;
    int growStarts = 0;
    int growFinishes = 0;
    // These overrides count and do not call the base versions, so whatever the base class does at
    // these moments is left out.
    void HandleKickAtVictim() override { ++kicksLanded; }
    void StartGrow() override { ++growStarts; }
    void FinishGrow() override { ++growFinishes; }
    bool isUserCharacter() const override { return user; }
};

struct CoreRig {
    engine::Object* root = nullptr;
    characters::CharacterPhysics* physics = nullptr;
    CountingBot* character = nullptr;
    ScriptedInput* input = nullptr;
    ScriptedKick* kick = nullptr;
    engine::Rigidbody* body = nullptr;
    characters::CharacterAnimationsEvents* events = nullptr;
    engine::Animator* animator = nullptr;
    engine::BoxCollider* leg = nullptr;
    engine::Object* trailL = nullptr;
    engine::Object* trailR = nullptr;
    engine::MeshRenderer* indicator = nullptr;
    engine::Object* eyes = nullptr;

    Activity activity() const { return physics->activity(); }
};

/// A headless world with physics, animation and tweens, the shipped character controller, and characters
/// built by hand as the prefab lays them out (root with body and capsule; model first child with animator
/// and event relay; indicator, trails and kicking leg under the model; "origin" bone). Every character runs
/// on the code's default settings, whatever the shipped asset tunes.
class CoreWorld : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    // The member initialisers have already added the three systems when this body runs. The
    // library and the state behaviours go in here, before a test can make a character.
    CoreWorld() {
        world.log().SetEnabled(false);
        world.Own(std::make_unique<engine::AnimationLibrary>());
        auto& behaviours = world.Own(std::make_unique<engine::StateBehaviourRegistry>());
        characters::RegisterCharactersBehaviours(behaviours);
    }

    CoreRig MakeCharacter(const std::string& name, const Vec3& position, bool user = false) {
        CoreRig rig;
        engine::Scene& scene = world.scenes().active();
        // Components wake at EndCreation and not as they are added, so they find the animator,
        // event relay and origin pointers set below.
        world.BeginCreation();
        rig.root = &scene.CreateObject(name);
        rig.root->SetTag("Character");
        rig.root->SetLayer(world.layers().NameToLayer("Character"));
        rig.root->transform().SetPosition(position);
        engine::Object& model = scene.CreateObject("Model", rig.root);
        rig.animator = model.AddComponent<engine::Animator>();
        rig.animator->controllerName = "Character";
        rig.events = model.AddComponent<characters::CharacterAnimationsEvents>();
        rig.indicator = scene.CreateObject("Indicator", &model).AddComponent<engine::MeshRenderer>();
        rig.trailL = &scene.CreateObject("Trail_L", &model);
        rig.trailR = &scene.CreateObject("Trail_R", &model);
        rig.events->Trail_L = rig.trailL;
        rig.events->Trail_R = rig.trailR;
        engine::Object& legObject = scene.CreateObject("RightLeg", &model);
        legObject.SetTag("Leg");
        legObject.AddComponent<characters::kickLeg>();
        rig.leg = legObject.AddComponent<engine::BoxCollider>();
        rig.leg->SetIsTrigger(true);
        rig.leg->SetSize({0.2f, 0.2f, 0.6f});
        // Along z the box runs from -0.4 - 0.3 = -0.7 to -0.4 + 0.3 = -0.1, on the character's
        // front side, which is negative z. It reaches 0.4 beyond the capsule's radius of 0.3.
        rig.leg->SetCenter({0.0f, 0.3f, -0.4f});
        engine::Object& origin = scene.CreateObject("origin", rig.root);
        origin.transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
        rig.eyes = &scene.CreateObject("Eyes", &model);

        rig.body = rig.root->AddComponent<engine::Rigidbody>();
        auto* capsule = rig.root->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.0f);
        capsule->SetCenter({0.0f, 0.5f, 0.0f});
        rig.input = rig.root->AddComponent<ScriptedInput>();
        rig.kick = rig.root->AddComponent<ScriptedKick>();
        rig.character = rig.root->AddComponent<CountingBot>();
        rig.character->user = user;
        rig.character->characterEyes = rig.eyes;
        rig.physics = rig.root->AddComponent<characters::CharacterPhysics>();
        rig.physics->animator = rig.animator;
        rig.physics->animationsEvents = rig.events;
        rig.physics->origin = &origin;
        world.EndCreation();

        // Done after waking, so it replaces whatever the components chose for themselves then. The
        // speed and kick force below are copied once: a later change to those initial values in
        // tuning does not reach a rig already made.
        rig.physics->gameSettings = &tuning;
        rig.character->gameSettings = &tuning;
        rig.physics->maxSpeed = user ? tuning.userCharacterInitialSpeed : tuning.botCharacterInitialSpeed;
        rig.character->baseKickForce =
            user ? tuning.userCharacterInitialKickPower : tuning.botCharacterInitialKickPower;
        rig.character->currentKickForce = rig.character->baseKickForce;
        return rig;
    }

    engine::Object& Ground() {
        engine::Object& ground = world.scenes().active().CreateObject("Ground");
        // With a height of 1, a centre at -0.5 puts the top face at y = 0. The floor reaches 30
        // units each way from the origin.
        ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<engine::BoxCollider>()->SetSize({60.0f, 1.0f, 60.0f});
        return ground;
    }

    /// A trigger volume far away with `tag`, handed to `HandleTrigger` by the tests.
    engine::Collider& Volume(const std::string& tag) {
        engine::Object& volume = world.scenes().active().CreateObject(tag);
        volume.SetTag(tag);
        volume.transform().SetPosition({100.0f, -50.0f, 100.0f});
        auto* box = volume.AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        return *box;
    }

    /// A contact with a new fence (tag "Fence", with its `Fence` component) whose normal points `normal`.
    engine::Collision FenceContact(const Vec3& normal) {
        // Each call adds another fence to the scene. The contact gets its collider, object and
        // normal, the normal exactly as passed; its other fields keep their defaults.
        engine::Object& fence = world.scenes().active().CreateObject("Fence");
        fence.SetTag("Fence");
        engine::Collision contact;
        contact.collider = fence.AddComponent<engine::BoxCollider>();
        fence.AddComponent<game::Fence>();
        contact.object = &fence;
        contact.normal = normal;
        return contact;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Tick(kFrame);
    }

    // Declared before the world and so destroyed after it: the characters keep its address, and it
    // must outlive them.
    game::GameSettings tuning;
    engine::World world{11};
    engine::PhysicsSystem& physicsSystem = world.AddSystem<engine::PhysicsSystem>();
    engine::AnimationSystem& animation = world.AddSystem<engine::AnimationSystem>();
    engine::TweenSystem& tweens = world.AddSystem<engine::TweenSystem>();
};

// Compares axis by axis, not by distance: with a tolerance of 0.1, points 0.09 apart on all three
// axes pass, though they are about 0.16 apart.
inline void ExpectNear(const Vec3& a, const Vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace core_test
