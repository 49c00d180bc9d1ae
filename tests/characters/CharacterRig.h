#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/BotCharacter.h"
#include "characters/Character.h"
#include "characters/CharacterAnimationsEvents.h"
#include "characters/CharacterKickTarget.h"
#include "characters/CharacterPhysics.h"
#include "characters/CharactersComponents.h"
#include "characters/UserCharacter.h"
#include "characters/kickLeg.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/anim/StateBehaviourRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameSettings.h"

namespace characters_test {

using engine::Vec3;

/// One fighter made by hand, the way the character prefab lays it out: the root with its body, capsule
/// and components; the model (first child) with the animator and the event relay; the bones; optionally
/// the kicking leg.
struct Rig {
    engine::Object* root = nullptr;
    engine::Object* model = nullptr;
    characters::CharacterPhysics* physics = nullptr;
    characters::Character* character = nullptr;
    characters::CharacterAnimationsEvents* events = nullptr;
    engine::Animator* animator = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::BoxCollider* leg = nullptr;

    characters::Activity activity() const { return physics->activity(); }
};

/// A headless world with physics, the shipped animation controller and the characters' state behaviours.
/// Nothing advances the animators unless a test adds the animation system or calls them.
class CharacterWorld : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    CharacterWorld() {
        world.log().SetEnabled(false);
        world.Own(std::make_unique<engine::AnimationLibrary>());
        auto behaviours = std::make_unique<engine::StateBehaviourRegistry>();
        characters::RegisterCharactersBehaviours(*behaviours);
        world.Own(std::move(behaviours));
    }

    static const game::GameSettings& Settings() { return game::GameSettings::instanceOrDefaults(); }

    engine::Object& Make(const std::string& name, engine::Object* parent = nullptr,
                         const Vec3& at = Vec3(0.0f)) {
        engine::Object& o = world.scenes().active().CreateObject(name, parent);
        o.transform().SetLocalPosition(at);
        return o;
    }

    /// A bot unless `user`; the player's character is also named with "User", as the game does.
    /// `beforeWake` adds to the rig while it is still being created (before any component wakes).
    Rig MakeCharacter(const std::string& name, const Vec3& position, bool user = false, bool withLeg = false,
                      const std::function<void(Rig&)>& beforeWake = {}) {
        Rig rig;
        world.BeginCreation();
        engine::Object& root = Make(name);
        root.transform().SetPosition(position);
        root.SetTag("Character");
        root.SetLayer(world.layers().NameToLayer("Character"));
        rig.root = &root;
        rig.body = root.AddComponent<engine::Rigidbody>();
        rig.body->SetMass(1.0f);
        rig.body->SetUseGravity(false);
        auto* capsule = root.AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.2f);
        capsule->SetHeight(1.0f);
        capsule->SetCenter({0.0f, 0.5f, 0.0f});
        if (user)
            rig.character = root.AddComponent<characters::UserCharacter>();
        else
            rig.character = root.AddComponent<characters::BotCharacter>();
        rig.physics = root.AddComponent<characters::CharacterPhysics>();

        rig.model = &Make("Model", &root);
        rig.animator = rig.model->AddComponent<engine::Animator>();
        rig.animator->controllerName = "Character";
        rig.events = rig.model->AddComponent<characters::CharacterAnimationsEvents>();
        Make("Indicator", rig.model).AddComponent<engine::MeshRenderer>();
        if (withLeg) {
            // Reaches half a unit in front of the character (its front is the negative forward axis).
            engine::Object& leg = Make("Leg", rig.model, {0.0f, 0.5f, -0.5f});
            leg.SetTag("Leg");
            rig.leg = leg.AddComponent<engine::BoxCollider>();
            rig.leg->SetIsTrigger(true);
            rig.leg->SetSize(Vec3(0.3f));
            leg.AddComponent<characters::kickLeg>();
        }
        rig.physics->animator = rig.animator;
        rig.physics->animationsEvents = rig.events;
        // Foot and hip bones with the root's axes; the origin bone faces the other way, as the model's does,
        // so that turning about its right axis lifts a body lying on its back.
        rig.physics->lb = &Make("lb", &root, {-0.15f, 0.1f, 0.1f});
        rig.physics->rb = &Make("rb", &root, {0.15f, 0.1f, 0.1f});
        rig.physics->lf = &Make("lf", &root, {-0.15f, 0.05f, -0.1f});
        rig.physics->rf = &Make("rf", &root, {0.15f, 0.05f, -0.1f});
        engine::Object& origin = Make("origin", &root, {0.0f, 0.5f, 0.0f});
        origin.transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
        rig.physics->origin = &origin;
        if (beforeWake)
            beforeWake(rig);
        world.EndCreation();
        return rig;
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            world.Tick(kStep);
    }

    /// Puts `victim` into Pushed the way the move state does: the pusher and the force first.
    static void PushInto(Rig& victim, characters::Character* pusher, const Vec3& force) {
        victim.physics->lastPusher = pusher;
        victim.physics->pendingPush = force;
        victim.physics->SetActivity(characters::Activity::Pushed);
    }

    static std::shared_ptr<characters::KickTarget> TargetOf(Rig& rig) {
        return std::make_shared<characters::CharacterKickTarget>(*rig.physics);
    }

    engine::World world{7};
    engine::PhysicsSystem& physicsSystem = world.AddSystem<engine::PhysicsSystem>();
};

inline void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace characters_test
