#include "control/BotCharacterInput.h"

#include "characters/Character.h"
#include "characters/CharacterEyes.h"
#include "control/BotPursueBehavior.h"
#include "control/BotWanderingBehavior.h"
#include "control/BotsTargetsProvider.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/GameSettings.h"

namespace control {

namespace {

/// Below this many bots left, a look-around draws from every character instead of looking nearby.
constexpr int kFewBotsLeft = 3;

}  // namespace

void BotCharacterInput::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("targetsProvider", targetsProvider);
}

void BotCharacterInput::Awake() {
    eyes = GetComponent<characters::CharacterEyes>();
    pursueBehavior = GetComponent<BotPursueBehavior>();
    wanderingBehavior = GetComponent<BotWanderingBehavior>();
    gameSettings = &game::GameSettings::instanceOrDefaults();
}

const game::GameSettings& BotCharacterInput::settings() const {
    return gameSettings != nullptr ? *gameSettings : game::GameSettings::instanceOrDefaults();
}

BotsTargetsProvider* BotCharacterInput::provider() {
    if (!targetsProvider) {
        std::vector<BotsTargetsProvider*> found;
        object().scene().FindComponents(found, true);
        if (!found.empty())
            targetsProvider = found.front();
    }
    return targetsProvider.get();
}

bool BotCharacterInput::extraSituation() {
    const BotsTargetsProvider* source = provider();
    return source != nullptr && source->targetsTotal() <= settings().botExtraOpponentsAmount;
}

float BotCharacterInput::lookAroundCooldown() {
    return extraSituation() ? settings().botExtraLookAroundCooldown
                            : settings().botOrdinaryLookAroundCooldown;
}

float BotCharacterInput::lookAroundProbability() {
    return extraSituation() ? settings().botExtraLookAroundProbability
                            : settings().botOrdinaryLookAroundProbability;
}

float BotCharacterInput::pursueProbability() {
    return extraSituation() ? settings().botExtraPursueProbability : settings().botOrdinaryPursueProbability;
}

void BotCharacterInput::Clear() {
    StopListening();
    ChooseBehavior();
    StartCurrentBehavior();
}

void BotCharacterInput::ChooseBehavior() {
    const float r = random().Value();
    BotMovingBehavior* chosen = nullptr;
    if (r < pursueProbability())
        chosen = pursueBehavior;
    else
        chosen = wanderingBehavior;
    // A bot built with one behaviour only keeps using it.
    if (chosen == nullptr)
        chosen =
            pursueBehavior != nullptr ? static_cast<BotMovingBehavior*>(pursueBehavior) : wanderingBehavior;
    currentBehavior = chosen;
}

void BotCharacterInput::StartCurrentBehavior() {
    BotMovingBehavior* behavior = currentBehavior.get();
    if (behavior == nullptr)
        return;
    behavior->OnCompleted.Add(this, [this](bool finished) { OnBehaviorCompleted(finished); });
    behavior->Clear();
}

void BotCharacterInput::StopListening() {
    if (BotMovingBehavior* behavior = currentBehavior.get())
        behavior->OnCompleted.RemoveAll(this);
}

void BotCharacterInput::OnBehaviorCompleted(bool finished) {
    BotMovingBehavior* finishedBehavior = currentBehavior.get();
    StopListening();
    if (finished) {
        ChooseBehavior();
    } else {
        BotMovingBehavior* other = finishedBehavior == pursueBehavior
                                       ? static_cast<BotMovingBehavior*>(wanderingBehavior)
                                       : static_cast<BotMovingBehavior*>(pursueBehavior);
        if (other == nullptr) {
            // No other way to move: stay idle-steering until the next entry into Move starts afresh,
            // rather than restarting a behaviour that just said it cannot go on.
            return;
        }
        currentBehavior = other;
    }
    StartCurrentBehavior();
}

engine::Vec3 BotCharacterInput::movingDirection() const {
    // The brain's steering changes its own state (timers, draws, behaviour switches).
    return const_cast<BotCharacterInput*>(this)->Steer();
}

engine::Vec3 BotCharacterInput::Steer() {
    engine::Vec3 direction(0.0f);
    if (currentBehavior && currentBehavior.get() == wanderingBehavior)
        direction = LookAround();
    if (direction == engine::Vec3(0.0f)) {
        // Read anew at each call: a completion inside `BeforeMove` may hand over to the other behaviour.
        if (BotMovingBehavior* behavior = currentBehavior.get())
            behavior->BeforeMove();
        if (BotMovingBehavior* behavior = currentBehavior.get())
            direction = behavior->GetPathDirection();
        if (BotMovingBehavior* behavior = currentBehavior.get())
            behavior->AfterMove();
    }
    return direction;
}

engine::Vec3 BotCharacterInput::LookAround() {
    const float now = time().time;
    if (now - lastLookAroundTime < lookAroundCooldown())
        return engine::Vec3(0.0f);
    lastLookAroundTime = now;
    if (!(random().Value() < lookAroundProbability()))
        return engine::Vec3(0.0f);
    if (pursueBehavior == nullptr)
        return engine::Vec3(0.0f);

    characters::Character* candidate = nullptr;
    BotsTargetsProvider* source = provider();
    if (source != nullptr && source->targetsTotal() < kFewBotsLeft) {
        candidate = source->SelectRandomFor(object());
        if (candidate != nullptr && &candidate->object() == &object())
            candidate = nullptr;
    } else if (eyes != nullptr) {
        if (engine::Transform* seen = eyes->FindTargetAround(settings().botLookDistance))
            candidate = seen->object().GetComponent<characters::Character>();
    }
    if (candidate == nullptr)
        return engine::Vec3(0.0f);

    // Chase the candidate for a full target period, listening to the pursuit alone; its stale path from an
    // earlier run is dropped so the bot does not steer to an old place until the new path comes.
    StopListening();
    pursueBehavior->DropPath();
    pursueBehavior->target = candidate;
    pursueBehavior->targetAge = 0.0f;
    pursueBehavior->RequestPursuePath();
    currentBehavior = pursueBehavior;
    pursueBehavior->OnCompleted.Add(this, [this](bool finished) { OnBehaviorCompleted(finished); });

    // Head straight for the candidate in this frame (zero when standing on it lets the path step run).
    const engine::Vec3 away =
        engine::math::Normalized(transform().position() - candidate->transform().position());
    return engine::Vec3(away.x, 0.0f, away.z);
}

}  // namespace control
