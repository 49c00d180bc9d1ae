#pragma once

#include <cstdio>
#include <string_view>

namespace engine {

/// The process exit code after a scene, prefab or resource failed to load.
inline constexpr int kLoadErrorExitCode = 2;

/// Prints a load error for the person running the game ("error: assets/scenes/X.json: /objects/0: ...")
/// and returns `kLoadErrorExitCode`, so the app can `return ReportLoadError(error);`.
int ReportLoadError(std::string_view error, std::FILE* stream = stderr);

}  // namespace engine
