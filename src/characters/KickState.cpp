/*
 * Runs a kick from its animation trigger to its end. The constructor starts the animation,
 * subscribes to its finish and draws a random spin; PhysicsTick then holds the attacker in place,
 * facing the target. Either the finish event leads on to nextActivity, or Push cuts the kick short
 * and leads to Pushed. Both paths unsubscribe and clear the kick target before they switch
 * activity.
 */
#include "characters/KickState.h"

#include "characters/Character.h"
#include "characters/CharacterAnimationsEvents.h"
#include "characters/CharacterPhysics.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/GameSettings.h"

namespace characters {

namespace math = engine::math;

KickState::KickState(CharacterPhysics& owner) : CharacterState(owner) {
    CharacterPhysics& physics = characterPhysics();
    nextActivity = Activity::Move;
    if (physics.body != nullptr)
        physics.body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX |
                                     engine::RigidbodyConstraints::FreezeRotationZ);
    if (physics.animator)
        physics.animator->SetTrigger(kickHash);
    if (physics.animationsEvents)
        physics.animationsEvents->OnKickAnimationFinished.Add(this,
                                                              [this] { HandleKickAnimationFinished(); });
    if (physics.character != nullptr)
        physics.character->HandleKickStart();

    const game::GameSettings& tuning = physics.settings();
    // With no axes configured there is nothing to pick from, and spinPower stays 0, which turns
    // the spin off.
    if (!tuning.kickUp_Spin_Axis.empty()) {
        engine::Random& random = physics.random();
        spinPower = random.Range(tuning.kickUp_Spin_Power.x, tuning.kickUp_Spin_Power.y);
        spinAxisIndex = random.Range(0, static_cast<int>(tuning.kickUp_Spin_Axis.size()));
        // Zeroed after both draws, so the player's kick takes as many random numbers as a bot's.
        if (physics.IsUserByName())
            spinPower = 0.0f;
    }
}

// The cross product's y gives the side to turn to, since the angle itself has no sign. With
// forward (0, 0, 1), yaw 0 and d (1, 0, 0), it is -1, so a quarter turn is added and forward comes
// to d.
void KickState::TurnTo(CharacterPhysics& physics, const engine::Vec3& d) {
    const engine::Vec3 forward = physics.transform().forward();
    const float angle = math::Angle(d, forward);
    const float side = glm::cross(d, forward).y;
    const float yaw = physics.transform().eulerAngles().y + (side >= 0.0f ? -angle : angle);
    const engine::Quat rotation = math::Euler({0.0f, yaw, 0.0f});
    if (physics.body != nullptr)
        physics.body->MoveRotation(rotation);
    else
        physics.transform().SetRotation(rotation);
}

void KickState::PhysicsTick() {
    CharacterPhysics& physics = characterPhysics();
    // Cleared on each tick, so the attacker does not slide while the animation plays.
    if (physics.body != nullptr)
        physics.body->SetVelocity(engine::Vec3(0.0f));
    const engine::Vec3 p = physics.transform().position();
    // For an attacker at the origin and a target at (0, 0, 2), the direction is (0, 0, -2):
    // forward points away, and the front, its negative, faces the target.
    if (physics.kickTarget) {
        const engine::Vec3 t = physics.kickTarget->Position();
        // From the target lowered to the ground to the attacker: the front faces the target.
        TurnTo(physics, {p.x - t.x, p.y, p.z - t.z});
    }
    const game::GameSettings& tuning = physics.settings();
    // The index is checked again because the settings are read afresh here and the axis list may
    // differ from the one drawn from. The impulse is applied on each tick that passes, not once
    // per kick.
    if (spinPower > 0.0f && p.y > kSpinMinHeight && physics.body != nullptr && spinAxisIndex >= 0 &&
        spinAxisIndex < static_cast<int>(tuning.kickUp_Spin_Axis.size())) {
        physics.body->AddRelativeTorque(
            tuning.kickUp_Spin_Axis[static_cast<std::size_t>(spinAxisIndex)] * spinPower,
            engine::ForceMode::Impulse);
    }
}

// Unsubscribes first, so a later kick's finish event cannot call into this state. SetActivity
// comes last, after the state's own members have been used.
void KickState::HandleKickAnimationFinished() {
    CharacterPhysics& physics = characterPhysics();
    if (physics.animationsEvents)
        physics.animationsEvents->OnKickAnimationFinished.RemoveAll(this);
    physics.kickTarget.reset();
    physics.SetActivity(nextActivity);
}

// The finish handler is removed before anything else, so the animation's end cannot override the
// push with nextActivity. Pusher and force are stored ahead of SetActivity, so they are already in
// place when the character enters Pushed.
void KickState::Push(Character* pusher, const engine::Vec3& force) {
    CharacterPhysics& physics = characterPhysics();
    if (physics.animationsEvents)
        physics.animationsEvents->OnKickAnimationFinished.RemoveAll(this);
    CharacterState::Push(pusher, force);
    physics.lastPusher = engine::Ref<Character>(pusher);
    physics.kickTarget.reset();
    physics.pendingPush = force;
    physics.SetActivity(Activity::Pushed);
}

}  // namespace characters
