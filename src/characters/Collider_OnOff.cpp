/*
 * Turns the kicking leg's collider on when an animation state is entered and off when it is left,
 * both through SwitchLeg.
 */
#include "characters/Collider_OnOff.h"

#include "characters/CharacterAnimationsEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"

namespace characters {

namespace {

void SwitchLeg(engine::Animator& animator, bool on) {
    // The collider is reached through the relay beside the animator; if either is missing, the
    // switch does nothing.
    auto* events = animator.GetComponent<CharacterAnimationsEvents>();
    if (events != nullptr && events->KickCollider_Leg)
        events->KickCollider_Leg->SetEnabled(on);
}

}  // namespace

void Collider_OnOff::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) {
    (void)state;
    SwitchLeg(animator, true);
}

void Collider_OnOff::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state) {
    (void)state;
    SwitchLeg(animator, false);
}

}  // namespace characters
