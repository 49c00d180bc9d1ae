/*
 * Gets a lying body back on its feet in two phases, told apart by `wakingUp`. In the first,
 * physics steps roll the body by a force at a foot bone until the tilt is small or the roll has
 * stalled; `TurnUpright` then moves the transform directly and subscribes to the end of the
 * wake-up animation. In the second, the body is held still until that event leads to
 * `nextActivity`. The finished animation and a push both remove the subscription before changing
 * the activity.
 */
#include "characters/StandUpState.h"

#include "characters/Character.h"
#include "characters/CharacterAnimationsEvents.h"
#include "characters/CharacterPhysics.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/GameSettings.h"

namespace characters {

namespace math = engine::math;

StandUpState::StandUpState(CharacterPhysics& owner) : CharacterState(owner) {
    nextActivity = Activity::Move;
    gameSettings = &characterPhysics().settings();
    // The body keeps its free rotation, the limp pose and the knocked-down flag that the push left.
    if (characterPhysics().body != nullptr)
        characterPhysics().body->SetVelocity(engine::Vec3(0.0f));
}

void StandUpState::PhysicsTick() {
    CharacterPhysics& physics = characterPhysics();
    engine::Rigidbody* body = physics.body;
    if (body == nullptr)
        return;
    // Both velocities are cleared again in each step, so gravity and contacts can't build up
    // motion while the animation plays.
    if (wakingUp) {
        body->SetAngularVelocity(engine::Vec3(0.0f));
        body->SetVelocity(engine::Vec3(0.0f));
        return;
    }
    const engine::Transform& t = physics.transform();
    // The tilt is 0 with the forward axis straight down and 180 with it straight up, as when lying
    // on the back.
    const float tilt = math::Angle(t.forward(), math::kDown);
    const float leftUp = math::Angle(-t.right(), math::kUp);
    const float rightUp = math::Angle(t.right(), math::kUp);
    // The right side at least as high as the left.
    const bool rightHigher = leftUp >= rightUp;

    const engine::Vec3 velocity = body->velocity();
    const bool slowEnoughToRoll = glm::dot(velocity, velocity) <= kMaxRollSquaredSpeed;
    // Once the angle is reached, the stall count is no longer consulted.
    if (tilt <= gameSettings->wakeUpManualRotationAngle || RollStalled(tilt, slowEnoughToRoll)) {
        TurnUpright(tilt, rightHigher);
        return;
    }
    if (!slowEnoughToRoll)
        return;
    const engine::Ref<engine::Object>& bone = rightHigher ? physics.rf : physics.lf;
    if (!bone)
        return;
    const engine::Transform& b = bone->transform();
    // The force grows with the tilt: at 90 degrees it is nine times that at 10.
    body->AddForceAtPosition(b.forward() * tilt * gameSettings->wakeUpRotationForce, b.position(),
                             engine::ForceMode::Force);
}

// Progress is measured against the best tilt so far. With a best of 120, a tilt of 118.5 becomes
// the new best and restarts the clock, while 119.5 lets it run on. Steps with a fast body neither
// add time nor reset it.
bool StandUpState::RollStalled(float tilt, bool slowEnoughToRoll) {
    if (tilt < bestTilt_ - kRollProgressAngle) {
        bestTilt_ = tilt;
        stalledSeconds_ = 0.0f;
        return false;
    }
    if (slowEnoughToRoll)
        stalledSeconds_ += characterPhysics().time().fixedDeltaTime;
    return stalledSeconds_ >= kStalledRollSeconds;
}

// The order matters: the first turn uses the bone on the lower side and takes out the tilt, and
// the second measures its angle to vertical from the result. A missing bone skips its turn.
void StandUpState::TurnUpright(float tilt, bool rightHigher) {
    CharacterPhysics& physics = characterPhysics();
    engine::Rigidbody* body = physics.body;
    engine::Transform& t = physics.transform();
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX |
                         engine::RigidbodyConstraints::FreezeRotationZ);
    const engine::Ref<engine::Object>& pivotBone = rightHigher ? physics.lb : physics.rb;
    if (pivotBone) {
        const engine::Transform& pivot = pivotBone->transform();
        t.RotateAround(pivot.position(), pivot.up(), rightHigher ? -tilt : tilt);
    }
    body->SetVelocity(engine::Vec3(0.0f));
    body->SetAngularVelocity(engine::Vec3(0.0f));
    if (physics.origin) {
        const engine::Transform& pivot = physics.origin->transform();
        t.RotateAround(pivot.position(), pivot.right(), math::Angle(t.up(), math::kUp));
    }
    StraightenUp(t);
    // Only the height changes: (3, 0.6, -2) becomes (3, 0.1, -2).
    const engine::Vec3 p = t.position();
    t.SetPosition({p.x, kStandHeight, p.z});
    physics.knockedDown = false;
    if (physics.animator) {
        physics.animator->SetBool(jerkingHash, false);
        physics.animator->SetTrigger(wakeUpHash);
    }
    // Registered under `this`, the key that `RemoveAll` later uses; the callback holds a bare
    // pointer to this state and must not outlive it.
    if (physics.animationsEvents)
        physics.animationsEvents->OnWakeUpAnimationFinished.Add(this,
                                                                [this] { HandleWakeUpAnimationFinished(); });
    // Keeps later steps from turning the body and subscribing a second time.
    wakingUp = true;
}

void StandUpState::StraightenUp(engine::Transform& t) {
    // The two turns above stand a body up exactly only when it lay flat on its front; one turned up from
    // a pitched pose (or a roll that stalled) is left leaning by what its pitch added to the tilt.
    engine::Vec3 heading = t.forward();
    // Dropping the height keeps the compass direction: a forward axis of (0, -0.6, 0.8) becomes
    // (0, 0, 1) once normalised.
    heading.y = 0.0f;
    // A vertical forward axis has no heading, and normalising a zero vector would give invalid
    // numbers, so the rotation then stays as it is.
    if (glm::dot(heading, heading) > 1e-6f)
        t.SetRotation(math::LookRotation(glm::normalize(heading), math::kUp));
}

void StandUpState::HandleWakeUpAnimationFinished() {
    CharacterPhysics& physics = characterPhysics();
    if (physics.animationsEvents)
        physics.animationsEvents->OnWakeUpAnimationFinished.RemoveAll(this);
    physics.SetActivity(nextActivity);
}

void StandUpState::Push(Character* pusher, const engine::Vec3& force) {
    CharacterState::Push(pusher, force);
    CharacterPhysics& physics = characterPhysics();
    if (physics.animationsEvents)
        physics.animationsEvents->OnWakeUpAnimationFinished.RemoveAll(this);
    // Also without a pusher: a fence push clears the credit for a later fall.
    physics.lastPusher = engine::Ref<Character>(pusher);
    // Pusher and push are stored before the change of activity because the pushed state reads both
    // in its constructor. `knockedDown` is left alone: still set before the upright turn, cleared
    // after it.
    physics.pendingPush = force;
    physics.SetActivity(Activity::Pushed);
}

}  // namespace characters
