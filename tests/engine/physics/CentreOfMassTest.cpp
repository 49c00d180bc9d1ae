#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/assets/JsonFields.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

using engine::ForceMode;
using engine::RigidbodyConstraints;
using engine::Vec3;
using physics_test::ExpectNear;

namespace {

class CentreOfMassTest : public physics_test::PhysicsFixture {
protected:
    /// A 0.4 × 2 × 0.4 box standing on the floor with its object's origin at its base, as a character's is.
    /// Slippery enough that sliding alone does not trip it (that takes friction above half-width / height).
    engine::Rigidbody& TallBox(const Vec3& at = Vec3(0.0f)) {
        engine::Object& o = Make("tall", at);
        auto* box = o.AddComponent<engine::BoxCollider>();
        box->SetSize({0.4f, 2.0f, 0.4f});
        box->SetCenter({0, 1, 0});
        box->SetFriction(0.1f);
        return Body(o);
    }
    /// How far the object's up axis leans from the vertical, in degrees.
    static float Lean(const engine::Rigidbody& body) {
        return engine::math::Angle(body.transform().up(), engine::math::kUp);
    }
};

TEST_F(CentreOfMassTest, TheCentreIsTheVolumeWeightedMiddleOfTheCollidersUnlessOverridden) {
    struct Part {
        Vec3 size;
        Vec3 at;  ///< on a child object when `child`, else the collider's centre
        bool child;
    };
    struct Case {
        const char* name;
        std::vector<Part> parts;
        std::optional<Vec3> override;
        Vec3 expected;
    };
    const Case cases[] = {
        {"one offset box", {{{1, 1, 1}, {0, 0.6f, 0}, false}}, {}, {0, 0.6f, 0}},
        {"two equal boxes on children",
         {{{1, 1, 1}, {-1, 0, 0}, true}, {{1, 1, 1}, {1, 0, 0}, true}},
         {},
         {0, 0, 0}},
        // Eight times the volume holds eight ninths of the mass.
        {"a big and a small box",
         {{{2, 2, 2}, {0, 0, 0}, false}, {{1, 1, 1}, {0, 0, 9}, true}},
         {},
         {0, 0, 1}},
        {"override beats the colliders",
         {{{1, 1, 1}, {0, 0.6f, 0}, false}},
         Vec3(0, -0.25f, 0.5f),
         {0, -0.25f, 0.5f}},
        {"override at the origin", {{{1, 1, 1}, {3, 0, 0}, false}}, Vec3(0.0f), {0, 0, 0}},
    };
    const engine::Quat turned = engine::math::Euler({0, 90, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Object& o = Make(c.name, {2, 3, 4});
        o.transform().SetRotation(turned);
        for (const Part& part : c.parts) {
            engine::Object& holder = part.child ? Make("part", part.at, &o) : o;
            auto* box = holder.AddComponent<engine::BoxCollider>();
            box->SetSize(part.size);
            if (!part.child)
                box->SetCenter(part.at);
        }
        engine::Rigidbody& rb = Body(o, 2.0f, false);
        if (c.override)
            rb.SetCenterOfMass(*c.override);
        Steps(1);
        ExpectNear(rb.centerOfMass(), c.expected, 1e-4f);
        ExpectNear(rb.worldCenterOfMass(), Vec3(2, 3, 4) + turned * c.expected, 1e-4f);
        // The body's pose stays its object's, wherever its mass sits.
        ExpectNear(rb.position(), {2, 3, 4}, 1e-5f);
        ExpectNear(o.transform().position(), {2, 3, 4}, 1e-5f);
        o.Destroy();
        Steps(1);
    }
}

TEST_F(CentreOfMassTest, APushAtTheBaseOfATallBoxTipsItAndOneAtItsCentreDoesNot) {
    Ground(0.0f);
    engine::Rigidbody& tipped = TallBox({-3, 0, 0});
    engine::Rigidbody& slid = TallBox({3, 0, 0});
    Steps(10);
    tipped.AddForceAtPosition({3, 0, 0}, {-3, 0.05f, 0}, ForceMode::Impulse);
    slid.AddForceAtPosition({3, 0, 0}, slid.worldCenterOfMass(), ForceMode::Impulse);
    Steps(150);
    // The feet go out from under it: it falls flat.
    EXPECT_GT(Lean(tipped), 80.0f);
    EXPECT_LT(Lean(slid), 5.0f);
    EXPECT_GT(slid.transform().position().x, 3.3f);
}

TEST_F(CentreOfMassTest, AnOverrideAtTheBaseKeepsATallBoxUprightUnderTheSamePush) {
    Ground(0.0f);
    engine::Rigidbody& box = TallBox();
    box.SetCenterOfMass(Vec3(0.0f));
    Steps(10);
    box.AddForceAtPosition({3, 0, 0}, {0, 0.0f, 0}, ForceMode::Impulse);
    Steps(100);
    EXPECT_LT(Lean(box), 2.0f);
    EXPECT_GT(box.transform().position().x, 0.3f);
    // Back to the colliders' centre: the same push now tips it.
    box.ResetCenterOfMass();
    Steps(10);
    ExpectNear(box.centerOfMass(), {0, 1, 0}, 1e-4f);
    box.AddForceAtPosition({3, 0, 0}, box.transform().position() + Vec3(0, 0.05f, 0), ForceMode::Impulse);
    Steps(150);
    EXPECT_GT(Lean(box), 80.0f);
}

TEST_F(CentreOfMassTest, TorquesTurnAboutTheCentreAndFrozenAxesHoldIt) {
    // Weightless, spun about the vertical: the centre stays put and the object's origin circles it.
    engine::Object& o = Make("spinner", {0, 5, 0});
    o.AddComponent<engine::BoxCollider>()->SetCenter({1, 0, 0});
    engine::Rigidbody& rb = Body(o, 1.0f, false);
    Steps(1);
    rb.AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    Steps(25);
    ExpectNear(rb.worldCenterOfMass(), {1, 5, 0}, 1e-3f);
    EXPECT_NEAR(glm::length(o.transform().position() - Vec3(1, 5, 0)), 1.0f, 1e-3f);
    EXPECT_GT(glm::length(o.transform().position() - Vec3(0, 5, 0)), 1.0f);

    // A tall box frozen about X and Z stays upright under a push at its base, and spins only about Y.
    Ground(0.0f);
    engine::Rigidbody& tall = TallBox({6, 0, 0});
    tall.SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    Steps(10);
    tall.AddForceAtPosition({0, 0, 3}, {6.2f, 0.05f, 0}, ForceMode::Impulse);
    Steps(50);
    EXPECT_LT(Lean(tall), 0.5f);
    EXPECT_NEAR(tall.angularVelocity().x, 0.0f, 1e-5f);
    EXPECT_NEAR(tall.angularVelocity().z, 0.0f, 1e-5f);
}

TEST_F(CentreOfMassTest, MovesAndKinematicPathsPlaceTheObjectNotItsCentre) {
    struct Case {
        const char* name;
        bool kinematic;
    };
    for (const Case c : {Case{"dynamic", false}, Case{"kinematic", true}}) {
        SCOPED_TRACE(c.name);
        engine::Object& o = Make(c.name, {0, 2, 0});
        auto* box = o.AddComponent<engine::BoxCollider>();
        box->SetCenter({0, 0.6f, 0.3f});
        engine::Rigidbody& rb = Body(o, 1.0f, false);
        rb.SetIsKinematic(c.kinematic);
        Steps(1);
        const engine::Quat turn = engine::math::Euler({0, 0, 90});
        rb.MovePosition({4, 2, 1});
        rb.MoveRotation(turn);
        ExpectNear(rb.position(), {4, 2, 1}, 1e-5f);
        Steps(1);
        ExpectNear(o.transform().position(), {4, 2, 1}, 1e-5f);
        EXPECT_GT(std::abs(glm::dot(o.transform().rotation(), turn)), 0.99999f);
        // The centre turned with the object: (0, 0.6, 0.3) rolled a quarter turn about Z.
        ExpectNear(rb.worldCenterOfMass(), Vec3(4, 2, 1) + turn * Vec3(0, 0.6f, 0.3f), 1e-4f);
        // Setting the transform moves the body there too.
        o.transform().SetPosition({-1, 2, 0});
        Steps(1);
        ExpectNear(rb.worldCenterOfMass(), Vec3(-1, 2, 0) + turn * Vec3(0, 0.6f, 0.3f), 1e-4f);
        o.Destroy();
        Steps(1);
    }
}

TEST_F(CentreOfMassTest, ASerializedOverrideWinsAndAMalformedOneIsRefused) {
    engine::Object& o = Make("loaded", {0, 1, 0});
    o.AddComponent<engine::BoxCollider>()->SetCenter({0, 0.6f, 0});
    engine::Rigidbody& rb = Body(o, 1.0f, false);
    const auto fields = [&rb](engine::FieldVisitor& v) { rb.Fields(v); };
    std::string error;
    EXPECT_FALSE(engine::JsonFields::Read(R"({"centerOfMass": "middle"})", fields, "bad.json", &error));
    EXPECT_TRUE(rb.automaticCenterOfMass());
    ASSERT_TRUE(engine::JsonFields::Read(R"({"automaticCenterOfMass": false, "centerOfMass": [0, 0.2, 0]})",
                                         fields, "body.json", &error))
        << error;
    Steps(1);
    ExpectNear(rb.centerOfMass(), {0, 0.2f, 0}, 1e-6f);
    ExpectNear(rb.worldCenterOfMass(), {0, 1.2f, 0}, 1e-5f);
}

TEST_F(CentreOfMassTest, TheCentreFollowsAGrownCollider) {
    engine::Object& o = Make("grows", {0, 1, 0});
    o.AddComponent<engine::CapsuleCollider>()->SetCenter({0, 0.5f, 0});
    engine::Rigidbody& rb = Body(o, 1.0f, false);
    Steps(1);
    const float before = rb.inertiaTensor().x;
    o.transform().SetLocalScale(Vec3(2.0f));
    Steps(1);
    // The centre is in the object's unscaled frame: the scaled capsule's middle is twice as high.
    ExpectNear(rb.centerOfMass(), {0, 1, 0}, 1e-4f);
    EXPECT_GT(rb.inertiaTensor().x, 3.0f * before);
}

enum class Built { UprightThenTurned, Turned, UprightThenRebuiltTurned };

/// Drops a character-like capsule (its middle above the object's origin), turned awkwardly, onto a floor
/// and returns its pose after three seconds. Only when the body is built differs.
std::vector<float> DropTurnedCapsule(Built built) {
    engine::World world{7};
    auto& physics = world.AddSystem<engine::PhysicsSystem>();
    engine::Object& ground = world.scenes().active().CreateObject("ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
    engine::Object& o = world.scenes().active().CreateObject("capsule");
    o.transform().SetPosition({0, 0.8f, 0});
    auto* capsule = o.AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.2f);
    capsule->SetCenter({0, 0.6f, 0});
    engine::Rigidbody* rb = o.AddComponent<engine::Rigidbody>();

    const engine::Quat turn = engine::math::Euler({23.0f, 41.0f, 67.0f});
    const auto build = [&] {
        engine::RaycastHit hit;
        physics.Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, hit);
    };
    if (built == Built::Turned)
        o.transform().SetRotation(turn);
    build();
    if (built != Built::Turned)
        o.transform().SetRotation(turn);
    if (built == Built::UprightThenRebuiltTurned) {
        rb->SetIsKinematic(true);
        build();
        rb->SetIsKinematic(false);
    }
    for (int i = 0; i < 150; ++i)
        world.Tick(0.02f);
    const Vec3 p = o.transform().position();
    const engine::Quat q = o.transform().rotation();
    return {p.x, p.y, p.z, q.w, q.x, q.y, q.z};
}

// A body's shape must not depend on how its object stood when the body was built: a character rebuilt
// mid-fight (made kinematic and back) while turned must go on exactly as one that never was.
TEST(BodyFrame, ABodyBuiltOrRebuiltTurnedMovesBitForBitAsOneBuiltUpright) {
    const std::vector<float> upright = DropTurnedCapsule(Built::UprightThenTurned);
    for (const Built built : {Built::Turned, Built::UprightThenRebuiltTurned}) {
        const std::vector<float> other = DropTurnedCapsule(built);
        ASSERT_EQ(other.size(), upright.size());
        EXPECT_EQ(std::memcmp(other.data(), upright.data(), upright.size() * sizeof(float)), 0)
            << static_cast<int>(built) << ": y " << other[1] << " vs " << upright[1];
    }
}

}  // namespace

