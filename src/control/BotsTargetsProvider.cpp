#include "control/BotsTargetsProvider.h"

#include <algorithm>

#include "characters/BotCharacter.h"
#include "characters/CharacterPhysics.h"
#include "characters/UserCharacter.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace control {

namespace {

/// Still on the arena: not fallen and not removed.
bool InPlay(const characters::Character* character) {
    return character != nullptr && character->alive();
}

}  // namespace

void BotsTargetsProvider::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("userCharacter", userCharacter);
    visitor.Field("userAttackCooldown", userAttackCooldown);
}

void BotsTargetsProvider::Awake() {
    // Inactive bots count too: the spawner may already have hidden them until they come in.
    std::vector<characters::BotCharacter*> bots;
    object().scene().FindComponents(bots, true);
    for (characters::BotCharacter* bot : bots)
        targets.emplace_back(bot);
    if (!userCharacter) {
        std::vector<characters::UserCharacter*> users;
        object().scene().FindComponents(users, true);
        if (!users.empty())
            userCharacter = users.front();
    }
}

int BotsTargetsProvider::targetsTotal() const {
    // Counted afresh: `targets` is pruned only when a bot asks for a target, and a count left over from an
    // earlier request would keep the last bots on the tuning and the look-around meant for a crowd.
    return static_cast<int>(std::ranges::count_if(
        targets, [](const engine::Ref<characters::Character>& c) { return InPlay(c.get()); }));
}

characters::Character* BotsTargetsProvider::SelectRandomFor(const engine::Object& requester) {
    if (firstRequestTime < 0.1f)
        firstRequestTime = time().time;

    std::erase_if(targets, [](const engine::Ref<characters::Character>& c) { return !InPlay(c.get()); });

    std::vector<characters::Character*> candidates;
    for (const auto& target : targets) {
        if (!target->knockedDown())
            candidates.push_back(target.get());
    }

    characters::UserCharacter* user = userCharacter.get();
    if (InPlay(user)) {
        const bool fewLeft = candidates.size() <= 1;
        const bool graceOver = time().time - firstRequestTime > userAttackCooldown && !user->knockedDown();
        if (fewLeft || graceOver)
            candidates.push_back(user);
    }

    std::vector<characters::Character*> all;
    if (candidates.size() <= 1) {
        for (const auto& target : targets)
            all.push_back(target.get());
    }
    const std::vector<characters::Character*>& pool = candidates.size() <= 1 ? all : candidates;

    if (pool.size() < 2)
        return requester.GetComponent<characters::Character>();
    const int i = random().Range(0, static_cast<int>(pool.size()));
    if (&pool[static_cast<std::size_t>(i)]->object() != &requester)
        return pool[static_cast<std::size_t>(i)];
    // The requester's own slot gives its neighbour.
    return pool[i == 0 ? 1u : static_cast<std::size_t>(i - 1)];
}

}  // namespace control
