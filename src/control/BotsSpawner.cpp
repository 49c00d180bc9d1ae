/*
 * Prepares the scene's bots while they are hidden, then switches them on one at a time. The scene
 * is searched once, by Start or by a SpawnBots that comes earlier. SpawnBots gives the bots their
 * labels, places, colours and environment in one go, then starts a routine that activates them
 * after random waits. Names and spawn points handed out are recorded, so later picks avoid them
 * while others will do. SpawnBots and LetBotsMove may come in either order, because botsMayMove
 * and activeBots together cover both cases.
 */
#include "control/BotsSpawner.h"

#include <algorithm>

#include "characters/BotCharacter.h"
#include "characters/UserCharacter.h"
#include "control/FlagsProvider.h"
#include "control/SpawnPoint.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/Config.h"
#include "game/GameSettings.h"
#include "game/Profile.h"

namespace control {

namespace {

/// Stands in for an empty nickname pool.
constexpr std::string_view kFallbackName = "Player";

}  // namespace

void BotsSpawner::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("flagsProvider", flagsProvider);
    visitor.Field("botNames", botNames);
    visitor.Field("config", config);
    visitor.Field("profile", profile);
    visitor.Field("userCharacter", userCharacter);
    visitor.Method("SpawnBots", [this] { SpawnBots(); });
    visitor.Method("LetBotsMove", [this] { LetBotsMove(); });
}

void BotsSpawner::Start() {
    FindSceneParts();
}

void BotsSpawner::FindSceneParts() {
    if (sceneFound_)
        return;
    // Set so that the search runs once: a second pass would hide bots that have already come in.
    sceneFound_ = true;
    gameSettings = &game::GameSettings::instanceOrDefaults();
    std::vector<characters::BotCharacter*> foundBots;
    object().scene().FindComponents(foundBots);
    std::vector<SpawnPoint*> points;
    object().scene().FindComponents(points);
    bots.assign(foundBots.begin(), foundBots.end());
    if (!userCharacter) {
        std::vector<characters::UserCharacter*> users;
        object().scene().FindComponents(users, true);
        if (!users.empty())
            userCharacter = users.front();
    }
    foundSpawnPoints.assign(points.begin(), points.end());
    // Hidden until they are placed and brought in.
    for (characters::BotCharacter* bot : foundBots)
        bot->object().SetActive(false);
}

void BotsSpawner::SpawnBots() {
    // A caller that comes before this component's start still finds the scene's bots.
    FindSceneParts();
    // Without a profile the player's colour is -1, which no colour index equals, so none is
    // skipped.
    const int playerColor = profile ? profile->playerColor() : -1;
    const std::string environment =
        profile ? profile->activeEnvironment() : std::string(game::Profile::kDefaultEnvironment);
    const int colorsTotal = config ? config->characterColorsTotal() : 0;
    int c = 0;
    for (const auto& ref : bots) {
        characters::BotCharacter* bot = ref.get();
        if (bot == nullptr)
            continue;
        // Steps over the player's colour and wraps at the end. With 4 colours and player colour 1
        // the bots get 0, 2, 3, 0, 2; with player colour 3 they get 0, 1, 2, 0.
        if (c == playerColor)
            ++c;
        if (c >= colorsTotal)
            c = 0;
        bot->SetName(MakeBotName());
        bot->transform().SetPosition(PickSpawnPosition());
        if (config) {
            if (const engine::Material* material = config->GetCharacterColorAt(c, environment))
                bot->SetColor(*material);
        }
        bot->SetEnvironment(environment);
        ++c;
        if (c >= colorsTotal)
            c = 0;
    }
    StartRoutine(ActivateBotsOneByOne());
}

void BotsSpawner::LetBotsMove() {
    botsMayMove = true;
    for (const auto& bot : activeBots) {
        if (bot)
            bot->LetMove();
    }
}

std::string BotsSpawner::FormatName(int flagIndex, std::string_view name) {
    return "<sprite=\"flags\" index=" + std::to_string(flagIndex) + "> " + std::string(name);
}

std::string BotsSpawner::MakeBotName() {
    std::string name = PickUnusedName();
    // The bare nickname is stored, not the label, because PickUnusedName compares it with the
    // pool's entries.
    usedNames.push_back(name);
    const int flag = flagsProvider ? flagsProvider->GetNextUnusedFlag() : 0;
    return FormatName(flag, name);
}

