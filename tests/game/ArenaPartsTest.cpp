/*
 * Checks the parts of an arena in a live world: the sky look applied at start, the stepped fence
 * rotation and the water splashes. Each test creates its objects through the base fixture, wires
 * them between BeginCreation and EndCreation, and lets time pass by ticking the world. Results are
 * read from the objects themselves, such as material lists, rotations and active flags. The splash
 * test calls the trigger handler directly, so it needs no physics contact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GameTestWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/Arena.h"
#include "game/ArenaWithStaticEnvironment.h"
#include "game/FenceRotator.h"
#include "game/Water.h"

namespace {

// A power of two, so adding frames up in floating point stays exact over these short runs: 64
// frames make 1 s.
constexpr float kFrame = 1.0f / 64.0f;

class ArenaPartsTest : public game_testing::GameTestWorld {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->Tick(kFrame);
    }
    static engine::Material Colored(float r) {
        engine::Material m;
        m.color = engine::Vec4(r, 0, 0, 1);
        return m;
    }
    // The steps are set before EndCreation, so the component has them when its creation completes.
    // A fence from an earlier call stays in the world and keeps ticking.
    game::FenceRotator& Rotator(std::vector<game::RotationStep> steps) {
        world->BeginCreation();
        auto* rotator = Make("Fence").AddComponent<game::FenceRotator>();
        rotator->rotationSteps = std::move(steps);
        world->EndCreation();
        return *rotator;
    }
    // Gives |cos(angle / 2)|, the overlap with the identity rotation: 1 when unturned, about 0.707
    // at 90 degrees. The absolute value is needed because q and -q are the same rotation.
    static float Yaw(const engine::Component& c) {
        return std::abs(glm::dot(c.transform().rotation(), engine::Quat(1, 0, 0, 0)));
    }
};

TEST_F(ArenaPartsTest, TheArenaAlwaysStartsInItsSkyLook) {
    world->BeginCreation();
    engine::Object& root = Make("Arena");
    auto* profile = root.AddComponent<game::Profile>();
    auto* fixedLook = root.AddComponent<game::ArenaWithStaticEnvironment>();
    fixedLook->profile = profile;
    engine::Object& water = Make("Water");
    engine::Object& fog = Make("Fog");
    fog.SetActive(false);
    auto* floor = Make("Floor").AddComponent<engine::MeshRenderer>();
    floor->materials = {Colored(0.1f), Colored(0.2f)};
    auto* rim = Make("Rim").AddComponent<engine::MeshRenderer>();
    rim->materials = {Colored(0.3f)};
    auto* arena = root.AddComponent<game::Arena>();
    arena->profile = profile;
    arena->water = &water;
    arena->fog = &fog;
    arena->meshSettings.resize(2);
    arena->meshSettings[0].meshRenderer = floor;
    // Entries pair a material slot with its sky material. The floor has slots 0 and 1, so 7 has no
    // target, while slot 1 is named twice.
    arena->meshSettings[0].skyEnvironment = {{1, Colored(0.8f)}, {7, Colored(0.5f)}, {1, Colored(0.9f)}};
    arena->meshSettings[1].meshRenderer = rim;
    world->EndCreation();
    EXPECT_EQ(profile->activeEnvironment(), "water") << "a fixed look is stored as the scene is created";

    Frames(1);
    EXPECT_EQ(profile->activeEnvironment(), "sky");
    EXPECT_FALSE(water.activeSelf());
    EXPECT_TRUE(fog.activeSelf());
    ASSERT_EQ(floor->materials.size(), 2u) << "a slot outside the list is skipped";
    EXPECT_EQ(floor->materials[0], Colored(0.1f));
    EXPECT_EQ(floor->materials[1], Colored(0.9f)) << "the later entry for a slot wins";
    ASSERT_EQ(rim->materials.size(), 1u);
    EXPECT_EQ(rim->materials[0], Colored(0.3f)) << "an empty sky list keeps the materials";
}

TEST_F(ArenaPartsTest, TwoRotationStepsAlternateStrictly) {
    auto& rotator = Rotator({{0.05f, 0.05f, 90.0f}, {0.05f, 0.05f, -90.0f}});
    std::vector<int> seen;
    // 200 frames are 3.125 s and a step takes about 0.1 s of delay and turn, which leaves ample
    // room for the 10 entries required below.
    for (int i = 0; i < 200; ++i) {
        world->Tick(kFrame);
        if (seen.empty() || seen.back() != rotator.currentStep())
            seen.push_back(rotator.currentStep());
    }
    ASSERT_GE(seen.size(), 10u);
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], 1 - seen[i - 1]);
}

TEST_F(ArenaPartsTest, AZeroDurationNeverTurnsAndATurnBeginsWhenTheDelayEnds) {
    auto& still = Rotator({{0.1f, 0.0f, 90.0f}, {0.1f, 0.0f, 45.0f}});
    Frames(100);
    EXPECT_FLOAT_EQ(Yaw(still), 1.0f);

    auto& turning = Rotator({{0.5f, 10.0f, 60.0f}, {0.5f, 10.0f, 60.0f}});
    const float start = world->time().time;
    // An even turn of 60 degrees in 10 s moves about 0.09 degrees a frame and lowers Yaw by some
    // 3e-7, enough to cross this limit.
    while (Yaw(turning) > 0.9999999f)
        world->Tick(kFrame);
    EXPECT_NEAR(world->time().time - start, 0.5f, 2.5f * kFrame);
}

TEST_F(ArenaPartsTest, SplashesLieFlatAtTheWaterHeightAndRunOut) {
    world->BeginCreation();
    engine::Object& volume = Make("Water");
    volume.transform().SetPosition({0, -2, 0});
    auto* water = volume.AddComponent<game::Water>();
    engine::Object& splash = world->scenes().active().CreateObject("Splash", &volume);
    splash.transform().SetLocalScale(engine::Vec3(3.0f));
    splash.SetActive(false);
    water->waterSplashes = {engine::Ref<engine::Object>(&splash)};
    engine::Object& faller = Make("Faller");
    faller.transform().SetPosition({4, -1, 5});
    auto* collider = faller.AddComponent<engine::SphereCollider>();
    world->EndCreation();

    water->OnTriggerEnter(*collider);
    EXPECT_TRUE(splash.activeSelf());
    EXPECT_EQ(splash.transform().parent(), nullptr);
    // x and z come from the faller and the height from the water: (4, -1, 5) over water at -2
    // gives (4, -2, 5).
    EXPECT_EQ(splash.transform().position(), engine::Vec3(4, -2, 5));
    EXPECT_EQ(splash.transform().localScale(), engine::Vec3(1.0f));
    const engine::Vec3 up = splash.transform().rotation() * engine::Vec3(0, 1, 0);
    EXPECT_NEAR(up.z, 1.0f, 1e-5f) << "turned 90 degrees about x";
    EXPECT_EQ(water->splashesUsed, 1);

    water->OnTriggerEnter(*collider);
    EXPECT_EQ(water->splashesUsed, 1) << "no splash left";
    // The Ref reads null once its object is destroyed, so the end can be checked without touching
    // `splash`, which dangles by then.
    const engine::Ref<engine::Object> kept(&splash);
    // 3.2 * 64 is 204.8, cut to 204 frames or 3.1875 s.
    Frames(static_cast<int>(3.2f / kFrame));
    EXPECT_EQ(kept.get(), nullptr) << "a used splash is gone after 3 s";
}

}  // namespace
