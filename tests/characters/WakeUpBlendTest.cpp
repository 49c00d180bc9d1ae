#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "PrefabArena.h"
#include "characters/StandUpState.h"
#include "characters/WakeUpBlend.h"
#include "engine/anim/Animator.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace {

using characters::Activity;
using engine::Vec3;
namespace math = engine::math;

struct Pose {
    Vec3 position{0.0f};
    engine::Quat rotation = math::Identity();
};

Pose WorldPose(const engine::Transform& t) {
    return {t.position(), t.rotation()};
}

float DegreesBetween(const engine::Quat& a, const engine::Quat& b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

/// On its left side, rolled 50 degrees of the way onto its back: 40 degrees short of lying straight.
const engine::Quat kOnItsSideRolled = math::Euler({0, 0, 90}) * math::AngleAxis(-50.0f, math::kUp);

/// A bot knocked down where it lies, until the frame it is turned upright.
class WakeUpBlendTest : public characters_test::PrefabArena {
protected:
    WakeUpBlendTest() : PrefabArena(8.0f) {}

    struct Lying {
        characters::Character* bot = nullptr;
        /// Hips and body as the frame before the turn left them.
        Pose hipsBefore;
        Pose bodyBefore;
    };

    /// `held` keeps the body in place, so that the roll stalls and it is turned at the tilt it has.
    Lying LieDownUntilTurned(const Vec3& at, const engine::Quat& rotation, bool held) {
        Lying lying;
        lying.bot = &Spawn("Lying", at, rotation);
        characters::CharacterPhysics& physics = PhysicsOf(*lying.bot);
        const engine::Transform& hips = *lying.bot->transform().Find("Model/Hips");
        Frames(1);
        physics.body->SetIsKinematic(held);
        // A push too weak to move it.
        physics.knockedDown = true;
        physics.pendingPush = {0.0f, 0.01f, 0.0f};
        physics.SetActivity(Activity::Pushed);
        for (int i = 0; i < 200 && !Turned(physics); ++i) {
            lying.hipsBefore = WorldPose(hips);
            lying.bodyBefore = WorldPose(lying.bot->transform());
            Frames(1);
        }
        EXPECT_TRUE(Turned(physics));
        return lying;
    }

    static bool InWakeUpClip(const characters::Character& bot) {
        const auto* animator = bot.transform().Find("Model")->object().GetComponent<engine::Animator>();
        return animator != nullptr && animator->GetCurrentState().IsName("StandUp");
    }

    static bool Turned(const characters::CharacterPhysics& physics) {
        const auto* standUp = dynamic_cast<const characters::StandUpState*>(physics.state());
        return standUp != nullptr && standUp->wakingUp;
    }
};

/// Drawn into a hidden window: the blend only moves what is drawn (skipped without a GL context).
class WakeUpBlendDrawnTest : public WakeUpBlendTest {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::Window::Settings settings;
        settings.width = 64;
        settings.height = 48;
        settings.hidden = true;
        window = engine::Window::Create(settings, &windowError);
    }
    // After every test's world, and its renderer, is gone.
    static void TearDownTestSuite() { window.reset(); }

    void SetUp() override {
        if (!window)
            GTEST_SKIP() << "no GL context: " << windowError;
        world.AddSystem<engine::RenderSystem>(*window);
    }

    static inline std::unique_ptr<engine::Window> window;
    static inline std::string windowError;
};

TEST_F(WakeUpBlendDrawnTest, TheModelGetsUpFromWhereItLayWithoutAJump) {
    struct Case {
        const char* name;
        Vec3 at;
        engine::Quat rotation;
        bool held;
        /// The least roll left at the turn.
        float leastTilt;
        /// The most the hips may turn from one frame to the next while the model eases into the clip.
        float largestTurn;
        /// Seconds until the model rests on the body again.
        float easedWithin;
    };
    const Case cases[] = {
        {"on its side, 40 degrees of roll left", {0, 0.35f, 0}, kOnItsSideRolled, false, 30, 8, 0.4f},
        {"propped up, the roll stalled", {0, 0.4f, 0}, math::Euler({-50, 0, 70}), true, 60, 15, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Lying lying = LieDownUntilTurned(c.at, c.rotation, c.held);
        characters::Character& bot = *lying.bot;
        characters::CharacterPhysics& physics = PhysicsOf(bot);
        engine::Transform& model = *bot.transform().Find("Model");
        const engine::Transform& hips = *model.Find("Hips");
        const engine::Transform& disc = *model.Find("Indicator");
        const auto* blend = model.object().GetComponent<characters::WakeUpBlend>();
        ASSERT_NE(blend, nullptr);
        ASSERT_GT(math::Angle(lying.bodyBefore.rotation * math::kForward, math::kDown), c.leastTilt)
            << "the roll left at the turn";
        ASSERT_GT(DegreesBetween(lying.bodyBefore.rotation, bot.transform().rotation()), c.leastTilt)
            << "the body itself jumps";

        // The frame of the turn shows the hips where the frame before did.
        EXPECT_LT(math::Distance(hips.position(), lying.hipsBefore.position), 0.03f);
        EXPECT_LT(DegreesBetween(hips.rotation(), lying.hipsBefore.rotation), 3.0f);
        EXPECT_GT(blend->weight(), 0.99f);

        // From there the model eases into the wake-up clip, however late it starts, and rests on the body
        // again; the disc lies flat under the body all along.
        float largestStep = 0.0f;
        float largestTurn = 0.0f;
        Pose drawn = WorldPose(hips);
        int frames = 0;
        for (; frames < 60 && (blend->weight() > 0.0f || !InWakeUpClip(bot)); ++frames) {
            Frames(1);
            largestStep = std::max(largestStep, math::Distance(hips.position(), drawn.position));
            largestTurn = std::max(largestTurn, DegreesBetween(hips.rotation(), drawn.rotation));
            drawn = WorldPose(hips);
            const Vec3 centre = bot.transform().TransformPoint(physics.body->centerOfMass());
            EXPECT_NEAR(disc.position().x, centre.x, 1e-3f);
            EXPECT_NEAR(disc.position().z, centre.z, 1e-3f);
            EXPECT_NEAR(disc.position().y, 0.02f, 1e-3f);
            EXPECT_NEAR(disc.up().y, 1.0f, 1e-4f);
        }
        EXPECT_LE(static_cast<float>(frames) * kFrame, c.easedWithin);
        EXPECT_LT(largestStep, 0.05f);
        EXPECT_LT(largestTurn, c.largestTurn);
        EXPECT_EQ(blend->weight(), 0.0f);
        EXPECT_EQ(model.localPosition(), Vec3(0.0f));
        EXPECT_EQ(model.localRotation(), math::Identity());
        bot.object().Destroy();
        Frames(1);
    }
}

// Seeded headless runs draw nothing: the model turns with the body as it always did.
TEST_F(WakeUpBlendTest, AHeadlessWorldLeavesTheModelOnTheBody) {
    const Lying lying = LieDownUntilTurned({0.0f, 0.35f, 0.0f}, kOnItsSideRolled, false);
    const engine::Transform& model = *lying.bot->transform().Find("Model");
    EXPECT_EQ(model.localPosition(), Vec3(0.0f));
    EXPECT_EQ(model.localRotation(), math::Identity());
    EXPECT_EQ(model.object().GetComponent<characters::WakeUpBlend>()->weight(), 0.0f);
}

}  // namespace
