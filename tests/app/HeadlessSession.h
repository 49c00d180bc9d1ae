#pragma once

#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameRuntime.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/EventJournal.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameSettings.h"
#include "game/Profile.h"

namespace app_testing {

/// The level scenes in the order a fresh profile plays them.
inline const std::vector<std::string> kLevelOrder = {
    "Level01_ARENA",   "Level02_BRIDGE", "Level03_CUBE",         "Level04_CUBEPLUS", "Level05_EIGHT",
    "Level06_PLUS",    "Level07_S",      "Level08_SPINNER",      "Level09_TRIANGLE", "Level10_TRIPLET",
    "Level11_CITY_01", "Level12_BEACH",  "Level13_MOVING_FENCE", "Level14_BOWTIE"};

/// What the store holds under every key the game writes, as "i:<int>" or "s:<text>"; absent keys are left
/// out.
using StoreContents = std::map<std::string, std::string>;

/// One headless run as `tumble-isles --headless` makes it: the real runtime over the shipped assets, the
/// autopilot at the controls, 1/60 s frames, progress and analytics in a fresh temporary folder that goes
/// when the session does. The store may be prepared (or broken) before `Start`.
class HeadlessSession {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    /// The publisher SDK's settings name app ids for the store platforms only; a desktop run reports it
    /// once and goes on without the SDK's session.
    static constexpr std::string_view kDesktopSdkError =
        "OrbelloAppSettings has no AppId set for this target platform!";

    explicit HeadlessSession(std::uint64_t seed) : seed_(seed) {
        static std::atomic<int> counter{0};
        folder_ = std::filesystem::temp_directory_path() /
                  ("ti-headless-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    /// A session over a data folder that the caller owns and keeps (runs that follow one another).
    HeadlessSession(std::uint64_t seed, std::filesystem::path folder)
        : seed_(seed), folder_(std::move(folder)), ownsFolder_(false) {
        std::filesystem::create_directories(folder_);
    }
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;
    ~HeadlessSession() {
        Stop();
        // A debug level chosen by a test must not leak into the next one: the settings are shared.
        game::GameSettings::ResetInstance();
        std::error_code ignored;
        if (ownsFolder_)
            std::filesystem::remove_all(folder_, ignored);
    }

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path storePath() const { return folder_ / engine::KeyValueStore::kFileName; }

    /// Opens the store as the game will find it, for a test to prepare; close it (drop it) before `Start`.
    std::unique_ptr<engine::KeyValueStore> OpenStore() const {
        return engine::KeyValueStore::Open(storePath()).store;
    }

    /// The stand-in ads' fill rate, as `--ads-fill` sets it; before `Start`.
    void SetAdsFill(float fill) { adsFill_ = fill; }

    /// Makes the runtime, optionally sets the settings' debug level as `--level` does, and boots.
    bool Start(std::string_view debugLevel = {}) {
        app::RuntimeConfig config;
        config.seed = seed_;
        config.dataFolder = folder_;
        config.platform.ads.fillRate = adsFill_;
        runtime_ = std::make_unique<app::GameRuntime>(config);
        engine::World& w = runtime_->world();
        w.log().SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error && line != kDesktopSdkError)
                problems_.push_back(std::string(line));
            else if (level == engine::LogLevel::Warning)
                warnings_.push_back(std::string(line));
        });
        if (!debugLevel.empty()) {
            const auto level = game::GameSettings::ParseLevelName(debugLevel);
            game::GameSettings* settings = game::GameSettings::instance();
            if (!level || settings == nullptr) {
                problems_.push_back("unknown level: " + std::string(debugLevel));
                return false;
            }
            settings->levelName = *level;
        }
        w.scenes().OnSceneLoaded.Add(this, [this](engine::Scene& scene) {
            loadedScenes_.push_back(scene.name());
            environmentsAtLoad_.push_back(
                runtime_->store().GetString(game::Profile::kEnvironmentKey, "<absent>"));
            // The boot scene switches the log off; warnings and errors should still fail a test.
            runtime_->world().log().SetEnabled(true);
        });
        w.scenes().OnSceneLoadFailed.Add(this, [this](const std::string& name, const std::string& why) {
            problems_.push_back("scene " + name + " failed to load: " + why);
        });
        std::string error;
        if (!runtime_->Boot("Boot", error)) {
            problems_.push_back(error);
            return false;
        }
        // As the headless mode seeds it: its own choices, apart from the game's numbers.
        autopilot_ = std::make_unique<app::Autopilot>(w, seed_ ^ 0x5eedu);
        return true;
    }

