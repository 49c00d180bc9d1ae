/*
 * Boots the game headlessly and checks which scene loads, what the analytics report and what stays
 * in the store. The first tests drive a `HeadlessSession` directly, preparing its store before
 * `Start` and reading the files after `Stop`. The command-line tests let `GameApp` make the run
 * and borrow the session for its temporary folder, its file readers and the settings reset in its
 * destructor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "HeadlessSession.h"
#include "app/AppOptions.h"
#include "app/GameApp.h"

namespace {

using app_testing::HeadlessSession;
using engine::platform::EventParameters;
using engine::platform::EventRecord;

std::vector<EventRecord> LevelStarts(const std::vector<EventRecord>& records) {
    std::vector<EventRecord> starts;
    std::copy_if(records.begin(), records.end(), std::back_inserter(starts),
                 [](const EventRecord& r) { return r.event == "level_start"; });
    return starts;
}

// Runs the app over the session's folder without calling `session.Start()`, since `GameApp` makes
// its own run. The temporary app is gone by the time this returns, so the caller can read the
// files. A parse failure gives -1, distinct from the 0 and 2 that the tests expect, which keeps it
// apart from a refusal inside `Run`.
int RunCommandLine(HeadlessSession& session, std::vector<std::string> args) {
    args.insert(args.end(), {"--data-dir", session.folder().string()});
    const app::ParseResult parsed = app::ParseAppOptions(args);
    EXPECT_TRUE(parsed.options) << parsed.error;
    return parsed.options ? app::GameApp(*parsed.options).Run() : -1;
}

// `currentLevel` counts from zero in `kLevelOrder`, so 3 means Level04_CUBEPLUS and 13 the last
// scene. `completedLevels` is independent of it and may exceed the number of scenes, as 20 does.
struct StoredProgress {
    int currentLevel;
    int completedLevels;
    std::string expectedScene;
};

class HeadlessStartTest : public ::testing::TestWithParam<StoredProgress> {};

// `--seconds 2`: the boot scene hands over to the saved level, which reports its start.
TEST_P(HeadlessStartTest, TwoSecondsBootTheSavedLevelAndReportItsStart) {
    const StoredProgress& saved = GetParam();
    HeadlessSession session(1);
    // Zero writes nothing, so that case starts from a store without saved progress. The block also
    // closes the store handle before `Start` opens the runtime.
    if (saved.currentLevel > 0) {
        auto store = session.OpenStore();
        store->SetInt(game::Profile::kCurrentLevelKey, saved.currentLevel);
        store->SetInt(game::Profile::kMaxLevelKey, saved.currentLevel);
        store->SetInt(game::Profile::kCompletedLevelsKey, saved.completedLevels);
    }
    ASSERT_TRUE(session.Start());
    session.RunFor(2.0f);
    EXPECT_EQ(session.activeScene(), saved.expectedScene);
    EXPECT_EQ(session.loadedScenes(), (std::vector<std::string>{"Boot", saved.expectedScene}));
    session.Stop();
    // Checked after `Stop`, so errors logged while shutting down count too.
    EXPECT_EQ(session.problems(), std::vector<std::string>{});

    const std::vector<EventRecord> a = session.ReadAnalytics("analytics-a.jsonl");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.front().event, "level_start");
    const std::vector<EventRecord> starts = LevelStarts(a);
    ASSERT_EQ(starts.size(), 1u);
    // The reported number is the stored zero-based one: the second case expects "3" beside
    // Level04_CUBEPLUS, with a count of "5".
    EXPECT_EQ(starts[0].parameters,
              (EventParameters{{"level_number", std::to_string(saved.currentLevel)},
                               {"level_name", saved.expectedScene},
                               {"level_count", std::to_string(saved.completedLevels)}}));
}

INSTANTIATE_TEST_SUITE_P(Saved, HeadlessStartTest,
                         ::testing::Values(StoredProgress{0, 0, "Level01_ARENA"},
                                           StoredProgress{3, 5, "Level04_CUBEPLUS"},
                                           StoredProgress{13, 20, "Level14_BOWTIE"}));

// The debug level: the saved level is still reported, the named scene loads, and the level selector
// leaves the stored environment as it was (the loaded arena then puts its own sky in).
TEST(HeadlessDebugLevelTest, LoadsTheNamedSceneAndLeavesTheStoredEnvironment) {
    HeadlessSession session(1);
    // The temporary handle closes at the end of this statement, before the runtime starts.
    session.OpenStore()->SetString(game::Profile::kEnvironmentKey, "water");
    ASSERT_TRUE(session.Start("Level05_EIGHT"));
    session.RunFor(2.0f);
    EXPECT_EQ(session.loadedScenes(), (std::vector<std::string>{"Boot", "Level05_EIGHT"}));
    // Entry 0 belongs to the boot scene and entry 1 to the level; the size must hold before
    // indexing.
    ASSERT_EQ(session.environmentsAtLoad().size(), 2u);
    EXPECT_EQ(session.environmentsAtLoad()[1], "water") << "the selector wrote the environment";
    session.Stop();
    EXPECT_EQ(session.problems(), std::vector<std::string>{});
    const std::vector<EventRecord> starts = LevelStarts(session.ReadAnalytics("analytics-a.jsonl"));
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(
        starts[0].parameters,
        (EventParameters{{"level_number", "0"}, {"level_name", "Level01_ARENA"}, {"level_count", "0"}}));
    // The saved progress is untouched: the debug level is a one-run override.
    const auto store = session.ReadStore();
    // `ReadStore` leaves out absent keys, so a count of 0 shows that the level was never written,
    // not even as 0.
    EXPECT_EQ(store.count(std::string(game::Profile::kCurrentLevelKey)), 0u);
}

TEST(HeadlessDebugLevelTest, WithoutItTheSelectorPutsTheSkyInBeforeTheLevelLoads) {
    // The observation point above can see the selector's write: without a debug level it is there.
    HeadlessSession session(1);
    session.OpenStore()->SetString(game::Profile::kEnvironmentKey, "water");
    ASSERT_TRUE(session.Start());
    session.RunFor(0.5f);
    ASSERT_EQ(session.environmentsAtLoad().size(), 2u);
    EXPECT_EQ(session.environmentsAtLoad()[1], "sky");
}

// The same runs through the command line, as `tumble-isles` makes them.
TEST(HeadlessCommandLineTest, RunsTwoSecondsAndADebugLevelAndRefusesAnUnknownOne) {
    {
        // Each block has its own session and thus a fresh folder, so the events read belong to one
        // run.
        HeadlessSession session(1);
        EXPECT_EQ(RunCommandLine(session, {"--headless", "--seconds", "2", "--seed", "1"}), 0);
        const std::vector<EventRecord> starts = LevelStarts(session.ReadAnalytics("analytics-a.jsonl"));
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(
            starts[0].parameters,
            (EventParameters{{"level_number", "0"}, {"level_name", "Level01_ARENA"}, {"level_count", "0"}}));
    }
    {
        HeadlessSession session(1);
        EXPECT_EQ(RunCommandLine(session, {"--headless", "--seconds", "1", "--level", "Level05_EIGHT"}), 0);
        EXPECT_EQ(LevelStarts(session.ReadAnalytics("analytics-a.jsonl")).size(), 1u);
    }
    {
        HeadlessSession session(1);
        // The arguments still parse, as `RunCommandLine` expects; the unknown name is refused in
        // `Run`, with exit code 2.
        EXPECT_EQ(RunCommandLine(session, {"--headless", "--seconds", "1", "--level", "Level99_MOON"}), 2);
        EXPECT_TRUE(session.ReadAnalytics("analytics-a.jsonl").empty()) << "nothing runs for a bad level";
    }
}

// An option refused at start ends the run before anything is written: the data folder is not even made.
TEST(HeadlessCommandLineTest, ARefusedOptionLeavesTheDataFolderUntouched) {
    const std::vector<std::vector<std::string>> refused = {
        {"--level", "Level99_MOON"}, {"--scene", "NoSuchScene"}, {"--assets-dir", "/nonexistent/assets"}};
    for (const auto& option : refused) {
        SCOPED_TRACE(option[0]);
        HeadlessSession session(1);
        // The session's constructor has already created its own folder, so the test names a child
        // that does not exist yet. That is also why it bypasses `RunCommandLine`, which would pass
        // the existing folder.
        const std::filesystem::path data = session.folder() / "data";
        std::vector<std::string> args = {"--headless", "--frames", "2", "--data-dir", data.string()};
        args.insert(args.end(), option.begin(), option.end());
        const app::ParseResult parsed = app::ParseAppOptions(args);
        ASSERT_TRUE(parsed.options) << parsed.error;
        EXPECT_EQ(app::GameApp(*parsed.options).Run(), 2);
        EXPECT_FALSE(std::filesystem::exists(data));
    }
}

// `--level` takes a part of a scene name, as --help says: the first level whose name contains it.
TEST(HeadlessCommandLineTest, LevelMatchesAPartOfTheSceneName) {
    struct Case {
        const char* text;
        int exitCode;
        game::GameSettings::LevelName level;
    };
    using Level = game::GameSettings::LevelName;
    // "Level1" skips Level01 to Level09, whose names continue with "Level0", and first fits
    // Level10_TRIPLET. "eight" fits nothing because case counts, so the run exits with 2 and the
    // setting stays `none`.
    const Case cases[] = {{"EIGHT", 0, Level::Level05_EIGHT},
                          {"Level05_EIGHT", 0, Level::Level05_EIGHT},
                          {"CITY", 0, Level::Level11_CITY_01},
                          {"Level1", 0, Level::Level10_TRIPLET},
                          {"eight", 2, Level::none}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HeadlessSession session(1);
        EXPECT_EQ(RunCommandLine(session, {"--headless", "--frames", "2", "--level", c.text}), c.exitCode);
        // The settings are read while the session is alive, because its destructor resets them for
        // the next case.
        ASSERT_NE(game::GameSettings::instance(), nullptr);
        EXPECT_EQ(game::GameSettings::instance()->levelName, c.level);
    }
}

// `--verbose` keeps the log on although the boot scene switches it off.
TEST(HeadlessCommandLineTest, VerboseOutlastsTheBootScene) {
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "verbose" : "quiet");
        // Supplies just the temporary folder. `Start` would not do here, as its scene-loaded
        // handler switches the log back on. Declared before the runtime, it removes the folder
        // after the runtime has gone.
        HeadlessSession folder(1);
        app::RuntimeConfig config;
        config.verbose = verbose;
        config.dataFolder = folder.folder();
        app::GameRuntime runtime(config);
        std::vector<std::string> lines;
        runtime.world().log().SetSink(
            [&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
        std::string error;
        ASSERT_TRUE(runtime.Boot("Boot", error)) << error;
        // One frame is enough for the boot scene to switch the log off in the quiet run.
        runtime.world().Tick(HeadlessSession::kFrameSeconds);
        EXPECT_EQ(runtime.world().log().enabled(), verbose);
        runtime.world().log().Warning("analytics: cannot write");
        // The quiet run must have passed no line at all to the sink, including during boot; the
        // verbose run needs at least one.
        EXPECT_EQ(lines.empty(), !verbose);
    }
}

}  // namespace
