/*
 * Lets a character drop limply: the constructor frees and stops the body, then PhysicsTick applies
 * the water or fog effects once OnWater or OnFog has set its flag.
 */
#include "characters/FallState.h"

#include "characters/Character.h"
#include "characters/CharacterPhysics.h"

namespace characters {

FallState::FallState(CharacterPhysics& owner) : CharacterState(owner) {
    if (engine::Animator* animator = owner.animator.get()) {
        for (const char* name : {"Moving", "BrakingBack", "BrakingFront", "BrakingLeft", "BrakingRight"})
            animator->SetBool(name, false);
        animator->SetBool("Jerking", true);
    }
    if (owner.body != nullptr) {
        // Lifts the rotation freeze that states such as IdleState and KickState set, so the body
        // can tumble.
        owner.body->SetConstraints(engine::RigidbodyConstraints::None);
        owner.body->SetVelocity(engine::Vec3(0.0f));
    }
}

void FallState::PhysicsTick() {
    CharacterPhysics& physics = characterPhysics();
    // Water takes precedence: with both flags set, the fog branch is skipped. A sinking velocity
    // of (0, -5, 0) is cut to (0, -1, 0).
    if (inWater_) {
        if (physics.body != nullptr) {
            physics.body->SetAngularVelocity(engine::Vec3(0.0f));
            physics.body->SetVelocity(engine::math::ClampMagnitude(physics.body->velocity(), kWaterMaxSpeed));
        }
        if (physics.character != nullptr)
            physics.character->ShowName(false);
    } else if (inFog_) {
        if (physics.character != nullptr) {
            physics.character->ShowName(false);
            physics.character->ShowEyes(false);
        }
    }
}

}  // namespace characters
