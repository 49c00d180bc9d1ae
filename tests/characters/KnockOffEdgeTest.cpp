#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrefabArena.h"
#include "characters/CharacterKickTarget.h"
#include "characters/CharacterTrail.h"
#include "characters/Step.h"
#include "engine/render/Trail.h"
#include "screens/VictimAddedAnimation.h"

namespace {

using characters::Activity;
using engine::Vec3;

/// Two fighters on a small floor: the near edge is half a unit behind the victim.
class KnockOffEdgeTest : public characters_test::PrefabArena {
protected:
    static constexpr float kHalfFloor = 2.0f;
    KnockOffEdgeTest() : PrefabArena(kHalfFloor) {}
};

// One fighter kicks another standing near the edge: the kick throws it off the floor into the hole, the
// fall is announced once, and the kicker is credited, grows and shows its "+1".
TEST_F(KnockOffEdgeTest, AKickOverTheEdgeEndsInAFallCreditedToTheKicker) {
    // The victim stands half a unit from the near edge, the kicker just behind it, inside the knock-down
    // distance, facing the edge (a character's front is its negative forward axis).
    characters::Character& victim = Spawn("Victim", {0.0f, 0.05f, -kHalfFloor + 0.5f});
    characters::Character& kicker = Spawn("Kicker", {0.0f, 0.05f, -kHalfFloor + 1.15f});
    characters::CharacterPhysics& victimPhysics = PhysicsOf(victim);
    characters::CharacterPhysics& kickerPhysics = PhysicsOf(kicker);
    auto* popUp = kicker.victimAddedAnimation.get();
    ASSERT_NE(popUp, nullptr) << "the prefab links the pop-up";
    ASSERT_FALSE(popUp->object().activeSelf());

    std::vector<characters::Character*> fallen;
    victim.OnFallenDown.Add(this, [&fallen](characters::Character& c) { fallen.push_back(&c); });
    kicker.OnFallenDown.Add(this, [&fallen](characters::Character& c) { fallen.push_back(&c); });

    // The victim runs toward the kicker (it must be moving to take a kick); the kicker holds its ground
    // so that it stays on the floor after the kick.
    victim.transform().SetRotation(engine::math::Euler(Vec3(0.0f, 180.0f, 0.0f)));
    kickerPhysics.body->SetIsKinematic(true);
    Frames(3);  // settled on the floor, past the first frames' leg-hit debounce
    victim.LetMove();
    Frames(1);
    ASSERT_EQ(victimPhysics.activity(), Activity::Move);

    kickerPhysics.kickTarget = std::make_shared<characters::CharacterKickTarget>(victimPhysics);
    kickerPhysics.SetActivity(Activity::Kick);

    std::vector<Activity> route{victimPhysics.activity()};
    for (int i = 0; i < 400 && fallen.empty(); ++i) {
        Frames(1);
        if (route.back() != victimPhysics.activity())
            route.push_back(victimPhysics.activity());
    }
    ASSERT_EQ(fallen.size(), 1u) << "the victim fell within 8 s";
    EXPECT_EQ(fallen.front(), &victim);
    EXPECT_EQ(route, (std::vector<Activity>{Activity::Move, Activity::Pushed, Activity::Fall}));
    EXPECT_FALSE(victim.alive());
    EXPECT_LT(victim.transform().position().y, -1.0f);

    EXPECT_EQ(kicker.victimsTotal(), 1);
    EXPECT_EQ(kicker.pointsTotal(), 1);
    EXPECT_TRUE(kicker.alive());
    const float scaleWhenCredited = kicker.transform().localScale().x;
    EXPECT_TRUE(popUp->object().activeSelf());
    ASSERT_TRUE(popUp->amountLabel && popUp->amountShadow);
    EXPECT_EQ(popUp->amountLabel->text, "+1");
    EXPECT_EQ(popUp->amountShadow->text, "+1");

    // The growth tween has run by a second later: one step bigger.
    Frames(50);
    EXPECT_NEAR(kicker.transform().localScale().x,
                scaleWhenCredited + game::GameSettings::instanceOrDefaults().characterScaleDelta, 1e-3f);
    // The pop-up has run its 1.25 s and hidden itself; the fall was not announced again.
    Frames(30);
    EXPECT_FALSE(popUp->object().activeSelf());
    EXPECT_EQ(fallen.size(), 1u);
    victim.OnFallenDown.RemoveAll(this);
    kicker.OnFallenDown.RemoveAll(this);
}

// The looks the prefab wires: both leg trails emit when switched on, footprints land while the character
// runs over the floor, and the bones the stand-up relies on are there.
TEST_F(KnockOffEdgeTest, TheRunningPrefabLeavesFootprintsAndTrails) {
    characters::Character& runner = Spawn("Runner", {0.0f, 0.05f, 1.5f});
    auto* trail = runner.object().GetComponent<characters::CharacterTrail>();
    ASSERT_NE(trail, nullptr);
    ASSERT_GE(trail->steps.size(), 4u);
    for (const auto& step : trail->steps)
        ASSERT_TRUE(step);
    auto& physics = PhysicsOf(runner);
    ASSERT_TRUE(physics.animationsEvents);
    for (const auto* legTrail : {&physics.animationsEvents->Trail_L, &physics.animationsEvents->Trail_R}) {
        ASSERT_TRUE(*legTrail);
        auto* effect = (*legTrail)->GetComponent<engine::Trail>();
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(effect->emitting) << "switching the object on is all it takes";
    }
    ASSERT_TRUE(physics.origin);
    EXPECT_NEAR(glm::dot(physics.origin->transform().forward(), runner.transform().forward()), -1.0f, 1e-4f)
        << "the origin bone faces the other way, so turning about its right axis lifts a body on its back";

    runner.LetMove();
    Frames(40);  // 0.8 s of running toward the far side, over the floor
    EXPECT_EQ(physics.activity(), Activity::Move);
    EXPECT_TRUE(physics.animationsEvents->Trail_L->activeSelf());
    int placed = 0;
    for (const auto& step : trail->steps) {
        if (step->object().activeSelf()) {
            ++placed;
            EXPECT_NEAR(step->transform().position().y, characters::CharacterTrail::kStepHeight, 1e-4f);
            EXPECT_EQ(step->transform().parent(), nullptr) << "a placed footprint stays where it was put";
        }
    }
    EXPECT_GE(placed, 2);
}

}  // namespace
