/*
 * Turns a device platform into its name and back; parsing lower-cases its input first, so "iOS"
 * and "IOS" give the same value.
 */
#include "engine/platform/DevicePlatform.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine::platform {

std::string_view DevicePlatformName(DevicePlatform platform) {
    switch (platform) {
        case DevicePlatform::Android:
            return "Android";
        case DevicePlatform::IOS:
            return "IOS";
        case DevicePlatform::Other:
            return "Other";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Other";
}

std::optional<DevicePlatform> ParseDevicePlatform(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "android")
        return DevicePlatform::Android;
    if (lower == "ios")
        return DevicePlatform::IOS;
    if (lower == "other")
        return DevicePlatform::Other;
    // Only whole names match, so an empty or padded text ends here.
    return std::nullopt;
}

}  // namespace engine::platform
