/*
 * Keeps a character standing still by zeroing its body's velocities on entry and again on each
 * physics tick, until a win switches it to Celebrate.
 */
#include "characters/IdleState.h"

#include "characters/CharacterPhysics.h"

namespace characters {

namespace {

void Stop(engine::Rigidbody* body) {
    if (body == nullptr)
        return;
    body->SetAngularVelocity(engine::Vec3(0.0f));
    body->SetVelocity(engine::Vec3(0.0f));
}

}  // namespace

IdleState::IdleState(CharacterPhysics& owner) : CharacterState(owner) {
    // Pitch and roll are frozen to keep the body upright; yaw is left free.
    if (owner.body != nullptr)
        owner.body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX |
                                   engine::RigidbodyConstraints::FreezeRotationZ);
    if (owner.animator) {
        owner.animator->SetBool(movingHash, false);
        owner.animator->SetBool(jerkingHash, false);
    }
    Stop(owner.body);
}

void IdleState::OnWin() {
    characterPhysics().SetActivity(Activity::Celebrate);
}

void IdleState::PhysicsTick() {
    // Repeated because forces and contacts between ticks can set the body moving again.
    Stop(characterPhysics().body);
}

}  // namespace characters
