/*
 * Picks the folder for the application's data from an ordered list of candidates, without creating
 * it or checking that it exists. The short overload gathers the environment and the account entry,
 * and the long one decides from its arguments alone.
 */
#include "engine/store/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace engine {

namespace {

constexpr const char* kAppFolderName = "tumble-isles";

bool IsSet(const char* variable) {
    return variable != nullptr && *variable != '\0';
}

// The home folder of the user's account entry, for runs whose environment names none (services, cron,
// `env -i`); empty when the entry cannot be read.
std::string AccountHome() {
    // getpwuid may reuse its storage on a later call, so the folder is returned as a string of its
    // own.
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

}  // namespace

std::filesystem::path ResolveDataFolder(const std::filesystem::path& overrideFolder) {
    const std::string accountHome = AccountHome();
    return ResolveDataFolder(overrideFolder, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"),
                             accountHome.c_str());
}

std::filesystem::path ResolveDataFolder(const std::filesystem::path& overrideFolder, const char* xdgDataHome,
                                        const char* home, const char* accountHome) {
    if (!overrideFolder.empty()) {
        return overrideFolder;
    }
    // A relative XDG_DATA_HOME is skipped and the search goes on with the home folder.
    if (IsSet(xdgDataHome) && std::filesystem::path(xdgDataHome).is_absolute()) {
        return std::filesystem::path(xdgDataHome) / kAppFolderName;
    }
    if (IsSet(home)) {
        return std::filesystem::path(home) / ".local" / "share" / kAppFolderName;
    }
    if (IsSet(accountHome)) {
        return std::filesystem::path(accountHome) / ".local" / "share" / kAppFolderName;
    }
    // With no candidate left, the result is relative to the working directory.
    return kAppFolderName;
}

}  // namespace engine
