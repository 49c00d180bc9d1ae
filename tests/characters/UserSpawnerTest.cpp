/*
 * Puts a player's character on a spawn point picked from the victories on the selected level,
 * first through a running spawner component and then through its index function alone.
 */
#include "PlayerTestWorld.h"
#include "characters/UserCharacter.h"
#include "characters/UserSpawner.h"
#include "game/LevelSelector.h"
#include "game/Profile.h"

namespace {

class UserSpawnerTest : public player_testing::PlayerTestWorld {};

TEST_F(UserSpawnerTest, StartPointIsTheVictoriesOnTheLevelModuloThePoints) {
    auto& user = MakeCharacter<characters::UserCharacter>("UserCharacter", {9, 0.4f, 9});
    auto* profile = Make("Profile").AddComponent<game::Profile>();
    auto* selector = Make("LevelSelector").AddComponent<game::LevelSelector>();
    selector->levelsNames = {"Level01_ARENA"};
    selector->profile = profile;
    profile->SetLevelsTotalAt("ARENA", 7);

    auto* spawner = Make("UserSpawner").AddComponent<characters::UserSpawner>();
    for (int i = 0; i < 3; ++i) {
        engine::Object& point = Make("Point" + std::to_string(i));
        // Each point has its own x and z, and height 5 differs from the character's 0.4, so taking
        // the point's height would show.
        point.transform().SetPosition({static_cast<float>(i), 5.0f, -static_cast<float>(i)});
        spawner->spawnPoints.emplace_back(&point);
    }
    spawner->userCharacter = &user;
    spawner->levelSelector = selector;
    spawner->profile = profile;
    Frames(1);

    // 7 victories over 3 points give 7 % 3 = 1, so the character belongs at Point1's x and z.
    const engine::Vec3 at = user.transform().position();
    EXPECT_NEAR(at.x, 1.0f, 1e-5f);
    EXPECT_NEAR(at.y, 0.4f, 1e-5f) << "keeps its own height";
    EXPECT_NEAR(at.z, -1.0f, 1e-5f);
}

TEST(UserSpawnerIndexTest, IndexStaysInRange) {
    struct Case {
        int victories, points, index;
    };
    // -1 wraps to 2, where plain % would give -1, and zero points yield 0 without a division.
    for (const Case& c : {Case{7, 3, 1}, Case{0, 3, 0}, Case{5, 1, 0}, Case{-1, 3, 2}, Case{4, 0, 0}})
        EXPECT_EQ(characters::UserSpawner::SpawnIndexFor(c.victories, c.points), c.index)
            << c.victories << " victories, " << c.points << " points";
}

}  // namespace
