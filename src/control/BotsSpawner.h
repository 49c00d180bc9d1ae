#pragma once

#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace characters {
class BotCharacter;
class UserCharacter;
}  // namespace characters
namespace game {
class Config;
class GameSettings;
class Profile;
}  // namespace game

namespace control {

class FlagsProvider;
class SpawnPoint;

/// Brings the level's bots onto the arena: each gets a nickname from the pool behind a country flag, a
/// spawn point away from the player, a colour other than the player's and the arena's look; then they
/// come in one by one after short random delays, and move once the fight has begun.
class BotsSpawner : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "BotsSpawner";
    /// The bot's label: the flag picture, a blank, the nickname.
    static constexpr std::string_view kNameFormat = "<sprite=\"flags\" index={0}> {1}";

    engine::Ref<FlagsProvider> flagsProvider;
    /// The nickname pool.
    std::vector<std::string> botNames;
    engine::Ref<game::Config> config;
    engine::Ref<game::Profile> profile;
    /// Its position keeps the bots away; the scene's when left empty.
    engine::Ref<characters::UserCharacter> userCharacter;

    /// Found at start, in scene order.
    std::vector<engine::Ref<characters::BotCharacter>> bots;
    std::vector<engine::Ref<SpawnPoint>> foundSpawnPoints;
    std::list<std::string> usedNames;
    std::list<engine::Ref<SpawnPoint>> usedSpawnPoints;
    /// In the order they came in.
    std::list<engine::Ref<characters::BotCharacter>> activeBots;
    /// Set by `LetBotsMove`: bots that come in afterwards move at once.
    bool botsMayMove = false;
    const game::GameSettings* gameSettings = nullptr;

    /// Names, places, colours and dresses every bot, then brings them in one by one.
    void SpawnBots();
    /// Lets every bot that has come in move, and those still to come as they arrive.
    void LetBotsMove();

    /// A nickname not given yet, behind the next flag.
    std::string MakeBotName();
    /// A free spawn point at least `userCharacterSafeRadius` from the player.
    engine::Vec3 PickSpawnPosition();
    /// The label text for a flag index and a nickname.
    static std::string FormatName(int flagIndex, std::string_view name);

    void Fields(engine::FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Start() override;

private:
    void FindSceneParts();
    std::string PickUnusedName();
    bool IsUsed(const SpawnPoint& point) const;
    bool FarFromUser(const SpawnPoint& point) const;
    engine::Routine ActivateBotsOneByOne();

    bool sceneFound_ = false;
};

}  // namespace control
