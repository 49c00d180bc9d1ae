#include "game/Profile.h"

#include <charconv>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"

namespace game {

namespace {

constexpr std::size_t kNoPosition = std::string_view::npos;

/// The first object, depth first in child order through active objects, that carries a component of
/// this registered type name.
engine::Object* FindInChildrenByType(engine::Object& object, std::string_view typeName) {
    if (!object.activeInHierarchy())
        return nullptr;
    for (const auto& component : object.components()) {
        if (component->alive() && component->typeName() == typeName)
            return &object;
    }
    for (engine::Transform* child : object.transform().children()) {
        if (engine::Object* found = FindInChildrenByType(child->object(), typeName))
            return found;
    }
    return nullptr;
}

}  // namespace

engine::KeyValueStore* Profile::store() const {
    return world().Find<engine::KeyValueStore>();
}

std::int32_t Profile::ReadInt(std::string_view key, std::int32_t defaultValue) const {
    engine::KeyValueStore* kv = store();
    return kv != nullptr ? kv->GetInt(key, defaultValue) : defaultValue;
}

void Profile::WriteInt(std::string_view key, std::int32_t value) const {
    if (engine::KeyValueStore* kv = store())
        kv->SetInt(key, value);
}

std::string Profile::ReadText(std::string_view key, std::string_view defaultValue) const {
    engine::KeyValueStore* kv = store();
    return kv != nullptr ? kv->GetString(key, defaultValue) : std::string(defaultValue);
}

void Profile::WriteText(std::string_view key, std::string_view value) const {
    if (engine::KeyValueStore* kv = store())
        kv->SetString(key, value);
}

std::int32_t Profile::currentLevelIndex() const {
    return ReadInt(kCurrentLevelKey, 0);
}
void Profile::SetCurrentLevelIndex(std::int32_t value) {
    WriteInt(kCurrentLevelKey, value);
}
std::int32_t Profile::maxLevelIndex() const {
    return ReadInt(kMaxLevelKey, 0);
}
void Profile::SetMaxLevelIndex(std::int32_t value) {
    WriteInt(kMaxLevelKey, value);
}
std::int32_t Profile::completedLevelsTotal() const {
    return ReadInt(kCompletedLevelsKey, 0);
}
void Profile::SetCompletedLevelsTotal(std::int32_t value) {
    WriteInt(kCompletedLevelsKey, value);
}
std::int32_t Profile::victoriesTotal() const {
    return ReadInt(kVictoriesKey, 0);
}
void Profile::SetVictoriesTotal(std::int32_t value) {
    WriteInt(kVictoriesKey, value);
}
std::string Profile::levelsPool() const {
    return ReadText(kLevelsPoolKey, "");
}
void Profile::SetLevelsPool(std::string_view value) {
    WriteText(kLevelsPoolKey, value);
}
std::int32_t Profile::arenasLoop() const {
    return ReadInt(kArenasLoopKey, kDefaultArenasLoop);
}
void Profile::SetArenasLoop(std::int32_t value) {
    WriteInt(kArenasLoopKey, value);
}
std::string Profile::activeEnvironment() const {
    return ReadText(kEnvironmentKey, kDefaultEnvironment);
}
void Profile::SetActiveEnvironment(std::string_view value) {
    WriteText(kEnvironmentKey, value);
}
std::string Profile::previousRank() const {
    return ReadText(kPreviousRankKey, "");
}
void Profile::SetPreviousRank(std::string_view value) {
    WriteText(kPreviousRankKey, value);
}
std::int32_t Profile::previousRankLevel() const {
    return ReadInt(kPreviousRankLevelKey, 0);
}
void Profile::SetPreviousRankLevel(std::int32_t value) {
    WriteInt(kPreviousRankLevelKey, value);
}
std::string Profile::playerName() const {
    return ReadText(kNameKey, kDefaultPlayerName);
}
std::int32_t Profile::playerColor() const {
    return ReadInt(kColorKey, 0);
}

void Profile::SetPlayerName(std::string_view value) {
    WriteText(kNameKey, value);
    if (DressableCharacter* character = userCharacter.get())
        character->SetName(std::string(value));
}

void Profile::SetPlayerColor(std::int32_t value) {
    const Config* table = config.get();
    if (table == nullptr || value < 0 || value >= table->characterColorsTotal())
        return;
    WriteInt(kColorKey, value);
    ApplyColor(value);
}

void Profile::ApplyColor(std::int32_t colorIndex) const {
    DressableCharacter* character = userCharacter.get();
    const Config* table = config.get();
    if (character == nullptr || table == nullptr)
        return;
    // A saved index the tables do not hold (an edited store, a shorter sky table) keeps the current look.
    if (const engine::Material* material = table->GetCharacterColorAt(colorIndex, activeEnvironment()))
        character->SetColor(*material);
}

std::string Profile::rank() const {
    const Config* table = config.get();
    return table != nullptr ? table->GetRankName(victoriesTotal()) : std::string(Config::kUndefinedRank);
}

int Profile::rankLevel() const {
    const Config* table = config.get();
    return table != nullptr ? table->GetRankLevel(victoriesTotal()) : 0;
}

std::deque<int> Profile::GetLastLevels() const {
    std::deque<int> levels;
    const std::string text = ReadText(kLastLevelsKey, "");
    std::size_t begin = 0;
    while (!text.empty() && begin <= text.size()) {
        std::size_t end = text.find(',', begin);
        if (end == kNoPosition)
            end = text.size();
        const char* first = text.data() + begin;
        const char* last = text.data() + end;
        int value = 0;
        const auto [stop, error] = std::from_chars(first, last, value);
        if (error == std::errc() && stop == last && first != last)
            levels.push_back(value);
        begin = end + 1;
    }
    return levels;
}

void Profile::SetLastLevels(std::span<const int> levelIndices) {
    std::string text;
    for (const int index : levelIndices) {
        if (!text.empty())
            text += ',';
        text += std::to_string(index);
    }
    WriteText(kLastLevelsKey, text);
}

std::int32_t Profile::GetLevelsTotalAt(std::string_view levelName) const {
    return ReadInt(std::string(levelName) + std::string(kLevelTotalSuffix), 0);
}

void Profile::SetLevelsTotalAt(std::string_view levelName, std::int32_t count) {
    WriteInt(std::string(levelName) + std::string(kLevelTotalSuffix), count);
}

void Profile::Start() {
    DressableCharacter* character = userCharacter.get();
    if (character == nullptr)
        return;
    ApplyColor(playerColor());
    character->SetName(playerName());
    character->SetEnvironment(activeEnvironment());
    engine::Object& body = character->object();
    if (body.name().find("User") != kNoPosition) {
        // The kicking leg's collider is the first box collider of the player's tree; contacts tell the
        // player's leg apart by this name.
        if (engine::Object* leg = FindInChildrenByType(body, "BoxCollider"))
            leg->SetName("User_Leg");
    }
}

void Profile::Fields(engine::FieldVisitor& v) {
    v.Field("config", config);
    v.Field("userCharacter", userCharacter);
}

}  // namespace game
