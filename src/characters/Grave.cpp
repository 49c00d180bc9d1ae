/*
 * Narrows a collision down by tag, then by component, and tells the bot found to leave the level.
 */
#include "characters/Grave.h"

#include "characters/BotCharacter.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision.h"

namespace characters {

void Grave::OnCollisionEnter(const engine::Collision& collision) {
    engine::Object* other = collision.object;
    if (other == nullptr || !other->CompareTag("Character"))
        return;
    // The player's character may share the tag, so the component decides.
    if (auto* bot = other->GetComponent<BotCharacter>())
        bot->RemoveFromLevel();
}

}  // namespace characters
