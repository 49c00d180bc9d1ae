#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The folder that scenes, prefabs and resources are read from: the process's default root
/// (`DefaultRoot`) unless told otherwise.
/// Asset names are checked before they become paths: each part is [A-Za-z0-9_-]+, so "../x", "/etc/x" or
/// "a.b" never leave the folder; parts separated by '/' are accepted only where sub-folders are allowed.
class AssetFolder {
public:
    AssetFolder();
    explicit AssetFolder(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    /// Where assets are read from when nobody names a folder: the one `SetDefaultRoot` named, else the
    /// one found next to the running executable (`FindNear`). Never a path fixed at build time, so a
    /// moved build tree or an installed copy finds its own assets.
    static std::filesystem::path DefaultRoot();
    /// Makes `root` the default for every reader of this process (the app's --assets-dir); an empty
    /// path goes back to the one found next to the executable.
    static void SetDefaultRoot(std::filesystem::path root);
    /// Where an installed tree keeps the assets, from the folder of its binary ("../share/tumble-isles/
    /// assets", as the build's install folders lay it out).
    static std::filesystem::path InstalledFromBinary();
    /// The folders `FindNear` looks at, in order: the installed tree's (`fromBinary` beside the
    /// executable's folder), then an "assets" folder in the executable's folder and up to four above it
    /// (the build tree).
    static std::vector<std::filesystem::path> CandidatesNear(
        const std::filesystem::path& executable,
        const std::filesystem::path& fromBinary = InstalledFromBinary());
    /// The assets that belong to `executable`: the first candidate that holds scenes and resources; when
    /// none does, where an installed tree would hold them.
    static std::filesystem::path FindNear(const std::filesystem::path& executable,
                                          const std::filesystem::path& fromBinary = InstalledFromBinary());
    /// Whether `folder` holds assets: a "scenes" and a "resources" folder.
    static bool HoldsAssets(const std::filesystem::path& folder);
    /// The running executable's path, empty when the system cannot tell.
    static std::filesystem::path RunningExecutable();

    /// Whether `name` is a valid asset name (no extension).
    static bool IsValidName(std::string_view name, bool allowSubfolders);

    /// The name of a file as messages show it: "assets/scenes/Boot.json".
    std::string DisplayPath(std::string_view folder, std::string_view name) const;

    /// Whether `folder/name.json` exists (false for an invalid name).
    bool Exists(std::string_view folder, std::string_view name, bool allowSubfolders) const;

    /// Reads `folder/name.json` into `outText`; false with `outError` naming the file when the name is
    /// invalid or the file cannot be read.
    bool Read(std::string_view folder, std::string_view name, bool allowSubfolders, std::string& outText,
              std::string& outError) const;

    /// The names of the .json files directly in `folder`, sorted.
    std::vector<std::string> List(std::string_view folder) const;

private:
    std::filesystem::path root_;
};

}  // namespace engine