std::string BotsSpawner::PickUnusedName() {
    const auto used = [this](std::string_view name) {
        return std::ranges::find(usedNames, name) != usedNames.end();
    };
    const bool anyFree = std::ranges::any_of(botNames, [&](const std::string& n) { return !used(n); });
    // The random draws below end only because a free name is known to exist.
    if (anyFree) {
        const int count = static_cast<int>(botNames.size());
        for (;;) {
            const std::string& name = botNames[static_cast<std::size_t>(random().Range(0, count))];
            if (!used(name))
                return name;
        }
    }
    // The pool is used up: a pool name with the lowest number that makes it new keeps names distinct.
    const std::string base =
        botNames.empty()
            ? std::string(kFallbackName)
            : botNames[static_cast<std::size_t>(random().Range(0, static_cast<int>(botNames.size())))];
    // Numbers start at 2: with the pool used up and Fox drawn, the result is Fox2, and the next
    // draw of Fox gives Fox3. An empty pool starts with Player2.
    for (int k = 2;; ++k) {
        std::string name = base + std::to_string(k);
        if (!used(name))
            return name;
    }
}

bool BotsSpawner::IsUsed(const SpawnPoint& point) const {
    return std::ranges::any_of(usedSpawnPoints,
                               [&](const engine::Ref<SpawnPoint>& p) { return p.get() == &point; });
}

// A point exactly at the radius counts as far enough, and without a player character every point
// does.
bool BotsSpawner::FarFromUser(const SpawnPoint& point) const {
    if (!userCharacter)
        return true;
    const float safe = gameSettings != nullptr
                           ? gameSettings->userCharacterSafeRadius
                           : game::GameSettings::instanceOrDefaults().userCharacterSafeRadius;
    return engine::math::Distance(userCharacter->transform().position(), point.position()) >= safe;
}

engine::Vec3 BotsSpawner::PickSpawnPosition() {
    std::vector<SpawnPoint*> points;
    for (const auto& p : foundSpawnPoints) {
        if (p)
            points.push_back(p.get());
    }
    const bool anyFit =
        std::ranges::any_of(points, [&](SpawnPoint* p) { return !IsUsed(*p) && FarFromUser(*p); });
    SpawnPoint* chosen = nullptr;
    // As with the names, drawing at random until a point fits ends only because one is known to
    // fit.
    if (anyFit) {
        const int count = static_cast<int>(points.size());
        while (chosen == nullptr) {
            SpawnPoint* p = points[static_cast<std::size_t>(random().Range(0, count))];
            if (!IsUsed(*p) && FarFromUser(*p))
                chosen = p;
        }
    } else {
        // Too few places: the free one farthest from the player, else the farthest of all, shared.
        const engine::Vec3 user = userCharacter ? userCharacter->transform().position() : engine::Vec3(0.0f);
        // Distances are never negative, so starting at -1 lets even a point at distance 0 be
        // chosen.
        float best = -1.0f;
        // The second pass, which admits used points, runs only when the first found no free one.
        // The safe radius plays no part in either.
        for (bool requireFree : {true, false}) {
            for (SpawnPoint* p : points) {
                if (requireFree && IsUsed(*p))
                    continue;
                const float d = engine::math::Distance(user, p->position());
                if (d > best) {
                    best = d;
                    chosen = p;
                }
            }
            if (chosen != nullptr)
                break;
        }
    }
    // With no spawn points at all the bot is put at the spawner's own position, and nothing is
    // recorded as used.
    if (chosen == nullptr)
        return transform().position();
    usedSpawnPoints.emplace_back(chosen);
    return chosen->position();
}

engine::Routine BotsSpawner::ActivateBotsOneByOne() {
    // The routine is suspended between bots, so it walks its own copy of the list, which later
    // changes to bots cannot disturb.
    const std::vector<engine::Ref<characters::BotCharacter>> comingIn = bots;
    const game::GameSettings& tuning =
        gameSettings != nullptr ? *gameSettings : game::GameSettings::instanceOrDefaults();
    for (const auto& ref : comingIn) {
        co_await engine::wait::Seconds{
            random().Range(tuning.minBotsSpawnCooldown, tuning.maxBotsSpawnCooldown)};
        // Looked up after the wait, since the bot may have been removed in the meantime; its delay
        // has passed all the same.
        characters::BotCharacter* bot = ref.get();
        if (bot == nullptr)
            continue;
        bot->ShowName(true);
        bot->object().SetActive(true);
        bot->transform().SetRotation(
            engine::math::Euler(engine::Vec3(0.0f, random().Range(0.0f, 360.0f), 0.0f)));
        // Joining the list before the flag is tested covers both orders: a later LetBotsMove finds
        // the bot in activeBots, and an earlier one has already set the flag.
        activeBots.push_back(ref);
        if (botsMayMove)
            bot->LetMove();
    }
}

}  // namespace control
