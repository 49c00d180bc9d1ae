/*
 * Stores the player's progress and look in the world's key-value store and applies the saved look
 * to the user's character. The component caches none of these values: getters read the store on
 * each call and setters write to it at once, through the four Read and Write helpers. Without a
 * store, reads give their defaults and writes report false. Changes groups several writes into one
 * transaction, and Start dresses the character from what was saved.
 */
#include "game/Profile.h"

#include <charconv>
#include <limits>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

namespace {

constexpr std::size_t kNoPosition = std::string_view::npos;

/// The first object, depth first in child order through active objects, that carries a component of
/// this registered type name.
engine::Object* FindInChildrenByType(engine::Object& object, std::string_view typeName) {
    // An inactive object ends the search for its whole branch, so colliders below it are not
    // found.
    if (!object.activeInHierarchy())
        return nullptr;
    // The object's own components are checked before its children, which makes a match on a parent
    // win over one deeper down.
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

Profile::Changes::Changes(const Profile& profile) {
    if (engine::KeyValueStore* kv = profile.store())
        transaction_.emplace(*kv);
}

bool Profile::Changes::Commit() {
    // With no store there is no transaction and the result is true; in that case the failure shows
    // in the setters, which return false.
    return !transaction_ || transaction_->Commit();
}

// Looked up on every call instead of being remembered, so no stale pointer is kept. The result can
// be null, and callers have to check it.
engine::KeyValueStore* Profile::store() const {
    return world().Find<engine::KeyValueStore>();
}

std::int32_t Profile::ReadInt(std::string_view key, std::int32_t defaultValue) const {
    engine::KeyValueStore* kv = store();
    return kv != nullptr ? kv->GetInt(key, defaultValue) : defaultValue;
}

// Const because the value goes to the store and no member changes. False means either that there
// is no store or that the store did not accept the value.
bool Profile::WriteInt(std::string_view key, std::int32_t value) const {
    engine::KeyValueStore* kv = store();
    return kv != nullptr && kv->SetInt(key, value);
}

std::string Profile::ReadText(std::string_view key, std::string_view defaultValue,
                              std::size_t maxCharacters) const {
    engine::KeyValueStore* kv = store();
    // A text edited into the file may be of any size; the game only ever shows the start of one.
    return CutToCharacters(kv != nullptr ? kv->GetString(key, defaultValue) : std::string(defaultValue),
                           maxCharacters);
}

bool Profile::WriteText(std::string_view key, std::string_view value, std::size_t maxCharacters) const {
    engine::KeyValueStore* kv = store();
    // Cutting here as well as on reading keeps the stored text within the same limit that ReadText
    // applies.
    return kv != nullptr && kv->SetString(key, CutToCharacters(value, maxCharacters));
}

std::int32_t Profile::AddOne(std::int32_t count) {
    // Adding to the largest int would be signed overflow, which is undefined behaviour, so a
    // counter at 2147483647 stays there.
    return count < std::numeric_limits<std::int32_t>::max() ? count + 1 : count;
}

std::string Profile::CutToCharacters(std::string_view text, std::size_t maxCharacters) {
    std::size_t end = 0;
    // Counts UTF-8 code points, not bytes, so a cut does not fall inside a well-formed character.
    // With a limit of 1, "éa" (C3 A9 61) moves end to 1, then past A9 to 2, and the result is "é".
    for (std::size_t characters = 0; end < text.size() && characters < maxCharacters; ++characters) {
        // Skip the continuation bytes (10xxxxxx) of the character that starts here.
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u)
            ++end;
    }
    return std::string(text.substr(0, end));
}

// Returned as stored, with no range check, because the level list is not known here;
// LevelSelector::CurrentIndex replaces an index outside its list with 0.
std::int32_t Profile::currentLevelIndex() const {
    return ReadInt(kCurrentLevelKey, 0);
}
bool Profile::SetCurrentLevelIndex(std::int32_t value) {
    return WriteInt(kCurrentLevelKey, value);
}
std::int32_t Profile::maxLevelIndex() const {
    return ReadInt(kMaxLevelKey, 0);
}
bool Profile::SetMaxLevelIndex(std::int32_t value) {
    return WriteInt(kMaxLevelKey, value);
}
std::int32_t Profile::completedLevelsTotal() const {
    return ReadInt(kCompletedLevelsKey, 0);
}
bool Profile::SetCompletedLevelsTotal(std::int32_t value) {
    return WriteInt(kCompletedLevelsKey, value);
}
// The rank and its level are both derived from this count, so changing it changes them at once.
std::int32_t Profile::victoriesTotal() const {
    return ReadInt(kVictoriesKey, 0);
}
bool Profile::SetVictoriesTotal(std::int32_t value) {
    return WriteInt(kVictoriesKey, value);
}
// Comma-separated scene names still to be drawn. The empty default makes LevelSelector refill the
// pool on its first draw.
std::string Profile::levelsPool() const {
    return ReadText(kLevelsPoolKey, "");
}
bool Profile::SetLevelsPool(std::string_view value) {
    return WriteText(kLevelsPoolKey, value);
}
std::int32_t Profile::arenasLoop() const {
    return ReadInt(kArenasLoopKey, kDefaultArenasLoop);
}
bool Profile::SetArenasLoop(std::int32_t value) {
    return WriteInt(kArenasLoopKey, value);
}
std::string Profile::activeEnvironment() const {
    return ReadText(kEnvironmentKey, kDefaultEnvironment);
}
bool Profile::SetActiveEnvironment(std::string_view value) {
    return WriteText(kEnvironmentKey, value);
}
std::string Profile::previousRank() const {
    return ReadText(kPreviousRankKey, "");
}
bool Profile::SetPreviousRank(std::string_view value) {
    return WriteText(kPreviousRankKey, value);
}
std::int32_t Profile::previousRankLevel() const {
    return ReadInt(kPreviousRankLevelKey, 0);
}
bool Profile::SetPreviousRankLevel(std::int32_t value) {
    return WriteInt(kPreviousRankLevelKey, value);
}
std::string Profile::playerName() const {
    return ReadText(kNameKey, kDefaultPlayerName, kMaxNameCharacters);
}
std::int32_t Profile::playerColor() const {
    return ReadInt(kColorKey, 0);
}

bool Profile::SetPlayerName(std::string_view value) {
    // Cut once up front so that the character shows exactly the name that goes to the store. It is
    // shown even when saving fails, and the return value reports the save alone.
    const std::string kept = CutToCharacters(value, kMaxNameCharacters);
    const bool saved = WriteText(kNameKey, kept, kMaxNameCharacters);
    if (DressableCharacter* character = userCharacter.get())
        character->SetName(kept);
    return saved;
}

bool Profile::SetPlayerColor(std::int32_t value) {
    // The colour table sets the valid range, 0 to characterColorsTotal() - 1, so without a linked
    // config no colour can be chosen.
    const Config* table = config.get();
    if (table == nullptr || value < 0 || value >= table->characterColorsTotal())
        return true;  // ignored: nothing to save
    const bool saved = WriteInt(kColorKey, value);
    // Runs after the write whether or not it succeeded, so the player sees the choice for this
    // session either way.
    ApplyColor(value);
    return saved;
}

// The material depends on the colour index and on the saved environment, so the same index may
// look different in another environment.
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
    // Worked out from the victory count on each call, so it needs no update after a win. An
    // unlinked config gives the undefined rank, and level 0 in rankLevel().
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
    // The <= admits the empty piece after a trailing comma, which is then rejected below. For
    // "3,7" begin goes 0, 2, 4, and 4 is past the size of 3, so the loop ends.
    while (!text.empty() && begin <= text.size()) {
        std::size_t end = text.find(',', begin);
        if (end == kNoPosition)
            end = text.size();
        const char* first = text.data() + begin;
        const char* last = text.data() + end;
        int value = 0;
        const auto [stop, error] = std::from_chars(first, last, value);
        // Keeps a piece only if all of it is a number that fits an int: "3,x,,7a,9" yields 3 and
        // 9. Damaged pieces are dropped one by one instead of losing the whole list.
        if (error == std::errc() && stop == last && first != last)
            levels.push_back(value);
        begin = end + 1;
    }
    return levels;
}

