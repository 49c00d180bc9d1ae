#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"

namespace {

using engine::Vec3;

/// Character-sized capsules dropped on a floor: upright, tilted onto their rounded end, lying.
class LandingTest : public physics_test::PhysicsFixture {
protected:
    static constexpr float kRadius = 0.3f;
    static constexpr float kHeight = 1.2f;

    /// The capsule's lowest point: its lower or upper end, less the radius.
    static float Lowest(const engine::Object& o) {
        const engine::Transform& t = o.transform();
        const Vec3 centre = t.TransformPoint({0, kHeight * 0.5f, 0});
        const Vec3 half = t.rotation() * Vec3(0, kHeight * 0.5f - kRadius, 0);
        return std::min(centre.y - half.y, centre.y + half.y) - kRadius;
    }

    engine::Object& Capsule(float tiltDegrees, float gap) {
        engine::Object& o = Make("capsule", {0, 5, 0});
        auto* capsule = o.AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(kRadius);
        capsule->SetHeight(kHeight);
        capsule->SetCenter({0, kHeight * 0.5f, 0});
        capsule->SetFriction(0.2f);
        engine::Rigidbody& rb = Body(o);
        rb.SetDrag(2.0f);
        rb.SetAngularDrag(1.0f);
        o.transform().SetEulerAngles({tiltDegrees, 0, 0});
        o.transform().SetPosition({0, 5, 0});
        o.transform().SetPosition({0, 5 + gap - Lowest(o), 0});
        return o;
    }
};

TEST_F(LandingTest, AHardLandingNeverLeavesTheCapsuleDeepInTheFloor) {
    Ground(0.0f, {15, 1, 15});
    for (const float tilt : {0.0f, 30.0f, 90.0f}) {
        for (const float drop : {1.0f, 3.5f, 6.0f}) {
            // Where in a step the floor is met.
            for (const float gap : {0.2f, 0.205f, 0.21f, 0.215f}) {
                SCOPED_TRACE(::testing::Message() << "tilt " << tilt << " drop " << drop << " gap " << gap);
                engine::Object& o = Capsule(tilt, gap);
                o.GetComponent<engine::Rigidbody>()->SetVelocity({0, -std::sqrt(2.0f * 9.81f * drop), 0});
                float deepest = 0.0f;
                int stepsDeep = 0;
                for (int i = 0; i < 50; ++i) {
                    Steps(1);
                    deepest = std::min(deepest, Lowest(o));
                    stepsDeep += Lowest(o) < -0.01f ? 1 : 0;
                }
                // The step that meets the floor may end inside it (by up to the fall of one step); the
                // overlap is gone within a few steps, not a fifth of a second.
                EXPECT_GT(deepest, -0.16f);
                EXPECT_LE(stepsDeep, 4);
                EXPECT_NEAR(Lowest(o), 0.0f, 0.01f);  // at rest on the floor, not above it
                o.Destroy();
                Steps(1);
            }
        }
    }
}

}  // namespace
