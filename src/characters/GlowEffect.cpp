/*
 * Passes trigger entries on to the referenced animator; while none is assigned, entries do
 * nothing.
 */
#include "characters/GlowEffect.h"

namespace characters {

void GlowEffect::OnTriggerEnter(engine::Collider& other) {
    (void)other;
    if (glowAnimator)
        glowAnimator->SetTrigger(glowHash);
}

void GlowEffect::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("glowAnimator", glowAnimator);
}

}  // namespace characters
