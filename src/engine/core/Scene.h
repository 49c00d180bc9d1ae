#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/ComponentIndex.h"

namespace engine {

class Object;
class World;

/// A set of objects loaded together. Owns its objects, in creation order ("load order").
class Scene {
public:
    Scene(World& world, std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    World& world() const { return *world_; }

    /// A new object in this scene, under `parent` when given (which must be in this scene).
    Object& CreateObject(std::string name, Object* parent = nullptr);

    /// Every object, in creation order, destroyed-but-not-yet-freed ones included.
    const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
    /// Objects without a parent, in creation order.
    std::vector<Object*> roots() const;
    /// The first root object with this name, or nullptr.
    Object* FindRoot(std::string_view name) const;

    /// Every component of type T in load order (objects, then components on each object).
    template <class T>
    void FindComponents(std::vector<T*>& out, bool includeInactive = false) const;

private:
    friend class World;
    friend class SceneManager;
    friend class Object;

    const std::vector<ComponentIndex::Entry>& Indexed(std::type_index type, ComponentIndex::Test test) const;
    std::unique_ptr<Object> Take(Object& object);
    void Adopt(std::unique_ptr<Object> object);

    World* world_;
    std::string name_;
    std::vector<std::unique_ptr<Object>> objects_;
};

}  // namespace engine

#include "engine/core/Object.h"

namespace engine {

/// Whether a look-up of components finds `c`: its object is live and not being destroyed; unless
/// `includeInactive`, the object is active and the component enabled.
inline bool Findable(const Component& c, bool includeInactive) {
    const Object& object = c.object();
    if (!object.alive() || object.destroyRequested() || !c.alive())
        return false;
    return includeInactive || (object.activeInHierarchy() && c.enabled());
}

}  // namespace engine

template <class T>
void engine::Scene::FindComponents(std::vector<T*>& out, bool includeInactive) const {
    for (const ComponentIndex::Entry& e : Indexed(std::type_index(typeid(T)), &ComponentIndex::IsA<T>)) {
        if (&e.component->object().scene() == this && Findable(*e.component, includeInactive))
            out.push_back(static_cast<T*>(e.component));
    }
}
