/*
 * Checks the looks that go with a character: name label, clothing materials, footprints, leg
 * trails, state indicator, grave and glow. Most rigs are put together by hand, with a callback
 * given to MakeCharacter that hangs the extra parts on the rig while it is being built; only the
 * glow test loads prefabs. Footprints start from leg events raised by hand on rig.events;
 * CharacterTrail answers by placing the Step at nextStepIndex, and that print later fades through
 * a tween. Time moves only when a test calls Steps or RunFor, so results that need a wake, a
 * physics step or a fade are read after such a call.
 */
#include <gtest/gtest.h>

#include <string>

#include "CharacterRig.h"
#include "characters/ActivateTrails.h"
#include "characters/CharacterAppearance.h"
#include "characters/CharacterName.h"
#include "characters/CharacterTrail.h"
#include "characters/GlowEffect.h"
#include "characters/Grave.h"
#include "characters/Indicator_Chk.h"
#include "characters/Step.h"
#include "engine/anim/AnimComponents.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/WorldText.h"
#include "engine/tween/TweenSystem.h"

namespace characters_test {
namespace {

using characters::Activity;
namespace math = engine::math;

class NameLabelTest : public CharacterWorld {
protected:
    // The label starts as a child of the root, with the text on the same object as the
    // CharacterName; the test reads the text there after SetName.
    Rig MakeLabelled(const std::string& name, const Vec3& at) {
        return MakeCharacter(name, at, false, false, [this](Rig& rig) {
            engine::Object& label = Make("Name", rig.root, {0, 1, 0});
            label.AddComponent<engine::WorldText>();
            rig.character->characterName = label.AddComponent<characters::CharacterName>();
        });
    }
};

TEST_F(NameLabelTest, ShowsTheFlagTaggedNameAndFollowsTheOriginAtAHeightByScale) {
    Rig bot = MakeLabelled("Bot", {2, 0, 3});
    characters::CharacterName* label = bot.character->characterName.get();
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->object().activeSelf()) << "hidden until the match shows it";

    const std::string name = "<sprite=\"flags\" index=7> Ana";
    bot.character->SetName(name);
    EXPECT_EQ(label->object().GetComponent<engine::WorldText>()->text, name);

    // The first wake is what cuts the label loose and gives it its anchor, so neither check below
    // could come before this call.
    bot.character->ShowName(true);
    EXPECT_EQ(label->transform().parent(), nullptr) << "detached when it first wakes";
    EXPECT_EQ(label->anchor.get(), bot.physics->origin.get());

    // While the character stands, the label's height is measured from world zero and not from the
    // anchor: 1.4 at scale 1 and 1.4 * 1.5 = 2.1 at scale 1.5. Only x and z come from the origin
    // bone. The last scale, 1.5, stays in force for the fall below.
    for (const float scale : {1.0f, 1.5f}) {
        bot.root->transform().SetLocalScale(Vec3(scale));
        Steps(1);
        const Vec3 a = bot.physics->origin->transform().position();
        ExpectNear(label->transform().position(), {a.x, 1.4f * scale, a.z});
    }

    // Fallen: the label sinks with the anchor.
    bot.physics->SetActivity(Activity::Fall);
    // In Fall the height is added to the anchor's own y instead. The offset is still 2.1 because
    // the scale is still 1.5, so the label goes down together with the root placed at -3.
    bot.root->transform().SetPosition({2, -3, 3});
    Steps(1);
    const Vec3 a = bot.physics->origin->transform().position();
    ExpectNear(label->transform().position(), {a.x, a.y + 2.1f, a.z}, 1e-3f);

