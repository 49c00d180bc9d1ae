/*
 * Checks the sphere overlap and ray queries of the physics system, first in hand-placed scenes and
 * then against a second implementation. QueryTest looks up its layers in SetUp, and its tests
 * build their query masks from them; they cover filtering, full buffers, distance to the surface
 * and moves made between steps. OverlapSphereSceneTest opens the fixture's helpers to RandomScene,
 * which fills the world from a seed. Each random query then goes to both OverlapSphere and
 * OverlapSphereByContactTest, whose answers must agree in count and order.
 */
#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/MeshCollider.h"

using engine::Collider;
using engine::Vec3;

namespace {

class QueryTest : public physics_test::PhysicsFixture {
protected:
    void SetUp() override {
        character = world.layers().NameToLayer("Character");
        arena = world.layers().NameToLayer("Arena");
    }
    // Without gravity, so a character stays where it was put while the world is stepped.
    engine::Object& Character(const std::string& name, const Vec3& at) {
        engine::Object& o = Make(name, at);
        o.SetLayer(character);
        o.AddComponent<engine::CapsuleCollider>();
        Body(o, 1.0f, false);
        return o;
    }
    // Layer numbers, not masks: a mask is 1u << layer. SetUp has to replace the -1 first, since a
    // shift by a negative count is undefined.
    int character = -1;
    int arena = -1;
};

// Within 3 of the origin lie a's capsule, its head, b, the trigger zone and the floor, whose top
// is 1 below; "far" is 20 away. The character mask therefore gives 3, or 4 with triggers asked
// for. Adding the arena layer instead brings in the floor, which makes 4 again.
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

