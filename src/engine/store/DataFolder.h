#pragma once

#include <filesystem>

namespace engine {

/// The folder the game keeps its saved data in: `overrideFolder` when given (the app's --data-dir), else
/// $XDG_DATA_HOME/tumble-isles, else $HOME/.local/share/tumble-isles. A relative or empty XDG_DATA_HOME is
/// ignored, as the XDG base directory rules ask. With neither variable set: "tumble-isles" under the working
/// folder. Only resolves the path; KeyValueStore::Open creates the folders.
std::filesystem::path ResolveDataFolder(const std::filesystem::path& overrideFolder = {});

/// The same rules with the environment given, for callers (and tests) that must not read the real one;
/// a null pointer is an unset variable.
std::filesystem::path ResolveDataFolder(const std::filesystem::path& overrideFolder, const char* xdgDataHome,
                                        const char* home);

}  // namespace engine
