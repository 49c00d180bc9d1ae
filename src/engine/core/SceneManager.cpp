/*
 * Swaps the active scene for a newly filled one, while loads leave the kept scene alone. LoadScene
 * only records a name, which ProcessPendingLoad later hands to LoadSceneNow. That unloads the old
 * scene, runs the loader between BeginCreation and EndCreation, and then tells the systems before
 * the event's listeners.
 */
#include "engine/core/SceneManager.h"

#include <chrono>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

SceneManager::SceneManager(World& world)
    : world_(world),
      active_(std::make_unique<Scene>(world, "Untitled")),
      kept_(std::make_unique<Scene>(world, "Kept")) {}

SceneManager::~SceneManager() = default;

void SceneManager::SetLoader(Loader loader, Catalog catalog) {
    loader_ = std::move(loader);
    catalog_ = std::move(catalog);
}

void SceneManager::LoadScene(std::string name) {
    pending_ = std::move(name);
}

// Without a catalog, any name passes as soon as a loader is set.
bool SceneManager::SceneExists(std::string_view name) const {
    if (catalog_)
        return catalog_(name);
    return static_cast<bool>(loader_);
}

void SceneManager::ProcessPendingLoad() {
    if (!pending_)
        return;
    std::string name = std::move(*pending_);
    // Cleared before the load runs, so a LoadScene call made during it stays pending instead of
    // being wiped.
    pending_.reset();
    LoadSceneNow(name);
}

bool SceneManager::LoadSceneNow(std::string_view name, std::string* error) {
    std::string reason;
    if (!loader_)
        reason = "no scene loader is set";
    else if (catalog_ && !catalog_(name))
        reason = "no such scene";
    // These checks come before the unload, so a name that fails them leaves the active scene
    // untouched.
    if (!reason.empty()) {
        world_.log().Always(LogLevel::Error, "cannot load scene \"" + std::string(name) + "\": " + reason);
        if (error)
            *error = reason;
        OnSceneLoadFailed.Raise(std::string(name), reason);
        return false;
    }

    const auto started = std::chrono::steady_clock::now();
    Unload(*active_);
    active_ = std::make_unique<Scene>(world_, std::string(name));
    world_.BeginCreation();
    const bool ok = loader_(*active_, name, reason);
    if (!ok) {
        // A half-filled scene is worse than an empty one: drop whatever the loader made.
        world_.EndCreation();
        Unload(*active_);
        active_ = std::make_unique<Scene>(world_, std::string(name));
        world_.log().Always(LogLevel::Error, "cannot load scene \"" + std::string(name) + "\": " + reason);
        if (error)
            *error = reason;
        OnSceneLoadFailed.Raise(std::string(name), reason);
        return false;
    }
    world_.EndCreation();
    for (const auto& system : world_.systems())
        system->OnSceneLoaded(world_, *active_);
    // The time covers the unload, the loader and the systems' callbacks, but not the listeners
    // raised next.
    lastLoadSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    OnSceneLoaded.Raise(*active_);
    return true;
}

void SceneManager::Unload(Scene& scene) {
    for (const auto& system : world_.systems())
        system->OnSceneUnloading(world_, scene);
    // roots() returns a separate vector, so the loop does not depend on objects_ staying
    // unchanged. Roots that are already destroyed but still listed are skipped.
    for (Object* root : scene.roots()) {
        if (root->alive())
            world_.DestroyObjectNow(*root);
    }
    scene.objects_.clear();
}

void SceneManager::KeepOnLoad(Object& root) {
    if (&root.scene() == kept_.get())
        return;
    // Detached first, so the moved subtree does not hang under a parent in the scene it leaves.
    root.transform().SetParent(nullptr, true);
    std::vector<Object*> subtree;
    std::function<void(Object&)> collect = [&](Object& o) {
        subtree.push_back(&o);
        for (Transform* child : o.transform().children())
            collect(child->object());
    };
    collect(root);
    // Fetched before the loop, because adopting the root, which comes first in the subtree,
    // changes what root.scene() returns.
    Scene& from = root.scene();
    for (Object* o : subtree) {
        if (auto owned = from.Take(*o))
            kept_->Adopt(std::move(owned));
    }
}

}  // namespace engine
