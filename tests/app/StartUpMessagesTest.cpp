// What stops the game, or spoils its settings, is said once on standard error, with what to do about it,
// whether --verbose is given or not; --verbose says what a bug report needs.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using app_testing::ChildProcess;

struct Outcome {
    int exitCode = -1;
    std::vector<std::string> errorLines;
    std::vector<std::string> infoLines;
    std::vector<std::string> output;
};

class StartUpMessagesTest : public ::testing::Test {
protected:
    StartUpMessagesTest() {
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~StartUpMessagesTest() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // Each run on a fresh profile.
    Outcome Run(std::vector<std::string> args, const ChildProcess::Environment& environment = {}) {
        args.insert(args.end(), {"--data-dir", (root_ / ("data-" + std::to_string(++runs_))).string()});
        ChildProcess game(args, environment, root_ / "stderr.txt");
        Outcome outcome;
        if (!game.started())
            return outcome;
        const int status = game.Wait();
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::istringstream text(game.errorText());
        for (std::string line; std::getline(text, line);) {
            // The stand-in SDK's own complaint about the desktop's missing app id is not the game's.
            if (line.starts_with("info: "))
                outcome.infoLines.push_back(line);
            else if (line.find("Orbello") == std::string::npos)
                outcome.errorLines.push_back(line);
        }
        outcome.output = game.lines();
        return outcome;
    }

    fs::path CopyOfTheAssets() const {
        const fs::path copy = root_ / "assets";
        fs::copy(TI_ASSETS_DIR, copy, fs::copy_options::recursive);
        return copy;
    }

    const fs::path root_ = fs::temp_directory_path() / ("ti-start-up-" + std::to_string(getpid()));
    int runs_ = 0;
};

bool Mentions(const std::string& line, const std::vector<std::string>& parts) {
    return std::all_of(parts.begin(), parts.end(),
                       [&line](const std::string& part) { return line.find(part) != std::string::npos; });
}

TEST_F(StartUpMessagesTest, WhatStopsTheStartIsOneLineWithExitCodeTwoWithOrWithoutVerbose) {
    const fs::path empty = root_ / "empty";
    fs::create_directories(empty);
    const fs::path noFonts = root_ / "no-fonts.conf";
    std::ofstream(noFonts) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        ChildProcess::Environment environment;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"no assets in the folder named",
         {"--assets-dir", empty.string()},
         {},
         {"--assets-dir", empty.string()}},
        {"a font file that is not there",
         {"--font", "/no/such/font.ttf"},
         {},
         {"no usable font", "\"/no/such/font.ttf\"", "--font"}},
        {"a system without fonts",
         {},
         {{}, {"FONTCONFIG_FILE=" + noFonts.string()}},
         {"no usable font", "\"DejaVu Sans\" (no such font)", "\"sans-serif\" (no such font)"}},
    };
    for (const Case& c : cases) {
        for (const bool verbose : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (verbose ? ", verbose" : ""));
            std::vector<std::string> args{"--headless", "--frames", "5"};
            args.insert(args.end(), c.args.begin(), c.args.end());
            if (verbose)
                args.push_back("--verbose");
            const Outcome outcome = Run(args, c.environment);
            EXPECT_EQ(outcome.exitCode, 2);
            ASSERT_EQ(outcome.errorLines.size(), 1u) << ::testing::PrintToString(outcome.errorLines);
            EXPECT_TRUE(Mentions(outcome.errorLines[0], c.said)) << outcome.errorLines[0];
            EXPECT_TRUE(outcome.output.empty());
        }
    }
}

TEST_F(StartUpMessagesTest, ADamagedSettingsAssetIsOneWarningAndTheGamePlaysAsShipped) {
    const fs::path assets = CopyOfTheAssets();
    const fs::path settings = assets / "resources" / "GameSettings.json";
    std::ifstream in(settings);
    std::stringstream text;
    text << in.rdbuf();
    std::string damaged = text.str();
    const std::string shipped = "\"wakeUpRotationForce\": 0.02";
    ASSERT_NE(damaged.find(shipped), std::string::npos);
    damaged.replace(damaged.find(shipped), shipped.size(), "\"wakeUpRotationForce\": 1e400");

    const std::vector<std::string> match{"--headless",   "--seed",       "3", "--matches", "1",
                                         "--assets-dir", assets.string()};
    const Outcome intact = Run(match);
    ASSERT_EQ(intact.exitCode, 0);
    EXPECT_TRUE(intact.errorLines.empty()) << ::testing::PrintToString(intact.errorLines);
    std::ofstream(settings, std::ios::trunc) << damaged;
    const Outcome spoilt = Run(match);
    EXPECT_EQ(spoilt.exitCode, 0);
    ASSERT_EQ(spoilt.errorLines.size(), 1u) << ::testing::PrintToString(spoilt.errorLines);
    EXPECT_TRUE(
        Mentions(spoilt.errorLines[0], {"warning", "GameSettings.json", "/wakeUpRotationForce", "1e400"}))
        << spoilt.errorLines[0];
    // The built-in settings are the shipped ones: the same seed plays the same match.
    EXPECT_EQ(spoilt.output, intact.output);
    EXPECT_FALSE(intact.output.empty());
}

bool Logged(const std::vector<std::string>& lines, const std::string& start) {
    return std::any_of(lines.begin(), lines.end(),
                       [&start](const std::string& line) { return line.starts_with(start); });
}

TEST_F(StartUpMessagesTest, VerboseWindowRunsLogTheVersionFoldersDriverDisplayAndSceneLoads) {
    const Outcome outcome = Run({"--frames", "3", "--verbose", "--width", "128", "--height", "128"},
                                {{}, {"SDL_VIDEODRIVER=offscreen"}});
    ASSERT_EQ(outcome.exitCode, 0) << ::testing::PrintToString(outcome.errorLines);
    for (const char* start : {"info: tumble-isles 0.1", "info: assets: /", "info: data: /", "info: font: /",
                              "info: OpenGL: vendor ", "info: display: ", "info: scene Boot loaded in "}) {
        EXPECT_TRUE(Logged(outcome.infoLines, start)) << start << ::testing::PrintToString(outcome.infoLines);
    }
    // Without --verbose nothing of it.
    const Outcome quiet =
        Run({"--frames", "3", "--width", "128", "--height", "128"}, {{}, {"SDL_VIDEODRIVER=offscreen"}});
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_TRUE(quiet.infoLines.empty()) << ::testing::PrintToString(quiet.infoLines);
}

}  // namespace
