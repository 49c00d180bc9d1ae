#pragma once

namespace engine {

class World;
class Scene;

/// A part of the runtime with its own place in the frame (physics, tweens, animation, input, drawing).
/// Systems are called in the order they were added to the world.
class System {
public:
    System() = default;
    System(const System&) = delete;
    System& operator=(const System&) = delete;
    virtual ~System() = default;

    /// The system has just been added to `world`.
    virtual void OnAdded(World& world) { (void)world; }
    /// After the components' fixed updates, once per fixed step (the physics step runs here).
    virtual void OnFixedStep(World& world) { (void)world; }
    /// Before the components' updates (input is sampled here).
    virtual void OnBeforeUpdate(World& world) { (void)world; }
    /// After the components' updates and the routines (tweens and animation advance here).
    virtual void OnUpdate(World& world) { (void)world; }
    /// After the components' late updates.
    virtual void OnLateUpdate(World& world) { (void)world; }
    /// Drawing, in window mode.
    virtual void OnRender(World& world) { (void)world; }
    /// The app went to the background (`paused` true) or came back (false); see `World::SetPaused`.
    virtual void OnApplicationPause(World& world, bool paused) {
        (void)world;
        (void)paused;
    }
    /// A scene has been loaded and woken.
    virtual void OnSceneLoaded(World& world, Scene& scene) {
        (void)world;
        (void)scene;
    }
    /// A scene is about to be torn down.
    virtual void OnSceneUnloading(World& world, Scene& scene) {
        (void)world;
        (void)scene;
    }
};

}  // namespace engine
