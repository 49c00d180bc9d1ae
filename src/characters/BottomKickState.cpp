/*
 * Carries out a kick at a target on the ground: the first physics step aims and starts the
 * animation, and from then on the animation's events drive the state. The key-frame event delivers
 * the push, the finished event leaves for the next activity. Both subscriptions are keyed by this
 * state and are dropped before either exit here, the finished animation or an incoming push,
 * switches the activity.
 */
#include "characters/BottomKickState.h"

#include <memory>

#include "characters/Character.h"
#include "characters/CharacterAnimationsEvents.h"
#include "characters/CharacterPhysics.h"
#include "characters/KickState.h"
#include "engine/core/Object.h"
#include "game/GameSettings.h"

namespace characters {

BottomKickState::BottomKickState(CharacterPhysics& owner) : CharacterState(owner) {
    nextActivity = Activity::Move;
    gameSettings = &characterPhysics().settings();
}

void BottomKickState::PhysicsTick() {
    CharacterPhysics& physics = characterPhysics();
    if (!kickStarted)
        StartKick();
    if (physics.body != nullptr) {
        // Zeroed on every step, so speed picked up before the kick or between steps does not carry
        // the attacker along.
        physics.body->SetVelocity(engine::Vec3(0.0f));
        physics.body->SetAngularVelocity(engine::Vec3(0.0f));
    }
}

// Without a target the animation still plays in the current direction, and the key frame then
// pushes nobody.
void BottomKickState::StartKick() {
    CharacterPhysics& physics = characterPhysics();
    if (physics.kickTarget) {
        // Points from the target to the attacker, because a character's front is its negative
        // forward axis: it faces the target when forward runs along `d`.
        const engine::Vec3 d = physics.transform().position() - physics.kickTarget->AimPosition();
        if (engine::math::Angle(d, physics.transform().forward()) >
            gameSettings->maxBottomKickWithoutAimingAngle)
            KickState::TurnTo(physics, d);
    }
    if (physics.body != nullptr)
        physics.body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX |
                                     engine::RigidbodyConstraints::FreezeRotationZ);
    if (physics.animator)
        physics.animator->SetTrigger(bottomKickHash);
    if (physics.animationsEvents) {
        physics.animationsEvents->OnKickAnimationFinished.Add(this,
                                                              [this] { HandleKickAnimationFinished(); });
        physics.animationsEvents->OnBottomKickAnimationAchievedKeyFrame.Add(
            this, [this] { HandleBottomKickKeyFrame(); });
    }
    if (physics.character != nullptr)
        physics.character->HandleKickStart();
    kickStarted = true;
}

void BottomKickState::HandleBottomKickKeyFrame() {
    CharacterPhysics& physics = characterPhysics();
    // Held here: the target's own switch below must not drop it from under this call.
    const std::shared_ptr<KickTarget> target = physics.kickTarget;
    if (!target)
        return;
    const engine::Vec3 f = physics.transform().forward();
    const float force = physics.character != nullptr ? physics.character->kickForce() : 0.0f;
    target->SetActivity(Activity::BottomKick);
    // With forward (0, 0, 1) and a force of 5 the push is (0, bottomKickUpForce, -5), away along
    // the attacker's front. The lift does not scale with the kick force.
    target->Push(physics.character, {-f.x * force, gameSettings->bottomKickUpForce, -f.z * force});
}

void BottomKickState::HandleKickAnimationFinished() {
    CharacterPhysics& physics = characterPhysics();
    // Unsubscribed before the switch, because the handlers capture this state and must not outlive
    // it.
    RemoveHandlers();
    physics.kickTarget.reset();
    physics.SetActivity(nextActivity);
}

void BottomKickState::RemoveHandlers() {
    CharacterPhysics& physics = characterPhysics();
    if (!physics.animationsEvents)
        return;
    physics.animationsEvents->OnKickAnimationFinished.RemoveAll(this);
    physics.animationsEvents->OnBottomKickAnimationAchievedKeyFrame.RemoveAll(this);
}

void BottomKickState::Push(Character* pusher, const engine::Vec3& force) {
    CharacterPhysics& physics = characterPhysics();
    RemoveHandlers();
    CharacterState::Push(pusher, force);
    physics.lastPusher = engine::Ref<Character>(pusher);
    physics.kickTarget.reset();
    // Stored before the switch, so the force is in place when Pushed begins.
    physics.pendingPush = force;
    physics.SetActivity(Activity::Pushed);
}

}  // namespace characters
