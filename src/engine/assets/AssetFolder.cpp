/*
 * Finds the folder that holds the assets and reads JSON files from it as plain text. A root set by
 * hand wins; otherwise the folders around the running executable are searched, once per process.
 * An instance takes its root when it is built, so a default set later reaches only instances built
 * afterwards. Reading and existence checks test the asset name before it is joined to the root,
 * and listing returns just the names that pass the same test.
 */
#include "engine/assets/AssetFolder.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

namespace {

bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Asset files are small; anything this big is not one of ours.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

}  // namespace

namespace {

// Counts the steps above the executable's own folder: levels 0 to 4 give at most five "assets"
// candidates.
constexpr int kLevelsUp = 4;

// Built on first use, so it also works while other static objects are being initialised. Access is
// not locked: set the root before other threads ask for it.
std::filesystem::path& ChosenRoot() {
    static std::filesystem::path root;
    return root;
}

}  // namespace

bool AssetFolder::HoldsAssets(const std::filesystem::path& folder) {
    // The error_code overloads turn a missing or unreadable folder into false instead of an
    // exception, so a search can go on to the next candidate.
    std::error_code ec;
    return std::filesystem::is_directory(folder / "scenes", ec) &&
           std::filesystem::is_directory(folder / "resources", ec);
}

std::filesystem::path AssetFolder::RunningExecutable() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : path;
}

std::filesystem::path AssetFolder::InstalledFromBinary() {
    return TI_ASSETS_FROM_BINDIR;
}

std::vector<std::filesystem::path> AssetFolder::CandidatesNear(const std::filesystem::path& executable,
                                                               const std::filesystem::path& fromBinary) {
    const std::filesystem::path start = executable.parent_path();
    // For /opt/t/bin/app and "../share/x/assets" this gives /opt/t/share/x/assets. It is added
    // unconditionally, so the list has a first entry even when the executable's path is empty and
    // the loop below adds nothing.
    std::vector<std::filesystem::path> candidates{(start / fromBinary).lexically_normal()};
    std::filesystem::path folder = start;
    for (int level = 0; level <= kLevelsUp && !folder.empty(); ++level) {
        candidates.push_back(folder / "assets");
        // The parent of "/" is "/" itself; without this stop the same folder would be listed again
        // for each level left.
        if (folder == folder.parent_path())
            break;
        folder = folder.parent_path();
    }
    return candidates;
}

std::filesystem::path AssetFolder::FindNear(const std::filesystem::path& executable,
                                            const std::filesystem::path& fromBinary) {
    const auto candidates = CandidatesNear(executable, fromBinary);
    const auto found = std::find_if(candidates.begin(), candidates.end(), HoldsAssets);
    return found != candidates.end() ? *found : candidates.front();
}

std::filesystem::path AssetFolder::DefaultRoot() {
    if (!ChosenRoot().empty())
        return ChosenRoot();
    // The search result is kept for the life of the process. The chosen root is tested before it
    // on each call, so it can still be set or cleared later.
    static const std::filesystem::path found = FindNear(RunningExecutable());
    return found;
}

void AssetFolder::SetDefaultRoot(std::filesystem::path root) {
    ChosenRoot() = std::move(root);
}

AssetFolder::AssetFolder() : AssetFolder(DefaultRoot()) {}

AssetFolder::AssetFolder(std::filesystem::path root) : root_(std::move(root)) {}

bool AssetFolder::IsValidName(std::string_view name, bool allowSubfolders) {
    if (name.empty() || name.size() > 200)
        return false;
    // Length of the part since the last '/'. A zero at a slash rejects "/a" and "a//b"; a zero at
    // the end rejects "a/".
    std::size_t partLength = 0;
    for (char c : name) {
        if (c == '/' && allowSubfolders) {
            if (partLength == 0)
                return false;
            partLength = 0;
            continue;
        }
        if (!IsNameChar(c))
            return false;
        ++partLength;
    }
    return partLength > 0;
}

std::string AssetFolder::DisplayPath(std::string_view folder, std::string_view name) const {
    std::string shown = root_.filename().string();
    // A root written with a trailing slash, such as "/x/assets/", has an empty filename; its
    // parent path then supplies "assets".
    if (shown.empty())
        shown = root_.parent_path().filename().string();
    return shown + "/" + std::string(folder) + "/" + std::string(name) + ".json";
}

bool AssetFolder::Exists(std::string_view folder, std::string_view name, bool allowSubfolders) const {
    if (!IsValidName(name, allowSubfolders))
        return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(root_ / folder / (std::string(name) + ".json"), ec);
}

bool AssetFolder::Read(std::string_view folder, std::string_view name, bool allowSubfolders,
                       std::string& outText, std::string& outError) const {
    if (!IsValidName(name, allowSubfolders)) {
        outError = std::string(folder) + ": invalid asset name \"" + std::string(name) +
                   "\" (letters, digits, '_' and '-'" + (allowSubfolders ? ", parts separated by '/'" : "") +
                   ")";
        return false;
    }
    const auto path = root_ / folder / (std::string(name) + ".json");
    const std::string shown = DisplayPath(folder, name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        outError = shown + ": no such file";
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes) {
        outError = shown + ": cannot be read";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that could not be opened leaves the stream failed without end-of-file, so it is
    // reported here and not returned as empty text.
    if (!in && !in.eof()) {
        outError = shown + ": cannot be read";
        return false;
    }
    outText = std::move(text).str();
    return true;
}

std::vector<std::string> AssetFolder::List(std::string_view folder) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(root_ / folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const auto& p = it->path();
        // Files whose stem is not a valid single-part name, such as "a.b.json", are left out
        // below, because Read would refuse them.
        if (p.extension() != ".json" || !it->is_regular_file(ec))
            continue;
        std::string stem = p.stem().string();
        if (IsValidName(stem, false))
            names.push_back(std::move(stem));
    }
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
