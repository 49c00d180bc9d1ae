/*
 * Checks the transform tree: placement under a parent, refusal of cycles, lookup by path,
 * inherited activity and the stamp that marks a changed hierarchy. The fixture starts with two
 * unrelated objects, and each test links them as it needs, changes one end and reads the effect at
 * the other. The last tests cover the angle conversions and aiming at a point.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "engine/core/World.h"

using engine::Vec3;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    engine::World world;
    engine::Object& parent = world.scenes().active().CreateObject("parent");
    engine::Object& child = world.scenes().active().CreateObject("child");
};

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOrLocalValues) {
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    child.transform().SetPosition({10, 0, 5});

    // Keeps the world placement. The child lies 5 along world z from the parent, and the parent's
    // quarter turn about y maps local -x onto world +z, so the local position becomes (-5, 0, 0).
    ASSERT_TRUE(child.transform().SetParent(&parent.transform(), true));
    ExpectNear(child.transform().position(), {10, 0, 5});
    ExpectNear(child.transform().localPosition(), {-5, 0, 0});

    // Keeps the local values instead: (-5, 0, 0) is now read without a parent, so it becomes the
    // world position.
    child.transform().SetParent(nullptr, false);
    ExpectNear(child.transform().position(), {-5, 0, 0});
}

TEST_F(TransformTest, CachedWorldFollowsAncestorChanges) {
    child.transform().SetParent(&parent.transform(), false);
    child.transform().SetLocalPosition({0, 0, 1});
    // This read comes before the parent changes, so a world value worked out here must not be
    // handed out again afterwards.
    ExpectNear(child.transform().position(), {0, 0, 1});
    parent.transform().SetLocalScale({2, 2, 2});
    parent.transform().SetPosition({0, 3, 0});
    // Local z of 1 doubled by the scale gives 2, and the parent's move adds 3 in y.
    ExpectNear(child.transform().position(), {0, 3, 2});
}

TEST_F(TransformTest, RefusesACycleAndFindsByPath) {
    child.transform().SetParent(&parent.transform());
    EXPECT_FALSE(parent.transform().SetParent(&child.transform()));
    EXPECT_EQ(parent.transform().Find("child"), &child.transform());
    EXPECT_EQ(parent.transform().Find("child/none"), nullptr);
}

TEST_F(TransformTest, DeactivatingTheParentDeactivatesTheChild) {
    child.transform().SetParent(&parent.transform());
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own switch stays on, which is why it is active again once it leaves the inactive
    // parent.
    EXPECT_TRUE(child.activeSelf());
    child.transform().SetParent(nullptr);
    EXPECT_TRUE(child.activeInHierarchy());
}

// Watchers skip a whole hierarchy while its stamp stands still, so every change anywhere in it must move the
// stamp, and a hierarchy it does not touch must keep its own.
TEST_F(TransformTest, HierarchyStampMovesWithEveryChangeInTheHierarchyOnly) {
    engine::Object& grandchild = world.scenes().active().CreateObject("grandchild");
    engine::Object& other = world.scenes().active().CreateObject("other");
    child.transform().SetParent(&parent.transform());
    grandchild.transform().SetParent(&child.transform());
    const auto& leaf = grandchild.transform();
    EXPECT_EQ(leaf.hierarchyStamp(), parent.transform().hierarchyStamp());
    EXPECT_NE(leaf.hierarchyStamp(), other.transform().hierarchyStamp());

    // The steps run in this order and build on each other: other must join before it can leave,
    // and the leaf must leave before it can come back.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"root moves",
         [&] {
             parent.transform().SetPosition({1, 0, 0});
         }},
        {"middle turns",
         [&] {
             child.transform().SetLocalEulerAngles({0, 30, 0});
         }},
        {"leaf scales",
         [&] {
             grandchild.transform().SetLocalScale({2, 2, 2});
         }},
        {"leaf moves in world",
         [&] {
             grandchild.transform().SetPositionAndRotation({0, 1, 0}, {1, 0, 0, 0});
         }},
        {"other joins", [&] { other.transform().SetParent(&child.transform()); }},
        {"other leaves", [&] { other.transform().SetParent(nullptr); }},
        {"leaf leaves its parent", [&] { grandchild.transform().SetParent(nullptr); }},
        {"leaf comes back", [&] { grandchild.transform().SetParent(&child.transform()); }},
    };
    for (const auto& [what, change] : changes) {
        const std::uint64_t before = leaf.hierarchyStamp();
        const std::uint64_t rootBefore = parent.transform().hierarchyStamp();
        const std::uint64_t otherBefore = other.transform().hierarchyStamp();
        // Tells from the label whether other takes part, so a new step that touches it needs a
        // label starting with that word.
        const bool otherInvolved = std::string_view(what).starts_with("other");
        change();
        EXPECT_NE(leaf.hierarchyStamp(), before) << what;
        EXPECT_NE(parent.transform().hierarchyStamp(), rootBefore) << what;
        // Once the leaf has left, it heads a hierarchy of its own and need not share the parent's
        // stamp.
        if (leaf.IsChildOf(parent.transform())) {
            EXPECT_EQ(leaf.hierarchyStamp(), parent.transform().hierarchyStamp()) << what;
        }
        if (!otherInvolved) {
            EXPECT_EQ(other.transform().hierarchyStamp(), otherBefore) << what;
        }
    }

    // A subtree that leaves takes a stamp no hierarchy had before, so a watcher never mistakes it.
    const std::uint64_t whole = parent.transform().hierarchyStamp();
    child.transform().SetParent(nullptr);
    EXPECT_NE(child.transform().hierarchyStamp(), whole);
    EXPECT_NE(child.transform().hierarchyStamp(), parent.transform().hierarchyStamp());
    EXPECT_EQ(leaf.hierarchyStamp(), child.transform().hierarchyStamp());
}

class EulerTest : public ::testing::TestWithParam<Vec3> {};

TEST_P(EulerTest, RoundTripsThroughTheQuaternion) {
    // The angles may come back as other numbers, such as 315 for -45, so the rotations are
    // compared and not the angles.
    const Vec3 back = engine::math::ToEuler(engine::math::Euler(GetParam()));
    const engine::Quat a = engine::math::Euler(GetParam());
    const engine::Quat b = engine::math::Euler(back);
    // A quaternion and its negative describe the same rotation, so a dot product of -1 is as good
    // as 1.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(back[i], 0.0f);
        EXPECT_LT(back[i], 360.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerTest,
                         ::testing::Values(Vec3(0, 0, 0), Vec3(0, 90, 0), Vec3(30, -45, 10), Vec3(0, 180, 0),
                                           Vec3(89, 0, 0), Vec3(-30, 270, 180)));

TEST(LookRotationTest, ForwardPointsAtTheTarget) {
    engine::World world;
    auto& o = world.scenes().active().CreateObject("o");
    o.transform().SetPosition({1, 0, 1});
    o.transform().LookAt({1, 0, -4});
    // From (1, 0, 1) to (1, 0, -4) is (0, 0, -5), whose unit direction is (0, 0, -1).
    ExpectNear(o.transform().forward(), {0, 0, -1});
}

}  // namespace
