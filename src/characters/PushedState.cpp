/*
 * Carries a pushed body from the hit to rest. The constructor and `Push` both draw a spin, settle
 * the knock-down and choose a pose, while the push itself waits in `pendingPush` for
 * `PhysicsTick`. Steps with no push waiting compare the speed with a threshold and choose the next
 * activity. `lastPusher`, `pendingPush` and `knockedDown` live in the shared CharacterPhysics, so
 * whoever starts this state must fill in the first two beforehand, and the flag is still there for
 * the stand-up.
 */
#include "characters/PushedState.h"

#include "characters/BotCharacter.h"
#include "characters/Character.h"
#include "characters/CharacterPhysics.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/GameSettings.h"

namespace characters {

namespace {

// A null character counts as no bot, because `dynamic_cast` of a null pointer gives null.
bool IsBot(const Character* character) {
    return dynamic_cast<const BotCharacter*>(character) != nullptr;
}

}  // namespace

PushedState::PushedState(CharacterPhysics& owner) : CharacterState(owner) {
    CharacterPhysics& physics = characterPhysics();
    nextActivity = Activity::Move;
    if (physics.animator)
        physics.animator->SetBool(movingHash, false);
    // Earlier motion is dropped, so the waiting push starts the body from rest.
    if (physics.body != nullptr)
        physics.body->SetVelocity(engine::Vec3(0.0f));
    DrawSpin();
    // A flag already set is kept whatever the distance: a character pushed again before it was
    // turned upright stays limp.
    if (!physics.knockedDown)
        physics.knockedDown = ShouldKnockDown();
    ApplyKnockDown();
    if (!physics.knockedDown)
        ChooseBraking();
}

void PushedState::DrawSpin() {
    CharacterPhysics& physics = characterPhysics();
    const game::GameSettings& tuning = physics.settings();
    // With no axes there is nothing to index, and the power keeps its value, which is 0 in a new
    // state.
    if (!tuning.kickUp_Spin_Axis.empty()) {
        engine::Random& random = physics.random();
        spinPower = random.Range(tuning.kickUp_Spin_Power.x, tuning.kickUp_Spin_Power.y);
        spinAxisIndex = random.Range(0, static_cast<int>(tuning.kickUp_Spin_Axis.size()));
    }
    // Comes after the draw so that it overrides the drawn power.
    if (physics.IsUserByName())
        spinPower = 0.0f;
}

// Measures the distance at the moment of the call and includes the limit: with a limit of 2, a
// pusher exactly 2 away knocks down, one 2.1 away doesn't. `lastPusher` must be up to date by
// then.
bool PushedState::ShouldKnockDown() const {
    const CharacterPhysics& physics = characterPhysics();
    const Character* pusher = physics.lastPusher.get();
    if (pusher == nullptr)
        return false;
    return engine::math::Distance(physics.transform().position(), pusher->transform().position()) <=
           KnockDownDistance();
}

// The pusher is looked at first. If it is not a bot, the user's distance applies whoever was hit.
float PushedState::KnockDownDistance() const {
    const CharacterPhysics& physics = characterPhysics();
    const game::GameSettings& tuning = physics.settings();
    if (IsBot(physics.lastPusher.get()))
        return IsBot(physics.character) ? tuning.botKicksBotKnockDownDistance
                                        : tuning.botKicksUserKnockDownDistance;
    return tuning.userKicksBotKnockDownDistance;
}

// Brings body and animator in line with `knockedDown`, so the flag must be settled before the
// call. A standing bot keeps free rotation and may still tip over, which is why `PhysicsTick`
// checks `Upright` at the end.
void PushedState::ApplyKnockDown() {
    CharacterPhysics& physics = characterPhysics();
    // A limp body tumbles; one on its feet braces itself and brakes without tipping over.
    physics.SetBodyStanding(!physics.knockedDown);
    if (physics.knockedDown) {
        ClearBraking();
        if (physics.body != nullptr)
            physics.body->SetConstraints(engine::RigidbodyConstraints::None);
        if (physics.animator) {
            physics.animator->SetBool(jerkingHash, true);
            // The limp pose shows from this very frame, not one frame late.
            physics.animator->Update(physics.time().deltaTime);
        }
        return;
    }
    if (physics.body != nullptr)
        physics.body->SetConstraints(physics.IsUserByName() ? engine::RigidbodyConstraints::FreezeRotation
                                                            : engine::RigidbodyConstraints::None);
}

// The height of the unit up axis is the cosine of the tilt: at 45 degrees it is about 0.71, enough
// to move on (0.5) but not to celebrate (0.9).
bool PushedState::Upright() const {
    const float upHeight = characterPhysics().transform().up().y;
    return upHeight >= (nextActivity == Activity::Celebrate ? kCelebrateMinUpHeight : kStandMinUpHeight);
}

// Reads `pendingPush`, so it must run before `PhysicsTick` clears it. With forward (0, 0, 1), a
// push of (3, 0, 4) is about 37 degrees off forward and sets BrakingFront; (0, 4, 3) is about 53
// degrees off and, being farther still from the other axes, changes nothing. On a shared cone edge
// the earlier test wins.
void PushedState::ChooseBraking() {
    CharacterPhysics& physics = characterPhysics();
    const engine::Vec3 push = physics.pendingPush;
    const engine::Vec3 forward = physics.transform().forward();
    const engine::Vec3 right = physics.transform().right();
    int chosen = 0;
    if (engine::math::Angle(push, -forward) <= kBrakingConeAngle) {
        chosen = brakingBackHash;
    } else if (engine::math::Angle(push, forward) <= kBrakingConeAngle) {
        chosen = brakingFrontHash;
    } else if (engine::math::Angle(push, right) <= kBrakingConeAngle) {
        chosen = brakingRightHash;
    } else if (engine::math::Angle(push, -right) <= kBrakingConeAngle) {
        chosen = brakingLeftHash;
    } else {
        // Mostly up or down: the braking pose stays as it is.
        return;
    }
    // If this pose already plays, its flag is left alone instead of being cleared and set again.
    if (!physics.animator || physics.animator->GetBool(chosen))
        return;
    ClearBraking();
    physics.animator->SetBool(chosen, true);
}

void PushedState::ClearBraking() {
    CharacterPhysics& physics = characterPhysics();
    if (!physics.animator)
        return;
    physics.animator->SetBool(brakingBackHash, false);
    physics.animator->SetBool(brakingFrontHash, false);
    physics.animator->SetBool(brakingLeftHash, false);
    physics.animator->SetBool(brakingRightHash, false);
}

void PushedState::Push(Character* pusher, const engine::Vec3& force) {
    CharacterState::Push(pusher, force);
    CharacterPhysics& physics = characterPhysics();
    // Without a pusher the earlier one stays recorded. The null check in the knock-down test below
    // keeps that earlier pusher's distance from deciding this push.
    if (pusher != nullptr)
        physics.lastPusher = engine::Ref<Character>(pusher);
    DrawSpin();
    // Replaces a push that no physics step has applied yet; the two are not added up.
    physics.pendingPush = force;
    if (!physics.knockedDown) {
        physics.knockedDown = pusher != nullptr && ShouldKnockDown();
        ApplyKnockDown();
    }
    if (!physics.knockedDown) {
        if (pusher != nullptr)
            ChooseBraking();
        else
            ClearBraking();
    }
}

void PushedState::PhysicsTick() {
    CharacterPhysics& physics = characterPhysics();
    engine::Rigidbody* body = physics.body;
    if (body == nullptr)
        return;
    const game::GameSettings& tuning = physics.settings();
    // Runs in each physics step above the height limit, so the torque impulses add up during the
    // flight. The index check covers an empty axis list.
    if (spinPower > 0.0f && physics.transform().position().y > kSpinMinHeight && spinAxisIndex >= 0 &&
        spinAxisIndex < static_cast<int>(tuning.kickUp_Spin_Axis.size())) {
        body->AddRelativeTorque(tuning.kickUp_Spin_Axis[static_cast<std::size_t>(spinAxisIndex)] * spinPower,
                                engine::ForceMode::Impulse);
    }
    if (glm::dot(physics.pendingPush, physics.pendingPush) > 0.0f) {
        body->AddForce(physics.pendingPush, engine::ForceMode::Impulse);
        physics.pendingPush = engine::Vec3(0.0f);
        // Skips the rest check in the step that applies the push; a body starting from rest could
        // otherwise count as stopped before it has moved.
        return;
    }
    const engine::Vec3 velocity = body->velocity();
    // The setting is compared with the squared speed: a value of 0.25 means 0.5 units per second.
    if (glm::dot(velocity, velocity) < tuning.wakeUpStartSpeed) {
        // A body that came to rest lying (or, to celebrate, tilted) gets up like a knocked-down one.
        if (!physics.knockedDown && !Upright()) {
            // The flag comes first so that `ApplyKnockDown` takes its limp branch, leaving the
            // free rotation and Jerking pose that the stand-up builds on.
            physics.knockedDown = true;
            ApplyKnockDown();
        }
        if (!physics.knockedDown)
            ClearBraking();
        physics.SetActivity(physics.knockedDown ? Activity::StandUp : nextActivity);
    }
}

}  // namespace characters