bool Profile::SetLastLevels(std::span<const int> levelIndices) {
    std::string text;
    // Order is preserved, and LevelSelector relies on it: it passes the newest level first, so 4,
    // 0, 2 is saved as "4,0,2" and read back the same way.
    for (const int index : levelIndices) {
        if (!text.empty())
            text += ',';
        text += std::to_string(index);
    }
    return WriteText(kLastLevelsKey, text);
}

std::int32_t Profile::GetLevelsTotalAt(std::string_view levelName) const {
    // Each level has its own key, the name followed by the suffix. Names have to differ, or two
    // levels would share one count; LevelSelector passes the scene name after its first
    // underscore.
    return ReadInt(std::string(levelName) + std::string(kLevelTotalSuffix), 0);
}

bool Profile::SetLevelsTotalAt(std::string_view levelName, std::int32_t count) {
    return WriteInt(std::string(levelName) + std::string(kLevelTotalSuffix), count);
}

void Profile::Start() {
    DressableCharacter* character = userCharacter.get();
    if (character == nullptr)
        return;
    // A missing config skips just the colour; the name and environment below are still applied.
    ApplyColor(playerColor());
    character->SetName(playerName());
    character->SetEnvironment(activeEnvironment());
    engine::Object& body = character->object();
    // The match is case-sensitive and may occur anywhere in the object's name. The search starts
    // at the body itself, so a box collider added higher in the tree or earlier among the children
    // would take the leg's name.
    if (body.name().find("User") != kNoPosition) {
        // The kicking leg's collider is the first box collider of the player's tree; contacts tell the
        // player's leg apart by this name.
        if (engine::Object* leg = FindInChildrenByType(body, "BoxCollider"))
            leg->SetName("User_Leg");
    }
}

// Just the two links are set from scene data; progress stays in the store and so carries over from
// one level scene to the next.
void Profile::Fields(engine::FieldVisitor& v) {
    v.Field("config", config);
    v.Field("userCharacter", userCharacter);
}

}  // namespace game
