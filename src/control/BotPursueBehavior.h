#pragma once

#include <string_view>

#include "control/BotMovingBehavior.h"
#include "engine/core/Ref.h"

namespace characters {
class Character;
}
namespace game {
class GameSettings;
}

namespace control {

class BotsTargetsProvider;

/// Chases a character along paths to it: re-paths on a short cool-down, gives the target up after a
/// longer one or when it falls, and draws a new one at the end of each path.
class BotPursueBehavior : public BotMovingBehavior {
public:
    static constexpr std::string_view kTypeName = "BotPursueBehavior";

    /// The source of targets; the scene's when left empty.
    engine::Ref<BotsTargetsProvider> targetsProvider;
    /// The character chased.
    engine::Ref<characters::Character> target;
    /// Seconds since the latest path arrived.
    float pathAge = 0.0f;
    /// Seconds since `target` was chosen.
    float targetAge = 0.0f;
    const game::GameSettings* gameSettings = nullptr;

    void Clear() override;
    void BeforeMove() override;
    void AfterMove() override;

    /// Draws a target from the provider; reports `OnCompleted(false)` when there is none.
    void PickNewTarget();
    /// Asks for a path to `target`: where it lies when knocked down, else where it was a moment ago.
    void RequestPursuePath();
    void OnPursuePathReady(const engine::NavPath& result);
    /// Chases `character` from now on.
    void ActivateWith(characters::Character& character);

    /// `targetsProvider`, else the scene's provider (remembered once found).
    BotsTargetsProvider* provider();

    void Fields(engine::FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Awake() override;
    void OnPathFinished() override { PickNewTarget(); }
    /// The way to the target is blocked: the brain chooses afresh, as after a finished pursuit.
    void OnStuck() override { RaiseCompleted(true); }

private:
    const game::GameSettings& settings() const;
};

}  // namespace control
