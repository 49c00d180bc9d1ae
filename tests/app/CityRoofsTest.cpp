/*
 * Loads the city level in the full runtime and checks that its roofs are no place to stay: the
 * navigation mesh is a single island, and characters dropped onto the houses come down beside
 * them. The fixture builds the runtime on a temporary data folder and advances it frame by frame.
 * Houses supplies the shapes to both tests, the first of which also pins how many there are.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/GameRuntime.h"
#include "characters/Activity.h"
#include "characters/BotCharacter.h"
#include "characters/CharacterPhysics.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kCity = "Level11_CITY_01";

/// The city in the full runtime, its match never started.
class CityRoofsTest : public testing::Test {
protected:
    CityRoofsTest() {
        folder = std::filesystem::temp_directory_path() / ("ti-cityroofs-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        app::RuntimeConfig config;
        config.seed = 5;
        config.dataFolder = folder;
        runtime = std::make_unique<app::GameRuntime>(config);
        std::string error;
        EXPECT_TRUE(runtime->world().scenes().LoadSceneNow(kCity, &error)) << error;
        Seconds(kFrame);
    }
    // The runtime goes first, because its data folder is deleted here in the body, before the
    // members would be destroyed. The error code overload keeps a failed removal from throwing out
    // of a destructor.
    ~CityRoofsTest() override {
        runtime.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // The cast drops the fraction, so a span can run one frame short: 4.0f gives 239 frames.
    // Passing kFrame itself gives exactly one.
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i)
            runtime->world().Tick(kFrame);
    }

    /// The houses and the kiosk: the solid shapes on the street that characters can be kicked onto.
    std::vector<engine::MeshCollider*> Houses() {
        std::vector<engine::MeshCollider*> houses;
        for (engine::MeshCollider* collider : runtime->world().FindComponents<engine::MeshCollider>()) {
            const std::string& name = collider->object().name();
            if (name.starts_with("Building") || name == "Kiosk")
                houses.push_back(collider);
        }
        return houses;
    }

    std::filesystem::path folder;
    std::unique_ptr<app::GameRuntime> runtime;
};

TEST_F(CityRoofsTest, TheWalkableAreaIsTheStreetAlone) {
    const auto* nav = runtime->world().FindSystem<engine::NavSystem>();
    ASSERT_TRUE(nav != nullptr && nav->navMesh().IsBuilt());
    EXPECT_EQ(nav->navMesh().IslandCount(), 1) << "no roof may be a part of the area of its own";
    // Guards the name filter in Houses: if the objects were renamed, the roof test would loop over
    // nothing and pass.
    ASSERT_EQ(Houses().size(), 5u);
}

TEST_F(CityRoofsTest, ACharacterKickedOntoARoofEndsUpOnTheStreet) {
    std::vector<characters::BotCharacter*> bots =
        runtime->world().FindComponents<characters::BotCharacter>(true);
    const std::vector<engine::MeshCollider*> houses = Houses();
    // Bot i is paired with house i in both loops below, so there must be a bot for each house.
    ASSERT_GE(bots.size(), houses.size());
    // Dropped a little off each ridge, as a kick would land them, flying but slowed down.
    for (std::size_t i = 0; i < houses.size(); ++i) {
        const engine::Transform& house = houses[i]->transform();
        float top = 0.0f;
        for (const engine::Vec3& v : houses[i]->vertices())
            top = std::max(top, v.y);
        characters::BotCharacter& bot = *bots[i];
        bot.object().SetActive(true);
        // The highest vertex is added straight to the house's position, which takes the mesh as
        // unscaled. With a top of 3 the bot starts 3.4 above that position, slightly off centre.
        bot.transform().SetPosition(house.position() + engine::Vec3(0.3f, top + 0.4f, 0.2f));
        bot.characterPhysics->SetActivity(characters::Activity::Pushed);
    }
    Seconds(4.0f);
    for (std::size_t i = 0; i < houses.size(); ++i) {
        SCOPED_TRACE(houses[i]->object().name());
        // Half the side of a square around the house, taken from the vertex farthest out along x
        // or z. With 3, a bot at offset (3.2, 1) is clear of the house and one at (2, 1) is not.
        float half = 0.0f;
        for (const engine::Vec3& v : houses[i]->vertices())
            half = std::max({half, std::abs(v.x), std::abs(v.z)});
        const engine::Vec3 at = bots[i]->transform().position();
        const engine::Vec3 house = houses[i]->transform().position();
        // Off the roof and not in the house: somewhere the others can reach (or off the arena altogether).
        EXPECT_GT(std::max(std::abs(at.x - house.x), std::abs(at.z - house.z)), half)
            << "at (" << at.x << ", " << at.y << ", " << at.z << ")";
    }
}

}  // namespace