TEST_F(CentreOfMassTest, AnInertiaOverrideIsAboutTheObjectsAxesAndComesBackOff) {
    engine::Object& o = Make("braced", {0, 3, 0});
    auto* capsule = o.AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.2f);
    capsule->SetCenter({0, 0.6f, 0});
    engine::Rigidbody& rb = Body(o, 2.0f, false);
    rb.SetAngularDrag(0.0f);
    o.transform().SetEulerAngles({0, 90, 0});
    Steps(1);
    const Vec3 measured = rb.inertiaTensor();
    ExpectNear(measured, {0.3f, 0.12f, 0.3f}, 1e-4f);

    // The response to a torque impulse tells which moments the simulation uses, about which axes.
    const auto spinFrom = [&](const Vec3& worldTorque) {
        rb.SetAngularVelocity(Vec3(0.0f));
        rb.AddTorque(worldTorque, ForceMode::Impulse);
        return rb.angularVelocity();
    };
    rb.SetInertiaTensor({3.0f, 0.12f, 1.5f});
    EXPECT_FALSE(rb.automaticInertiaTensor());
    ExpectNear(rb.inertiaTensor(), {3.0f, 0.12f, 1.5f}, 1e-6f);
    // Turned a quarter about y, the world's x axis is the object's z axis.
    ExpectNear(spinFrom({1, 0, 0}), {1.0f / 1.5f, 0, 0}, 1e-4f);
    ExpectNear(spinFrom({0, 0, 0.6f}), {0, 0, 0.2f}, 1e-4f);
    ExpectNear(spinFrom({0, 0.06f, 0}), {0, 0.5f, 0}, 1e-4f);
    // The override outlasts a new mass; the centre stays where the colliders put it.
    rb.SetMass(4.0f);
    ExpectNear(rb.inertiaTensor(), {3.0f, 0.12f, 1.5f}, 1e-6f);
    ExpectNear(rb.centerOfMass(), {0, 0.6f, 0}, 1e-5f);

    rb.ResetInertiaTensor();
    EXPECT_TRUE(rb.automaticInertiaTensor());
    ExpectNear(rb.inertiaTensor(), measured * 2.0f, 1e-4f);
    ExpectNear(spinFrom({0.6f, 0, 0}), {1.0f, 0, 0}, 1e-4f);

    // Read from a scene (before the body is built), too small moments are raised to the least there may be.
    const auto fields = [&rb](engine::FieldVisitor& v) { rb.Fields(v); };
    std::string error;
    ASSERT_TRUE(engine::JsonFields::Read(R"({"automaticInertiaTensor": false, "inertiaTensor": [2, 0, 2]})",
                                         fields, "body.json", &error))
        << error;
    EXPECT_FALSE(rb.automaticInertiaTensor());
    ExpectNear(rb.inertiaTensor(), {2.0f, 1e-6f, 2.0f}, 1e-7f);
}
