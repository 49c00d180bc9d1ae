/*
 * Builds prefab instances into a scene. The member overloads funnel into Build, which opens a
 * creation batch, lets an ObjectBuilder make the objects through the cache, places the root and
 * closes the batch. The free functions find the library, and if need be the scene, through the
 * world and then take the same path. Instantiation errors are logged and also copied to the
 * caller's string if there is one.
 */
#include "engine/assets/PrefabLibrary.h"

#include "engine/assets/ObjectBuilder.h"
#include "engine/assets/PrefabCache.h"
#include "engine/core/World.h"

namespace engine {

PrefabLibrary::PrefabLibrary(AssetFolder folder, const ComponentRegistry& registry)
    : registry_(registry), cache_(std::make_unique<PrefabCache>(std::move(folder))) {}

// Defined here, where PrefabCache is complete, because unique_ptr needs the full type to delete
// it.
PrefabLibrary::~PrefabLibrary() = default;

bool PrefabLibrary::Exists(std::string_view name) const {
    return cache_->Exists(name);
}

Object* PrefabLibrary::Instantiate(Scene& scene, std::string_view name, Object* parent, const Vec3& position,
                                   const Quat& rotation, std::string* outError) {
    return Build(scene, name, parent, &position, &rotation, outError);
}

Object* PrefabLibrary::Instantiate(Scene& scene, std::string_view name, Object* parent,
                                   std::string* outError) {
    return Build(scene, name, parent, nullptr, nullptr, outError);
}

// Position and rotation must be both set or both null, since only position is tested before both
// are dereferenced.
Object* PrefabLibrary::Build(Scene& scene, std::string_view name, Object* parent, const Vec3* position,
                             const Quat* rotation, std::string* outError) {
    World& world = scene.world();
    std::string error;
    Object* root = nullptr;
    // A foreign parent fails before the batch is opened, so BeginCreation and EndCreation stay
    // paired.
    if (parent != nullptr && &parent->scene() != &scene) {
        error = "cannot instantiate \"" + std::string(name) + "\": its parent is not in the scene";
    } else {
        world.BeginCreation();
        ObjectBuilder builder(scene, registry_, *cache_);
        root = builder.BuildPrefab(name, parent);
        if (root == nullptr) {
            error = builder.error();
            // Runs while the batch is still open; closing it first would let half-built objects
            // wake.
            builder.DiscardBuilt();
        } else if (position != nullptr) {
            // Replaces the placement from the file before anything wakes, so Awake already sees
            // the requested pose.
            root->transform().SetPositionAndRotation(*position, *rotation);
        }
        world.EndCreation();
    }
    if (root == nullptr) {
        world.log().Always(LogLevel::Error, error);
        if (outError != nullptr)
            *outError = error;
    }
    return root;
}

bool PrefabLibrary::Preload(std::string_view name, std::string* outError) {
    std::string file;
    std::string error;
    if (cache_->Get(name, file, error))
        return true;
    if (outError != nullptr)
        *outError = error;
    return false;
}

void PrefabLibrary::ClearCache() {
    cache_->Clear();
}

Object* Instantiate(World& world, Scene& scene, std::string_view name, Object* parent, const Vec3& position,
                    const Quat& rotation, std::string* outError) {
    PrefabLibrary* library = world.Find<PrefabLibrary>();
    if (library == nullptr) {
        const std::string error = "cannot instantiate \"" + std::string(name) + "\": no prefab library";
        world.log().Always(LogLevel::Error, error);
        if (outError != nullptr)
            *outError = error;
        return nullptr;
    }
    return library->Instantiate(scene, name, parent, position, rotation, outError);
}

Object* Instantiate(World& world, std::string_view name, Object* parent, const Vec3& position,
                    const Quat& rotation, std::string* outError) {
    // The active scene matters only for a root; a parent's own scene passes the same-scene check
    // in Build.
    Scene& scene = parent != nullptr ? parent->scene() : world.scenes().active();
    return Instantiate(world, scene, name, parent, position, rotation, outError);
}

}  // namespace engine
