#include <cmath>

#include "PlayerTestWorld.h"
#include "characters/BotCharacter.h"
#include "characters/CharacterEyes.h"
#include "engine/core/Math.h"
#include "engine/physics/SphereCollider.h"

using engine::Vec3;

namespace {

/// The seeing bot stands at the origin with the identity rotation: it looks along −z.
class CharacterEyesTest : public player_testing::PlayerTestWorld {
protected:
    void SetUp() override {
        seer = &MakeCharacter<characters::BotCharacter>("Seer", {0, 0, 0});
        eyes = seer->GetComponent<characters::CharacterEyes>();
    }
    characters::BotCharacter* seer = nullptr;
    characters::CharacterEyes* eyes = nullptr;
};

TEST_F(CharacterEyesTest, FieldOfViewAndSphere) {
    struct Case {
        const char* name;
        Vec3 at;
        bool inView;  // FindTargetInsideFieldOfView
        bool around;  // FindTargetAround and the list
    };
    const Case cases[] = {
        {"ahead", {0, 0, -2}, true, true},
        {"ahead and aside, within 60 degrees", {1.5f, 0, -1.5f}, true, true},
        {"aside, past 60 degrees", {2, 0, -0.5f}, false, true},
        {"directly behind", {0, 0, 2}, false, true},
        {"out of the sphere", {0, 0, -6}, false, false},
    };
    auto& target = MakeCharacter<characters::BotCharacter>("Target", {0, 0, -2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target.transform().SetPosition(c.at);
        Frames(1);
        EXPECT_EQ(eyes->FindTargetInsideFieldOfView(5.0f) == &target.transform(), c.inView);
        EXPECT_EQ(eyes->FindTargetAround(5.0f) == &target.transform(), c.around);
        EXPECT_EQ(eyes->FindAllTargetInsideFieldOfView(5.0f).size(), c.around ? 1u : 0u);
    }
}

TEST_F(CharacterEyesTest, BehindIsNeverInViewWhateverTheRadius) {
    MakeCharacter<characters::BotCharacter>("Behind", {0, 0, 3});
    Frames(1);
    EXPECT_EQ(eyes->FindTargetInsideFieldOfView(100.0f), nullptr);
    EXPECT_NE(eyes->FindTargetAround(100.0f), nullptr);
}

TEST_F(CharacterEyesTest, TheLimitOfTheFieldOfViewCountsAsInside) {
    auto& target = MakeCharacter<characters::BotCharacter>("Edge", {1.7f, 0, -1.1f});
    Frames(1);
    // A field of view whose half is exactly the target's angle off the looking direction.
    const float angle = engine::math::Angle(target.transform().position(), Vec3(0, 0, -1));
    game::GameSettings::instance()->characterFieldOfView = angle * 2.0f;
    EXPECT_TRUE(eyes->IsInsideFieldOfView(target.transform()));
    EXPECT_EQ(eyes->FindTargetInsideFieldOfView(5.0f), &target.transform());
    game::GameSettings::instance()->characterFieldOfView = std::nextafter(angle * 2.0f, 0.0f);
    EXPECT_FALSE(eyes->IsInsideFieldOfView(target.transform()));
    EXPECT_EQ(eyes->FindTargetInsideFieldOfView(5.0f), nullptr);
}

TEST_F(CharacterEyesTest, SelfIsNeverFoundAndTwoCollidersAreListedTwice) {
    // The seer's own extra collider lies in the sphere too.
    engine::Object& ownHead = Make("Head");
    ownHead.transform().SetParent(&seer->transform(), false);
    ownHead.SetLayer(characterLayer);
    ownHead.AddComponent<engine::SphereCollider>();

    auto& twoColliders = MakeCharacter<characters::BotCharacter>("Two", {0, 0, -2});
    engine::Object& head = Make("Head");
    head.transform().SetParent(&twoColliders.transform(), false);
    head.transform().SetLocalPosition({0, 1, 0});
    head.SetLayer(characterLayer);
    head.AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    Frames(1);

    const auto all = eyes->FindAllTargetInsideFieldOfView(5.0f);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], &twoColliders.transform());
    EXPECT_EQ(all[1], &twoColliders.transform());
}

TEST_F(CharacterEyesTest, NobodyNear) {
    Frames(1);
    EXPECT_EQ(eyes->FindTargetInsideFieldOfView(5.0f), nullptr);
    EXPECT_EQ(eyes->FindTargetAround(5.0f), nullptr);
    EXPECT_TRUE(eyes->FindAllTargetInsideFieldOfView(5.0f).empty());
}

}  // namespace