    // The label goes with the character even though it is no longer its child.
    const engine::Ref<engine::Object> labelObject(&label->object());
    // The Ref was taken while the label was alive and turns false once its object is destroyed.
    // The plain label pointer cannot show that and must not be used after this step.
    bot.character->RemoveFromLevel();
    Steps(1);
    EXPECT_FALSE(labelObject);
}

// Fills the third shoe slot with a name that belongs to neither set, so a change to that slot
// would show.
engine::Material LacesMaterial() {
    engine::Material laces;
    laces.name = "Laces";
    return laces;
}

// The match is exact and case-sensitive: "Sky" and the empty string both end up with the water
// materials, as "water" does.
TEST(CharacterAppearanceTest, OnlyExactlySkyPicksTheSkyMaterials) {
    engine::World world;
    engine::Object& root = world.scenes().active().CreateObject("Character");
    auto* legs = world.scenes().active().CreateObject("Legs", &root).AddComponent<engine::MeshRenderer>();
    auto* shoes = world.scenes().active().CreateObject("Shoes", &root).AddComponent<engine::MeshRenderer>();
    // Slot order matters: SetEnvironment writes the shoe material to slot 0 and the sole material
    // to slot 1, and must leave slot 2 alone.
    shoes->materials = {engine::Material{}, engine::Material{}, LacesMaterial()};
    auto* appearance = root.AddComponent<characters::CharacterAppearance>();
    appearance->legsSkyMaterial.name = "LegsSky";
    appearance->legsWaterMaterial.name = "LegsWater";
    appearance->shoesSkyMaterial.name = "ShoesSky";
    appearance->shoesWaterMaterial.name = "ShoesWater";
    appearance->soleSkyMaterial.name = "SoleSky";
    appearance->soleWaterMaterial.name = "SoleWater";
    appearance->legsRenderers = {legs};
    appearance->shoesRenderers = {shoes};

    // The same renderers go through all four cases in turn, so "water" right after "sky" also
    // shows that materials set earlier are replaced.
    for (const auto& [environment, sky] :
         {std::pair{"sky", true}, {"water", false}, {"Sky", false}, {"", false}}) {
        SCOPED_TRACE(environment);
        appearance->SetEnvironment(environment);
        EXPECT_EQ(legs->materials[0].name, sky ? "LegsSky" : "LegsWater");
        EXPECT_EQ(shoes->materials[0].name, sky ? "ShoesSky" : "ShoesWater");
        EXPECT_EQ(shoes->materials[1].name, sky ? "SoleSky" : "SoleWater");
        EXPECT_EQ(shoes->materials[2].name, "Laces");
    }
}

// Builds a walker whose footprints can be followed one by one. Tests raise the leg events
// themselves, so no running animation is needed.
class FootprintTest : public CharacterWorld {
protected:
    // Kept small so that the fourth footfall already wraps round to the first print.
    static constexpr int kRing = 3;

    /// A bot over an arena floor whose top is at `floorTop`, feet `footLift` above it, with a ring of
    /// footprints.
    Rig MakeWalker(float floorTop = 0.0f, float footLift = 0.05f) {
        engine::Object& floor = Make("Floor");
        floor.SetLayer(world.layers().NameToLayer("Arena"));
        // The box is one unit thick and placed by its centre, so it sits half a unit below the
        // wanted top: a floorTop of 2 puts the centre at 1.5.
        floor.transform().SetPosition({0, floorTop - 0.5f, 0});
        floor.AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
        Rig rig = MakeCharacter("Walker", {0, floorTop, 0}, false, false, [&](Rig& r) {
            trail = r.root->AddComponent<characters::CharacterTrail>();
            trail->animationsEvents = r.events;
            // The feet differ in both x and z, so the position of a print tells which leg placed
            // it.
            trail->leftLeg = &Make("FootL", r.root, {-0.2f, footLift, 0.1f});
            trail->rightLeg = &Make("FootR", r.root, {0.2f, footLift, -0.1f});
            for (int i = 0; i < kRing; ++i) {
                engine::Object& print = Make("Step" + std::to_string(i), r.root);
                print.AddComponent<engine::MeshRenderer>();
                trail->steps.emplace_back(print.AddComponent<characters::Step>());
                // Prints begin hidden under the root; a test can then read activeSelf as "has been
                // placed".
                print.SetActive(false);
            }
        });
        // Turned away from the default heading, so a print that ignored the walker's rotation
        // would fail the direction check.
        rig.root->transform().SetRotation(math::AngleAxis(30.0f, math::kUp));
        Steps(1);  // the floor joins the physics on its first step
        return rig;
    }

    // Valid only after MakeWalker, which sets trail, and for an index below kRing.
    characters::Step& StepAt(int i) { return *trail->steps[static_cast<std::size_t>(i)]; }

