/*
 * Carries an object's activation, component attachment, messages and destruction through its
 * subtree and its world. Activation flows from parent to child, waking components at once or
 * through the world's queue during a creation batch. Destruction is only marked and queued here;
 * Teardown and ExpireAll do the later steps. The world's component index is keyed by load order,
 * so each change of order must go through it.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

namespace {

/// Calls every bound operation of one name.
class MethodCaller final : public NullFieldVisitor {
public:
    explicit MethodCaller(std::string_view method) : method_(method) {}
    void Method(std::string_view name, const std::function<void()>& call) override {
        if (name == method_ && call) {
            call();
            ++called_;
        }
    }
    int called() const { return called_; }

private:
    std::string_view method_;
    int called_ = 0;
};

}  // namespace

Object::Object(Scene& scene, std::string name)
    : scene_(&scene),
      order_(scene.world().NextObjectOrder(scene)),
      name_(std::move(name)),
      transform_(*this) {}

Object::~Object() {
    // Runs before the members are destroyed, so the components and the orders they are indexed
    // under still exist.
    ComponentIndex& index = world().index_;
    for (const auto& c : components_)
        index.Detach(*c, c->order_);
}

World& Object::world() const {
    return scene_->world();
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void Object::OnParentChanged() {
    RefreshActiveInHierarchy();
}

void Object::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    const bool nowActive = activeSelf_ && (!parent || parent->object().activeInHierarchy_);
    // Descendants depend on this flag alone from above, so an unchanged value ends the walk for
    // the whole subtree.
    if (nowActive == activeInHierarchy_)
        return;
    // Stored before any component or child is visited, because children read it from their parent
    // and Attach checks it for components added while waking.
    activeInHierarchy_ = nowActive;
    World& w = world();
    // Indexing survives growth of the vector if a waking component adds another one.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed_)
            continue;
        if (nowActive && !c.awoken_) {
            if (w.creating()) {
                w.QueueAwake(c);
                continue;
            }
            c.RunAwake();
        }
        c.RefreshEnabled();
        // An inactive object runs no routines.
        if (!nowActive)
            c.StopAllRoutines();
    }
    const auto children = transform_.children();
    for (Transform* child : children)
        child->object().RefreshActiveInHierarchy();
}

Component* Object::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

void Object::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    World& world = this->world();
    c.order_ = {order_, world.nextComponentOrder_++};
    world.index_.Attach(c, c.order_);
    components_.push_back(std::move(component));
    // A component on an inactive object stays asleep until RefreshActiveInHierarchy first finds
    // the object active.
    if (!activeInHierarchy_ || destroyRequested_)
        return;
    if (world.creating()) {
        world.QueueAwake(c);
        return;
    }
    c.RunAwake();
    c.RefreshEnabled();
}

int Object::SendMessage(std::string_view method) {
    MethodCaller caller(method);
    // The count is fixed up front, so components added by a called operation do not receive this
    // message.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component& c = *components_[i];
        if (c.alive() && !c.destroyRequested_)
            c.Fields(caller);
    }
    return caller.called();
}

void Object::Destroy() {
    if (destroyRequested_)
        return;
    // Marks the whole subtree but queues only its root, so a later Destroy on a marked child does
    // nothing.
    MarkDestroyRequested();
    world().QueueDestroy(*this);
}

void Object::Reorder(std::uint64_t order) {
    ComponentIndex& index = world().index_;
    for (const auto& c : components_) {
        const LoadOrder moved{order, c->order_.component};
        // The index needs the old key to find the entry, so the component's order changes only
        // afterwards. Moving to order 9 turns {5, 12} into {9, 12}, which keeps components in
        // their relative order.
        index.Move(*c, c->order_, moved);
        c->order_ = moved;
    }
    order_ = order;
}

void Object::MarkDestroyRequested() {
    destroyRequested_ = true;
    for (Transform* child : transform_.children())
        child->object().MarkDestroyRequested();
}

void Object::DestroyComponent(Component& component) {
    if (component.object_ != this || component.destroyRequested_)
        return;
    component.destroyRequested_ = true;
    world().QueueDestroy(component);
}

// Works from the deepest descendants up, so children's components run their destroy step before
// those of the parent.
void Object::Teardown() {
    for (Transform* child : transform_.children())
        child->object().Teardown();
    for (auto& c : components_)
        c->RunDestroy();
}

void Object::ExpireAll() {
    for (Transform* child : transform_.children())
        child->object().ExpireAll();
    for (auto& c : components_)
        c->ExpireToken();
    ExpireToken();
}

}  // namespace engine
