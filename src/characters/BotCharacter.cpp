/*
 * Switches a bot's crown object on and off and reports its state, treating an unassigned crown as
 * one that is not shown.
 */
#include "characters/BotCharacter.h"

#include "engine/core/Object.h"

namespace characters {

void BotCharacter::ShowCrown(bool show, bool immediately) {
    (void)immediately;
    if (crown)
        crown->SetActive(show);
}

bool BotCharacter::isCrownVisible() const {
    return crown && crown->activeSelf();
}

void BotCharacter::Fields(engine::FieldVisitor& visitor) {
    Character::Fields(visitor);
    visitor.Field("crown", crown);
}

}  // namespace characters
