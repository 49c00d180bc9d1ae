#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/DevicePlatform.h"

namespace engine {
class FieldVisitor;
}

namespace engine::platform {

/// How the simulated ad services behave.
struct AdSimulationSettings {
    float fillRate = 1.0f;           ///< chance in [0, 1] that a load brings an ad
    float loadDelaySeconds = 2.0f;   ///< real seconds from a load to the loaded (or failed) event
    float adDurationSeconds = 5.0f;  ///< countdown of a shown ad
    /// The panel closes itself at the end of its countdown (headless: nobody can press close).
    bool autoClose = true;

    void Fields(FieldVisitor& visitor);
};

/// Settings of the desktop device services: a settings resource with command-line overrides. The defaults
/// suit tests: nothing is written to disk and no URL starts a program.
struct PlatformSettings {
    /// Where the analytics files go; empty keeps the records in memory only.
    std::filesystem::path dataFolder;
    std::string appVersion = "1.0.0";
    DevicePlatform platform = DevicePlatform::Other;
    /// Empty: the advertising id request is refused at once, as on a desktop.
    std::string advertisingId;
    /// Empty: taken from LC_ALL, LC_MESSAGES or LANG.
    std::string locale;
    /// Buffered analytics records are written this often, and on each send and at exit.
    float analyticsFlushSeconds = 30.0f;
    /// Whether the ads' connectivity probe asks the network. Off (tests, headless runs): every ad event
    /// carries net "0" at once, the same on every machine.
    bool connectivityProbe = false;
    /// Seed of the ads' fill draws (kept apart from the game's generator).
    std::uint64_t adSeed = 1;
    /// Program that opens http(s) addresses (run directly, never through a shell) and whether to run it.
    std::string urlOpenerProgram = "xdg-open";
    bool launchUrls = false;
    AdSimulationSettings ads;

    void Fields(FieldVisitor& visitor);

    /// Applies one command-line option of the device services: `--ads-fill F`, `--ads-delay S`,
    /// `--ads-duration S`, `--platform Android|iOS|Other`. Returns false for an option it does not know;
    /// a known option with a bad value returns true and sets `outError`.
    bool ApplyOption(std::string_view option, std::string_view value, std::string& outError);
};

}  // namespace engine::platform
