#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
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
#include "support/TestFolder.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// A level with solid shapes that characters can be kicked onto, and how many it has.
struct Level {
    const char* scene;
    std::size_t shapes;
};
constexpr Level kLevels[] = {{"Level11_CITY_01", 5}, {"Level12_BEACH", 4}};

/// The level in the full runtime, its match never started.
class NoRestingOnTopTest : public testing::TestWithParam<Level> {
protected:
    NoRestingOnTopTest() {
        app::RuntimeConfig config;
        config.seed = 5;
        config.dataFolder = folder.path;
        runtime = std::make_unique<app::GameRuntime>(config);
        std::string error;
        EXPECT_TRUE(runtime->world().scenes().LoadSceneNow(GetParam().scene, &error)) << error;
        Seconds(kFrame);
    }
    ~NoRestingOnTopTest() override { runtime.reset(); }

    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i)
            runtime->world().Tick(kFrame);
    }

    /// The solid shapes standing on the arena that push like fences: houses, the kiosk, palms.
    std::vector<engine::MeshCollider*> Houses() {
        std::vector<engine::MeshCollider*> houses;
        for (engine::MeshCollider* collider : runtime->world().FindComponents<engine::MeshCollider>()) {
            if (collider->object().CompareTag("Fence"))
                houses.push_back(collider);
        }
        return houses;
    }

    test_support::TestFolder folder{"ti-noresting"};
    std::unique_ptr<app::GameRuntime> runtime;
};

TEST_P(NoRestingOnTopTest, TheWalkableAreaIsTheGroundAlone) {
    const auto* nav = runtime->world().FindSystem<engine::NavSystem>();
    ASSERT_TRUE(nav != nullptr && nav->navMesh().IsBuilt());
    EXPECT_EQ(nav->navMesh().IslandCount(), 1) << "no top or inside may be a part of the area of its own";
    ASSERT_EQ(Houses().size(), GetParam().shapes);
}

TEST_P(NoRestingOnTopTest, ACharacterKickedOntoATopEndsUpOffIt) {
    std::vector<characters::BotCharacter*> bots =
        runtime->world().FindComponents<characters::BotCharacter>(true);
    const std::vector<engine::MeshCollider*> shapes = Houses();
    ASSERT_GE(bots.size(), shapes.size());
    struct Extent {
        float half = 0.0f;  ///< of the footprint
        float top = 0.0f;
    };
    std::vector<Extent> extents(shapes.size());
    // Dropped a little off each top, as a kick would land them, flying but slowed down.
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        for (const engine::Vec3& v : shapes[i]->vertices()) {
            extents[i].half = std::max({extents[i].half, std::abs(v.x), std::abs(v.z)});
            extents[i].top = std::max(extents[i].top, v.y);
        }
        characters::BotCharacter& bot = *bots[i];
        bot.object().SetActive(true);
        const engine::Vec3 off(0.25f * extents[i].half, extents[i].top + 0.4f, 0.15f * extents[i].half);
        bot.transform().SetPosition(shapes[i]->transform().position() + off);
        bot.characterPhysics->SetActivity(characters::Activity::Pushed);
    }
    Seconds(4.0f);
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        SCOPED_TRACE(shapes[i]->object().name());
        const engine::Vec3 at = bots[i]->transform().position();
        const engine::Vec3 shape = shapes[i]->transform().position();
        // Off the top and not inside: somewhere the others can reach (or off the arena altogether).
        EXPECT_GT(std::max(std::abs(at.x - shape.x), std::abs(at.z - shape.z)), extents[i].half)
            << "at (" << at.x << ", " << at.y << ", " << at.z << ")";
    }
}

std::string SceneName(const testing::TestParamInfo<Level>& level) {
    return level.param.scene;
}

INSTANTIATE_TEST_SUITE_P(Levels, NoRestingOnTopTest, testing::ValuesIn(kLevels), SceneName);

}  // namespace
