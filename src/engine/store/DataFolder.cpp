#include "engine/store/DataFolder.h"

#include <cstdlib>

namespace engine {

namespace {

constexpr const char* kAppFolderName = "tumble-isles";

bool IsSet(const char* variable) {
    return variable != nullptr && *variable != '\0';
}

}  // namespace

std::filesystem::path ResolveDataFolder(const std::filesystem::path& overrideFolder) {
    return ResolveDataFolder(overrideFolder, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::filesystem::path ResolveDataFolder(const std::filesystem::path& overrideFolder, const char* xdgDataHome,
                                        const char* home) {
    if (!overrideFolder.empty()) {
        return overrideFolder;
    }
    if (IsSet(xdgDataHome) && std::filesystem::path(xdgDataHome).is_absolute()) {
        return std::filesystem::path(xdgDataHome) / kAppFolderName;
    }
    if (IsSet(home)) {
        return std::filesystem::path(home) / ".local" / "share" / kAppFolderName;
    }
    return kAppFolderName;
}

}  // namespace engine
