// --assets-dir reaches every reader: scenes, the settings assets read without a world at hand, and the
// publisher SDK's settings, which decide where its session goes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "app/GameRuntime.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/Resources.h"
#include "engine/net/LoopbackServer.h"

namespace app {
namespace {

namespace fs = std::filesystem;

TEST(AssetsDirTest, TheSdkStartsItsSessionWithTheSettingsOfTheChosenFolder) {
    engine::net::testing::LoopbackServer backend;
    std::mutex mutex;
    // Written on the server's thread and read on the test's, hence the mutex around each access.
    std::string keySeen;
    backend.server().Get("/api/StartSession", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex);
        keySeen = req.get_header_value("x-functions-key");
        res.set_content(R"({"services": []})", "application/json");
    });
    backend.Start();

    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("ti-assets-dir-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "assets");
    fs::copy(TI_ASSETS_DIR, root / "assets", fs::copy_options::recursive);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the runtime reads it. The backend is already started, because its URL goes into the
    // text.
    std::ofstream(root / "assets" / "resources" / "OrbelloAppSettings.json")
        << R"({"apiKey": "copy-dev|copy-key", "appIdGooglePlay": "com.tumbleisles.copy", "backendUrl": ")"
        << backend.Url("") << R"(", "requestTimeoutSeconds": 5})";

    const fs::path before = engine::AssetFolder::DefaultRoot();
    {
        // The runtime changes the default root for as long as it lives. Leaving this block
        // destroys it, and the check after the block expects the old root back.
        RuntimeConfig config;
        config.dataFolder = root / "data";
        config.assetsFolder = root / "assets";
        // The settings written above hold an app id for Google Play only.
        config.platform.platform = engine::platform::DevicePlatform::Android;
        GameRuntime runtime(config);
        EXPECT_EQ(engine::AssetFolder::DefaultRoot(), root / "assets");
        ASSERT_NE(runtime.world().Find<engine::Resources>(), nullptr);
        EXPECT_EQ(runtime.world().Find<engine::Resources>()->folder().root(), root / "assets");
        std::string error;
        ASSERT_TRUE(runtime.Boot("Boot", error)) << error;
        for (int frame = 0; frame < 3000; ++frame) {
            {
                // Held just for the look at the key, since the server's handler needs the same
                // mutex while frames run.
                std::lock_guard<std::mutex> lock(mutex);
                if (!keySeen.empty())
                    break;
            }
            runtime.world().Tick(1.0f / 60.0f);
            // The request travels in real time, so each frame leaves the other threads a moment.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::lock_guard<std::mutex> lock(mutex);
        // The header carries only the part after the "|", and would be empty if no request had
        // come within the 3000 frames.
        EXPECT_EQ(keySeen, "copy-key");
    }
    EXPECT_EQ(engine::AssetFolder::DefaultRoot(), before);
    std::error_code ignored;
    // With an error code passed in, a failed cleanup does not throw.
    fs::remove_all(root, ignored);
}

}  // namespace
}  // namespace app
