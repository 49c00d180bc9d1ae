/*
 * Builds a small playable world in which tests can run the shipped character prefab under real
 * physics, animation and tweens. The constructor fills the component registry and lays out the
 * floor and the hole, Spawn then creates fighters from the prefab library, and Frames moves the
 * whole world on in fixed steps. The library is handed the registry while that is still empty, so
 * the registrations have to be done before the first Spawn.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "characters/Character.h"
#include "characters/CharacterPhysics.h"
#include "characters/CharactersComponents.h"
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
#include "engine/tween/TweenSystem.h"
#include "game/GameSettings.h"
#include "screens/ScreensComponents.h"

namespace characters_test {

/// The shipped bot prefab on a square floating floor (top at height 0) over a "Hole" volume, with
/// physics and gravity, the shipped animation controller and tweens: what a level gives its fighters,
/// without the match around them.
class PrefabArena : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    // The members below are built before this body runs, so the three systems are already in the
    // world when the colliders are added.
    explicit PrefabArena(float halfFloor) {
        world.log().SetEnabled(false);
        world.Own(std::make_unique<engine::AnimationLibrary>());
        // Own hands back the registry it has just taken, so the behaviours go into the one the
        // world keeps.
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
        // A box 1 high centred at -0.5 has its top at 0. With halfFloor 8 it reaches from -8 to 8
        // on both level axes.
        floor.AddComponent<engine::BoxCollider>()->SetSize({2 * halfFloor, 1.0f, 2 * halfFloor});
        engine::Object& hole = scene.CreateObject("Hole");
        hole.SetTag("Hole");
        hole.transform().SetPosition({0.0f, -4.0f, 0.0f});
        auto* volume = hole.AddComponent<engine::BoxCollider>();
        volume->SetIsTrigger(true);
        // Centred at -4 and 3 high, the volume spans heights -5.5 to -2.5, which leaves a gap of
        // 1.5 under the floor. It reaches 30 out from the centre each way, well past the floor's
        // edge.
        volume->SetSize({60.0f, 3.0f, 60.0f});
    }
    // The settings are one shared instance, so they are reset here to keep one test's values out
    // of the next.
    ~PrefabArena() override { game::GameSettings::ResetInstance(); }

    characters::Character& Spawn(const std::string& name, const engine::Vec3& at,
                                 const engine::Quat& rotation = engine::math::Identity()) {
        std::string error;
        engine::Object* root =
            prefabs.Instantiate(world.scenes().active(), "Character", nullptr, at, rotation, &error);
        EXPECT_NE(root, nullptr) << error;
        // ASSERT macros need a void function, so a missing prefab is recorded above and the throw
        // then ends the test before the null is used.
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

    // 50 frames make one second of world time.
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Tick(kFrame);
    }

    // Members are built in this order and destroyed in reverse: the world must come before the
    // systems added to it, and the registry before the library that takes it.
    engine::World world{17};
    engine::PhysicsSystem& physicsSystem = world.AddSystem<engine::PhysicsSystem>();
    engine::AnimationSystem& animation = world.AddSystem<engine::AnimationSystem>();
    engine::TweenSystem& tweens = world.AddSystem<engine::TweenSystem>();
    engine::ComponentRegistry registry;
    engine::PrefabLibrary prefabs{engine::AssetFolder(), registry};
};

}  // namespace characters_test
