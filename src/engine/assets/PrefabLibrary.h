#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/AssetFolder.h"
#include "engine/core/Math.h"

namespace engine {

class ComponentRegistry;
class Object;
class PrefabCache;
class Scene;
class World;

/// Prefabs by name from `prefabs/<Name>.json` (sub-folders allowed: "fx/Dust"), each parsed once.
/// An instance is built in one creation batch: its components wake after the whole instance exists and its
/// references are resolved. Instantiating from game code goes through the world's service (see the free
/// `Instantiate` below), which `SceneLoader::Install` provides.
class PrefabLibrary {
public:
    PrefabLibrary(AssetFolder folder, const ComponentRegistry& registry);
    PrefabLibrary(const PrefabLibrary&) = delete;
    PrefabLibrary& operator=(const PrefabLibrary&) = delete;
    ~PrefabLibrary();

    bool Exists(std::string_view name) const;

    /// An instance in `scene` under `parent` (null: a root; else it must be in `scene`), its root at the
    /// world `position` and `rotation`. Null on error, with `outError` set and the error logged.
    Object* Instantiate(Scene& scene, std::string_view name, Object* parent, const Vec3& position,
                        const Quat& rotation, std::string* outError = nullptr);
    /// The same with the root placed as the prefab file says, relative to `parent`.
    Object* Instantiate(Scene& scene, std::string_view name, Object* parent = nullptr,
                        std::string* outError = nullptr);

    /// Reads and parses now (start-up warm-up; tests); false with the error.
    bool Preload(std::string_view name, std::string* outError = nullptr);
    /// Forgets parsed files, so edited files are read again.
    void ClearCache();

    const ComponentRegistry& registry() const { return registry_; }
    PrefabCache& cache() { return *cache_; }

private:
    Object* Build(Scene& scene, std::string_view name, Object* parent, const Vec3* position,
                  const Quat* rotation, std::string* outError);

    const ComponentRegistry& registry_;
    std::unique_ptr<PrefabCache> cache_;
};

/// Instantiates through `world`'s PrefabLibrary service (null with an error when there is none).
Object* Instantiate(World& world, Scene& scene, std::string_view name, Object* parent, const Vec3& position,
                    const Quat& rotation, std::string* outError = nullptr);
/// The same into `parent`'s scene, or the active scene for a root.
Object* Instantiate(World& world, std::string_view name, Object* parent, const Vec3& position,
                    const Quat& rotation, std::string* outError = nullptr);

}  // namespace engine
