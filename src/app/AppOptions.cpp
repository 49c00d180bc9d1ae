/*
 * Turns the argument list into either a filled AppOptions or an error text. ParseAppOptions walks
 * the arguments once, tries each as a bare flag and then as a key of the ValueOptions table, whose
 * setters write straight into the options being built. A setter judges its one value alone; upper
 * bounds and rules between options wait until the loop is done, so the order of the arguments does
 * not matter to them. The first failure ends the parse and drops the half-filled options.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

namespace app {

namespace {

// The whole text must be the number: "12x" stops before the end and fails, though `out` already
// holds 12 by then. An empty text, a leading space or a leading "+" fails too, and a value too
// large for T fails through `ec`. For floats, "inf" and "nan" do parse, so callers need their own
// range checks.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

using ValueSetter = std::function<bool(AppOptions&, const std::string&)>;

// Checked later by the device services' own settings, which know their values.
ValueSetter PlatformOption(std::string name) {
    // The name is captured by value because the setter lives on in a static table after this call.
    // Pairs are appended, so a repeated option keeps all its values in order, while the other
    // value options keep the last one.
    return [name](AppOptions& o, const std::string& v) {
        o.platformOptions.emplace_back(name, v);
        return !v.empty();
    };
}

const std::map<std::string, ValueSetter>& ValueOptions() {
    // Built on the first call and shared from then on, so iterators from separate calls belong to
    // the same map and can be compared.
    static const std::map<std::string, ValueSetter> options = {
        {"--seed",
         [](AppOptions& o, const std::string& v) {
             // Tells "--seed 0" from no seed at all, as both leave `seed` at 0. The type is
             // unsigned, so "-1" does not parse.
             o.seedGiven = true;
             return ParseNumber(v, o.seed);
         }},
        {"--frames",
         [](AppOptions& o, const std::string& v) { return ParseNumber(v, o.frames) && o.frames >= 0; }},
        {"--seconds",
         [](AppOptions& o, const std::string& v) { return ParseNumber(v, o.seconds) && o.seconds >= 0.0f; }},
        {"--matches",
         [](AppOptions& o, const std::string& v) { return ParseNumber(v, o.matches) && o.matches >= 0; }},
        {"--watchdog",
         [](AppOptions& o, const std::string& v) {
             // Zero must pass, since it turns the watchdog off. The comparison also refuses NaN,
             // which is never >= 0.
             return ParseNumber(v, o.watchdogSeconds) && o.watchdogSeconds >= 0.0f;
         }},
        {"--data-dir",
         [](AppOptions& o, const std::string& v) {
             // Storing before the test does no harm, as a false result discards the options.
             // Refusing "--data-dir=" keeps an empty string free to mean "not given"; the text
             // options below follow the same rule.
             o.dataDir = v;
             return !v.empty();
         }},
        {"--screenshot",
         [](AppOptions& o, const std::string& v) {
             o.screenshot = v;
             return !v.empty();
         }},
        {"--scene",
         [](AppOptions& o, const std::string& v) {
             o.scene = v;
             return !v.empty();
         }},
        {"--level",
         [](AppOptions& o, const std::string& v) {
             o.level = v;
             return !v.empty();
         }},
        {"--assets-dir",
         [](AppOptions& o, const std::string& v) {
             o.assetsDir = v;
             return !v.empty();
         }},
        {"--font",
         [](AppOptions& o, const std::string& v) {
             o.font = v;
             return !v.empty();
         }},
        {"--stop-at-button",
         [](AppOptions& o, const std::string& v) {
             o.stopAtButton = v;
             return !v.empty();
         }},
        {"--stats",
         [](AppOptions& o, const std::string& v) {
             o.statsFile = v;
             return !v.empty();
         }},
        {"--ads-fill", PlatformOption("--ads-fill")},
        {"--ads-delay", PlatformOption("--ads-delay")},
        {"--ads-duration", PlatformOption("--ads-duration")},
        {"--platform", PlatformOption("--platform")},
        {"--width",
         [](AppOptions& o, const std::string& v) { return ParseNumber(v, o.width) && o.width >= 64; }},
        {"--height",
         [](AppOptions& o, const std::string& v) { return ParseNumber(v, o.height) && o.height >= 64; }},
    };
    return options;
}

// Streams drop trailing zeros: 86400 reads "86400" here, where std::to_string would give
// "86400.000000".
std::string Shown(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// A screenshot is the last frame a window drew: a run without a window has none, and a run without a
// stop never gets to its last frame.
std::optional<std::string> FindScreenshotConflict(const AppOptions& o) {
    // The rules below bind only runs that asked for a picture.
    if (o.screenshot.empty())
        return std::nullopt;
    if (o.headless)
        return "--screenshot needs a window: it cannot be used with --headless (draw off screen with "
               "SDL_VIDEODRIVER=offscreen instead)";
    // Zero means no limit, so an explicit "--frames 0" is no stop either. A --matches limit does
    // not count, as it belongs to headless runs, which were turned away above.
    if (o.frames == 0 && o.seconds == 0.0f && o.stopAtButton.empty())
        return "--screenshot needs a stop: add --frames N, --seconds S or --stop-at-button NAME";
    return std::nullopt;
}

// Values that read as numbers but make no sense for a run; checked once everything is read.
std::optional<std::string> FindOutOfBounds(const AppOptions& o) {
    // Comes before the upper bound, because infinity would fail that one too and get the less
    // fitting message. Only infinity gets this far: the setter has refused NaN.
    if (!std::isfinite(o.seconds))
        return "bad value for --seconds: " + Shown(o.seconds) + " (not a finite number)";
    if (o.seconds > AppOptions::kMaxSeconds)
        return "bad value for --seconds: " + Shown(o.seconds) + " (at most " +
               Shown(AppOptions::kMaxSeconds) + ")";
    // The bound is 24 * 60 * 60 * 60 = 5184000 frames, which is one day at 60 frames a second.
    if (o.frames > AppOptions::kMaxFrames)
        return "bad value for --frames: " + std::to_string(o.frames) + " (at most " +
               std::to_string(AppOptions::kMaxFrames) + ")";
    // The lower bound of 64 is held by the setters; here 4096 still passes and 4097 does not.
    for (const auto& [name, side] : {std::pair{"--width", o.width}, std::pair{"--height", o.height}}) {
        if (side > AppOptions::kMaxWindowSide)
            return std::string("bad value for ") + name + ": " + std::to_string(side) + " (at most " +
                   std::to_string(AppOptions::kMaxWindowSide) + ")";
    }
    return FindScreenshotConflict(o);
}

// Returns false with the options untouched when the argument is no flag, which tells the caller to
// look in the value table next.
bool ApplyFlag(AppOptions& o, const std::string& arg) {
    if (arg == "--headless")
        o.headless = true;
    else if (arg == "--verbose")
        o.verbose = true;
    else if (arg == "--fullscreen")
        o.fullscreen = true;
    else if (arg == "--autopilot")
        o.autopilot = true;
    else if (arg == "--nav-debug")
        o.navDebug = true;
    else if (arg == "--help" || arg == "-h")
        o.showHelp = true;
    else if (arg == "--version")
        o.showVersion = true;
    else
        return false;
    return true;
}

}  // namespace

// Expects the arguments without the program name, which would be reported as an unknown option.
ParseResult ParseAppOptions(const std::vector<std::string>& args) {
    AppOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A copy, because it is cut at the "=" below while args[i] stays whole for the error text.
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        // Only the first "=" splits: "--font=a=b" gives "--font" and "a=b". The value is taken out
        // before `arg` is shortened.
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        // A flag takes no value: "--headless=1" skips this step, is not in the table either and
        // ends as an unknown option.
        if (!inlineValue && ApplyFlag(options, arg))
            continue;
        auto it = ValueOptions().find(arg);
        if (it == ValueOptions().end())
            return {std::nullopt, "unknown option: " + args[i]};
        if (!inlineValue) {
            // The next argument is taken as the value whatever it looks like, so "--seed
            // --verbose" is a bad value for --seed. Moving `i` on keeps that value from being read
            // as an option.
            if (i + 1 >= args.size())
                return {std::nullopt, arg + " needs a value"};
            value = args[++i];
        }
        if (!it->second(options, value))
            return {std::nullopt, "bad value for " + arg + ": " + value};
    }
    // Has to follow the loop: --screenshot may stand before the --frames that makes it valid.
    if (auto error = FindOutOfBounds(options))
        return {std::nullopt, std::move(*error)};
    return {options, {}};
}

// Limits and defaults are written out by hand here (64 to 4096, 540x960, 1200), so a change to the
// constants, setters or defaults needs a change to this text as well.
std::string UsageText() {
    return "Usage: tumble-isles [options]\n"
           "  --headless          play without a window (the autopilot steers the player)\n"
           "  --seed N            seed of the random numbers (default: from the clock)\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds of game time (at most a day)\n"
           "  --matches N         headless: stop after N matches\n"
           "  --watchdog S        headless: report a match still going after S s of game time and stop\n"
           "                      with exit code 4 (default 1200; 0: off)\n"
           "  --stats FILE        headless: write the run's knock-down, stand-up and anomaly counts to\n"
           "                      FILE as JSON at exit\n"
           "  --data-dir DIR      where the saved progress and logs live\n"
           "  --scene NAME        start in this scene instead of the start-up scene\n"
           "  --level TEXT        play the first level whose scene name contains TEXT\n"
           "  --ads-fill F        stand-in ads: chance from 0 to 1 that an ad loads (default 1)\n"
           "  --ads-delay S       stand-in ads: seconds until an ad has loaded (0 to 3600)\n"
           "  --ads-duration S    stand-in ads: seconds an ad shows (0 to 3600)\n"
           "  --platform NAME     the device platform to report: android, ios or other\n"
           "  --assets-dir DIR    read scenes, prefabs and resources from DIR\n"
           "  --font NAME|FILE    the font family (as fontconfig names it) or file for the text\n"
           "                      (default: DejaVu Sans, else the system's sans-serif)\n"
           "  --screenshot FILE   write the last frame as PNG (in a window, with --frames, --seconds or\n"
           "                      --stop-at-button; frames then advance by a fixed 1/60 s, so the\n"
           "                      picture is the same every run)\n"
           "  --width W --height H  window size (default 540x960, 64 to 4096 each)\n"
           "  --fullscreen        start in fullscreen (F11 toggles)\n"
           "  --autopilot         in a window too, let the autopilot play\n"
           "  --stop-at-button NAME  with --autopilot: stop when the button NAME can first be pressed\n"
           "                      (for screenshots of a screen; exit code 3 if it never could)\n"
           "  --nav-debug         draw the walkable area and the paths from the start (F3 toggles)\n"
           "  --verbose           keep the runtime's log on\n"
           "  --version           print the version\n"
           "  --help              this text\n";
}

}  // namespace app
