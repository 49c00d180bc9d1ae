/*
 * Checks the arithmetic of the render components without a window or a renderer. Each test
 * attaches a component to an object in a bare world, sets its fields and reads the results back.
 * Particles and trails are stepped by direct calls with chosen times instead of world ticks, so
 * the expected values can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Trail.h"

using engine::Vec3;

namespace {

class RenderComponents : public ::testing::Test {
protected:
    engine::Object& Make(const std::string& name) { return world.scenes().active().CreateObject(name); }
    engine::World world{3};
};

TEST_F(RenderComponents, RegistryMakesEveryTypeByName) {
    engine::ComponentRegistry registry;
    engine::RegisterRenderComponents(registry);
    for (const char* name :
         {"Camera", "MeshRenderer", "Light", "BlobShadow", "WorldText", "ParticleBurst", "Trail"}) {
        // The name has to survive the round trip: it creates the component, the component reports
        // it, and the registry finds it again from the instance.
        auto made = registry.Create(name);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->typeName(), name);
        EXPECT_EQ(registry.NameOf(*made), name);
    }
}

TEST_F(RenderComponents, CameraMapsAheadToTheCentreAndRightToTheRight) {
    engine::Object& o = Make("Camera");
    o.transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto* camera = o.AddComponent<engine::Camera>();
    const engine::Vec2 screen{200.0f, 100.0f};
    // x and y are pixels and z is the distance ahead: a camera at z = -10 sees the origin at (100,
    // 50), 10 away.
    const Vec3 ahead = camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f}, screen);
    EXPECT_NEAR(ahead.x, 100.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 50.0f, 1e-3f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-3f);
    const Vec3 rightUp = camera->WorldToScreenPoint({1.0f, 1.0f, 0.0f}, screen);
    EXPECT_GT(rightUp.x, 100.0f);
    // Screen y grows downward, so a point higher in the world has a smaller y.
    EXPECT_LT(rightUp.y, 50.0f);

    Vec3 origin;
    Vec3 direction;
    camera->ScreenPointToRay({rightUp.x, rightUp.y}, screen, origin, direction);
    // Follows the ray to the plane z = 0 that held the original point. Coming back to (1, 1) shows
    // that the two conversions undo each other.
    const Vec3 hit = origin + direction * ((0.0f - origin.z) / direction.z);
    EXPECT_NEAR(hit.x, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.y, 1.0f, 1e-3f);
    EXPECT_EQ(engine::Camera::Main(world), camera);
    // A camera on an inactive object does not count as the main one, so Main can return null.
    o.SetActive(false);
    EXPECT_EQ(engine::Camera::Main(world), nullptr);
}

TEST_F(RenderComponents, ParticlesFlyFallAndExpire) {
    engine::Object& o = Make("Burst");
    o.transform().SetPosition({0.0f, 1.0f, 0.0f});
    auto* burst = o.AddComponent<engine::ParticleBurst>();
    burst->preset = engine::ParticlePreset::Splash;
    burst->count = 30;
    burst->lifetime = 1.0f;
    burst->Play();
    ASSERT_EQ(burst->particles().size(), 30u);
    // 30 steps of 0.02 make 0.6 s, inside the 1 s lifetime, so there are still particles to
    // examine. The 60 steps further down bring the total to 1.8 s, past it.
    for (int i = 0; i < 30; ++i)
        burst->Simulate(0.02f);
    const float lowest =
        std::min_element(burst->particles().begin(), burst->particles().end(), [](auto& a, auto& b) {
            return a.velocity.y < b.velocity.y;
        })->velocity.y;
    EXPECT_LT(lowest, 0.0f);  // gravity turned them over
    for (int i = 0; i < 60; ++i)
        burst->Simulate(0.02f);
    EXPECT_FALSE(burst->isPlaying());

    burst->count = 100000;  // absurd counts are capped, not allocated
    burst->Play();
    EXPECT_LE(burst->particles().size(), 2000u);
}

TEST_F(RenderComponents, TrailKeepsRecentPointsOnly) {
    engine::Object& o = Make("Runner");
    auto* trail = o.AddComponent<engine::Trail>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
    for (int i = 0; i < 10; ++i)
        trail->Sample({0.5f * static_cast<float>(i), 0.0f, 0.0f}, 0.125f * static_cast<float>(i));
    // At 1.125 s the points from 0.625 s and before (0.5 s old or more) have gone.
    ASSERT_EQ(trail->points().size(), 4u);
    EXPECT_FLOAT_EQ(trail->points().front().birth, 0.75f);
    EXPECT_NEAR(trail->Freshness(trail->points().back(), 1.125f), 1.0f, 1e-5f);
    // Freshness falls from 1 to 0 over the trail's time: this point is 1.125 - 0.75 = 0.375 s old,
    // and 1 - 0.375 / 0.5 = 0.25.
    EXPECT_NEAR(trail->Freshness(trail->points().front(), 1.125f), 0.25f, 1e-5f);
    // The move is 0.02, under the minimum distance of 0.1, and the oldest point is only 0.38 s
    // old, so nothing is added or dropped.
    trail->Sample({4.52f, 0.0f, 0.0f}, 1.13f);  // a tiny move: no new point
    EXPECT_EQ(trail->points().size(), 4u);
    EXPECT_FLOAT_EQ(trail->points().back().position.x, 4.5f);
    // Sample still removes old points when emitting is off; it just adds none. At 2.0 s the newest
    // is 0.875 s old, so the trail empties.
    trail->emitting = false;
    trail->Sample({9.0f, 0.0f, 0.0f}, 2.0f);
    EXPECT_TRUE(trail->points().empty());
}

TEST_F(RenderComponents, BlobShadowShrinksAndFadesWithHeight) {
    engine::Object& o = Make("Jumper");
    auto* blob = o.AddComponent<engine::BlobShadow>();
    blob->radius = 1.0f;
    blob->opacity = 0.5f;
    blob->fadeHeight = 4.0f;
    struct Row {
        float y, opacity, radius;
    };
    // Opacity falls to zero and radius to half over fadeHeight. At height 2 of 4 that is 0.5 * 0.5
    // = 0.25 and 1 - 0.5 * 0.5 = 0.75. Higher up both stay at their end values, and below the
    // ground they stay at their full ones.
    for (const Row& r : {Row{0.0f, 0.5f, 1.0f}, Row{2.0f, 0.25f, 0.75f}, Row{4.0f, 0.0f, 0.5f},
                         Row{9.0f, 0.0f, 0.5f}, Row{-1.0f, 0.5f, 1.0f}}) {
        o.transform().SetPosition({0.0f, r.y, 0.0f});
        EXPECT_NEAR(blob->CurrentOpacity(), r.opacity, 1e-5f) << r.y;
        EXPECT_NEAR(blob->CurrentRadius(), r.radius, 1e-5f) << r.y;
    }
}

TEST_F(RenderComponents, SetColorGrowsTheSlotListAndCountsChanges) {
    auto* r = Make("M").AddComponent<engine::MeshRenderer>();
    const auto before = r->materialsVersion();
    // Colouring slot 2 of a shorter list grows it to three slots; the negative slot further down
    // is ignored and leaves the list as it was.
    r->SetColor({1, 0, 0, 1}, 2);
    ASSERT_EQ(r->materials.size(), 3u);
    EXPECT_EQ(r->materials[2].color, (engine::Vec4{1, 0, 0, 1}));
    r->SetColor({1, 0, 0, 1}, -1);
    EXPECT_EQ(r->materials.size(), 3u);
    EXPECT_GT(r->materialsVersion(), before);
}

}  // namespace
