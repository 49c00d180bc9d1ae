/*
 * Switches a character's two trails on or off when an animator state is entered, reaching them
 * through the events component on the animator.
 */
#include "characters/ActivateTrails.h"

#include "characters/CharacterAnimationsEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"

namespace characters {

void ActivateTrails::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) {
    (void)state;
    auto* events = animator.GetComponent<CharacterAnimationsEvents>();
    if (events == nullptr)
        return;
    // Each trail is tested by itself, so one missing does not stop the other.
    if (events->Trail_L)
        events->Trail_L->SetActive(OnOff);
    if (events->Trail_R)
        events->Trail_R->SetActive(OnOff);
}

void ActivateTrails::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("OnOff", OnOff);
}

}  // namespace characters
