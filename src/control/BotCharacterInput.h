#pragma once

#include <string_view>

#include "characters/CharacterInput.h"
#include "engine/core/Ref.h"

namespace characters {
class CharacterEyes;
}
namespace game {
class GameSettings;
}

namespace control {

class BotMovingBehavior;
class BotPursueBehavior;
class BotWanderingBehavior;
class BotsTargetsProvider;

/// A bot's brain: wanders or pursues, more aggressively when few bots are left, looks around now and then
/// while wandering and switches to chasing what it saw, and steers along the driving behaviour's path.
class BotCharacterInput : public characters::CharacterInput {
public:
    static constexpr std::string_view kTypeName = "BotCharacterInput";

    /// The source of targets; the scene's when left empty.
    engine::Ref<BotsTargetsProvider> targetsProvider;
    /// The behaviour that drives the bot; none until the first `Clear`.
    engine::Ref<BotMovingBehavior> currentBehavior;
    /// Game time of the latest look-around.
    float lastLookAroundTime = 0.0f;
    // On the same object.
    characters::CharacterEyes* eyes = nullptr;
    BotPursueBehavior* pursueBehavior = nullptr;
    BotWanderingBehavior* wanderingBehavior = nullptr;
    const game::GameSettings* gameSettings = nullptr;

    engine::Vec3 movingDirection() const override;
    /// Chooses a behaviour afresh and starts it (on every entry into Move).
    void Clear() override;

    /// Whether few enough bots are left for the extra (more aggressive) tuning.
    bool extraSituation();
    float lookAroundCooldown();
    float lookAroundProbability();
    float pursueProbability();

    /// `targetsProvider`, else the scene's provider (remembered once found).
    BotsTargetsProvider* provider();

    void Fields(engine::FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Awake() override;

private:
    engine::Vec3 Steer();
    void ChooseBehavior();
    void StartCurrentBehavior();
    void OnBehaviorCompleted(bool finished);
    void StopListening();
    /// While wandering: now and then picks someone to chase; returns the steering for this frame if it did.
    engine::Vec3 LookAround();
    const game::GameSettings& settings() const;
};

}  // namespace control
