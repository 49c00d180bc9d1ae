/*
 * Gives the platform settings two ways in: a visitor walks named fields, and the command line
 * overrides single values. Numeric options share one path that parses the text, checks inclusive
 * bounds and only then writes the target, so a refused value leaves the old setting in place. A
 * refusal is reported through the error text, not through the return value.
 */
#include "engine/platform/PlatformSettings.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

#include "engine/core/FieldVisitor.h"

namespace engine::platform {

namespace {

constexpr std::array<std::string_view, 3> kPlatformNames = {"Android", "IOS", "Other"};

std::optional<float> ParseFloat(std::string_view text) {
    float value = 0.0f;
    const auto* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // The whole text must be one finite number: "0.5" parses, while "", "0.5s" and "nan" do not. A
    // NaN let through here would pass the caller's range check, because both comparisons are false
    // for it.
    if (error != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A bound as a person writes it ("0", "3600", "0.5"), the way --help shows it.
std::string Shown(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

void AdSimulationSettings::Fields(FieldVisitor& visitor) {
    visitor.Field("fillRate", fillRate);
    visitor.Field("loadDelaySeconds", loadDelaySeconds);
    visitor.Field("adDurationSeconds", adDurationSeconds);
    visitor.Field("autoClose", autoClose);
}

// `dataFolder`, `adSeed` and `launchUrls` are not offered to the visitor.
void PlatformSettings::Fields(FieldVisitor& visitor) {
    visitor.Field("appVersion", appVersion);
    visitor.Field("platform", platform, kPlatformNames);
    visitor.Field("advertisingId", advertisingId);
    visitor.Field("locale", locale);
    visitor.Field("analyticsFlushSeconds", analyticsFlushSeconds);
    visitor.Field("urlOpenerProgram", urlOpenerProgram);
    visitor.Field("connectivityProbe", connectivityProbe);
    visitor.Field("ads", ads);
}

// True only means the option is known, so the caller must also look at `outError`, which is
// written on failure and never cleared here. For "--ads-fill" with "1.5" the result is true, the
// error names the range 0 to 1, and `fillRate` keeps its value.
bool PlatformSettings::ApplyOption(std::string_view option, std::string_view value, std::string& outError) {
    auto number = [&](float& target, float minValue, float maxValue) {
        const auto parsed = ParseFloat(value);
        if (!parsed || *parsed < minValue || *parsed > maxValue) {
            outError = std::string(option) + ": expected a number from " + Shown(minValue) + " to " +
                       Shown(maxValue) + ", got '" + std::string(value) + "'";
            return true;
        }
        target = *parsed;
        return true;
    };
    if (option == "--ads-fill")
        return number(ads.fillRate, 0.0f, 1.0f);
    if (option == "--ads-delay")
        return number(ads.loadDelaySeconds, 0.0f, 3600.0f);
    if (option == "--ads-duration")
        return number(ads.adDurationSeconds, 0.0f, 3600.0f);
    if (option == "--platform") {
        if (const auto parsed = ParseDevicePlatform(value))
            platform = *parsed;
        else
            outError = "--platform: expected android, ios or other, got '" + std::string(value) + "'";
        return true;
    }
    return false;
}

}  // namespace engine::platform