    // Points to the component on the walker's root, which belongs to that object; null until
    // MakeWalker has run.
    characters::CharacterTrail* trail = nullptr;
};

TEST_F(FootprintTest, StepsPlaceTheRingInTurnAndRecycleTheOldest) {
    Rig walker = MakeWalker();
    walker.events->LeftLegOnGround();
    characters::Step& first = StepAt(0);
    EXPECT_TRUE(first.object().activeSelf());
    EXPECT_EQ(first.transform().parent(), nullptr);
    // A print takes x and z from the foot but its height from kStepHeight, so the foot's lift of
    // 0.05 does not show in it.
    const Vec3 left = trail->leftLeg->transform().position();
    ExpectNear(first.transform().position(), {left.x, characters::CharacterTrail::kStepHeight, left.z});
    EXPECT_LT(math::Angle(first.transform().forward(), math::AngleAxis(30.0f, math::kUp) * math::kForward),
              0.01f);
    EXPECT_NEAR(first.alpha(), 0.1f, 1e-6f);

    walker.events->RightLegOnGround();
    walker.events->BothLegOnGround();  // left on the third print, right back on the first
    EXPECT_TRUE(StepAt(1).object().activeSelf());
    EXPECT_TRUE(StepAt(2).object().activeSelf());
    const Vec3 right = trail->rightLeg->transform().position();
    ExpectNear(first.transform().position(), {right.x, characters::CharacterTrail::kStepHeight, right.z});
    // Four placements over three prints: the index runs 0, 1, 2, 0 and then points at 1, the
    // oldest print still lying.
    EXPECT_EQ(trail->nextStepIndex, 1);
}

TEST_F(FootprintTest, APrintShowsForItsLifetimeThenFadesAndHides) {
    // The fade is a tween, so this system has to be in the world for the print to fade and hide.
    world.AddSystem<engine::TweenSystem>();
    Rig walker = MakeWalker();
    walker.events->RightLegOnGround();
    characters::Step& print = StepAt(0);
    const float lifetime = Settings().stepsLifeTimeDuration;
    const float fade = Settings().stepsDisappearDuration;

    // Stops a tenth of a second before the lifetime ends, where the print must still have its full
    // alpha of 0.1.
    world.RunFor(lifetime - 0.1f, kStep);
    EXPECT_NEAR(print.alpha(), 0.1f, 1e-6f);
    // The missing 0.1 s plus half the fade brings the clock to the middle of the fade, so alpha
    // must lie strictly between 0 and its starting 0.1.
    world.RunFor(0.1f + fade * 0.5f, kStep);
    EXPECT_TRUE(print.object().activeSelf());
    EXPECT_GT(print.alpha(), 0.0f);
    EXPECT_LT(print.alpha(), 0.1f);
    // Runs the other half of the fade and a tenth of a second more, so rounding in the step count
    // cannot leave the tween unfinished.
    world.RunFor(fade * 0.5f + 0.1f, kStep);
    EXPECT_FALSE(print.object().activeSelf());
    EXPECT_FALSE(print.fadeTween.active());

    // Ready to be placed again.
    walker.events->RightLegOnGround();
    walker.events->RightLegOnGround();
    walker.events->RightLegOnGround();
    // The index stood at 1 after the first footfall, so these three take prints 1, 2 and 0, and
    // only the last one reaches this print. Its alpha must be back at 0.1 although the fade had
    // run it down.
    EXPECT_TRUE(print.object().activeSelf());
    EXPECT_NEAR(print.alpha(), 0.1f, 1e-6f);
}

// One floor height and foot lift, with whether a footfall there should leave a print.
struct FloorCase {
    float floorTop;
    float footLift;
    bool placed;
};

class FootprintFloorTest : public FootprintTest, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(FootprintFloorTest, OnlyAFloorWithinAUnitOfTheFootTakesAPrintAlwaysDrawnAtTheSameHeight) {
    const FloorCase& c = GetParam();
    Rig walker = MakeWalker(c.floorTop, c.footLift);
    walker.events->LeftLegOnGround();
    EXPECT_EQ(StepAt(0).object().activeSelf(), c.placed);
    // A footfall that finds no floor must not use up a place in the ring, so the index stays at 0.
    EXPECT_EQ(trail->nextStepIndex, c.placed ? 1 : 0);
    if (c.placed) {
        EXPECT_NEAR(StepAt(0).transform().position().y, characters::CharacterTrail::kStepHeight, 1e-6f);
    }
}

// What counts is the gap between foot and floor, not the foot's world height: a lift of 0.5 is
// near enough and 1.5 is too far, while the foot at 2.2 over a floor at 2 is only 0.2 away. That
// last print is still drawn at kStepHeight, not on top of the raised floor.
INSTANTIATE_TEST_SUITE_P(Floors, FootprintFloorTest,
                         ::testing::Values(FloorCase{0.0f, 0.5f, true}, FloorCase{0.0f, 1.5f, false},
                                           FloorCase{2.0f, 0.2f, true}));

class StateBehaviourTest : public CharacterWorld {};

TEST_F(StateBehaviourTest, TrailsAndIndicatorFollowTheEnteredState) {
    Rig rig = MakeCharacter("Bot", {0, 0, 0}, false, false, [this](Rig& r) {
        r.events->Trail_L = &Make("Trail_L", r.model);
        r.events->Trail_R = &Make("Trail_R", r.model);
    });
    const engine::AnimatorStateInfo info;
    characters::ActivateTrails trails;
    trails.OnOff = false;
    // The state behaviour is called directly, so the test needs no animator transition to enter
    // the state.
    trails.OnStateEnter(*rig.animator, info);
    EXPECT_FALSE(rig.events->Trail_L->activeSelf());
    EXPECT_FALSE(rig.events->Trail_R->activeSelf());
    trails.OnOff = true;
    trails.OnStateEnter(*rig.animator, info);
    EXPECT_TRUE(rig.events->Trail_L->activeSelf());
    EXPECT_TRUE(rig.events->Trail_R->activeSelf());

    auto* indicator = rig.model->transform().Find("Indicator")->object().GetComponent<engine::MeshRenderer>();
    // State 0 refuses later changes, so the sequence must begin from another value. The cases
    // below share this rig and depend on their order.
    rig.events->Indicator_State = 1;
    characters::Indicator_Chk check;
    // 2 hides; 1 shows again; 0 hides and freezes it; a later 1 changes nothing.
    for (const auto& [onOff, state, shown] :
         {std::tuple{2, 2, false}, {1, 1, true}, {0, 0, false}, {1, 0, false}}) {
        SCOPED_TRACE(onOff);
        check.OnOff = onOff;
        check.OnStateEnter(*rig.animator, info);
        EXPECT_EQ(check.ca.get(), rig.events);
        EXPECT_EQ(rig.events->Indicator_State, state);
        EXPECT_EQ(indicator->enabled(), shown);
    }
}

class GraveAndGlowTest : public CharacterWorld {};

TEST_F(GraveAndGlowTest, AGraveRemovesABotThatTouchesItAndSparesThePlayer) {
    engine::Object& grave = Make("Grave");
    // The box spans x from -3 to 3 with its top at 0.5, so both characters, at x -1.5 and 1.5 and
    // y 0.6, are over the same grave and drop onto it once gravity is on.
    grave.AddComponent<engine::BoxCollider>()->SetSize({6, 1, 1});
    grave.AddComponent<characters::Grave>();
    Rig bot = MakeCharacter("Bot", {-1.5f, 0.6f, 0});
    Rig user = MakeCharacter("User", {1.5f, 0.6f, 0}, true);
    bot.body->SetUseGravity(true);
    user.body->SetUseGravity(true);
    // The bot's object is expected to be destroyed, so it is watched through a Ref; bot.root must
    // not be read after the steps.
    const engine::Ref<engine::Object> botObject(bot.root);
    Steps(30);
    EXPECT_FALSE(botObject);
    EXPECT_TRUE(user.root->alive());
    EXPECT_FALSE(user.root->destroyRequested());
}

TEST_F(GraveAndGlowTest, EveryEntryIntoTheGlowVolumeSetsTheGlowTrigger) {
    // Prefabs name their components, so the types have to be registered before the library can
    // build any of them.
    engine::ComponentRegistry registry;
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterRenderComponents(registry);
    engine::RegisterAnimComponents(registry);
    characters::RegisterCharactersComponents(registry);
    engine::AssetFolder folder;
    engine::PrefabLibrary prefabs(folder, registry);
    std::string error;
    // These three need only load; the error text tells which part of a prefab failed.
    for (const char* name : {"fx/Footprint", "fx/Grave", "fx/NameLabel"})
        EXPECT_NE(prefabs.Instantiate(world.scenes().active(), name, nullptr, &error), nullptr) << error;
    engine::Object* glow = prefabs.Instantiate(world.scenes().active(), "fx/Glow", nullptr, &error);
    ASSERT_NE(glow, nullptr) << error;
    auto* effect = glow->GetComponent<characters::GlowEffect>();
    ASSERT_NE(effect, nullptr);
    ASSERT_TRUE(effect->glowAnimator);
    ASSERT_NE(effect->glowAnimator->controller(), nullptr) << "the Glow controller loads";

    // A plain rigid body with a sphere is enough to set off the glow; it need not be a character.
    // It starts above the volume and falls in, and the check before the steps shows that the
    // trigger was not already set.
    engine::Object& ball = Make("Ball");
    ball.transform().SetPosition({0, 3, 0});
    ball.AddComponent<engine::Rigidbody>();
    ball.AddComponent<engine::SphereCollider>();
    EXPECT_FALSE(effect->glowAnimator->GetBool(characters::GlowEffect::glowHash));
    Steps(60);
    EXPECT_TRUE(effect->glowAnimator->GetBool(characters::GlowEffect::glowHash));
}

}  // namespace
}  // namespace characters_test
