#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetFolder.h"

namespace engine {

class ComponentRegistry;
class PrefabLibrary;
class Scene;
class World;

/// Fills scenes from `scenes/<Name>.json`. A scene file is {"objects": [ ... ]}; each object (or prefab
/// instance) is built with its components and children, then every reference of the file is resolved,
/// and only then do the components wake. Any mistake in the file fails the whole load with one message
/// naming the file and the JSON path: "assets/scenes/X.json: /objects/2/components/0/mass: expected a
/// number".
class SceneLoader {
public:
    SceneLoader(AssetFolder folder, const ComponentRegistry& registry, PrefabLibrary& prefabs);

    /// Becomes `world`'s scene loader and catalog, and provides `prefabs` as the world's PrefabLibrary
    /// service (for `Instantiate` from game code). Both must outlive the world's use of them.
    void Install(World& world);

    /// Builds the scene file `name` into `scene` (normally called by the SceneManager). On failure what was
    /// built is deactivated and destroyed, nothing of it woken, and `outError` says why.
    bool Load(Scene& scene, std::string_view name, std::string& outError);
    /// The same from text; `file` names it in messages (tests, tools).
    bool LoadText(Scene& scene, std::string_view text, std::string_view file, std::string& outError);

    bool Exists(std::string_view name) const;
    /// Every scene in the folder, sorted.
    std::vector<std::string> SceneNames() const;

    const AssetFolder& folder() const { return folder_; }

private:
    AssetFolder folder_;
    const ComponentRegistry& registry_;
    PrefabLibrary& prefabs_;
};

}  // namespace engine