    void Frame() {
        autopilot_->Drive();
        runtime_->world().Tick(kFrameSeconds);
    }
    void RunFor(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrameSeconds); ++i)
            Frame();
    }
    /// Plays until `count` matches have ended, within `maxSecondsPerMatch` of game time each on average.
    bool PlayMatches(int count, float maxSecondsPerMatch = 300.0f) {
        const int limit = static_cast<int>(static_cast<float>(count) * maxSecondsPerMatch / kFrameSeconds);
        for (int frame = 0; frame < limit; ++frame) {
            if (static_cast<int>(autopilot_->matches().size()) >= count)
                return true;
            Frame();
        }
        return static_cast<int>(autopilot_->matches().size()) >= count;
    }

    /// Ends the run as quitting the app does: the scenes and services go, the analytics files are written.
    void Stop() {
        if (!runtime_)
            return;
        matches_ = autopilot_ ? autopilot_->matches() : std::vector<app::MatchSummary>{};
        activeScene_ = runtime_->world().scenes().active().name();
        runtime_->world().scenes().OnSceneLoaded.RemoveAll(this);
        runtime_->world().scenes().OnSceneLoadFailed.RemoveAll(this);
        autopilot_.reset();
        runtime_.reset();
    }

    app::GameRuntime& runtime() { return *runtime_; }
    engine::World& world() { return runtime_->world(); }
    std::string activeScene() const {
        return runtime_ ? runtime_->world().scenes().active().name() : activeScene_;
    }
    const std::vector<app::MatchSummary>& matches() const {
        return autopilot_ ? autopilot_->matches() : matches_;
    }
    /// Every scene loaded so far, in order (the boot scene first).
    const std::vector<std::string>& loadedScenes() const { return loadedScenes_; }
    /// The stored environment as each of those scenes was loaded, before any of its components started.
    const std::vector<std::string>& environmentsAtLoad() const { return environmentsAtLoad_; }
    /// Errors the runtime and the game logged, failed loads and a failed boot.
    const std::vector<std::string>& problems() const { return problems_; }
    /// Warnings logged (some are expected: a missing advertising set-up on a desktop, a repaired store).
    const std::vector<std::string>& warnings() const { return warnings_; }

    std::vector<engine::platform::EventRecord> ReadAnalytics(std::string_view fileName,
                                                             std::size_t* badLines = nullptr) const {
        return engine::platform::EventJournal::ReadFile(folder_ / fileName, badLines);
    }

    /// Every saved key the game knows, read from the file (after `Stop`, or from a second handle).
    StoreContents ReadStore() const {
        auto store = OpenStore();
        std::vector<std::string> keys;
        for (std::string_view key :
             {game::Profile::kCurrentLevelKey, game::Profile::kMaxLevelKey,
              game::Profile::kCompletedLevelsKey, game::Profile::kVictoriesKey, game::Profile::kNameKey,
              game::Profile::kColorKey, game::Profile::kEnvironmentKey, game::Profile::kLevelsPoolKey,
              game::Profile::kArenasLoopKey, game::Profile::kLastLevelsKey, game::Profile::kPreviousRankKey,
              game::Profile::kPreviousRankLevelKey})
            keys.emplace_back(key);
        for (const std::string& scene : kLevelOrder)
            keys.push_back(LevelName(scene) + std::string(game::Profile::kLevelTotalSuffix));
        StoreContents contents;
        for (const std::string& key : keys) {
            if (!store->HasKey(key))
                continue;
            const std::int32_t number = store->GetInt(key, INT_MIN);
            contents[key] = number != INT_MIN ? "i:" + std::to_string(number) : "s:" + store->GetString(key);
        }
        return contents;
    }

    /// A scene's level name: the part after its first "_".
    static std::string LevelName(const std::string& scene) { return scene.substr(scene.find('_') + 1); }

private:
    std::uint64_t seed_;
    std::filesystem::path folder_;
    bool ownsFolder_ = true;
    float adsFill_ = engine::platform::PlatformSettings{}.ads.fillRate;
    std::unique_ptr<app::GameRuntime> runtime_;
    std::unique_ptr<app::Autopilot> autopilot_;
    std::vector<app::MatchSummary> matches_;
    std::vector<std::string> loadedScenes_;
    std::vector<std::string> environmentsAtLoad_;
    std::vector<std::string> problems_;
    std::vector<std::string> warnings_;
    std::string activeScene_;
};

}  // namespace app_testing
