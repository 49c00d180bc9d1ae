/*
 * Sets up a world with a scene loader and prefab library over the test data folder, and keeps the
 * log lines and the journal for tests to inspect.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetFolder.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TestComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace assets_test {

/// A world whose scenes and prefabs come from the test data folder, with the test components registered
/// and the log captured.
class AssetsFixture : public ::testing::Test {
protected:
    AssetsFixture() {
        RegisterTestComponents(registry);
        world.log().SetSink([this](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
        world.Provide(&journal);
        loader.Install(world);
    }

    // The first segment names a root object and the rest is looked up below it: "A/B/C" finds root
    // A, then asks its transform for "B/C".
    engine::Object& Get(std::string_view path) {
        const auto slash = path.find('/');
        engine::Object* root = world.scenes().active().FindRoot(path.substr(0, slash));
        EXPECT_NE(root, nullptr) << path;
        if (slash == std::string_view::npos || root == nullptr)
            return *root;
        engine::Transform* t = root->transform().Find(path.substr(slash + 1));
        EXPECT_NE(t, nullptr) << path;
        return t->object();
    }

    // Order matters: the library and loader take the folder and registry declared above them. The
    // world comes last and is destroyed first, while the journal and log lines it refers to still
    // exist.
    engine::ComponentRegistry registry;
    engine::AssetFolder folder{TI_ASSETS_TEST_DATA};
    engine::PrefabLibrary prefabs{folder, registry};
    engine::SceneLoader loader{folder, registry, prefabs};
    Journal journal;
    std::vector<std::string> logged;
    engine::World world;
};

}  // namespace assets_test
