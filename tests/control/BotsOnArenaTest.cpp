/*
 * Loads a small JSON scene with the Bot and BotsSpawner prefabs into a world with physics,
 * navigation, animation and tweens, and plays one simulated minute of it. The fixture registers
 * the component types and adds the systems, SceneText writes the scene, and the test builds a
 * matching nav mesh before the first tick. SpawnBots and LetBotsMove then start the bots, and from
 * there the test only ticks the world and watches activities and positions. The closing checks are
 * lower bounds on totals, so they judge the crowd and not the path of one bot.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "characters/BotCharacter.h"
#include "characters/CharacterName.h"
#include "characters/CharacterPhysics.h"
#include "characters/CharactersComponents.h"
#include "control/BotCharacterInput.h"
#include "control/BotsSpawner.h"
#include "control/ControlComponents.h"
#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/StateBehaviourRegistry.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/tween/TweenSystem.h"
#include "game/GameComponents.h"
#include "game/GameSettings.h"
#include "screens/ScreensComponents.h"

namespace {

using characters::Activity;
using characters::BotCharacter;

// Half the side of the Floor collider in SceneText, whose size is 10. Change both together, or the
// nav mesh no longer matches the ground.
constexpr float kHalf = 5.0f;
constexpr int kBots = 8;

/// The shipped prefabs of the bots and of their spawner on a square arena over a hole: bots are brought
/// in, let loose, and left to wander, chase and kick each other off.
class BotsOnArenaTest : public ::testing::Test {
protected:
    // Registration has to be done before a test calls LoadText, because the scene text refers to
    // components by type name, such as BoxCollider and SpawnPoint.
    BotsOnArenaTest() {
        engine::RegisterPhysicsComponents(registry);
        engine::RegisterNavComponents(registry);
        engine::RegisterAnimComponents(registry);
        engine::RegisterRenderComponents(registry);
        game::RegisterGameComponents(registry);
        characters::RegisterCharactersComponents(registry);
        screens::RegisterScreensComponents(registry);  // the characters carry their victim pop-up
        control::RegisterControlComponents(registry);

        world.log().SetEnabled(false);
        world.AddSystem<engine::PhysicsSystem>();
        nav = &world.AddSystem<engine::NavSystem>(11u);
        world.AddSystem<engine::AnimationSystem>();
        world.AddSystem<engine::TweenSystem>();
        world.Own(std::make_unique<engine::AnimationLibrary>(folder.root() / "resources" / "anim"));
        characters::RegisterCharactersBehaviours(
            world.Own(std::make_unique<engine::StateBehaviourRegistry>()));
        loader.Install(world);
    }
    // The settings are a shared instance, so they are reset to keep one test from affecting the
    // next.
    ~BotsOnArenaTest() override { game::GameSettings::ResetInstance(); }

    // The floor's top lies at height 0 and its underside at -1. The hole is a trigger from -5.6 to
    // -1.6, so a bot meets it only after dropping past the floor, and its 120 wide area also
    // catches bots kicked far out.
    static std::string SceneText() {
        std::string text = R"({"objects": [
 {"name": "Floor", "layer": "Arena", "transform": {"position": [0, -0.5, 0]},
  "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
 {"name": "Hole", "tag": "Hole", "transform": {"position": [0, -3.6, 0]},
  "components": [{"type": "BoxCollider", "isTrigger": true, "size": [120, 4, 120]}]},
 {"prefab": "level/BotsSpawner"})";
        for (int i = 0; i < kBots; ++i) {
            // Spawn points stand 45 degrees apart on a circle of radius 3.5, inside the floor's
            // half side of 5: i = 0 gives (3.5, 0, 0) and i = 2 gives about (0, 0, 3.5).
            const float angle = 6.2831853f * static_cast<float>(i) / kBots;
            const std::string at =
                std::to_string(3.5f * std::cos(angle)) + ", 0, " + std::to_string(3.5f * std::sin(angle));
            text += ",\n {\"name\": \"Spawn" + std::to_string(i) + "\", \"transform\": {\"position\": [" +
                    at + "]}, \"components\": [{\"type\": \"SpawnPoint\"}]}";
            text += ",\n {\"name\": \"Bot" + std::to_string(i) + "\", \"prefab\": \"Bot\"}";
        }
        return text + "]}";
    }

    // The order matters: members are initialised as declared, prefabs takes folder and registry,
    // and loader takes all three. The world comes after them and so is destroyed before them.
    engine::ComponentRegistry registry;
    engine::AssetFolder folder;
    engine::PrefabLibrary prefabs{folder, registry};
    engine::SceneLoader loader{folder, registry, prefabs};
    engine::World world{3};
    engine::NavSystem* nav = nullptr;
};

TEST_F(BotsOnArenaTest, BotsComeInWanderChaseAndKickEachOtherOff) {
    std::string error;
    ASSERT_TRUE(loader.LoadText(world.scenes().active(), SceneText(), "arena.json", error)) << error;
    engine::NavMeshGeometry floor;
    floor.AddBox(glm::translate(engine::Mat4(1.0f), engine::Vec3(0, -0.5f, 0)),
                 engine::Vec3(kHalf, 0.5f, kHalf));
    ASSERT_TRUE(nav->Build(floor).ok());

    auto* spawner = world.FindComponent<control::BotsSpawner>(true);
    ASSERT_NE(spawner, nullptr);
    world.Tick(1.0f / 60.0f);
    ASSERT_EQ(spawner->bots.size(), static_cast<std::size_t>(kBots));
    spawner->SpawnBots();
    spawner->LetBotsMove();

    std::vector<BotCharacter*> bots;
    for (const auto& bot : spawner->bots)
        bots.push_back(bot.get());
    // Index i means the same bot in bots, last and previous.
    std::vector<Activity> last(bots.size(), Activity::Idle);
    std::vector<engine::Vec3> previous(bots.size());
    float travelled = 0.0f;
    int kicks = 0;
    // 60 * 60 ticks of 1/60 s make 60 simulated seconds.
    for (int frame = 0; frame < 60 * 60; ++frame) {
        world.Tick(1.0f / 60.0f);
        for (std::size_t i = 0; i < bots.size(); ++i) {
            BotCharacter* bot = bots[i];
            if (bot == nullptr || !bot->object().activeSelf())
                continue;
            const Activity now = bot->characterPhysics->activity();
            // Only the change into a kick counts, so a kick lasting 20 frames adds one and not 20.
            if (now != last[i] && (now == Activity::Kick || now == Activity::BottomKick))
                ++kicks;
            last[i] = now;
            const engine::Vec3 at = bot->transform().position();
            // Steps made while falling are left out, so a drop into the hole does not pass for
            // roaming.
            if (frame > 0 && now != Activity::Fall)
                travelled += engine::math::Distance(at, previous[i]);
            previous[i] = at;
        }
    }

    int fallen = 0;
    int victims = 0;
    for (BotCharacter* bot : bots) {
        // Fallen bots must still be active after the minute; falling shows in alive(), not in the
        // object being switched off.
        ASSERT_TRUE(bot->object().activeSelf());
        ASSERT_TRUE(bot->characterName);
        // rfind with position 0 can match only at the start, so this tests that the name begins
        // with a flag sprite tag.
        EXPECT_EQ(bot->characterName->text().rfind("<sprite=\"flags\" index=", 0), 0u)
            << bot->characterName->text();
        fallen += bot->alive() ? 0 : 1;
        victims += bot->victimsTotal();
    }
    std::printf("bots fallen %d, victims %d, kicks %d, mean distance run %.1f\n", fallen, victims, kicks,
                travelled / kBots);
    EXPECT_GT(travelled / kBots, 5.0f) << "the bots roam";
    EXPECT_GT(kicks, 0);
    EXPECT_GT(fallen, 0);
    EXPECT_GT(victims, 0) << "a kicker is credited with a fallen bot";
}

}  // namespace
