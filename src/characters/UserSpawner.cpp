/*
 * At level start this wraps the profile's win total for the current level into the list of start
 * points and moves the character to the chosen one. Without a profile or level selector the total
 * counts as zero, so the first point is used; without a character, any points or an object in the
 * chosen slot, nothing moves.
 */
#include "characters/UserSpawner.h"

#include "characters/UserCharacter.h"
#include "engine/core/Object.h"
#include "game/LevelSelector.h"
#include "game/Profile.h"

namespace characters {

void UserSpawner::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("spawnPoints", spawnPoints);
    visitor.Field("userCharacter", userCharacter);
    visitor.Field("levelSelector", levelSelector);
    visitor.Field("profile", profile);
}

int UserSpawner::SpawnIndexFor(int victories, int pointCount) {
    if (pointCount <= 0)
        return 0;
    // A damaged save could hold a negative count; keep the index in range all the same.
    const int index = victories % pointCount;
    // The remainder keeps the sign of the dividend: with 4 points, 6 victories give 2, while -1
    // gives -1 and is lifted to 3.
    return index < 0 ? index + pointCount : index;
}

void UserSpawner::Start() {
    UserCharacter* character = userCharacter.get();
    if (character == nullptr || spawnPoints.empty())
        return;
    int victories = 0;
    if (profile && levelSelector)
        victories = profile->GetLevelsTotalAt(levelSelector->currentLevelName());
    const int index = SpawnIndexFor(victories, static_cast<int>(spawnPoints.size()));
    const engine::Object* point = spawnPoints[static_cast<std::size_t>(index)].get();
    if (point == nullptr)
        return;
    engine::Transform& placed = character->transform();
    const engine::Vec3 at = point->transform().position();
    placed.SetPosition({at.x, placed.position().y, at.z});
}

}  // namespace characters
