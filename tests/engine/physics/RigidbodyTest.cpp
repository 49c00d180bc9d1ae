/*
 * Tests how rigid bodies move: coming to rest, drag, frozen axes, force modes, kinematic motion,
 * the spin bound, repeatability, and components used without a simulation. Most tests follow one
 * course: build an object, set up its body, push it, step the world, and compare velocity or pose
 * with a value worked out by hand. Tests that loop over cases destroy their object and step once
 * before the next, so that cases do not disturb each other. RunScene and the headless test make
 * their own World, the latter because it must start without a PhysicsSystem.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "PhysicsFixture.h"
#include "engine/assets/JsonFields.h"
#include "engine/core/FieldVisitor.h"

using engine::ForceMode;
using engine::RigidbodyConstraints;
using engine::Vec3;
using physics_test::ExpectNear;

namespace {

class RigidbodyTest : public physics_test::PhysicsFixture {};

TEST_F(RigidbodyTest, CapsuleDroppedOnBoxRestsOnItsTipAndMovesWhenItsTransformIsSet) {
    Ground(0.0f);
    engine::Object& c = Make("capsule", {0, 3, 0});
    auto* capsule = c.AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(2.0f);
    capsule->SetCenter({0, 1, 0});
    auto& rb = Body(c);
    // Keeps the capsule upright on its rounded end; if it tipped over, its origin would no longer
    // mark its lowest point.
    rb.SetConstraints(RigidbodyConstraints::FreezeRotation);

    Steps(150);
    // The capsule's lowest point is its centre minus half its height: the object origin sits on the floor.
    EXPECT_NEAR(c.transform().position().y, 0.0f, 0.02f);
    EXPECT_LT(glm::length(rb.velocity()), 0.05f);

    // Moves a body that has come to rest. After one step x must still be 5, so the simulation took
    // the new pose over rather than writing its old one back; then the body has to fall again from
    // y = 2.
    c.transform().SetPosition({5, 2, 0});
    Steps(1);
    EXPECT_NEAR(c.transform().position().x, 5.0f, 1e-4f);
    Steps(150);
    ExpectNear(c.transform().position(), {5, 0, 0}, 0.02f);
}

TEST_F(RigidbodyTest, DragScalesVelocityByOneMinusDragTimesStepEachStep) {
    struct Case {
        float drag;
    };
    // The factors per step are 1, 0.99, 0.94, 0.02 and, for drag 60, 1 - 1.2 = -0.2, which must
    // count as 0: the body stops instead of turning back. With drag 0.5, 50 steps leave 10 *
    // 0.99^50, about 6.05.
    for (const Case& k : {Case{0.0f}, Case{0.5f}, Case{3.0f}, Case{49.0f}, Case{60.0f}}) {
        SCOPED_TRACE(k.drag);
        engine::Object& o = Make("ball", {0, 10, 0});
        o.AddComponent<engine::SphereCollider>();
        auto& rb = Body(o, 1.0f, false);
        rb.SetDrag(k.drag);
        rb.SetVelocity({10, 0, 0});
        Steps(50);
        const float expected = 10.0f * std::pow(std::max(0.0f, 1.0f - k.drag * kStep), 50.0f);
        // The relative part lets large results differ by rounding over 50 steps; the absolute part
        // keeps the check usable where the expected speed is close to 0.
        EXPECT_NEAR(rb.velocity().x, expected, 1e-4f + expected * 1e-4f);
        o.Destroy();
        Steps(1);
    }
}

// Pushes a box in every way at once and checks, after each step, that frozen axes have not moved
// or spun. Afterwards the free axes must have changed, so a body that merely stands still does not
// pass.
TEST_F(RigidbodyTest, ConstraintsHoldFrozenAxesUnderForcesAndTorques) {
    struct Case {
        RigidbodyConstraints flags;
        bool position[3];
        bool rotation[3];
    };
    const Case cases[] = {
        {RigidbodyConstraints::None, {false, false, false}, {false, false, false}},
        {RigidbodyConstraints::FreezePositionX, {true, false, false}, {false, false, false}},
        {RigidbodyConstraints::FreezePositionY, {false, true, false}, {false, false, false}},
        {RigidbodyConstraints::FreezePositionZ, {false, false, true}, {false, false, false}},
        {RigidbodyConstraints::FreezeRotationX, {false, false, false}, {true, false, false}},
        {RigidbodyConstraints::FreezeRotationY, {false, false, false}, {false, true, false}},
        {RigidbodyConstraints::FreezeRotationZ, {false, false, false}, {false, false, true}},
        {RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ,
         {false, false, false},
         {true, false, true}},
        {RigidbodyConstraints::FreezePosition, {true, true, true}, {false, false, false}},
        {RigidbodyConstraints::FreezeRotation, {false, false, false}, {true, true, true}},
        {RigidbodyConstraints::FreezeAll, {true, true, true}, {true, true, true}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.flags));
        engine::Object& o = Make("box", {1, 2, 3});
        o.AddComponent<engine::BoxCollider>()->SetSize({1, 2, 3});  // uneven inertia
        auto& rb = Body(o, 2.0f, false);
        rb.SetConstraints(k.flags);
        const Vec3 start = o.transform().position();
        for (int i = 0; i < 40; ++i) {
            rb.AddForce({30, 20, -25});
            // Off the centre by (0.5, 1, 0), this push also turns the body: the torque is (15,
            // -7.5, 0).
            rb.AddForceAtPosition({0, 0, 15}, o.transform().position() + Vec3(0.5f, 1.0f, 0));
            rb.AddTorque({4, 5, 6});
            rb.AddRelativeTorque({3, -2, 1}, ForceMode::Impulse);
            // Writes spin to all three world axes directly, the frozen ones too, so the constraint
            // must hold for set velocities as well as for torques.
            rb.SetAngularVelocity(rb.angularVelocity() + Vec3(0.5f));
            Steps(1);
            const Vec3 p = o.transform().position();
            const Vec3 w = rb.angularVelocity();
            for (int axis = 0; axis < 3; ++axis) {
                if (k.position[axis]) {
                    ASSERT_FLOAT_EQ(p[axis], start[axis]) << "step " << i << " axis " << axis;
                }
                if (k.rotation[axis]) {
                    // Exactly zero, not nearly: a small rest would add up to a visible turn over
                    // many steps. Once the box has turned, its uneven inertia couples the world
                    // axes, so torque about a free axis could leak into a frozen one.
                    ASSERT_EQ(w[axis], 0.0f) << "step " << i << " axis " << axis;
                }
            }
        }
        const Vec3 p = o.transform().position();
        const Vec3 w = rb.angularVelocity();
        for (int axis = 0; axis < 3; ++axis) {
            if (!k.position[axis]) {
                EXPECT_GT(std::abs(p[axis] - start[axis]), 0.1f) << "axis " << axis;
            }
            if (!k.rotation[axis]) {
                EXPECT_GT(std::abs(w[axis]), 0.1f) << "axis " << axis;
            }
        }
        if (k.rotation[0] && k.rotation[1] && k.rotation[2]) {
            const engine::Quat q = o.transform().rotation();
            // The box was never given a rotation, so it must still have the identity. The absolute
            // value is taken because q and -q are the same rotation.
            EXPECT_NEAR(std::abs(q.w), 1.0f, 1e-6f);
        }
        o.Destroy();
        Steps(1);
    }
}

// Gives one push and one local torque in each mode, for two masses, and steps once. For mass 4 the
// push (3, -2, 5) becomes (0.015, -0.01, 0.025) as Force, which is 1/4 * 0.02, but (0.75, -0.5,
// 1.25) as Impulse, which is 1/4 alone.
TEST_F(RigidbodyTest, ForceAndTorqueModesChangeVelocityPerMass) {
    struct Case {
        ForceMode mode;
        float linearPerMass;  // Δv for a unit push on a unit mass: scaled by 1/m when mass counts
        bool massCounts;
        // True when the push acts over the length of a step and so is multiplied by kStep; false
        // when it takes full effect at once.
        bool perStep;
    };
    const Case cases[] = {
        {ForceMode::Force, 1.0f, true, true},
        {ForceMode::Acceleration, 1.0f, false, true},
        {ForceMode::Impulse, 1.0f, true, false},
        {ForceMode::VelocityChange, 1.0f, false, false},
    };
    const float radius = 0.5f;
    for (float mass : {1.0f, 4.0f}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(::testing::Message() << "mass " << mass << " mode " << static_cast<int>(k.mode));
            engine::Object& o = Make("ball", {0, 5, 0});
            o.AddComponent<engine::SphereCollider>()->SetRadius(radius);
            auto& rb = Body(o, mass, false);
            rb.SetAngularDrag(0.0f);
            rb.SetMaxAngularVelocity(100.0f);  // the spins measured here are faster than the default bound
            // The turn makes local and world axes differ, so that a relative torque taken as a
            // world torque would fail.
            o.transform().SetEulerAngles({0, 90, 0});
            const Vec3 push{3, -2, 5};
            const Vec3 torque{0.5f, 1.0f, -1.5f};
            rb.AddForce(push, k.mode);
            rb.AddRelativeTorque(torque, k.mode);
            Steps(1);
            const float scale = (k.massCounts ? 1.0f / mass : 1.0f) * (k.perStep ? kStep : 1.0f);
            ExpectNear(rb.velocity(), push * scale, 1e-5f);
            // 0.4 * 0.5 * 0.5 = 0.1; the mass itself is already in scale. For mass 1 the torque
            // impulse (0.5, 1, -1.5) thus gives a spin of about 18.7 rad/s. Where mass does not
            // count, the torque is the change in spin itself and inertia drops out.
            const float inertia =
                k.massCounts ? 0.4f * radius * radius : 1.0f;  // solid sphere, per unit mass
            const Vec3 worldTorque = engine::math::Euler({0, 90, 0}) * torque;
            ExpectNear(rb.angularVelocity(), worldTorque * scale / inertia, 1e-4f);
            o.Destroy();
            Steps(1);
        }
    }
}

// The pusher advances 0.05 a step, from -2 to 0.5. Both boxes are one unit wide, so it meets the
// crate at x = -1, after 20 steps, and ends with its front face at 1.0.
TEST_F(RigidbodyTest, KinematicBodyFollowsMovePositionAndPushesADynamicOne) {
    Ground(0.0f);
    engine::Object& pusher = Make("pusher", {-2, 0.5f, 0});
    pusher.AddComponent<engine::BoxCollider>();
    auto& kinematic = Body(pusher);
    kinematic.SetIsKinematic(true);
    engine::Object& crate = Make("crate", {0, 0.5f, 0});
    crate.AddComponent<engine::BoxCollider>();
    Body(crate);
    // Lets the crate settle on the floor before it is pushed.
    Steps(5);
    for (int i = 1; i <= 50; ++i) {
        kinematic.MovePosition({-2.0f + 0.05f * static_cast<float>(i), 0.5f, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 0.5f, 1e-5f);
    // Body turned gravity on, yet a kinematic body must not sink.
    EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-6f);
    // Pushed ahead of that face, the crate's centre belongs near 1.5; the lower limit leaves room
    // for some overlap.
    EXPECT_GT(crate.transform().position().x, 1.3f);
}

/// The spin bound, `maxAngularVelocity`: 7 rad/s unless the body says otherwise, kept after every way of
/// spinning a body up and across steps; a kinematic body is never touched.
class AngularSpeedCapTest : public physics_test::PhysicsFixture {
protected:
    /// A thin upright capsule, as a character is: little inertia about its long axis.
    engine::Rigidbody& Capsule(const Vec3& at) {
        engine::Object& o = Make("capsule", at);
        auto* capsule = o.AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.2f);
        capsule->SetCenter({0, 0.6f, 0});
        engine::Rigidbody& rb = Body(o, 1.0f, false);
        // With drag on, the spin could stay below the bound or fade by itself, and the tests could
        // not tell what held it.
        rb.SetAngularDrag(0.0f);
        return rb;
    }
};

TEST_F(AngularSpeedCapTest, EveryWayOfSpinningStopsAtTheBodysBound) {
    struct Case {
        const char* name;
        float bound;  // < 0: the default
        void (*spin)(engine::Rigidbody&);
        // Whether the spin is given again before each step. Impulses and set velocities are given
        // once, since without drag or contacts nothing slows the body afterwards.
        bool everyStep;
    };
    const Case cases[] = {
        {"torque", -1.0f,
         [](engine::Rigidbody& rb) {
             rb.AddTorque({0, 40, 0});
         },
         true},
        {"torque as acceleration", 25.0f,
         [](engine::Rigidbody& rb) {
             // Adds 60 * 0.02 = 1.2 rad/s a step, which passes 25 well within the 30 steps unless
             // it is capped.
             rb.AddTorque({60, 0, 0}, ForceMode::Acceleration);
         },
         true},
        {"relative torque impulse", -1.0f,
         [](engine::Rigidbody& rb) {
             rb.AddRelativeTorque({0, 1, 0}, ForceMode::Impulse);
         },
         true},
        {"torque impulse", 50.0f,
         [](engine::Rigidbody& rb) {
             rb.AddTorque({0, 30, 0}, ForceMode::Impulse);
         },
         false},
        {"velocity change", 12.0f,
         [](engine::Rigidbody& rb) {
             rb.AddTorque({0, 0, 90}, ForceMode::VelocityChange);
         },
         false},
        {"impulse off the centre", -1.0f,
         [](engine::Rigidbody& rb) {
             // The lever (0, 0.5, 0.2) turns the push into the angular impulse (0, 4, -10), so an
             // ordinary force has to respect the bound too.
             rb.AddForceAtPosition({20, 0, 0}, rb.worldCenterOfMass() + Vec3(0, 0.5f, 0.2f),
                                   ForceMode::Impulse);
         },
         false},
        {"angular velocity set", 3.0f,
         [](engine::Rigidbody& rb) {
             rb.SetAngularVelocity({0, 500, 10});
         },
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        engine::Rigidbody& rb = Capsule({0, 5, 0});
        if (k.bound >= 0.0f)
            rb.SetMaxAngularVelocity(k.bound);
        const float bound = k.bound >= 0.0f ? k.bound : 7.0f;
        EXPECT_FLOAT_EQ(rb.maxAngularVelocity(), bound);
        Steps(1);
        // Given once before any check, so that impulses are seen capped at once, not only after
        // the next step. Plain torques need a step to show.
        k.spin(rb);
        // Already within the bound before the step, as read by the caller.
        EXPECT_LE(glm::length(rb.angularVelocity()), bound * 1.0001f);
        float fastest = 0.0f;
        for (int i = 0; i < 30; ++i) {
            if (k.everyStep)
                k.spin(rb);
            Steps(1);
            fastest = std::max(fastest, glm::length(rb.angularVelocity()));
        }
        EXPECT_LE(fastest, bound * 1.0001f);
        EXPECT_GE(fastest, bound * 0.98f);  // the bound, not something else, held it
        rb.object().Destroy();
        Steps(1);
    }
}

TEST_F(AngularSpeedCapTest, ContactsAndTheSerializedBoundAreKeptAndKinematicBodiesAreNot) {
    Ground(0.0f);
    // Dropped onto its edge and spun fast through a loaded bound.
    engine::Rigidbody& loaded = Capsule({0, 1.5f, 0});
    loaded.SetUseGravity(true);
    loaded.transform().SetEulerAngles({0, 0, 60});
    // Reads through the body's own Fields, the way serialized data reaches it, rather than through
    // the setter.
    const auto fields = [&loaded](engine::FieldVisitor& v) { loaded.Fields(v); };
    std::string error;
    ASSERT_TRUE(engine::JsonFields::Read(R"({"maxAngularVelocity": 15})", fields, "body.json", &error))
        << error;
    EXPECT_FLOAT_EQ(loaded.maxAngularVelocity(), 15.0f);
    // A negative bound is not refused: the read succeeds and the value is raised to 0.
    ASSERT_TRUE(engine::JsonFields::Read(R"({"maxAngularVelocity": -4})", fields, "body.json", &error))
        << error;
    EXPECT_FLOAT_EQ(loaded.maxAngularVelocity(), 0.0f);
    // Needed after the check above, as a bound of 0 would keep the body from spinning at all.
    loaded.SetMaxAngularVelocity(15.0f);

    engine::Rigidbody& kinematic = Capsule({3, 1, 0});
    kinematic.SetIsKinematic(true);
    Steps(1);
    for (int i = 0; i < 60; ++i) {
        loaded.AddForce({0, 0, 30});
        loaded.AddTorque({5, 0, 3}, ForceMode::Impulse);
        kinematic.AddTorque({0, 100, 0}, ForceMode::Impulse);
        // At 30 degrees a step the body turns far faster than the default bound of 7 rad/s, which
        // would allow only about 8 degrees a step. If the bound applied to kinematic bodies, it
        // would fall behind.
        kinematic.MoveRotation(engine::math::Euler({0, 30.0f * static_cast<float>(i), 0}));
        Steps(1);
        // Checked after each step, once contacts with the floor have had their say, since those
        // can spin a body up too.
        ASSERT_LE(glm::length(loaded.angularVelocity()), 15.0f * 1.0001f) << "step " << i;
    }
    // A kinematic body turns where it is told to, at 26 rad/s, and no torque spins it.
    const Vec3 forward = kinematic.transform().forward();
    // The last target is 30 * 59 = 1770 degrees, which is four full turns and 330 degrees.
    const Vec3 told = engine::math::Euler({0, 30.0f * 59.0f, 0}) * Vec3(0, 0, 1);
    ExpectNear(forward, told, 1e-4f);
}

/// Bodies pushed about on a floor, with their transforms read back: the same inputs, the same bits.
std::vector<float> RunScene() {
    engine::World world(3);
    world.AddSystem<engine::PhysicsSystem>();
    auto& scene = world.scenes().active();
    engine::Object& ground = scene.CreateObject("ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>()->SetSize({30, 1, 30});
    std::vector<engine::Rigidbody*> bodies;
    // Three layers of four bodies, packed closer than their width of 1 so that they push on each
    // other from the start. Body 6, for example, starts at (1.8, 2.1, 0) as a capsule whose centre
    // is 1 above its origin.
    for (int i = 0; i < 12; ++i) {
        engine::Object& o = scene.CreateObject("body");
        o.transform().SetPosition({static_cast<float>(i % 4) * 0.9f, 1.0f + static_cast<float>(i / 4) * 1.1f,
                                   static_cast<float>(i % 3) * 0.3f});
        // Half of them carry their mass off their origin, as characters do.
        if (i % 2 == 0)
            o.AddComponent<engine::CapsuleCollider>()->SetCenter({0, 0.5f * static_cast<float>(i % 4), 0});
        else
            o.AddComponent<engine::BoxCollider>();
        auto* rb = o.AddComponent<engine::Rigidbody>();
        rb->SetDrag(0.5f);
        bodies.push_back(rb);
    }
    std::vector<float> out;
    for (int step = 0; step < 1000; ++step) {
        // Ten rounds of pushes, at steps 0, 100 and so on to 900, keep the bodies colliding. The
        // bodies are pushed in the order they were made, so each gets the same random draw in both
        // runs.
        if (step % 100 == 0) {
            for (std::size_t i = 0; i < bodies.size(); ++i)
                bodies[i]->AddForce(Vec3(world.random().Range(-3.0f, 3.0f), 4.0f, 1.0f), ForceMode::Impulse);
        }
        world.Tick(0.02f);
    }
    for (auto* rb : bodies) {
        const Vec3 p = rb->transform().position();
        const engine::Quat q = rb->transform().rotation();
        // Seven floats a body, 84 in all, always in the same order, so that the two runs can be
        // compared as plain memory.
        out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return out;
}

TEST(PhysicsDeterminism, TwoRunsGiveBitIdenticalPosesAfterAThousandSteps) {
    const std::vector<float> first = RunScene();
    const std::vector<float> second = RunScene();
    ASSERT_EQ(first.size(), second.size());
    // Compares bits rather than values, which is stricter than ==: 0.0 and -0.0 count as different
    // here. A tiny difference in any of the 1000 steps would most likely have grown through the
    // contacts by now.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

// Sets up a body and a box in a World without a PhysicsSystem, checks what they report, then adds
// the system and checks that it starts from those values.
TEST(PhysicsHeadless, ComponentsHoldTheirValuesWithoutASimulation) {
    engine::World world;
    engine::Object& o = world.scenes().active().CreateObject("o");
    auto* rb = o.AddComponent<engine::Rigidbody>();
    auto* box = o.AddComponent<engine::BoxCollider>();
    rb->SetMass(2.0f);
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY);
    rb->SetVelocity({1, 2, 3});
    rb->AddForce({2, 2, 2}, ForceMode::Impulse);
    box->SetSize({2, 4, 6});
    box->SetCenter({0, 1, 0});
    world.Tick(0.1f);
    // The impulse (2, 2, 2) on mass 2 adds (1, 1, 1) to (1, 2, 3), and the frozen y axis comes out
    // as 0. The velocity moves nothing, though: without a simulation the position stays at the
    // origin through the tick.
    ExpectNear(rb->velocity(), {2, 0, 4}, 1e-6f);
    EXPECT_EQ(rb->position(), Vec3(0.0f));
    ExpectNear(box->bounds().center, {0, 1, 0}, 1e-6f);
    // Extents are half sizes: (2, 4, 6) gives (1, 2, 3).
    ExpectNear(box->bounds().extents, {1, 2, 3}, 1e-6f);
    EXPECT_EQ(box->attachedRigidbody(), rb);

    // Values given before a simulation exists carry into it.
    auto& physics = world.AddSystem<engine::PhysicsSystem>();
    // Set before the first step with the system, so that only the carried-over velocity is at work
    // in it.
    physics.SetGravity(Vec3(0.0f));
    world.Tick(0.02f);
    EXPECT_EQ(physics.bodyCount(), 1);
    ExpectNear(rb->velocity(), {2, 0, 4}, 1e-5f);
}

}  // namespace
