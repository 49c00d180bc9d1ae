#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

/// The controllers and clips of a game by name, read once from a folder of JSON files
/// (`<name>.controller.json`,
/// `<name>.clip.json`; see `AnimationLoader` for the formats) and shared by every animator. A world service:
/// provide one (`World::Own`) and animators find their controller through it.
class AnimationLibrary {
public:
    /// The game's folder, assets/resources/anim.
    static std::filesystem::path DefaultFolder();

    explicit AnimationLibrary(std::filesystem::path folder = DefaultFolder());

    /// The named controller with all its clips, read on first use; null with `error` set (file and JSON path)
    /// when it is missing or broken. Failures are not remembered: a fixed file loads on the next call.
    std::shared_ptr<const AnimatorController> LoadController(std::string_view name,
                                                             std::string* error = nullptr);
    std::shared_ptr<const AnimationClip> LoadClip(std::string_view name, std::string* error = nullptr);

    /// Adds one made in code (tests, generated content) under its name, replacing a loaded one.
    void AddController(std::shared_ptr<const AnimatorController> controller);
    void AddClip(std::shared_ptr<const AnimationClip> clip);

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
};

}  // namespace engine
