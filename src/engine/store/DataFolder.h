#pragma once

#include <filesystem>

namespace engine {

/// The folder the game keeps its saved data in: `overrideFolder` when given (the app's --data-dir), else
/// $XDG_DATA_HOME/tumble-isles, else $HOME/.local/share/tumble-isles. A relative or empty XDG_DATA_HOME is
/// ignored, as the XDG base directory rules ask. With neither variable set: the same under the home folder of
/// the user's account (the passwd entry), and only when that cannot be read "tumble-isles" under the working
/// folder. Only resolves the path; KeyValueStore::Open creates the folders.
std::filesystem::path ResolveDataFolder(const std::filesystem::path& overrideFolder = {});

/// The same rules with the environment given, for callers (and tests) that must not read the real one;
/// a null pointer is an unset variable; `accountHome` is the passwd entry's home folder.
std::filesystem::path ResolveDataFolder(const std::filesystem::path& overrideFolder, const char* xdgDataHome,
                                        const char* home, const char* accountHome = nullptr);

}  // namespace engine
