/*
 * Shows or hides the indicator's renderer on state entry, using the relay's Indicator_State as a
 * latch shared between states.
 */
#include "characters/Indicator_Chk.h"

#include "characters/CharacterAnimationsEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"

namespace characters {

void Indicator_Chk::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) {
    (void)state;
    ca = engine::Ref<CharacterAnimationsEvents>(animator.GetComponent<CharacterAnimationsEvents>());
    // Entering a state with OnOff 0 stores 0, so a later state with OnOff 1 stops here.
    if (!ca || ca->Indicator_State <= 0)
        return;
    // Stored before the child lookup, so the latch changes even on a model without that child.
    ca->Indicator_State = OnOff;
    engine::Transform* indicator = animator.transform().Find(kIndicatorChild);
    if (indicator == nullptr)
        return;
    if (auto* renderer = indicator->object().GetComponent<engine::MeshRenderer>())
        renderer->SetEnabled(OnOff == 1);
}

void Indicator_Chk::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("OnOff", OnOff);
    visitor.Field("IndicatorName", IndicatorName);
}

}  // namespace characters
