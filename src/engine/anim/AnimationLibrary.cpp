/*
 * Loads clips and controllers by name in the same steps: look in the cache, check the name, read
 * the file, parse, store. Only a successful parse is stored; a failing step returns null and fills
 * error if one was given. The controller parser gets a resolver that calls LoadClip, so one call
 * can grow both maps.
 */
#include "engine/anim/AnimationLibrary.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "engine/anim/AnimationLoader.h"
#include "engine/assets/AssetFolder.h"

namespace engine {
namespace {

/// Names are plain file stems: nothing that could reach outside the folder.
bool PlainName(std::string_view name) {
    // Both kinds of slash are refused on every platform; a dot inside a name, as in walk.fast, is
    // allowed.
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." &&
           name != "..";
}

std::optional<std::string> ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file gives an empty text rather than none, so it fails later as malformed JSON.
    return text.str();
}

void SetError(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
}

}  // namespace

std::filesystem::path AnimationLibrary::DefaultFolder() {
    return AssetFolder::DefaultRoot() / "resources" / "anim";
}

AnimationLibrary::AnimationLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::shared_ptr<const AnimationClip> AnimationLibrary::LoadClip(std::string_view name, std::string* error) {
    // The cache is asked before the name is checked, so a clip added in code is found even if its
    // name is not a plain one.
    if (const auto it = clips_.find(name); it != clips_.end()) {
        return it->second;
    }
    if (!PlainName(name)) {
        SetError(error, "animation clip name \"" + std::string(name) + "\" is not a plain name");
        return nullptr;
    }
    const std::filesystem::path path = folder_ / (std::string(name) + ".clip.json");
    const std::optional<std::string> text = ReadText(path);
    if (!text) {
        SetError(error, path.string() + ": cannot read the clip \"" + std::string(name) + "\"");
        return nullptr;
    }
    AnimationLoadResult<AnimationClip> loaded = AnimationLoader::ParseClip(*text, path.string(), name);
    if (!loaded.ok()) {
        SetError(error, std::move(loaded.error));
        return nullptr;
    }
    // Stored under the requested name, even if the JSON gives the clip another. Asking for walk
    // twice therefore reads walk.clip.json once.
    clips_[std::string(name)] = loaded.value;
    return loaded.value;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::LoadController(std::string_view name,
                                                                           std::string* error) {
    if (const auto it = controllers_.find(name); it != controllers_.end()) {
        return it->second;
    }
    if (!PlainName(name)) {
        SetError(error, "animation controller name \"" + std::string(name) + "\" is not a plain name");
        return nullptr;
    }
    const std::filesystem::path path = folder_ / (std::string(name) + ".controller.json");
    const std::optional<std::string> text = ReadText(path);
    if (!text) {
        SetError(error, path.string() + ": cannot read the controller \"" + std::string(name) + "\"");
        return nullptr;
    }
    // Clips go through the cache, so controllers that share one get the same object. A clip loaded
    // here stays cached even if the controller then fails to parse.
    const AnimationLoader::ClipResolver clips = [this](std::string_view clip, std::string& clipError) {
        return LoadClip(clip, &clipError);
    };
    AnimationLoadResult<AnimatorController> loaded =
        AnimationLoader::ParseController(*text, path.string(), name, clips);
    if (!loaded.ok()) {
        SetError(error, std::move(loaded.error));
        return nullptr;
    }
    controllers_[std::string(name)] = loaded.value;
    return loaded.value;
}

void AnimationLibrary::AddController(std::shared_ptr<const AnimatorController> controller) {
    if (controller) {
        // Copied, so the shared controller keeps its name. Whoever already holds a replaced
        // controller keeps the old one.
        std::string name = controller->name;
        controllers_[std::move(name)] = std::move(controller);
    }
}

void AnimationLibrary::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (clip) {
        std::string name = clip->name;
        clips_[std::move(name)] = std::move(clip);
    }
}

}  // namespace engine
