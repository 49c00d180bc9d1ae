/*
 * Checks where a revived player is placed and how the revival answers requests made without the
 * main loop. Spawn points and blockers are created before Build; the spot is then asked for
 * directly or reached through a fall, an accepted offer and the ad.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MatchTestWorld.h"
#include "control/SpawnPoint.h"
#include "engine/physics/SphereCollider.h"

namespace {

class RevivalTest : public game_testing::MatchTestWorld {
protected:
    /// A solid sphere of radius 0.5 on the layer "Character" whose nearest point lies `gap` from `at`.
    void Blocker(const engine::Vec3& at, float gap) {
        engine::Object& o = Make("Blocker");
        o.SetLayer(characterLayer);
        // The centre lies the radius further out than the gap: for 4.9 it is 5.4 away.
        o.transform().SetPosition(at + engine::Vec3(gap + 0.5f, 0, 0));
        o.AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    }
    engine::Vec3 Point(const engine::Vec3& at) {
        engine::Object& o = Make("SpawnPoint");
        o.transform().SetPosition(at);
        o.AddComponent<control::SpawnPoint>();
        return at;
    }
};

TEST_F(RevivalTest, ThePlayerComesBackAtTheFirstFreeSpotFacingForward) {
    const engine::Vec3 blocked = Point({40, 0, 0});
    const engine::Vec3 free = Point({80, 0, 0});
    Blocker({0, 0, 0}, 4.9f);  // too close to the start
    Blocker(blocked, 4.9f);    // too close to the first point
    Blocker(free, 5.5f);       // far enough from the second
    Build(1);
    // The start and the first point are blocked at 4.9 while 5.5 passes, so the clearance needed
    // lies between the two.
    EXPECT_EQ(revival->FindRevivePosition(), free);

    loop->Run();
    // Turned away first, so that facing forward afterwards proves the rotation was reset.
    user->transform().SetRotation(engine::math::Euler({0, 90, 0}));
    Fall(*user, bots[0]);
    revive->Revive();
    Seconds(0.7f);
    EXPECT_EQ(user->transform().position(), free);
    // The absolute value is needed because a quaternion and its negative are the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(user->transform().rotation(), engine::Quat(1, 0, 0, 0))), 1.0f, 1e-5f);
}

TEST_F(RevivalTest, WithoutAFreeSpotThePlayerComesBackAtItsStart) {
    Blocker(Point({40, 0, 0}), 1.0f);
    Blocker({0, 0, 0}, 1.0f);
    Build(1);
    EXPECT_EQ(revival->FindRevivePosition(), engine::Vec3(0, 0, 0));
}

TEST_F(RevivalTest, ASecondRequestStillOffersAndAMissingCallbackIsSkipped) {
    Build(1);
    // An empty callback: declining must not call it, yet must clear `activated`.
    revival->ReviveUser({});
    EXPECT_TRUE(revive->isOpen());
    revive->NoThanksClicked();
    EXPECT_FALSE(revival->activated());
    revival->ReviveUser({});
    EXPECT_TRUE(revive->isOpen()) << "only the main loop checks `available`";
}

}  // namespace
