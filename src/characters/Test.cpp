/*
 * Tries out standing a body up by keys. `Update` reads the keys, and `tumbling` carries the
 * request over to `FixedUpdate`, where `Roll` pushes the body step by step and clears the flag
 * after the final turn. The other key acts at once and doesn't touch the flag.
 */
#include "characters/Test.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"

namespace characters {

using engine::Vec3;
namespace math = engine::math;

void Test::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("lb", lb);
    visitor.Field("rb", rb);
    visitor.Field("lf", lf);
    visitor.Field("rf", rf);
    visitor.Field("origin", origin);
    visitor.Field("tumbling", tumbling);
}

void Test::Update() {
    const auto* input = world().FindSystem<engine::InputSystem>();
    if (input == nullptr)
        return;
    // The press lasts one frame but the roll takes many physics steps, so the flag stays set until
    // `Roll` finishes.
    if (input->GetKeyDown("d"))
        tumbling = true;
    if (input->GetKeyDown("a"))
        TurnUprightAboutOrigin();
}

void Test::TurnUprightAboutOrigin() {
    const float angle = math::Angle(transform().up(), math::kUp);
    std::ostringstream line;
    line << angle;
    // Logged before the origin check, so the angle appears even when there is no bone to turn
    // about.
    log().Info(line.str());
    if (!origin)
        return;
    const engine::Transform& pivot = origin->transform();
    transform().RotateAround(pivot.position(), pivot.right(), angle);
}

void Test::FixedUpdate() {
    if (tumbling)
        Roll();
}

void Test::Roll() {
    auto* body = GetComponent<engine::Rigidbody>();
    if (body == nullptr)
        return;
    engine::Transform& t = transform();
    const float tilt = math::Angle(t.forward(), math::kDown);
    const float leftUp = math::Angle(-t.right(), math::kUp);
    const float rightUp = math::Angle(t.right(), math::kUp);
    // The higher side decides which foot bone the body pivots about or is pushed at.
    const bool rightHigher = leftUp >= rightUp;

    // The last few degrees are turned in one go about the bone on the lower side: with the right
    // side higher and a tilt of 4, by -4 about `lb`.
    if (tilt <= kSnapAngle) {
        body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX |
                             engine::RigidbodyConstraints::FreezeRotationZ);
        const engine::Ref<engine::Object>& pivotBone = rightHigher ? lb : rb;
        if (pivotBone) {
            const engine::Transform& pivot = pivotBone->transform();
            t.RotateAround(pivot.position(), pivot.up(), rightHigher ? -tilt : tilt);
        }
        body->SetVelocity(Vec3(0.0f));
        body->SetAngularVelocity(Vec3(0.0f));
        tumbling = false;
        return;
    }

    const Vec3 velocity = body->velocity();
    // The limit is squared, so the body must be slower than about 1.26 units per second.
    if (glm::dot(velocity, velocity) > kMaxRollSquaredSpeed)
        return;
    const engine::Ref<engine::Object>& pushBone = rightHigher ? rf : lf;
    if (!pushBone)
        return;
    const engine::Transform& bone = pushBone->transform();
    // At a tilt of 90 degrees the factor is 90 × 0.015 = 1.35, and it shrinks as the body comes
    // round.
    body->AddForceAtPosition(bone.forward() * (tilt * kRollForceFactor),
                             bone.position() + kForceLift * bone.up(), engine::ForceMode::Force);
}

}  // namespace characters
