#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class World;

/// A thing in a scene: a name, a tag, a layer, an active flag, a transform and its components.
/// Made by `Scene::CreateObject` (or a prefab), owned by its scene, destroyed at the end of a frame.
class Object final : public Trackable {
public:
    Object(Scene& scene, std::string name);
    ~Object() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Layer index 0..31 (see `Layers`).
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every ancestor active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activation wakes, enables and deactivation disables the components of this subtree; deactivation
    /// also stops their routines.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    World& world() const;

    /// Adds a component. Outside a creation batch it wakes and enables at once if the object is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        Component::Describe<T>(*owned);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    /// Adds a component made elsewhere (the scene loader's factories).
    Component* AddComponent(std::unique_ptr<Component> component);

    /// The first component of type T on this object, or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && c->alive())
                return typed;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && c->alive())
                found.push_back(typed);
        }
        return found;
    }
    /// On this object or its nearest ancestor that has one.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (auto* found = t->object().GetComponent<T>())
                return found;
        }
        return nullptr;
    }
    /// On this object or a descendant, depth first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return nullptr;
        if (auto* found = GetComponent<T>())
            return found;
        for (const Transform* child : transform_.children()) {
            if (auto* found = child->object().GetComponentInChildren<T>(includeInactive))
                return found;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return;
        for (T* c : GetComponents<T>())
            out.push_back(c);
        for (const Transform* child : transform_.children()) {
            child->object().GetComponentsInChildren<T>(out, includeInactive);
        }
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls the operation named `method` that components of this object declare (see
    /// `FieldVisitor::Method`). Returns how many were called.
    int SendMessage(std::string_view method);

    /// Destroys this object and its subtree at the end of the frame.
    void Destroy();
    /// Destroys one component at the end of the frame.
    void DestroyComponent(Component& component);
    bool destroyRequested() const { return destroyRequested_; }

private:
    friend class Scene;
    friend class SceneManager;
    friend class World;
    friend class Transform;

    void Attach(std::unique_ptr<Component> component);
    /// A new place in load order (the object moved to another scene).
    void Reorder(std::uint64_t order);
    void OnParentChanged();
    void RefreshActiveInHierarchy();
    void MarkDestroyRequested();
    void Teardown();
    void ExpireAll();

    Scene* scene_;
    /// Place in load order; see `LoadOrder`.
    std::uint64_t order_ = 0;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

template <class T>
T* engine::Component::GetComponent() const {
    return object_->GetComponent<T>();
}
