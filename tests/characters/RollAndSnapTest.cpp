#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/Test.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace characters_test {
namespace {

using engine::Vec3;
namespace math = engine::math;

class RollAndSnapTest : public ::testing::Test {
protected:
    RollAndSnapTest() {
        world.log().SetSink([this](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
        engine::Object& root = world.scenes().active().CreateObject("Dummy");
        body = root.AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        root.AddComponent<engine::SphereCollider>();
        bench = root.AddComponent<characters::Test>();
        const auto bone = [&](const char* name, const Vec3& at) {
            engine::Object& b = world.scenes().active().CreateObject(name, &root);
            b.transform().SetLocalPosition(at);
            return engine::Ref<engine::Object>(&b);
        };
        bench->lb = bone("lb", {-0.15f, 0.1f, 0.1f});
        bench->rb = bone("rb", {0.15f, 0.1f, 0.1f});
        bench->lf = bone("lf", {-0.15f, 0.05f, -0.1f});
        bench->rf = bone("rf", {0.15f, 0.05f, -0.1f});
        bench->origin = bone("origin", {0.0f, 0.5f, 0.0f});
        // The model's origin bone faces the other way, so turning about its right axis lifts the body.
        bench->origin->transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    }

    engine::Transform& root() { return bench->transform(); }
    float Tilt() { return math::Angle(root().forward(), math::kDown); }
    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            world.Tick(0.02f);
    }

    std::vector<std::string> logged;
    engine::World world{3};
    engine::InputSystem& input = world.AddSystem<engine::InputSystem>();
    engine::PhysicsSystem& physics = world.AddSystem<engine::PhysicsSystem>();
    engine::Rigidbody* body = nullptr;
    characters::Test* bench = nullptr;
};

// Lying on its back, rolled 3° onto a side: D snaps it flat at once, A then stands it up about its origin.
TEST_F(RollAndSnapTest, DSnapsANearlyFlatBodyAndATurnsItUpright) {
    root().SetRotation(math::AngleAxis(3.0f, math::kForward) * math::Euler({90.0f, 0.0f, 0.0f}));
    body->SetAngularVelocity({0.0f, 0.0f, 0.0f});
    input.scripted().PressKey("d");
    Steps(2);  // the key is read in the first frame's update, the snap comes with the next physics step
    EXPECT_FALSE(bench->tumbling);
    EXPECT_LT(Tilt(), 0.01f);
    EXPECT_EQ(body->constraints(),
              engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationZ);

    input.scripted().PressKey("a");
    Steps(2);
    EXPECT_LT(math::Angle(root().up(), math::kUp), 0.01f);
    ASSERT_FALSE(logged.empty());
    EXPECT_NEAR(std::stof(logged.back()), 90.0f, 0.01f);

    // Already upright: A logs 0 and leaves it be.
    const engine::Quat before = root().rotation();
    input.scripted().PressKey("a");
    Steps(2);
    EXPECT_EQ(logged.back(), "0");
    EXPECT_LT(math::Angle(root().forward(), before * math::kForward), 1e-3f);
}

// A tilted body is rolled only while it is nearly still.
TEST_F(RollAndSnapTest, RollsOnlyABodySlowerThanTheLimit) {
    for (const auto& [speed, rolls] : {std::pair{0.0f, true}, {1.3f, false}}) {
        SCOPED_TRACE(speed);
        root().SetRotation(math::Euler({30.0f, 0.0f, 0.0f}));
        body->SetConstraints(engine::RigidbodyConstraints::None);
        body->SetVelocity({speed, 0.0f, 0.0f});
        body->SetAngularVelocity(Vec3(0.0f));
        bench->tumbling = true;
        Steps(1);
        EXPECT_TRUE(bench->tumbling);
        EXPECT_EQ(math::Magnitude(body->angularVelocity()) > 1e-4f, rolls);
    }
}

}  // namespace
}  // namespace characters_test
