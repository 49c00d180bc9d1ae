#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/CoreGameExit.h"
#include "game/LevelSelector.h"
#include "game/Revival.h"

namespace characters {
class BotCharacter;
class Character;
class UserCharacter;
}  // namespace characters
namespace control {
class BotsSpawner;
}
namespace screens {
class GamePlayScreen;
}

namespace game {

/// The fight of one level: lets everybody move, follows every fall, keeps the in-fight counters, moves
/// the leader's crown, makes the last one standing the winner, asks the revival for the player's one
/// revive and hands the end of the match to the exit.
class CoreGameLoop : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "CoreGameLoop";
    static constexpr float kLostResultsDelaySeconds = 1.0f;

    engine::Ref<characters::UserCharacter> userCharacter;
    engine::Ref<screens::GamePlayScreen> gamePlayScreen;
    engine::Ref<Revival> revival;
    engine::Ref<CoreGameExit> exit;
    engine::Ref<control::BotsSpawner> botsSpawner;
    engine::Ref<LevelSelector> levelSelector;
    /// The bots still standing, in the order found when the loop was created.
    std::vector<engine::Ref<characters::BotCharacter>> standingBots;

    /// Starts the fight.
    void Run();

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Awake() override;

private:
    friend class UserFallContext;

    void OnCharacterFallenDown(characters::Character& character);
    /// Gives the crown to the leader; the only one left is the winner.
    void UpdateCrowns();
    /// The revival's answer to the player's fall at `place`.
    void FinishUserFall(bool revived, int place);
    int standingCount() const;
    bool userAlive() const;
    int userVictims() const;

    bool running_ = false;
};

}  // namespace game
