#pragma once

#include <optional>
#include <string_view>

namespace engine::platform {

/// The kind of device the game runs on. A desktop build is Other; a setting may say otherwise for tests.
enum class DevicePlatform { Android, IOS, Other };

/// "Android", "IOS", "Other".
std::string_view DevicePlatformName(DevicePlatform platform);
/// Parses a name as written by DevicePlatformName (case-insensitive; "iOS" too); nullopt when unknown.
std::optional<DevicePlatform> ParseDevicePlatform(std::string_view name);

}  // namespace engine::platform
