/*
 * Checks how the player's kick picks its target when the finger is lifted: a remembered contact
 * with a lying character comes first, then a search among the bots in reach, then a point in the
 * air. The fixture scripts taps through the input system, while contacts are mostly handed
 * straight to the kick without waiting for physics. The kick has to be asked in the frame of the
 * release, since in the frame of the press it answers null.
 */
#include <memory>

#include "characters/BotCharacter.h"
#include "characters/CharacterKickTarget.h"
#include "characters/PlayerTestWorld.h"
#include "characters/PointKickTarget.h"
#include "characters/UserCharacter.h"
#include "control/TouchHandler.h"
#include "control/UserCharacterKick.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collision.h"

using characters::CharacterPhysics;
using engine::Vec3;

namespace {

/// The player's character stands at (5, 0, 0), away from the world origin, so that the angles of
/// `AngleTo` (positions taken as vectors from the origin) differ from the angles off its facing.
class UserCharacterKickTest : public player_testing::PlayerTestWorld {
protected:
    void SetUp() override {
        input = &world->AddSystem<engine::InputSystem>();
        user = &MakeCharacter<characters::UserCharacter>("UserCharacter", {5, 0, 0});
        handler = user->object().AddComponent<control::TouchHandler>();
        kick = user->object().AddComponent<control::UserCharacterKick>();
        kick->touchHandler = handler;
    }

    CharacterPhysics& Bot(const std::string& name, const Vec3& at) {
        return *MakeCharacter<characters::BotCharacter>(name, at).characterPhysics;
    }
    /// Taps the screen; returns what the targeting answers in the frame of the release.
    std::shared_ptr<characters::KickTarget> Release() {
        // Both input frames are queued up front, and the two `Frames(1)` calls then play the press
        // and the release one after the other. The question asked in between must leave a
        // remembered contact in place, or it would be gone before the release.
        input->scripted().MouseDown({300, 300}).NextFrame().MouseUp({300, 300}).NextFrame();
        Frames(1);
        EXPECT_EQ(kick->FindTarget(), nullptr) << "no release, no kick";
        Frames(1);
        EXPECT_TRUE(handler->touchUp());
        return kick->FindTarget();
    }
    // Gives null for a missing target as well as for a kick at a point, because `dynamic_cast`
    // answers null in both cases.
    static CharacterPhysics* Kicked(const std::shared_ptr<characters::KickTarget>& target) {
        auto* character = dynamic_cast<characters::CharacterKickTarget*>(target.get());
        return character != nullptr ? character->targetPhysics() : nullptr;
    }
    void Touch(CharacterPhysics& other) {
        // Filling in the object is enough for the rules tested here, so the two characters need
        // not really overlap.
        engine::Collision contact;
        contact.object = &other.object();
        kick->CheckKnockedDownContact(contact);
    }

