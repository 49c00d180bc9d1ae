#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {
class LevelSelector;
class Profile;
}  // namespace game

namespace characters {

class UserCharacter;

/// Places the player's character on one of the level's start points as the level starts: the point of
/// the player's victory count on this level modulo the number of points, so each win starts elsewhere.
/// Only x and z are taken; the character keeps its height and rotation.
class UserSpawner : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "UserSpawner";

    std::vector<engine::Ref<engine::Object>> spawnPoints;
    engine::Ref<UserCharacter> userCharacter;
    engine::Ref<game::LevelSelector> levelSelector;
    engine::Ref<game::Profile> profile;

    /// The index into `spawnPoints` for `victories` on the level (0 without points).
    static int SpawnIndexFor(int victories, int pointCount);

    void Fields(engine::FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Start() override;
};

}  // namespace characters
