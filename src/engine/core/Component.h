#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/core/ComponentIndex.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Object;
class Transform;
class World;
class Log;
class Random;
struct Time;
class Collider;
struct Collision;

/// Base of every behaviour attached to an object. Owned by its object; not copyable.
///
/// Lifecycle, in this order (see `World::Tick` for the frame):
/// - `Awake`: once, when the component's object is first active after creation (for a loaded scene or
///   an instantiated prefab: after every object of it exists and every reference is resolved).
/// - `OnEnable` / `OnDisable`: whenever the component becomes active and enabled, or stops being so.
/// - `Start`: once, before the component's first `FixedUpdate` or `Update`, on the frame after it was
///   created when it was created during a frame.
/// - `FixedUpdate` every fixed step, `Update` every frame, `LateUpdate` after every `Update`.
/// - `OnDestroy`: once, at the end of the frame in which it (or its object) was destroyed, if it woke.
/// Contact and trigger calls come from the physics after each step, to the components of both objects.
/// `OnApplicationPause` comes between frames, when the app goes to the background and when it returns.
class Component : public Trackable {
public:
    Component() = default;
    ~Component() override = default;

    Object& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    const Time& time() const;
    Random& random() const;
    const Log& log() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabledActive_; }
    bool started() const { return started_; }
    /// False only when the component's type is known not to override the trigger calls, so that the
    /// physics may skip trigger pairs that nobody hears.
    bool hearsTriggers() const { return hearsTriggers_; }

    template <class T>
    T* GetComponent() const;

    /// Declares the serialized fields and the bindable operations, once per component type.
    virtual void Fields(FieldVisitor& visitor) { (void)visitor; }
    /// The registered type name ("CharacterPhysics"), for messages and tools.
    virtual std::string_view typeName() const { return "Component"; }

    // Routines: stop when this component or its object is destroyed, or its object is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Physics calls; the types come from engine/physics.
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }

    /// The app went to the background (`paused` true: minimised, hidden) or came back (false). Active,
    /// enabled components hear it, started or not; no frame runs while the app is paused.
    virtual void OnApplicationPause(bool paused) { (void)paused; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}

private:
    friend class Object;
    friend class World;
    friend class ComponentRegistry;

    /// Which of the frame's calls a component's type overrides; the world calls only those.
    enum FrameCall : std::uint8_t { kFixedUpdateCall = 1, kUpdateCall = 2, kLateUpdateCall = 4 };
    template <class T>
    static constexpr std::uint8_t FrameCallsOf();
    /// Notes what the world and the physics may skip for a component of type T.
    template <class T>
    static void Describe(Component& component);

    void RunAwake();
    void RefreshEnabled();
    void RunStart();
    void RunDestroy();

    Object* object_ = nullptr;
    LoadOrder order_;
    bool enabled_ = true;
    bool enabledActive_ = false;
    bool awoken_ = false;
    bool awakePending_ = false;
    bool started_ = false;
    bool destroyRequested_ = false;
    bool destroyed_ = false;
    bool hearsTriggers_ = true;
    std::uint8_t frameCalls_ = kFixedUpdateCall | kUpdateCall | kLateUpdateCall;
};

namespace detail {

/// Whether T (or a class between it and Component) overrides a trigger call. An override that cannot be
/// seen from here (not public) counts as one.
template <class T>
constexpr bool HearsTriggers() {
    using Plain = void (Component::*)(Collider&);
    if constexpr (requires {
                      &T::OnTriggerEnter;
                      &T::OnTriggerExit;
                  }) {
        return !std::is_same_v<decltype(&T::OnTriggerEnter), Plain> ||
               !std::is_same_v<decltype(&T::OnTriggerExit), Plain>;
    } else {
        return true;
    }
}

}  // namespace detail

template <class T>
constexpr std::uint8_t Component::FrameCallsOf() {
    // Named through T from here, an inherited call is reachable and has Component's type; an override that
    // is not public cannot be named from here and counts as one.
    using Plain = void (Component::*)();
    std::uint8_t calls = kFixedUpdateCall | kUpdateCall | kLateUpdateCall;
    if constexpr (requires { &T::FixedUpdate; }) {
        if constexpr (std::is_same_v<decltype(&T::FixedUpdate), Plain>)
            calls &= ~kFixedUpdateCall;
    }
    if constexpr (requires { &T::Update; }) {
        if constexpr (std::is_same_v<decltype(&T::Update), Plain>)
            calls &= ~kUpdateCall;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if constexpr (std::is_same_v<decltype(&T::LateUpdate), Plain>)
            calls &= ~kLateUpdateCall;
    }
    return calls;
}

template <class T>
void Component::Describe(Component& component) {
    component.hearsTriggers_ = detail::HearsTriggers<T>();
    component.frameCalls_ = FrameCallsOf<T>();
}

}  // namespace engine

// Component::GetComponent is defined after Object.
#include "engine/core/Object.h"
