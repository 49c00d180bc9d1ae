#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/ComponentIndex.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class Object;

/// One running game: the clock, the random numbers, the log, the scenes, the systems, the routines
/// and the services that components look up by type. `Tick` plays one frame:
///
/// 1. posted main-thread tasks run; pending `Start`s run;
/// 2. fixed steps catch up with game time: components' `FixedUpdate`, systems' `OnFixedStep` (physics),
///    fixed-step routines;
/// 3. systems' `OnBeforeUpdate` (input), pending `Start`s, components' `Update`, routines, systems'
///    `OnUpdate` (tweens, animation);
/// 4. components' `LateUpdate`, systems' `OnLateUpdate`, systems' `OnRender`, end-of-frame routines;
/// 5. destroyed objects and components are torn down, then a requested scene load happens.
///
/// While the app is paused (`SetPaused`: the window minimised or hidden, the app in the background)
/// `Tick` plays nothing: no updates, no drawing, no routines, and game time stands still.
class World {
public:
    explicit World(std::uint64_t seed = 0);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    const Log& log() const { return log_; }
    Layers& layers() { return layers_; }
    RoutineScheduler& routines() { return routines_; }
    SceneManager& scenes() { return scenes_; }

    /// Plays one frame of `realDeltaSeconds` (scaled by `time().timeScale`; capped at a third of a
    /// second so a stall does not explode the physics).
    void Tick(float realDeltaSeconds);
    /// Plays frames of `frameSeconds` until `seconds` of real time have passed, quit is requested or the
    /// app is paused.
    void RunFor(float seconds, float frameSeconds = 1.0f / 60.0f);

    /// The app went to the background (true) or came back (false). A change tells every live component
    /// and every system: on the way out components first, so that systems (device services) write what
    /// components reported last; on the way back systems first. Setting the current state does nothing.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Systems, called in the order added. The world owns them.
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        systems_.push_back(std::move(owned));
        ref.OnAdded(*this);
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        for (const auto& s : systems_) {
            if (auto* typed = dynamic_cast<T*>(s.get()))
                return typed;
        }
        return nullptr;
    }

    // Services: single instances that components reach by type (the settings, the ads front, the
    // store). Not owned unless given as unique_ptr.
    template <class T>
    void Provide(T* service) {
        services_[std::type_index(typeid(T))] = service;
    }
    template <class T>
    T& Own(std::unique_ptr<T> service) {
        T& ref = *service;
        Provide<T>(service.get());
        ownedServices_.push_back(std::shared_ptr<void>(std::move(service)));
        return ref;
    }
    template <class T>
    T* Find() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T>
    void Withdraw(T* service) {
        auto it = services_.find(std::type_index(typeid(T)));
        if (it != services_.end() && it->second == service)
            services_.erase(it);
    }

    /// Queues `task` to run on the main thread at the start of the next frame. Safe from any thread.
    void Post(std::function<void()> task);

    /// Objects made between Begin and End (a scene load, a prefab) wake together at the end: every
    /// component's `Awake`, then every `OnEnable`. Batches nest.
    void BeginCreation();
    void EndCreation();
    bool creating() const { return creationDepth_ > 0; }

    /// Every component of type T in every loaded scene (the active scene, then the kept one).
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const ComponentIndex::Entry& e : Indexed(std::type_index(typeid(T)), &ComponentIndex::IsA<T>)) {
            if (Findable(*e.component, includeInactive))
                out.push_back(static_cast<T*>(e.component));
        }
        return out;
    }
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (const ComponentIndex::Entry& e : Indexed(std::type_index(typeid(T)), &ComponentIndex::IsA<T>)) {
            if (Findable(*e.component, includeInactive))
                return static_cast<T*>(e.component);
        }
        return nullptr;
    }
    /// The first active object with this tag, in load order.
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindAllWithTag(std::string_view tag) const;
    /// An active root object by name, in any loaded scene.
    Object* FindRoot(std::string_view name) const;

    const std::vector<std::unique_ptr<System>>& systems() const { return systems_; }

    /// The lists behind `FindComponents` (for tests and tools).
    const ComponentIndex& componentIndex() const { return index_; }

private:
    friend class Object;
    friend class Component;
    friend class Scene;
    friend class SceneManager;

    const std::vector<ComponentIndex::Entry>& Indexed(std::type_index type, ComponentIndex::Test test) const {
        return index_.Of(type, test);
    }
    /// The next place in load order for an object made in or moved to `scene`.
    std::uint64_t NextObjectOrder(const Scene& scene);

    void QueueAwake(Component& component);
    /// A component that has become active and enabled before it started.
    void QueueStart(Component& component);
    void QueueDestroy(Object& object);
    void QueueDestroy(Component& component);
    void RunPostedTasks();
    void RunPendingStarts();
    void RunFixedSteps();
    /// The components whose type overrides the call of `Pass`, in load order.
    template <class Pass>
    const std::vector<ComponentIndex::Entry>& PassList();
    template <class Fn>
    void ForEachLiveComponent(const std::vector<ComponentIndex::Entry>& list, Fn&& fn);
    void FlushDestroyed();
    void DestroyObjectNow(Object& object);

    Time time_;
    Random random_;
    Log log_;
    Layers layers_;
    RoutineScheduler routines_;
    // Before the scenes, which tell it as their components go.
    mutable ComponentIndex index_;
    std::uint64_t nextActiveOrder_ = 0;
    std::uint64_t nextKeptOrder_ = std::uint64_t{1} << 62;
    std::uint64_t nextComponentOrder_ = 0;
    SceneManager scenes_;
    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, void*> services_;
    std::vector<std::shared_ptr<void>> ownedServices_;

    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;

    int creationDepth_ = 0;
    std::vector<Ref<Component>> awakeQueue_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Object>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<Component*> snapshot_;
    float fixedAccumulator_ = 0.0f;
    std::uint64_t fixedSteps_ = 0;
    bool quitRequested_ = false;
    bool paused_ = false;
};

}  // namespace engine
