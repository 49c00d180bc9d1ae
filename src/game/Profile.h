#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/store/KeyValueStore.h"
#include "game/Config.h"
#include "game/DressableCharacter.h"

namespace game {

/// The saved progress and the player's look. Caches nothing: every property reads its key from the
/// world's `engine::KeyValueStore` at each access and every setter writes at once, so the profiles of
/// all scenes agree and the values outlive the run. An absent key reads as its default; so does every
/// key while the world has no store (the setters then change nothing). Each setter returns whether the
/// value reached the disk; a failed save keeps the value for this run and is retried by the next one (see
/// `engine::KeyValueStore`), so the caller need not undo anything. Texts are cut to what their field shows.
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

    /// Groups the profile's writes made while it lives into one save: one commit and one disk sync, and
    /// after a kill either all of them are there or none. Without a store it does nothing.
    class Changes {
    public:
        explicit Changes(const Profile& profile);
        /// Ends the group now; true when it reached the disk (see `engine::KeyValueStore`).
        bool Commit();

    private:
        std::optional<engine::KeyValueStore::Transaction> transaction_;
    };

    /// Colour materials and the rank table; linked in the scene.
    engine::Ref<Config> config;
    /// The level's player character; not set in a scene without one.
    engine::Ref<DressableCharacter> userCharacter;

    std::int32_t currentLevelIndex() const;
    bool SetCurrentLevelIndex(std::int32_t value);
    std::int32_t maxLevelIndex() const;
    bool SetMaxLevelIndex(std::int32_t value);
    std::int32_t completedLevelsTotal() const;
    bool SetCompletedLevelsTotal(std::int32_t value);
    std::int32_t victoriesTotal() const;
    bool SetVictoriesTotal(std::int32_t value);
    std::string levelsPool() const;
    bool SetLevelsPool(std::string_view value);
    std::int32_t arenasLoop() const;
    bool SetArenasLoop(std::int32_t value);
    std::string activeEnvironment() const;
    bool SetActiveEnvironment(std::string_view value);
    std::string previousRank() const;
    bool SetPreviousRank(std::string_view value);
    std::int32_t previousRankLevel() const;
    bool SetPreviousRankLevel(std::int32_t value);

    std::string playerName() const;
    /// Stores the nickname, then shows it on the player's character when one is linked.
    bool SetPlayerName(std::string_view value);
    std::int32_t playerColor() const;
    /// Ignored for an index outside the colour table (or without a `config`); otherwise stores it and
    /// re-colours the player's character, when linked, in the current environment's material.
    bool SetPlayerColor(std::int32_t value);

    /// The rank name for the saved victories; "Undefined" when no rank holds them or no `config` is linked.
    std::string rank() const;
    /// The 1-based level within that rank; 0 when there is none.
    int rankLevel() const;

    /// The recently selected level indices, newest first. Pieces of the saved text that are not decimal
    /// integers are skipped (the game never writes one).
    std::deque<int> GetLastLevels() const;
    bool SetLastLevels(std::span<const int> levelIndices);
    /// The victory count on the level named `levelName` (the scene name after its first "_").
    std::int32_t GetLevelsTotalAt(std::string_view levelName) const;
    bool SetLevelsTotalAt(std::string_view levelName, std::int32_t count);

    /// `count` + 1, staying at the largest int: a counter at its maximum stays there.
    static std::int32_t AddOne(std::int32_t count);

    /// The longest nickname kept, in characters: what the home screen's name field takes.
    static constexpr std::size_t kMaxNameCharacters = 16;
    /// The longest other saved text kept, in bytes (the level pool of every level is far shorter).
    static constexpr std::size_t kMaxTextBytes = 4096;
    /// `text` cut to at most `maxCharacters` UTF-8 characters, never inside one.
    static std::string CutToCharacters(std::string_view text, std::size_t maxCharacters);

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
    bool WriteInt(std::string_view key, std::int32_t value) const;
    std::string ReadText(std::string_view key, std::string_view defaultValue,
                         std::size_t maxCharacters = kMaxTextBytes) const;
    bool WriteText(std::string_view key, std::string_view value,
                   std::size_t maxCharacters = kMaxTextBytes) const;
    void ApplyColor(std::int32_t colorIndex) const;
};

}  // namespace game
