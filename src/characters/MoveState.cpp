#include "characters/MoveState.h"

#include "characters/CharacterInput.h"
#include "characters/CharacterKick.h"
#include "characters/CharacterPhysics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace characters {

MoveState::MoveState(CharacterPhysics& owner) : CharacterState(owner) {
    if (owner.body != nullptr)
        owner.body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX |
                                   engine::RigidbodyConstraints::FreezeRotationZ);
    if (owner.animator)
        owner.animator->SetBool(movingHash, true);
    if (owner.input != nullptr)
        owner.input->Clear();
    if (owner.animationsEvents)
        owner.animationsEvents->BothLegOnGround();
}

void MoveState::Tick() {
    CharacterPhysics& physics = characterPhysics();
    physics.kickTarget = physics.kick != nullptr ? physics.kick->FindTarget() : nullptr;
    if (physics.kickTarget) {
        // The kick wins over this frame's steering.
        physics.SetActivity(physics.kickTarget->IsKnockedDown() ? Activity::BottomKick : Activity::Kick);
        return;
    }
    direction_ = physics.input != nullptr ? physics.input->movingDirection() : engine::Vec3(0.0f);
}

void MoveState::PhysicsTick() {
    CharacterPhysics& physics = characterPhysics();
    engine::Rigidbody* body = physics.body;
    if (body == nullptr)
        return;
    const engine::Transform& self = physics.transform();
    const float yaw = self.eulerAngles().y;
    const bool tilted = IsTilted(self);
    // A body left pitched by a kick would turn the run upward and climb into the air: the run always
    // takes the heading alone.
    const engine::Vec3 forward =
        tilted ? engine::math::Euler(engine::Vec3(0.0f, yaw, 0.0f)) * engine::math::kForward : self.forward();
    // On another's head the run goes straight on and off it: steering there, say toward the one below, could
    // keep it up for good.
    const bool onFooting = Recently(physics.footingContactTime);
    const bool onCharacter = onFooting && !Recently(physics.groundContactTime);
    Turn(*body, yaw, forward, tilted, onCharacter);
    const engine::Vec3 down(0.0f, -kExtraGravity, 0.0f);
    if (onFooting) {
        // Run toward the front (the negative forward axis), pressed to the ground.
        body->AddForce(down - kRunAcceleration * forward, engine::ForceMode::Acceleration);
        body->SetVelocity(engine::math::ClampMagnitude(body->velocity(), physics.maxSpeed));
    } else {
        // Nothing to run on (a push ended in mid-air, a run past the edge): no run, which would hold the
        // body up against an edge, and no limit on the fall, which would let it sink slowly through the air.
        body->AddForce(down, engine::ForceMode::Acceleration);
        const engine::Vec3 velocity = body->velocity();
        const engine::Vec3 across =
            engine::math::ClampMagnitude(engine::Vec3(velocity.x, 0.0f, velocity.z), physics.maxSpeed);
        body->SetVelocity(engine::Vec3(across.x, velocity.y, across.z));
    }
    body->SetAngularVelocity(engine::Vec3(0.0f));
}

void MoveState::Turn(engine::Rigidbody& body, float yaw, const engine::Vec3& forward, bool tilted,
                     bool keepHeading) const {
    if (!keepHeading && !engine::math::ApproximatelyEqual(direction_, engine::Vec3(0.0f))) {
        // Turn at once: the yaw that puts the forward axis along the steering, tilt dropped.
        const float angle = engine::math::Angle(direction_, forward);
        const engine::Vec3 side = glm::cross(direction_, forward);
        const float target = side.y >= 0.0f ? yaw - angle : yaw + angle;
        body.MoveRotation(engine::math::Euler(engine::Vec3(0.0f, target, 0.0f)));
    } else if (tilted) {
        body.MoveRotation(engine::math::Euler(engine::Vec3(0.0f, yaw, 0.0f)));
    }
}

bool MoveState::Recently(float contactTime) const {
    return characterPhysics().time().time - contactTime <= kAirborneSeconds;
}

bool MoveState::IsTilted(const engine::Transform& transform) {
    return transform.up().y < kUprightCosine;
}

void MoveState::Push(Character* pusher, const engine::Vec3& force) {
    CharacterState::Push(pusher, force);
    // A fence pushes a runner nowhere.
    if (pusher == nullptr)
        return;
    CharacterPhysics& physics = characterPhysics();
    physics.lastPusher = pusher;
    physics.pendingPush = force;
    if (physics.animator)
        physics.animator->SetBool(movingHash, false);
    physics.SetActivity(Activity::Pushed);
}

void MoveState::OnWin() {
    CharacterPhysics& physics = characterPhysics();
    if (physics.animator)
        physics.animator->SetBool(movingHash, false);
    physics.SetActivity(Activity::Celebrate);
}

}  // namespace characters