    // Three colliders match but only two fit: the count is what was written, not what was there.
    // The two entries must differ, so one collider cannot fill both slots.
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
    // At 5.4 the surface is 4.9 away, inside the radius of 5. At 5.51 it is 5.01 away, which is
    // just outside, while a test against the bounding box of the sphere or a loose margin could
    // still let it in.
    for (const Case& k : {Case{5.4f, true}, Case{6.0f, false}, Case{5.51f, false}}) {
        SCOPED_TRACE(k.axisDistance);
        // No step follows, so the query has to pick the new position up from the transform.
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
    // The ray starts at y = 10. The pillar's unit box is centred at 5, so its top is at 5.5 and
    // 4.5 away; the floor's top is 10 away. Lengths 4.4 and 9.9 end just short of them, and an
    // empty mask hits nothing.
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
        // The direction has length 2 on purpose: length and distance are in world units, not
        // multiples of the direction. Were they multiples, the pillar would be met at 2.25 and a
        // length of 4.4 would reach it.
        ASSERT_EQ(physics.Raycast({0, 10, 0}, {0, -2, 0}, k.length, hit, k.mask), k.hit);
        if (!k.hit)
            continue;
        EXPECT_NEAR(hit.distance, k.distance, 1e-4f);
        EXPECT_EQ(hit.collider->object().name(), k.name);
        physics_test::ExpectNear(hit.point, {0, 10 - k.distance, 0}, 1e-4f);
        physics_test::ExpectNear(hit.normal, {0, 1, 0}, 1e-4f);
        // Holds for both kinds of target: the pillar has a Rigidbody, the ground was given none.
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
    engine::Object& stand = Make("stand", {0, 0, -8});
    engine::Object& sign = Make("sign", {0, 0, 0}, &stand);
    sign.AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    // Puts the colliders through steps at their first places; from here on the test never steps
    // again, so the queries alone must notice the moves.
    Steps(2);

    // Asked on the wanted collider's layer alone, so that the query may pass over the rest (a trigger's
    // body).
    auto found = [&](const Vec3& at, const Collider* wanted) {
        // Looks for the wanted collider among the first n entries only, as the slots after them
        // were not filled by the query. Triggers are asked for because one of the wanted colliders
        // is one.
        std::array<Collider*, 8> out{};
        const engine::LayerMask own = engine::LayerMask{1} << wanted->object().layer();
        const int n = physics.OverlapSphere(at, 0.3f, out, own, true);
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
    const Collider* signBox = sign.GetComponent<engine::BoxCollider>();
    // The cases run in order and build on each other: the body goes to x = 3, its trigger then
    // shifts to local z = 2, so moving the body to x = 6 must take the trigger from (3, 0, 2) to
    // (6, 0, 2). Reordering them would break the `before` places.
    const std::vector<Case> cases{
        {"a body moved by its transform, its trigger with it",
         [&] {
             a.transform().SetPosition({3, 0, 0});
         },
         {box, capsule},  // the trigger first: its body is not on its layer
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
        {"a static collider moved by its parent",
         [&] {
             stand.transform().SetPosition({0, 0, 8});
         },
         {signBox},
         {0, 0, 8},
         {0, 0, -8}},
    };
    for (const Case& c : cases) {
        // Shows that the probe does find the collider at its old place, so that not finding it
        // there later means something.
        for (const Collider* collider : c.moved)
            EXPECT_TRUE(found(c.before, collider)) << c.what << ": before";
        c.move();
        // A query that can find none of them (another layer, no triggers) comes first and must not leave
        // them behind for the next one.
        std::array<Collider*, 8> elsewhere{};
        physics.OverlapSphere(c.now, 0.3f, elsewhere, engine::LayerMask{1} << 30, false);
        engine::RaycastHit hit;
        physics.Raycast(c.now + Vec3(0, 5, 0), {0, -1, 0}, 10.0f, hit, engine::LayerMask{1} << 30);
        // Asked twice, because the first query after a move may be the one that brings the
        // collider up to date, and the second must still see it there. The old place must be empty
        // both times.
        for (int again = 0; again < 2; ++again) {
            for (const Collider* collider : c.moved) {
                EXPECT_TRUE(found(c.now, collider)) << c.what;
                EXPECT_FALSE(found(c.before, collider)) << c.what;
            }
        }
    }
}

namespace {

// Add and AddBody are public because RandomScene is not derived from the fixture and cannot reach
// its protected Make and Body.
class OverlapSphereSceneTest : public physics_test::PhysicsFixture {
public:
    engine::Object& Add(const std::string& name, const Vec3& at, engine::Object* parent) {
        return Make(name, at, parent);
    }
    void AddBody(engine::Object& o) { Body(o, 1.0f, true); }
    // Destroys the roots and counts on their children going with them; the step comes before the
    // next seed's scene is built.
    void ClearScene() {
        for (engine::Object* root : world.scenes().active().roots())
            root->Destroy();
        Steps(1);
    }
};

/// Random scenes of static colliders, triggers and bodies (lone and with several colliders, one a mesh) on
/// a few layers, turned and scaled every way.
class RandomScene {
public:
    RandomScene(OverlapSphereSceneTest& fixture, std::uint32_t seed, int layerCount)
        : fixture_(fixture), random_(seed), layerCount_(layerCount) {}

    // Braces fix the order of the three draws as x, y, z. In plain function arguments that order
    // would be left to the compiler, and a seed could give another scene.
    Vec3 Point(float extent) {
        return {Uniform(-extent, extent), Uniform(-extent, extent), Uniform(-extent, extent)};
    }
    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }
    // Gives 0 to count - 1, both included, so count must be at least 1.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    // Roots lie within 6 of the origin on each axis, children within 1 of their parent. Only a
    // root can become a body and get children, up to two of them, so the recursion is one level
    // deep. Child names come from the index: children 2 and 1 of object 3 are "o32" and "o31".
    void AddObject(int index, engine::Object* parent) {
        engine::Object& o = fixture_.Add("o" + std::to_string(index), Point(parent ? 1.0f : 6.0f), parent);
        o.SetLayer(Pick(layerCount_));
        o.transform().SetEulerAngles({Uniform(0, 360), Uniform(0, 360), Uniform(0, 360)});
        if (Pick(3) == 0)
            o.transform().SetLocalScale({Uniform(0.5f, 2), Uniform(0.5f, 2), Uniform(0.5f, 2)});
        AddShape(o);
        if (!parent && Pick(3) == 0) {
            fixture_.AddBody(o);
            for (int child = Pick(3); child > 0; --child)
                AddObject(index * 10 + child, &o);
        }
    }

private:
    void AddShape(engine::Object& o) {
        engine::Collider* collider = nullptr;
        switch (Pick(4)) {
            case 0: {
                auto* box = o.AddComponent<engine::BoxCollider>();
                box->SetSize({Uniform(0.05f, 3), Uniform(0.05f, 3), Uniform(0.05f, 3)});
                collider = box;
                break;
            }
            case 1: {
                auto* sphere = o.AddComponent<engine::SphereCollider>();
                sphere->SetRadius(Uniform(0.1f, 1.5f));
                collider = sphere;
                break;
            }
            case 2: {
                auto* capsule = o.AddComponent<engine::CapsuleCollider>();
                capsule->SetRadius(Uniform(0.1f, 1.0f));
                // Drawn apart from the radius, so the height can be less than twice the radius, as
                // with 0.2 against 1.0. The queries have to agree on such capsules too.
                capsule->SetHeight(Uniform(0.2f, 4.0f));
                capsule->SetDirection(static_cast<engine::CapsuleDirection>(Pick(3)));
                collider = capsule;
                break;
            }
            default: {
                auto* mesh = o.AddComponent<engine::MeshCollider>();
                const std::vector<Vec3> corners{Point(2), Point(2), Point(2), Point(2)};
                // Four triangles over four random corners make a closed tetrahedron: each edge is
                // shared by two faces that run along it in opposite directions.
                const std::vector<int> faces{0, 1, 2, 0, 2, 3, 0, 3, 1, 1, 3, 2};
                mesh->SetTriangles(corners, faces);
                collider = mesh;
                break;
            }
        }
        if (Pick(4) == 0)
            collider->SetCenter(Point(0.5f));
        collider->SetIsTrigger(Pick(4) == 0);
    }

    OverlapSphereSceneTest& fixture_;
    std::mt19937 random_;
    int layerCount_;
};

}  // namespace

// The sphere query measures boxes, spheres and capsules itself: it must find what Bullet's contact test
// finds, in the same order, whatever the masks, triggers, turns, scales, centres and buffer sizes.
TEST_F(OverlapSphereSceneTest, FindsWhatBulletsContactTestFindsInTheSameOrder) {
    constexpr int kLayers = 4;
    int several = 0;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        RandomScene scene(*this, seed, kLayers);
        for (int i = 0; i < 40; ++i)
            scene.AddObject(i, nullptr);
        Steps(1 + static_cast<int>(seed % 3));  // bodies fall and turn a little
        for (int query = 0; query < 300; ++query) {
            const Vec3 centre = scene.Point(7.0f);
            // The special cases come at different intervals so that they also meet in
            // combinations: a radius of zero every 50th query, all layers every 5th, triggers
            // every 2nd, a two-slot buffer every 7th. Query 0 has all four at once.
            const float radius = query % 50 == 0 ? 0.0f : scene.Uniform(0.05f, 3.0f);
            const engine::LayerMask mask = query % 5 == 0
                                               ? engine::kAllLayers
                                               : static_cast<engine::LayerMask>(scene.Pick(1 << kLayers));
            const bool triggers = query % 2 == 0;
            // With only two slots the order of the search decides which colliders are reported, so
            // a difference in order shows up as different results.
            std::vector<Collider*> fast(query % 7 == 0 ? 2 : 64);
            std::vector<Collider*> reference(fast.size());
            const int n = physics.OverlapSphere(centre, radius, fast, mask, triggers);
            const int m = physics.OverlapSphereByContactTest(centre, radius, reference, mask, triggers);
            SCOPED_TRACE(::testing::Message() << "seed " << seed << " query " << query);
            // Ends the test on a mismatch, because the comparison below reads n entries of both
            // buffers.
            ASSERT_EQ(n, m);
            EXPECT_TRUE(std::equal(fast.begin(), fast.begin() + n, reference.begin()));
            several += n >= 2 ? 1 : 0;
        }
        ClearScene();
    }
    EXPECT_GT(several, 200);  // crowded enough that the order is tested too
}
