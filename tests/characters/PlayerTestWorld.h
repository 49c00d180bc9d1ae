#pragma once

#include <gtest/gtest.h>

#include <string>

#include "characters/CharacterEyes.h"
#include "characters/CharacterPhysics.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameSettings.h"
#include "game/GameTestWorld.h"

namespace player_testing {

/// A world with physics and a saved-progress store, where characters are built by hand the way the
/// prefabs build them: root tagged "Character" on the layer "Character" with its rigid body, capsule,
/// physics, character and eyes. Settings changes are undone after each test.
class PlayerTestWorld : public game_testing::GameTestWorld {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    PlayerTestWorld() {
        physics = &world->AddSystem<engine::PhysicsSystem>();
        physics->SetGravity(engine::Vec3(0.0f));
        characterLayer = world->layers().NameToLayer("Character");
    }
    ~PlayerTestWorld() override { game::GameSettings::ResetInstance(); }

    template <class C>
    C& MakeCharacter(const std::string& name, const engine::Vec3& at, float scale = 1.0f) {
        world->BeginCreation();
        engine::Object& o = Make(name);
        o.SetTag("Character");
        o.SetLayer(characterLayer);
        o.transform().SetPosition(at);
        o.transform().SetLocalScale(engine::Vec3(scale));
        o.AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        o.AddComponent<engine::CapsuleCollider>();
        o.AddComponent<characters::CharacterPhysics>();
        C* character = o.AddComponent<C>();
        o.AddComponent<characters::CharacterEyes>();
        world->EndCreation();
        return *character;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world->Tick(kFrame);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

    engine::PhysicsSystem* physics = nullptr;
    int characterLayer = -1;
};

}  // namespace player_testing
