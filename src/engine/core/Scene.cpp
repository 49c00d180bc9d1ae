/*
 * Holds a scene's objects in one flat owning list whose order is the load order. Hierarchy lives
 * in the transforms alone, so finding roots means scanning for transforms without a parent. Take
 * and Adopt together move an object between scenes: one gives up ownership, the other sets the new
 * scene and appends the object with a fresh order from the world.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

Scene::Scene(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

Scene::~Scene() = default;

Object& Scene::CreateObject(std::string name, Object* parent) {
    auto owned = std::make_unique<Object>(*this, std::move(name));
    Object& object = *owned;
    // The list holds pointers, so the reference taken above stays valid when the vector grows.
    objects_.push_back(std::move(owned));
    if (parent) {
        assert(&parent->scene() == this && "a child must live in its parent's scene");
        object.transform().SetParent(&parent->transform(), false);
    }
    return object;
}

std::vector<Object*> Scene::roots() const {
    std::vector<Object*> found;
    for (const auto& o : objects_) {
        if (!o->transform().parent())
            found.push_back(o.get());
    }
    return found;
}

Object* Scene::FindRoot(std::string_view name) const {
    for (const auto& o : objects_) {
        if (!o->transform().parent() && o->name() == name && !o->destroyRequested())
            return o.get();
    }
    return nullptr;
}

const std::vector<ComponentIndex::Entry>& Scene::Indexed(std::type_index type,
                                                         ComponentIndex::Test test) const {
    return world_->Indexed(type, test);
}

std::unique_ptr<Object> Scene::Take(Object& object) {
    auto it =
        std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == &object; });
    // An object that this scene does not own yields null and leaves the list unchanged.
    if (it == objects_.end())
        return nullptr;
    auto owned = std::move(*it);
    objects_.erase(it);
    return owned;
}

void Scene::Adopt(std::unique_ptr<Object> object) {
    object->scene_ = this;
    object->Reorder(world_->NextObjectOrder(*this));
    objects_.push_back(std::move(object));
}

}  // namespace engine
