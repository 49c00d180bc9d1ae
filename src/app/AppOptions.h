#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

/// What the command line asks of one run of the game.
struct AppOptions {
    /// Bounds of the run's size: a window beyond this costs minutes and gigabytes per frame, a run
    /// beyond a day is a mistake.
    static constexpr int kMaxWindowSide = 4096;
    static constexpr int kMaxFrames = 24 * 60 * 60 * 60;
    static constexpr float kMaxSeconds = 24.0f * 60.0f * 60.0f;

    bool headless = false;
    bool verbose = false;
    bool showHelp = false;
    bool showVersion = false;
    bool fullscreen = false;
    /// Window mode: the autopilot plays, as in headless runs (screenshots, demos).
    bool autopilot = false;
    /// Window mode: start with the developer drawing of the walkable area and the paths on (F3 toggles).
    bool navDebug = false;
    std::uint64_t seed = 0;
    bool seedGiven = false;
    /// Stop after this many frames (0: no limit).
    int frames = 0;
    /// Stop after this much game time (0: no limit).
    float seconds = 0.0f;
    /// Headless runs: how many matches to play before stopping (0: no limit).
    int matches = 0;
    /// Headless runs: report a match that passes this much game time and end the run (0: off).
    float watchdogSeconds = 1200.0f;
    std::string dataDir;
    std::string screenshot;
    std::string scene;
    /// Debug level: the first level scene whose name contains this text (the settings' level name).
    std::string level;
    std::string assetsDir;
    /// The font family (fontconfig's name) or file to draw text with; empty: DejaVu Sans, else any sans.
    std::string font;
    /// Developer option for screenshots: end the run on the first frame the autopilot could press the
    /// button of this name (a screen's "Continue", "NoThanks"...), before it presses it.
    std::string stopAtButton;
    /// Headless runs: where to write the run's knock-down and anomaly counts as one JSON object at exit.
    std::string statsFile;
    /// Device-service options handed on as given (--ads-fill, --ads-delay, --ads-duration, --platform).
    std::vector<std::pair<std::string, std::string>> platformOptions;
    int width = 540;
    int height = 960;
};

struct ParseResult {
    std::optional<AppOptions> options;
    std::string error;  ///< set when options is empty
};

/// Reads the command line; unknown options and bad values are errors, never guesses.
ParseResult ParseAppOptions(const std::vector<std::string>& args);

/// The text printed by --help.
std::string UsageText();

}  // namespace app
