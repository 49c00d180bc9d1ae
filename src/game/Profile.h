#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/Config.h"
#include "game/DressableCharacter.h"

namespace engine {
class KeyValueStore;
}

namespace game {

/// The saved progress and the player's look. Caches nothing: every property reads its key from the
/// world's `engine::KeyValueStore` at each access and every setter writes at once, so the profiles of
/// all scenes agree and the values outlive the run. An absent key reads as its default; so does every
/// key while the world has no store (the setters then change nothing).
class Profile : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Profile";

    // Saved keys, exactly as stored.
    static constexpr std::string_view kCurrentLevelKey = "CUR_LEVEL";
    static constexpr std::string_view kMaxLevelKey = "MAX_LEVEL";
    static constexpr std::string_view kCompletedLevelsKey = "COMP_LEVELS";
    static constexpr std::string_view kVictoriesKey = "VICTORIES";
    static constexpr std::string_view kNameKey = "NAME";
    static constexpr std::string_view kColorKey = "COLOR";
    static constexpr std::string_view kEnvironmentKey = "ENV";
    static constexpr std::string_view kLevelsPoolKey = "LEVELS_POOL";
    static constexpr std::string_view kArenasLoopKey = "ARENAS_LOOP";
    static constexpr std::string_view kLastLevelsKey = "LAST_LEVELS";
    static constexpr std::string_view kPreviousRankKey = "PREV_RANK";
    static constexpr std::string_view kPreviousRankLevelKey = "PREV_RANK_LVL";
    /// Appended to a level's name for its victory count ("BEACH_T").
    static constexpr std::string_view kLevelTotalSuffix = "_T";

    static constexpr std::string_view kDefaultPlayerName = "Nickname";
    static constexpr std::string_view kDefaultEnvironment = "sky";
    static constexpr std::int32_t kDefaultArenasLoop = 1;

    /// Colour materials and the rank table; linked in the scene.
    engine::Ref<Config> config;
    /// The level's player character; not set in a scene without one.
    engine::Ref<DressableCharacter> userCharacter;

    std::int32_t currentLevelIndex() const;
    void SetCurrentLevelIndex(std::int32_t value);
    std::int32_t maxLevelIndex() const;
    void SetMaxLevelIndex(std::int32_t value);
    std::int32_t completedLevelsTotal() const;
    void SetCompletedLevelsTotal(std::int32_t value);
    std::int32_t victoriesTotal() const;
    void SetVictoriesTotal(std::int32_t value);
    std::string levelsPool() const;
    void SetLevelsPool(std::string_view value);
    std::int32_t arenasLoop() const;
    void SetArenasLoop(std::int32_t value);
    std::string activeEnvironment() const;
    void SetActiveEnvironment(std::string_view value);
    std::string previousRank() const;
    void SetPreviousRank(std::string_view value);
    std::int32_t previousRankLevel() const;
    void SetPreviousRankLevel(std::int32_t value);

    std::string playerName() const;
    /// Stores the nickname, then shows it on the player's character when one is linked.
    void SetPlayerName(std::string_view value);
    std::int32_t playerColor() const;
    /// Ignored for an index outside the colour table (or without a `config`); otherwise stores it and
    /// re-colours the player's character, when linked, in the current environment's material.
    void SetPlayerColor(std::int32_t value);

    /// The rank name for the saved victories; "Undefined" when no rank holds them or no `config` is linked.
    std::string rank() const;
    /// The 1-based level within that rank; 0 when there is none.
    int rankLevel() const;

    /// The recently selected level indices, newest first. Pieces of the saved text that are not decimal
    /// integers are skipped (the game never writes one).
    std::deque<int> GetLastLevels() const;
    void SetLastLevels(std::span<const int> levelIndices);
    /// The victory count on the level named `levelName` (the scene name after its first "_").
    std::int32_t GetLevelsTotalAt(std::string_view levelName) const;
    void SetLevelsTotalAt(std::string_view levelName, std::int32_t count);

    /// Does nothing; a scene may bind it.
    void IncreaseRank() {}

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    /// Dresses the player's character with the saved colour, name and environment.
    void Start() override;

private:
    engine::KeyValueStore* store() const;
    std::int32_t ReadInt(std::string_view key, std::int32_t defaultValue) const;
    void WriteInt(std::string_view key, std::int32_t value) const;
    std::string ReadText(std::string_view key, std::string_view defaultValue) const;
    void WriteText(std::string_view key, std::string_view value) const;
    void ApplyColor(std::int32_t colorIndex) const;
};

}  // namespace game
