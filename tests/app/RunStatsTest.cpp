// The headless run's --stats: it must count without changing the run it counts.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "app/Autopilot.h"
#include "app/RunStats.h"
#include "characters/BotCharacter.h"
#include "characters/CharacterPhysics.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace {

namespace fs = std::filesystem;
using app_testing::ChildProcess;

// Runs the game as a child process and judges it by its output, exit code and stats file. Each
// test starts with an empty folder.
class RunStatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        // Clearing it first matters because an id can come round again after a run that left its
        // folder behind.
        root_ = fs::temp_directory_path() / ("ti-run-stats-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a failed clean-up cannot fail a test.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    /// The per-match lines of a headless run of `matches` matches, with the extra options.
    std::vector<std::string> Play(const std::string& name, int matches, std::vector<std::string> extra = {}) {
        // The seed is fixed and each name gets its own data folder, so two calls differ only in
        // their extra options and neither starts from progress the other saved.
        std::vector<std::string> args = {
            "--headless",           "--seed", "11", "--matches", std::to_string(matches), "--data-dir",
            (root_ / name).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        ChildProcess game(args, {}, root_ / (name + ".stderr"));
        EXPECT_TRUE(game.started());
        const int status = game.Wait();
        // The exit code means something only if the process exited by itself, so WIFEXITED is
        // asked first.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << game.errorText();
        return game.lines();
    }

    fs::path root_;
};

TEST_F(RunStatsTest, CountingLeavesTheRunAsItIsAndAddsUp) {
    const fs::path statsFile = root_ / "stats.json";
    const std::vector<std::string> plain = Play("plain", 4);
    const std::vector<std::string> counted = Play("counted", 4, {"--stats", statsFile.string()});
    // Four matches give five lines, one more than the matches. The fixed count also stops two
    // equally empty outputs from passing as the same run.
    ASSERT_EQ(plain.size(), 5u);
    EXPECT_EQ(plain, counted);

    std::ifstream in(statsFile);
    ASSERT_TRUE(in) << "no stats written";
    // Malformed JSON makes parse throw, which GoogleTest reports as a failure of this test.
    const nlohmann::json stats = nlohmann::json::parse(in);
    for (const char* key : {"knockDowns", "standUps", "falls", "fallsFromStandUp", "downSeconds",
                            "peakAngularSpeed", "onFeetPushes", "onFeetPushesEndingLying",
                            "celebrationsLying", "longestAirborneMoveSeconds", "anomalies"})
        EXPECT_TRUE(stats.contains(key)) << key;
    // Each way a stand-up can end has its own counter, "unloaded" included, and the key must be
    // there even when its count is zero.
    for (const char* end : {"move", "celebrate", "pushed", "fall", "unloaded"})
        EXPECT_TRUE(stats["standUps"].contains(end)) << end;

    // Four matches of bots kicking each other: knock-downs, stand-ups and falls all happen.
    EXPECT_GT(stats["knockDowns"].get<int>(), 0);
    EXPECT_GT(stats["standUps"]["move"].get<int>(), 0);
    EXPECT_GT(stats["falls"].get<int>(), 0);
    EXPECT_GT(stats["peakAngularSpeed"].get<double>(), 0.0);
    // The same event is reported in two places, as a kind of fall and as an end of a stand-up, so
    // the two numbers must agree.
    EXPECT_EQ(stats["fallsFromStandUp"], stats["standUps"]["fall"]);
    EXPECT_LE(stats["onFeetPushesEndingLying"].get<int>(), stats["onFeetPushes"].get<int>());
    const auto& down = stats["downSeconds"];
    // Percentiles of one set of times can only rise towards the maximum; with few samples
    // neighbours may be equal, hence LE.
    EXPECT_LE(down["p50"].get<double>(), down["p90"].get<double>());
    EXPECT_LE(down["p90"].get<double>(), down["p99"].get<double>());
    EXPECT_LE(down["p99"].get<double>(), down["max"].get<double>());

    // The levels' counts add up to the run's.
    int knockDowns = 0;
    int falls = 0;
    for (const auto& [level, counts] : stats["levels"].items()) {
        knockDowns += counts["knockDowns"].get<int>();
        falls += counts["falls"].get<int>();
    }
    EXPECT_EQ(knockDowns, stats["knockDowns"].get<int>());
    EXPECT_EQ(falls, stats["falls"].get<int>());
}

TEST_F(RunStatsTest, AStalledMatchIsAnAnomaly) {
    const fs::path statsFile = root_ / "stats.json";
    // A watchdog of a few seconds calls the first match stalled.
    ChildProcess game({"--headless", "--seed", "11", "--matches", "1", "--watchdog", "3", "--data-dir",
                       (root_ / "data").string(), "--stats", statsFile.string()},
                      {}, root_ / "stderr.txt");
    ASSERT_TRUE(game.started());
    const int status = game.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    // A stalled run still exits by itself, with code 4 instead of 0, and still writes its stats
    // file, which is read next.
    EXPECT_EQ(WEXITSTATUS(status), 4);
    std::ifstream in(statsFile);
    ASSERT_TRUE(in) << "no stats written";
    const nlohmann::json stats = nlohmann::json::parse(in);
    // This has to be an ASSERT: the next line indexes the first entry, which must exist.
    ASSERT_EQ(stats["anomalies"].size(), 1u);
    EXPECT_NE(stats["anomalies"][0].get<std::string>().find("past the bound"), std::string::npos);
}

/// Bots standing in for fighters over a "Hole" volume, without gravity, read by the stats every frame.
class RunStatsArenaTest : public ::testing::Test {
protected:
    RunStatsArenaTest() {
        world.log().SetEnabled(false);
        // Without gravity the bots stay at the height they are put at, so a change of activity
        // comes from the rules under test and not from dropping.
        world.AddSystem<engine::PhysicsSystem>().SetGravity(engine::Vec3(0.0f));
        engine::Object& hole = world.scenes().active().CreateObject("Hole");
        hole.SetTag("Hole");
        hole.transform().SetPosition({0.0f, -3.6f, 0.0f});
        auto* trigger = hole.AddComponent<engine::BoxCollider>();
        trigger->SetIsTrigger(true);
        // Centred at y = -3.6 and 4 high, the volume spans y from -5.6 to -1.6, below bots placed
        // at y = 1. Its 120 by 120 footprint reaches 60 from the middle along x and z.
        trigger->SetSize({120.0f, 4.0f, 120.0f});
    }

    // Builds a bot with all its components inside one creation bracket and returns the physics
    // component, which the tests use to drive it.
    characters::CharacterPhysics* MakeBot(const char* name) {
        world.BeginCreation();
        engine::Object& bot = world.scenes().active().CreateObject(name);
        bot.SetTag("Character");
        bot.AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        bot.AddComponent<engine::CapsuleCollider>();
        bot.AddComponent<characters::BotCharacter>();
        auto* physics = bot.AddComponent<characters::CharacterPhysics>();
        world.EndCreation();
        return physics;
    }

    // The stats look once after every tick, so they see the state each step leaves. Several ticks
    // per look would let short states slip by uncounted.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Tick(1.0f / 60.0f);
            stats.Observe(autopilot);
        }
    }

    // The world comes first because the autopilot and the stats are built on it; it is therefore
    // also the last to be destroyed.
    engine::World world{5};
    app::Autopilot autopilot{world, 1};
    app::RunStats stats{world};
};

