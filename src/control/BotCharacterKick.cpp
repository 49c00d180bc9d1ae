/*
 * `FindTarget` advances both cool-downs and hands out at most one target per call, while the
 * collision callbacks fill the single `contactTarget` slot it empties first. The two kinds of kick
 * are timed separately, so a kick at a fallen character does not delay the next one at a standing
 * character.
 */
#include "control/BotCharacterKick.h"

#include <utility>

#include "characters/Character.h"
#include "characters/CharacterEyes.h"
#include "characters/CharacterKickTarget.h"
#include "characters/CharacterPhysics.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "game/GameSettings.h"

namespace control {

void BotCharacterKick::Awake() {
    eyes = GetComponent<characters::CharacterEyes>();
    characterPhysics = GetComponent<characters::CharacterPhysics>();
    gameSettings = &game::GameSettings::instanceOrDefaults();
    // Both timers start full, so the first call that adds any time already passes the strict
    // comparison.
    kickTimer = settings().kickCooldown;
    bottomKickTimer = settings().bottomKickCooldown;
}

const game::GameSettings& BotCharacterKick::settings() const {
    return gameSettings != nullptr ? *gameSettings : game::GameSettings::instanceOrDefaults();
}

std::shared_ptr<characters::KickTarget> BotCharacterKick::FindTarget() {
    kickTimer += time().deltaTime;
    bottomKickTimer += time().deltaTime;

    if (contactTarget) {
        bottomKickTimer = 0.0f;
        // Emptying the slot lets a new contact be remembered once the cool-down has run again.
        return std::exchange(contactTarget, nullptr);
    }
    if (!(kickTimer > settings().kickCooldown) || eyes == nullptr)
        return nullptr;
    engine::Transform* seen = eyes->FindTargetInsideFieldOfView(settings().maxKickDistance);
    if (seen == nullptr)
        return nullptr;
    auto* physics = seen->object().GetComponent<characters::CharacterPhysics>();
    // Leaving here keeps `kickTimer` running, so the search is repeated on the next call instead
    // of after a whole cool-down.
    if (physics == nullptr || physics->knockedDown)
        return nullptr;
    kickTimer = 0.0f;
    return std::make_shared<characters::CharacterKickTarget>(*physics);
}

void BotCharacterKick::CheckBottomKickContact(const engine::Collision& collision) {
    engine::Object* touching = collision.object;
    // The first contact remembered is kept until it is kicked or parted from. As this also runs
    // while contact lasts, someone who falls while already touching the bot is still picked up.
    if (contactTarget || touching == nullptr || !touching->CompareTag("Character") ||
        !(bottomKickTimer > settings().bottomKickCooldown))
        return;
    auto* other = touching->GetComponent<characters::Character>();
    if (other == nullptr || !other->knockedDown())
        return;
    if (characterPhysics != nullptr && characterPhysics->knockedDown)
        return;
    if (auto* physics = touching->GetComponent<characters::CharacterPhysics>())
        contactTarget = std::make_shared<characters::CharacterKickTarget>(*physics);
}

void BotCharacterKick::OnCollisionExit(const engine::Collision& collision) {
    // Parting from anyone else leaves the remembered target in place.
    if (contactTarget && collision.object != nullptr && contactTarget->IsObject(*collision.object))
        contactTarget.reset();
}

}  // namespace control
