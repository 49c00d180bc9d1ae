/*
 * Keeps a bot running after one character. Each DoMove first checks the target and the age of the
 * path, then steers along the current path, then adds the frame's time to both ages. Path searches
 * answer through a callback that hands the new waypoints to SetPath, and the old path stays in use
 * until then. Losing the target, its age limit or a stall completes with true; finding nobody to
 * chase completes with false.
 */
#include "control/BotPursueBehavior.h"

#include "characters/Character.h"
#include "control/BotsTargetsProvider.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavPath.h"
#include "engine/nav/NavPathFinder.h"
#include "game/GameSettings.h"

namespace control {

void BotPursueBehavior::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("targetsProvider", targetsProvider);
}

void BotPursueBehavior::Awake() {
    BotMovingBehavior::Awake();
    gameSettings = &game::GameSettings::instanceOrDefaults();
}

const game::GameSettings& BotPursueBehavior::settings() const {
    return gameSettings != nullptr ? *gameSettings : game::GameSettings::instanceOrDefaults();
}

BotsTargetsProvider* BotPursueBehavior::provider() {
    if (!targetsProvider) {
        std::vector<BotsTargetsProvider*> found;
        object().scene().FindComponents(found, true);
        if (!found.empty())
            targetsProvider = found.front();
    }
    return targetsProvider.get();
}

// The base drops the path first, so a path asked for by PickNewTarget cannot be wiped by this
// reset.
void BotPursueBehavior::Clear() {
    BotMovingBehavior::Clear();
    target.Reset();
    PickNewTarget();
}

void BotPursueBehavior::PickNewTarget() {
    targetAge = 0.0f;
    BotsTargetsProvider* source = provider();
    characters::Character* picked = source != nullptr ? source->SelectRandomFor(object()) : nullptr;
    target = picked;
    // The provider answers with the bot itself when nobody else is left.
    if (picked == nullptr || &picked->object() == &object()) {
        RaiseCompleted(false);
        return;
    }
    RequestPursuePath();
}

void BotPursueBehavior::RequestPursuePath() {
    const characters::Character* chased = target.get();
    if (chased == nullptr || pathFinder == nullptr)
        return;
    const engine::Vec3 from = transform().position();
    engine::Vec3 goal = chased->transform().position();
    // A standing target at x = 10 with velocity 2 along x and a setting of 0.5 gives a goal at x =
    // 9.
    if (chased->knockedDown())
        goal.y = from.y;
    else
        goal -= settings().pursueTargetPredictionTime * chased->velocity();
    // A result may arrive after this behaviour is gone; the callback then finds the Ref empty and
    // drops it.
    engine::Ref<BotPursueBehavior> self(this);
    pathFinder->StartPath(from, goal, [self](const engine::NavPath& result) {
        if (self)
            self->OnPursuePathReady(result);
    });
}

void BotPursueBehavior::OnPursuePathReady(const engine::NavPath& result) {
    // The age restarts for an empty result too, so after a failed search BeforeMove waits a full
    // cooldown before asking again, while SetPath keeps the current path.
    pathAge = 0.0f;
    SetPath(Waypoints(result));
}

void BotPursueBehavior::ActivateWith(characters::Character& character) {
    target = &character;
    RequestPursuePath();
}

void BotPursueBehavior::BeforeMove() {
    const characters::Character* chased = target.get();
    if (chased == nullptr || !chased->alive() || targetAge > settings().pursueTargetRefreshCooldown) {
        RaiseCompleted(true);
        return;
    }
    if (pathAge > settings().pursuePathRefreshCooldown)
        RequestPursuePath();
}

void BotPursueBehavior::AfterMove() {
    targetAge += time().deltaTime;
    pathAge += time().deltaTime;
}

}  // namespace control
