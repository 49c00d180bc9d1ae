#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "PhysicsFixture.h"

using engine::Collider;
using engine::Vec3;

namespace {

class QueryTest : public physics_test::PhysicsFixture {
protected:
    void SetUp() override {
        character = world.layers().NameToLayer("Character");
        arena = world.layers().NameToLayer("Arena");
    }
    engine::Object& Character(const std::string& name, const Vec3& at) {
        engine::Object& o = Make(name, at);
        o.SetLayer(character);
        o.AddComponent<engine::CapsuleCollider>();
        Body(o, 1.0f, false);
        return o;
    }
    int character = -1;
    int arena = -1;
};

TEST_F(QueryTest, OverlapSphereFiltersByMaskCountsEachColliderOnceAndStopsWhenFull) {
    engine::Object& floor = Ground(-1.0f);
    floor.SetLayer(arena);
    engine::Object& a = Character("a", {0, 0, 1});
    engine::Object& head = Make("head", {0, 1.2f, 0}, &a);  // a second collider of the same body
    head.SetLayer(character);
    head.AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    Character("b", {1, 0, 0});
    Character("far", {20, 0, 0});
    engine::Object& zone = Make("zone", {0, 0, 0});
    zone.SetLayer(character);
    auto* trigger = zone.AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);

    std::array<Collider*, 100> buffer{};
    const engine::LayerMask characters = 1u << character;
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 3.0f, buffer, characters), 3);
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 3.0f, buffer, characters, true), 4);
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 3.0f, buffer, characters | (1u << arena)), 4);
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 3.0f, buffer, 1u << arena), 1);
    EXPECT_EQ(buffer[0], floor.GetComponent<Collider>());

    std::array<Collider*, 2> small{};
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 3.0f, small, characters), 2);
    EXPECT_NE(small[0], small[1]);
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 3.0f, std::span<Collider*>{}, characters), 0);
}

TEST_F(QueryTest, OverlapSphereMeasuresToTheColliderSurface) {
    // A capsule of radius 0.5: its surface lies 0.5 nearer than its axis.
    struct Case {
        float axisDistance;
        bool found;
    };
    engine::Object& c = Character("c", {0, 0, 0});
    for (const Case& k : {Case{5.4f, true}, Case{6.0f, false}, Case{5.51f, false}}) {
        SCOPED_TRACE(k.axisDistance);
        c.transform().SetPosition({k.axisDistance, 0, 0});
        std::array<Collider*, 4> buffer{};
        EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 5.0f, buffer, 1u << character) == 1, k.found);
    }
}

TEST_F(QueryTest, RaycastHonoursMaskAndLength) {
    engine::Object& floor = Ground(0.0f);
    floor.SetLayer(arena);
    engine::Object& pillar = Make("pillar", {0, 5, 0});
    pillar.SetLayer(character);
    pillar.AddComponent<engine::BoxCollider>();
    Body(pillar, 1.0f, false);
    const engine::LayerMask arenaOnly = 1u << arena;

    struct Case {
        engine::LayerMask mask;
        float length;
        bool hit;
        float distance;
        const char* name;
    };
    const Case cases[] = {
        {engine::kAllLayers, 20.0f, true, 4.5f, "pillar"},
        {arenaOnly, 20.0f, true, 10.0f, "ground"},
        {arenaOnly, 9.9f, false, 0.0f, ""},
        {engine::kAllLayers, 4.4f, false, 0.0f, ""},
        {0u, 20.0f, false, 0.0f, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.mask << " " << k.length);
        engine::RaycastHit hit;
        ASSERT_EQ(physics.Raycast({0, 10, 0}, {0, -2, 0}, k.length, hit, k.mask), k.hit);
        if (!k.hit)
            continue;
        EXPECT_NEAR(hit.distance, k.distance, 1e-4f);
        EXPECT_EQ(hit.collider->object().name(), k.name);
        physics_test::ExpectNear(hit.point, {0, 10 - k.distance, 0}, 1e-4f);
        physics_test::ExpectNear(hit.normal, {0, 1, 0}, 1e-4f);
        EXPECT_EQ(hit.rigidbody, hit.collider->attachedRigidbody());
    }
}

}  // namespace

// Queries between steps see every kind of move made since the last one, however many queries come in a row.
TEST_F(QueryTest, QueriesBetweenStepsSeeEveryMoveSinceTheLastStep) {
    engine::Object& a = Character("a", {0, 0, 0});
    engine::Object& leg = Make("leg", {0, 0, 0}, &a);
    auto* box = leg.AddComponent<engine::BoxCollider>();
    box->SetSize({0.3f, 0.3f, 0.3f});
    box->SetIsTrigger(true);
    engine::Object& post = Make("post", {0, 0, -5});
    post.AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    Steps(2);

    auto found = [&](const Vec3& at, const Collider* wanted) {
        std::array<Collider*, 8> out{};
        const int n = physics.OverlapSphere(at, 0.3f, out, engine::kAllLayers, true);
        return std::find(out.begin(), out.begin() + n, wanted) != out.begin() + n;
    };
    struct Case {
        const char* what;
        std::function<void()> move;
        std::vector<const Collider*> moved;
        Vec3 now;
        Vec3 before;
    };
    const Collider* capsule = a.GetComponent<engine::CapsuleCollider>();
    const Collider* postBox = post.GetComponent<engine::BoxCollider>();
    const std::vector<Case> cases{
        {"a body moved by its transform, its trigger with it",
         [&] {
             a.transform().SetPosition({3, 0, 0});
         },
         {capsule, box},
         {3, 0, 0},
         {0, 0, 0}},
        {"the trigger moved alone",
         [&] {
             leg.transform().SetLocalPosition({0, 0, 2});
         },
         {box},
         {3, 0, 2},
         {3, 0, 0}},
        {"the body moved by MovePosition: the trigger goes along",
         [&] {
             a.GetComponent<engine::Rigidbody>()->MovePosition({6, 0, 0});
         },
         {box},
         {6, 0, 2},
         {3, 0, 2}},
        {"a static collider moved",
         [&] {
             post.transform().SetPosition({0, 0, 5});
         },
         {postBox},
         {0, 0, 5},
         {0, 0, -5}},
    };
    for (const Case& c : cases) {
        for (const Collider* collider : c.moved)
            EXPECT_TRUE(found(c.before, collider)) << c.what << ": before";
        c.move();
        for (int again = 0; again < 2; ++again) {
            for (const Collider* collider : c.moved) {
                EXPECT_TRUE(found(c.now, collider)) << c.what;
                EXPECT_FALSE(found(c.before, collider)) << c.what;
            }
        }
    }
}
