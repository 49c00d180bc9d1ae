#pragma once

#include <gtest/gtest.h>

#include <string>

#include "characters/BotCharacter.h"
#include "characters/CharacterEyes.h"
#include "characters/CharacterPhysics.h"
#include "characters/UserCharacter.h"
#include "control/BotCharacterInput.h"
#include "control/BotCharacterKick.h"
#include "control/BotPursueBehavior.h"
#include "control/BotWanderingBehavior.h"
#include "control/BotsTargetsProvider.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavPathFinder.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameSettings.h"
#include "game/GameTestWorld.h"

namespace bots_testing {

/// A world without gravity over a flat 20 x 20 walkable area (its surface at height 0), where characters
/// are built by hand the way the prefabs build them. A full bot carries the path finder, both behaviours,
/// the brain and the kick. Settings changes are undone after each test.
class BotsTestWorld : public game_testing::GameTestWorld {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    BotsTestWorld() {
        physics = &world->AddSystem<engine::PhysicsSystem>();
        physics->SetGravity(engine::Vec3(0.0f));
        nav = &world->AddSystem<engine::NavSystem>();
        engine::NavMeshGeometry floor;
        floor.AddBox(glm::translate(engine::Mat4(1.0f), engine::Vec3(0.0f, -0.5f, 0.0f)),
                     engine::Vec3(10.0f, 0.5f, 10.0f));
        EXPECT_TRUE(nav->Build(floor).ok());
        characterLayer = world->layers().NameToLayer("Character");
    }
    ~BotsTestWorld() override { game::GameSettings::ResetInstance(); }

    static game::GameSettings& Settings() { return *game::GameSettings::instance(); }

    /// A character of type C; with `brain` it also gets everything a bot steers and kicks with.
    template <class C>
    C& MakeCharacter(const std::string& name, const engine::Vec3& at, bool brain = false) {
        world->BeginCreation();
        engine::Object& o = Make(name);
        o.SetTag("Character");
        o.SetLayer(characterLayer);
        o.transform().SetPosition(at);
        o.AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        o.AddComponent<engine::CapsuleCollider>();
        o.AddComponent<characters::CharacterPhysics>();
        C* character = o.AddComponent<C>();
        o.AddComponent<characters::CharacterEyes>();
        if (brain) {
            o.AddComponent<engine::NavPathFinder>();
            o.AddComponent<control::BotWanderingBehavior>();
            o.AddComponent<control::BotPursueBehavior>();
            o.AddComponent<control::BotCharacterInput>();
            o.AddComponent<control::BotCharacterKick>();
        }
        world->EndCreation();
        return *character;
    }
    characters::BotCharacter& MakeBot(const std::string& name, const engine::Vec3& at, bool brain = false) {
        return MakeCharacter<characters::BotCharacter>(name, at, brain);
    }
    characters::UserCharacter& MakeUser(const engine::Vec3& at) {
        return MakeCharacter<characters::UserCharacter>("UserCharacter", at);
    }
    /// Made after the bots, so it lists them all.
    control::BotsTargetsProvider& MakeProvider(characters::UserCharacter* user = nullptr) {
        world->BeginCreation();
        auto* provider = Make("Targets").AddComponent<control::BotsTargetsProvider>();
        provider->userCharacter = user;
        world->EndCreation();
        return *provider;
    }

    static void KnockDown(characters::Character& c, bool down = true) {
        c.characterPhysics->knockedDown = down;
    }
    static void Fall(characters::Character& c) {
        c.characterPhysics->SetActivity(characters::Activity::Fall);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world->Tick(kFrame);
    }

    engine::PhysicsSystem* physics = nullptr;
    engine::NavSystem* nav = nullptr;
    int characterLayer = -1;
};

}  // namespace bots_testing
