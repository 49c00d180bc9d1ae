/*
 * Instantiates the player prefab in a world with input, physics, animation and tween systems, then
 * plays one drag and release through scripted mouse frames. The fixture prepares what the prefab
 * needs: the animation library, the state behaviours, the registered component types, a camera and
 * a floor. The test checks the wiring of the prefab first, then the run, the camera position and
 * the kick that follows the release.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "characters/CharacterPhysics.h"
#include "characters/CharactersComponents.h"
#include "characters/UserCharacter.h"
#include "control/ControlComponents.h"
#include "control/UserCharacterInput.h"
#include "control/UserCharacterKick.h"
#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/StateBehaviourRegistry.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/tween/TweenSystem.h"
#include "game/GameSettings.h"
#include "screens/ScreensComponents.h"

using characters::Activity;
using engine::Vec2;
using engine::Vec3;

namespace {

/// The shipped player prefab in a headless world, steered through the real input path: the mouse drags
/// anywhere on the screen and lifting it kicks.
class UserCharacterPrefabTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    UserCharacterPrefabTest() {
        world.log().SetEnabled(false);
        // The library and the behaviour registry must belong to the world before the prefab is
        // instantiated, as its animator looks for its controller there.
        world.Own(std::make_unique<engine::AnimationLibrary>());
        characters::RegisterCharactersBehaviours(
            world.Own(std::make_unique<engine::StateBehaviourRegistry>()));
        // `prefabs` was built with this registry while it was still empty, so the component types
        // have to be registered before the first `Instantiate`.
        engine::RegisterPhysicsComponents(registry);
        engine::RegisterAnimComponents(registry);
        engine::RegisterRenderComponents(registry);
        characters::RegisterCharactersComponents(registry);
        screens::RegisterScreensComponents(registry);  // the characters carry their victim pop-up
        control::RegisterControlComponents(registry);

        engine::Scene& scene = world.scenes().active();
        camera = &scene.CreateObject("Main Camera");
        camera->AddComponent<engine::Camera>();
        engine::Object& ground = scene.CreateObject("Ground");
        // The box is 1 unit high and centred at y = -0.5, so its top is at y = 0, the height at
        // which the prefab is placed.
        ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<engine::BoxCollider>()->SetSize({60.0f, 1.0f, 60.0f});
    }
    // The settings instance is static and outlives the world, so it is reset to keep one test from
    // influencing the next.
    ~UserCharacterPrefabTest() override { game::GameSettings::ResetInstance(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Tick(kFrame);
    }

    engine::World world{13};
    engine::InputSystem& input = world.AddSystem<engine::InputSystem>();
    engine::PhysicsSystem& physics = world.AddSystem<engine::PhysicsSystem>();
    engine::AnimationSystem& animation = world.AddSystem<engine::AnimationSystem>();
    engine::TweenSystem& tweens = world.AddSystem<engine::TweenSystem>();
    engine::ComponentRegistry registry;
    engine::PrefabLibrary prefabs{engine::AssetFolder(), registry};
    engine::Object* camera = nullptr;
};

TEST_F(UserCharacterPrefabTest, DragSteersReleaseKicksAndTheCameraFollows) {
    std::string error;
    engine::Object* root = prefabs.Instantiate(world.scenes().active(), "UserCharacter", nullptr, Vec3(0.0f),
                                               engine::math::Identity(), &error);
    ASSERT_NE(root, nullptr) << error;
    EXPECT_NE(root->name().find("User"), std::string::npos);
    auto* user = root->GetComponent<characters::UserCharacter>();
    auto* body = root->GetComponent<characters::CharacterPhysics>();
    ASSERT_NE(user, nullptr);
    ASSERT_NE(body, nullptr);
    // The body holds its input and kick through base types. The casts prove that the prefab links
    // the player's own components to it.
    EXPECT_NE(dynamic_cast<control::UserCharacterInput*>(body->input), nullptr);
    EXPECT_NE(dynamic_cast<control::UserCharacterKick*>(body->kick), nullptr);
    EXPECT_FLOAT_EQ(user->kickForce(),
                    game::GameSettings::instanceOrDefaults().userCharacterInitialKickPower);
    ASSERT_TRUE(user->crown);
    EXPECT_FALSE(user->isCrownVisible());
    EXPECT_TRUE(user->fireIndicator);

    // The character has to be allowed to move before the drag, or the steering below would not
    // make it run.
    user->LetMove();
    Frames(5);  // without steering it keeps its heading
    const Vec3 before = root->transform().position();
    // Drag to the right of where the finger went down: the character runs towards +x.
    input.scripted().MouseDown({500, 900}).NextFrame().MouseMove({520, 900}).NextFrame();
    // A second move is needed because the first drag frame only places the joystick centre, at x =
    // 520. This one is 180 pixels to the right of it, which gives a direction.
    input.scripted().MouseMove({700, 900}).NextFrame();
    // One second of ticks. The first three play the queued press and moves, and the rest run with
    // the finger held in place.
    Frames(60);
    EXPECT_EQ(body->activity(), Activity::Move);
    const Vec3 moved = root->transform().position() - before;
    EXPECT_GT(moved.x, 1.0f);
    // Some sideways drift is tolerated: after 2 units along x, z may differ by less than 0.6.
    EXPECT_LT(std::abs(moved.z), moved.x * 0.3f);
    const Vec3 target = root->transform().Find("CameraTarget")->position();
    const float d = game::GameSettings::instanceOrDefaults().camDist;
    EXPECT_NEAR(camera->transform().position().x, target.x, 0.05f);
    // The camera stays behind the target along z, at the configured distance multiplied by the
    // character's own camera scale.
    EXPECT_NEAR(camera->transform().position().z, target.z - d * user->cameraScale, 0.05f);

    input.scripted().MouseUp({700, 900}).NextFrame();
    // The first tick delivers the release. The others leave time for the kick to start, yet are
    // too few for it to end.
    Frames(3);
    EXPECT_EQ(body->activity(), Activity::Kick) << "lifting the finger kicks the air in front";
}

}  // namespace
