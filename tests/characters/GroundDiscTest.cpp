/*
 * Checks that a character's ground disc lies flat on the floor below the capsule's centre when the
 * world is drawn, and that it simply follows the model when there is no render system. Build makes
 * the scene in either form, Pose places the root and runs one tick, and the tests then read the
 * disc's transform. Build has to come before Pose, as it sets the pointers Pose uses.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "characters/GroundDisc.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace {

using engine::Vec3;
namespace math = engine::math;

/// A character-sized body above a floor on the "Arena" layer, its disc under the model as the prefab has
/// it; drawn into a hidden window (skipped without a GL context), or headless.
class GroundDiscTest : public ::testing::Test {
protected:
    void Build(bool drawn) {
        if (drawn) {
            // The last argument 0 keeps a driver already chosen in the environment. It has to be
            // set before the window is created to have an effect on it.
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            engine::Window::Settings settings;
            settings.width = 64;
            settings.height = 48;
            settings.hidden = true;
            std::string error;
            window = engine::Window::Create(settings, &error);
            if (!window)
                GTEST_SKIP() << "no GL context: " << error;
        }
        world = std::make_unique<engine::World>(7);
        if (drawn)
            world->AddSystem<engine::RenderSystem>(*window);
        auto& physics = world->AddSystem<engine::PhysicsSystem>();
        // The root has a rigidbody, so with gravity the tick in Pose would pull it away from the
        // height just set.
        physics.SetGravity(Vec3(0.0f));
        engine::Scene& scene = world->scenes().active();
        engine::Object& floor = scene.CreateObject("Floor");
        floor.SetLayer(world->layers().NameToLayer("Arena"));
        // The top face is at y = 0 and the floor spans -3 to 3 in x and z.
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<engine::BoxCollider>()->SetSize({6, 1, 6});
        root = &scene.CreateObject("Character");
        root->SetLayer(world->layers().NameToLayer("Character"));
        auto* capsule = root->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.2f);
        capsule->SetCenter({0, 0.6f, 0});
        root->AddComponent<engine::Rigidbody>();
        engine::Object& model = scene.CreateObject("Model", root);
        disc = &scene.CreateObject("Indicator", &model);
        disc->transform().SetLocalPosition({0, 0.02f, 0});
        disc->AddComponent<characters::GroundDisc>();
    }
    // The world goes first because its render system was given a reference to the window.
    void TearDown() override {
        world.reset();
        window.reset();
    }
    void Pose(const Vec3& position, const Vec3& euler) {
        root->transform().SetPositionAndRotation(position, math::Euler(euler));
        world->Tick(0.02f);
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::World> world;
    engine::Object* root = nullptr;
    engine::Object* disc = nullptr;
};

TEST_F(GroundDiscTest, LiesFlatOnTheFloorUnderTheBodyWhateverItsPose) {
    Build(true);
    struct Case {
        const char* name;
        Vec3 position;
        Vec3 euler;
    };
    const Case cases[] = {
        {"standing", {1, 0, 0.5f}, {0, 30, 0}},
        {"lying on its back", {-1, 0.3f, 0}, {90, 0, 0}},
        {"on its head", {0.5f, 1.2f, -1}, {180, 0, 0}},
        {"flying, turned", {0, 2.5f, 1}, {40, 70, 110}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Pose(k.position, k.euler);
        // The capsule's centre in world space, not the root. Lying on its back at (-1, 0.3, 0),
        // the 90 degree turn carries the offset from y to z, so the disc belongs at x = -1, z =
        // 0.6.
        const Vec3 centre = root->transform().TransformPoint({0, 0.6f, 0});
        const engine::Transform& t = disc->transform();
        EXPECT_NEAR(t.position().x, centre.x, 1e-3f);
        EXPECT_NEAR(t.position().z, centre.z, 1e-3f);
        // The same height for each pose, even with the root at 2.5: it is measured from the floor,
        // not from the body.
        EXPECT_NEAR(t.position().y, 0.02f, 1e-3f);
        EXPECT_NEAR(t.up().y, 1.0f, 1e-4f);
        EXPECT_EQ(t.localScale(), Vec3(1.0f));
    }
    // Past the edge there is no floor to lie on: hidden, and shown again back over it.
    Pose({5, 0, 0}, {0, 0, 0});
    // Hiding shows as a zero scale; x = 5 is beyond the floor's edge at 3.
    EXPECT_EQ(disc->transform().localScale(), Vec3(0.0f));
    Pose({0, 0, 0}, {90, 0, 0});
    EXPECT_EQ(disc->transform().localScale(), Vec3(1.0f));
}

TEST_F(GroundDiscTest, AHeadlessWorldLeavesItWithTheModel) {
    Build(false);
    Pose({-1, 0.3f, 0}, {90, 0, 0});
    const engine::Transform& t = disc->transform();
    EXPECT_EQ(t.localPosition(), Vec3(0, 0.02f, 0));
    // The disc's up axis has turned from y to z with the body, so nothing has laid it flat.
    EXPECT_NEAR(t.up().z, 1.0f, 1e-4f);
}

}  // namespace