TEST_F(RunStatsArenaTest, ACharacterLeftOutsideItsLevelsBoundIsAnAnomaly) {
    characters::CharacterPhysics* fallsOut = MakeBot("BotA");
    characters::CharacterPhysics* stuck = MakeBot("BotB");
    Frames(2);
    fallsOut->SetActivity(characters::Activity::Move);
    stuck->SetActivity(characters::Activity::Move);
    // One falls out as it should; the other no longer steps (as if its fall-out had failed).
    stuck->SetEnabled(false);
    // Both bots are put 10 past the volume's half-width of 60, one along x and the other along -z,
    // so both axes are tried.
    fallsOut->transform().SetPosition({70.0f, 1.0f, 0.0f});
    stuck->transform().SetPosition({0.0f, 1.0f, -70.0f});
    Frames(3);
    EXPECT_EQ(fallsOut->activity(), characters::Activity::Fall);
    EXPECT_TRUE(stats.anomalies().empty()) << "a frame's grace for the step that makes it fall out";
    // Half a second of further frames looks at the stuck bot 30 times, yet must leave a single
    // entry; the bot that fell must leave none.
    Frames(30);
    ASSERT_EQ(stats.anomalies().size(), 1u) << "reported once";
    EXPECT_NE(stats.anomalies()[0].find("BotB"), std::string::npos) << stats.anomalies()[0];
    EXPECT_NE(stats.anomalies()[0].find("outside its level's bound"), std::string::npos);
}

// A fighter that stays down has no way back into the match: the soak must hear of it.
TEST_F(RunStatsArenaTest, AKnockDownThatNeverEndsIsAnAnomaly) {
    characters::CharacterPhysics* down = MakeBot("BotDown");
    Frames(2);
    // The flag and the activity are set by hand to make a knock-down without a fight. Disabling
    // the component afterwards keeps it from stepping on to another activity.
    down->knockedDown = true;
    down->SetActivity(characters::Activity::StandUp);
    down->SetEnabled(false);  // lies there for good
    // Stops a second short of the limit; the 120 frames further down then carry it a second past.
    // For a limit of 60 s that is 3540 frames without a report and 3660 with one.
    Frames(static_cast<int>((app::RunStats::kLongDownAnomalySeconds - 1.0f) * 60.0f));
    EXPECT_TRUE(stats.anomalies().empty()) << (stats.anomalies().empty() ? "" : stats.anomalies()[0]);
    Frames(2 * 60);
    ASSERT_EQ(stats.anomalies().size(), 1u) << "reported once";
    EXPECT_NE(stats.anomalies()[0].find("BotDown"), std::string::npos) << stats.anomalies()[0];
    EXPECT_NE(stats.anomalies()[0].find("knocked down for over 60 s"), std::string::npos);
}

}  // namespace