    engine::InputSystem* input = nullptr;
    characters::UserCharacter* user = nullptr;
    control::TouchHandler* handler = nullptr;
    control::UserCharacterKick* kick = nullptr;
};

TEST_F(UserCharacterKickTest, NobodyNearKicksTheAirTwoUnitsInFront) {
    // The bot stands 4 units away and is not picked. The expected point is 2 units towards -z from
    // the user: x stays 5, z = 0 - 2 = -2.
    Bot("Far", {5, 0, 4});
    Frames(1);
    const auto target = Release();
    auto* point = dynamic_cast<characters::PointKickTarget*>(target.get());
    ASSERT_NE(point, nullptr);
    EXPECT_NEAR(point->point().x, 5.0f, 1e-5f);
    EXPECT_NEAR(point->point().z, -2.0f, 1e-5f) << "the front is the reverse of the forward axis";
    EXPECT_FALSE(point->IsKnockedDown());
}

TEST_F(UserCharacterKickTest, SmallestAngleToWinsOverTheNearestOne) {
    // Seen from the world origin, atan(1.1 / 5) is about 12 degrees and atan(0.4 / 6.3) about 4,
    // so the bot that is farther from the user wins.
    Bot("Nearer", {5, 0, -1.1f});                              // 1.1 away, 12 degrees
    CharacterPhysics& wide = Bot("Farther", {6.3f, 0, 0.4f});  // 1.36 away, 4 degrees
    Frames(1);
    EXPECT_EQ(Kicked(Release()), &wide);
}

TEST_F(UserCharacterKickTest, EqualAnglesGoToTheFirstListed) {
    // Both bots are on the x axis, 1.2 units to either side of the user, so both angles are 0 and
    // the list order has to decide.
    Bot("Inner", {3.8f, 0, 0});
    Bot("Outer", {6.2f, 0, 0});
    Frames(1);
    // The expected winner is read from the eyes' own list, so the test does not depend on how that
    // list happens to be ordered.
    const auto listed = user->GetComponent<characters::CharacterEyes>()->FindAllTargetInsideFieldOfView(1.5f);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(Kicked(Release()), listed.front()->object().GetComponent<CharacterPhysics>());
}

TEST_F(UserCharacterKickTest, RememberedKnockedDownContactIsKickedFirstAndOnce) {
    CharacterPhysics& close = Bot("Close", {6.2f, 0, 0});  // angle 0: the search would pick it
    CharacterPhysics& lying = Bot("Lying", {5, 0, 1.2f});
    lying.knockedDown = true;
    Touch(lying);
    Touch(close);  // standing: not remembered
    EXPECT_EQ(kick->contactTarget(), &lying);
    Frames(1);
    EXPECT_EQ(Kicked(Release()), &lying);
    EXPECT_EQ(kick->contactTarget(), nullptr);
    EXPECT_EQ(Kicked(Release()), &close) << "used once, then the search runs";
}

TEST_F(UserCharacterKickTest, ContactRules) {
    CharacterPhysics& a = Bot("A", {5, 0, 1.2f});     // angle about 13.5 degrees
    CharacterPhysics& b = Bot("B", {6.2f, 0, 0.1f});  // angle about 1 degree
    a.knockedDown = true;
    b.knockedDown = true;

    user->characterPhysics->knockedDown = true;
    Touch(a);
    EXPECT_EQ(kick->contactTarget(), nullptr) << "not while lying down itself";
    user->characterPhysics->knockedDown = false;

    Touch(a);
    Touch(a);
    EXPECT_EQ(kick->contactTarget(), &a);
    Touch(b);
    EXPECT_EQ(kick->contactTarget(), &b) << "the smaller angle replaces";
    // Touching the wider angle again must not take the place back: 13.5 degrees loses to 1.
    Touch(a);
    EXPECT_EQ(kick->contactTarget(), &b);

    engine::Collision ended;
    ended.object = &a.object();
    static_cast<engine::Component*>(kick)->OnCollisionExit(ended);
    EXPECT_EQ(kick->contactTarget(), &b) << "another contact ending forgets nothing";
    ended.object = &b.object();
    static_cast<engine::Component*>(kick)->OnCollisionExit(ended);
    EXPECT_EQ(kick->contactTarget(), nullptr);

    // The memory is empty by now, so a crate taken for a character would show up as a non-null
    // target.
    engine::Object& prop = Make("Crate");
    engine::Collision untagged;
    untagged.object = &prop;
    kick->CheckKnockedDownContact(untagged);
    EXPECT_EQ(kick->contactTarget(), nullptr);
}

TEST_F(UserCharacterKickTest, DestroyedContactCountsAsNone) {
    CharacterPhysics& lying = Bot("Lying", {5, 0, 1.2f});
    CharacterPhysics& other = Bot("Other", {6.2f, 0, 0});
    lying.knockedDown = true;
    Touch(lying);
    lying.object().Destroy();
    // One frame lets the destruction take effect before the tap begins.
    Frames(1);
    EXPECT_EQ(Kicked(Release()), &other);
}

TEST_F(UserCharacterKickTest, RealContactWithALyingCharacterIsRemembered) {
    // The radii add up to 1.0, more than the distance of 0.9, so physics itself reports the
    // contact. The bots placed 1.2 away in the other tests stay clear of the user.
    CharacterPhysics& lying = Bot("Lying", {5, 0, 0.9f});  // capsules of radius 0.5 overlap
    lying.knockedDown = true;
    Frames(3);
    EXPECT_EQ(kick->contactTarget(), &lying);
}

}  // namespace
