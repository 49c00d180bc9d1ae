#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {

class World;
class Scene;
class Object;

/// The loaded scenes: one active scene, replaced by each load, and the kept scene whose objects
/// survive loads. Loads requested during a frame happen at its end, after the destroyed objects go.
class SceneManager {
public:
    /// Fills `scene` with the content named `name`; false with `error` set when it cannot.
    using Loader = std::function<bool(Scene& scene, std::string_view name, std::string& error)>;
    /// Whether a scene of that name can be loaded.
    using Catalog = std::function<bool(std::string_view name)>;

    explicit SceneManager(World& world);
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    ~SceneManager();

    void SetLoader(Loader loader, Catalog catalog = {});

    Scene& active() const { return *active_; }
    Scene& kept() const { return *kept_; }

    /// Requests a load at the end of this frame. The last request of a frame wins.
    void LoadScene(std::string name);
    /// Loads at once (start-up and tests). On failure the current scene stays and false returns.
    bool LoadSceneNow(std::string_view name, std::string* error = nullptr);
    bool loadPending() const { return pending_.has_value(); }
    bool SceneExists(std::string_view name) const;

    /// Moves a root object (with its subtree) into the kept scene.
    void KeepOnLoad(Object& root);

    /// Raised after a scene was loaded and woken.
    Event<Scene&> OnSceneLoaded;
    /// How long the last scene that loaded took, reading and waking it (wall-clock seconds).
    double lastLoadSeconds() const { return lastLoadSeconds_; }
    /// Raised when a load failed: the scene's name and the reason. The current scene stays.
    Event<const std::string&, const std::string&> OnSceneLoadFailed;

    /// Calls `fn` for the active scene, then the kept one.
    template <class Fn>
    void ForEachScene(Fn&& fn) const {
        fn(*active_);
        fn(*kept_);
    }

private:
    friend class World;
    void ProcessPendingLoad();
    void Unload(Scene& scene);

    World& world_;
    Loader loader_;
    Catalog catalog_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> kept_;
    std::optional<std::string> pending_;
    double lastLoadSeconds_ = 0.0;
};

}  // namespace engine
