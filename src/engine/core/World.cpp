/*
 * Drives the frame: Tick advances the clock, then runs posted tasks, starts, fixed steps, updates,
 * late updates and rendering in a fixed order. Work that would disturb a running pass is queued
 * and taken up at set points: wakes when the outermost creation batch ends, starts before the
 * fixed steps and again before Update, and destruction and scene loads at the end of the frame.
 * Queues are swapped into a local list before they are worked through, so callbacks can add to
 * them freely. Component passes draw on lists from the index and call only components that are
 * still live.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <functional>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
constexpr float kMaxFrameSeconds = 1.0f / 3.0f;
}

// index_ is built before scenes_, so the walk handed to it here may only run once construction has
// finished.
World::World(std::uint64_t seed)
    : random_(seed),
      routines_(time_),
      index_([this](const std::function<void(Component&, LoadOrder)>& visit) {
          scenes_.ForEachScene([&](const Scene& scene) {
              for (const auto& object : scene.objects()) {
                  for (const auto& c : object->components())
                      visit(*c, c->order_);
              }
          });
      }),
      scenes_(*this) {}

// Kept objects count up from 2^62 and the others from 0, so sorting by order puts everything in
// the active scene before everything in the kept one.
std::uint64_t World::NextObjectOrder(const Scene& scene) {
    return &scene == &scenes_.kept() ? nextKeptOrder_++ : nextActiveOrder_++;
}

World::~World() {
    // Components' OnDestroy may still reach systems and services, so scenes go first.
    scenes_.Unload(scenes_.active());
    scenes_.Unload(scenes_.kept());
    routines_.StopEverything();
    systems_.clear();
    // Newest first: a service may hold on to one owned before it (the text service takes the world's
    // texture library off the shared font atlas's list).
    while (!ownedServices_.empty())
        ownedServices_.pop_back();
}

void World::Post(std::function<void()> task) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(task));
}

void World::RunPostedTasks() {
    std::vector<std::function<void()>> tasks;
    {
        // The lock is held only for the swap. A task may therefore call Post itself without
        // deadlocking, and what it posts runs in the next frame.
        std::lock_guard lock(postedMutex_);
        tasks.swap(posted_);
    }
    for (auto& task : tasks)
        task();
}

void World::BeginCreation() {
    ++creationDepth_;
}

void World::EndCreation() {
    // Only the outermost End goes on: at depth 2 it drops to 1 and returns, at depth 1 it reaches
    // 0 and wakes the batch. An End without a Begin does nothing.
    if (creationDepth_ == 0 || --creationDepth_ > 0)
        return;
    // Awakes first, so that every component can rely on the others having woken in its OnEnable.
    std::vector<Ref<Component>> batch;
    // The depth is already 0 here, so an Awake that opens and closes a batch of its own wakes that
    // one at once, from the emptied queue.
    batch.swap(awakeQueue_);
    for (auto& ref : batch) {
        Component* c = ref.get();
        if (c == nullptr)
            continue;
        // One whose object went inactive meanwhile wakes when it is next activated, so it may queue again.
        c->awakePending_ = false;
        if (c->object().activeInHierarchy())
            c->RunAwake();
    }
    for (auto& ref : batch) {
        if (Component* c = ref.get())
            c->RefreshEnabled();
    }
}

void World::QueueAwake(Component& component) {
    // The flag keeps a component from being queued twice; EndCreation clears it just before the
    // wake.
    if (component.awakePending_)
        return;
    component.awakePending_ = true;
    awakeQueue_.emplace_back(&component);
}

void World::QueueDestroy(Object& object) {
    destroyObjects_.emplace_back(&object);
}
void World::QueueDestroy(Component& component) {
    destroyComponents_.emplace_back(&component);
}

namespace {
// Keys of the lists of components whose type overrides a frame call.
struct FixedUpdatePass {};
struct UpdatePass {};
struct LateUpdatePass {};
}  // namespace

// The pass type serves as the key, which keeps these lists apart from those FindComponents keeps
// by component type. A new pass needs its own branch, since the last one takes every other type as
// LateUpdate.
template <class Pass>
const std::vector<ComponentIndex::Entry>& World::PassList() {
    if constexpr (std::is_same_v<Pass, FixedUpdatePass>)
        return index_.Of(typeid(Pass), [](const Component& c) {
            return (c.frameCalls_ & Component::kFixedUpdateCall) != 0;
        });
    else if constexpr (std::is_same_v<Pass, UpdatePass>)
        return index_.Of(typeid(Pass),
                         [](const Component& c) { return (c.frameCalls_ & Component::kUpdateCall) != 0; });
    else
        return index_.Of(typeid(Pass), [](const Component& c) {
            return (c.frameCalls_ & Component::kLateUpdateCall) != 0;
        });
}

// Collects the live components first and calls them afterwards, so one that becomes active during
// the pass waits for the next. The local copy is needed because a callback can start another pass,
// for example through SetPaused, which refills snapshot_.
template <class Fn>
void World::ForEachLiveComponent(const std::vector<ComponentIndex::Entry>& list, Fn&& fn) {
    snapshot_.clear();
    for (const ComponentIndex::Entry& e : list) {
        const Component& c = *e.component;
        const Object& object = c.object();
        if (object.activeInHierarchy() && !object.destroyRequested() && c.isActiveAndEnabled() &&
            !c.destroyRequested_)
            snapshot_.push_back(e.component);
    }
    // Objects are freed only at the end of the frame, so these stay valid through the pass.
    const std::vector<Component*> pass = snapshot_;
    for (Component* c : pass) {
        // Checked again because an earlier callback in this pass may have disabled or destroyed
        // this one.
        if (c->isActiveAndEnabled() && !c->destroyRequested_ && !c->object().destroyRequested())
            fn(*c);
    }
}

void World::QueueStart(Component& component) {
    startQueue_.emplace_back(&component);
}

void World::RunPendingStarts() {
    if (startQueue_.empty())
        return;
    // Those enabled while these start wait for the next call, as they would in a walk over everything.
    std::vector<Ref<Component>> queued;
    queued.swap(startQueue_);
    std::vector<Component*> batch;
    batch.reserve(queued.size());
    for (const auto& ref : queued) {
        if (Component* c = ref.get())
            batch.push_back(c);
    }
    // Starts run in load order, whatever the order of enabling. Sorting also brings repeats
    // together for unique: B(5), A(2), B(5) becomes A, B, B and then A, B.
    std::stable_sort(batch.begin(), batch.end(),
                     [](const Component* a, const Component* b) { return a->order_ < b->order_; });
    batch.erase(std::unique(batch.begin(), batch.end()), batch.end());
    for (Component* c : batch) {
        const Object& object = c->object();
        // One that fails this test has left the queue and starts only if it is queued again.
        if (!c->started_ && c->isActiveAndEnabled() && !c->destroyRequested_ && object.activeInHierarchy() &&
            !object.destroyRequested())
            c->RunStart();
    }
}

void World::RunFixedSteps() {
    const float frameTime = time_.time;
    const float frameDelta = time_.deltaTime;
    int steps = 0;
    // Steps until the next one would pass the frame's time; the small tolerance absorbs float
    // rounding. With a step of 0.02 and fixedTime 0, a frame time of 0.05 gives steps at 0.02 and
    // 0.04, and the remaining 0.01 counts towards the next frame.
    while (time_.fixedTime + time_.fixedDeltaTime <= frameTime + 1e-5f) {
        if (steps == time_.maxFixedStepsPerFrame) {
            time_.fixedTime = frameTime;  // drop the backlog rather than spiral
            break;
        }
        ++steps;
        time_.fixedTime += time_.fixedDeltaTime;
        // During a step the clock shows the step's own time and length, so code reading time or
        // deltaTime works unchanged; the frame's values return after the loop.
        time_.time = time_.fixedTime;
        time_.deltaTime = time_.fixedDeltaTime;
        time_.inFixedStep = true;
        ForEachLiveComponent(PassList<FixedUpdatePass>(), [](Component& c) {
            if (c.started_)
                c.FixedUpdate();
        });
        for (const auto& s : systems_)
            s->OnFixedStep(*this);
        time_.inFixedStep = false;
        routines_.ResumeFixedStep(++fixedSteps_);
    }
    time_.time = frameTime;
    time_.deltaTime = frameDelta;
}

void World::Tick(float realDeltaSeconds) {
    if (paused_)
        return;
    // A stall of 1 second counts as a third, and a negative delta as 0. The real-time fields add
    // up this clamped value too.
    const float real = std::clamp(realDeltaSeconds, 0.0f, kMaxFrameSeconds);
    ++time_.frameCount;
    time_.unscaledDeltaTime = real;
    time_.unscaledTime += real;
    time_.realtimeSinceStartup += real;
    time_.deltaTime = real * std::max(0.0f, time_.timeScale);
    time_.time += time_.deltaTime;

    RunPostedTasks();
    RunPendingStarts();
    RunFixedSteps();
    for (const auto& s : systems_)
        s->OnBeforeUpdate(*this);
    // Catches components enabled during the fixed steps or OnBeforeUpdate, so they start before
    // their first Update. Those enabled by these starts are still unstarted and are skipped below.
    RunPendingStarts();
    ForEachLiveComponent(PassList<UpdatePass>(), [](Component& c) {
        if (c.started_)
            c.Update();
    });
    routines_.ResumeUpdate();
    for (const auto& s : systems_)
        s->OnUpdate(*this);
    ForEachLiveComponent(PassList<LateUpdatePass>(), [](Component& c) {
        if (c.started_)
            c.LateUpdate();
    });
    for (const auto& s : systems_)
        s->OnLateUpdate(*this);
    for (const auto& s : systems_)
        s->OnRender(*this);
    routines_.ResumeEndOfFrame();
    // Comes after every pass and routine of the frame, because the passes hold plain pointers to
    // components.
    FlushDestroyed();
    scenes_.ProcessPendingLoad();
}

// The end is measured on the world's clock, which moves by at most a third of a second per Tick: 1
// second in frames of 0.5 takes three ticks. frameSeconds must be above 0 for the clock to
// advance.
void World::RunFor(float seconds, float frameSeconds) {
    const double end = time_.realtimeSinceStartup + seconds;
    while (time_.realtimeSinceStartup + 1e-9 < end && !quitRequested_ && !paused_)
        Tick(frameSeconds);
}

void World::SetPaused(bool paused) {
    if (paused == paused_)
        return;
    // Set before anyone is told, so callbacks already read the new state from paused().
    paused_ = paused;
    const auto tellSystems = [&] {
        for (const auto& s : systems_)
            s->OnApplicationPause(*this, paused);
    };
    if (!paused)
        tellSystems();
    // Pauses are rare: every live component hears them, whatever calls its type overrides.
    ForEachLiveComponent(index_.Of<Component>(), [paused](Component& c) { c.OnApplicationPause(paused); });
    if (paused)
        tellSystems();
}

void World::FlushDestroyed() {
    // OnDestroy may destroy more, so drain until nothing is left.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(destroyComponents_);
        for (auto& ref : components) {
            Component* c = ref.get();
            // A component of a dying object is left to that object's own teardown.
            if (!c || c->object().destroyRequested())
                continue;
            Object& owner = c->object();
            c->RunDestroy();
            c->ExpireToken();
            // Must happen while the component still exists; the erase below drops the owner's
            // pointer to it.
            index_.Detach(*c, c->order_);
            auto& list = owner.components_;
            list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; }),
                       list.end());
        }
        std::vector<Ref<Object>> objects;
        objects.swap(destroyObjects_);
        for (auto& ref : objects) {
            if (Object* o = ref.get())
                DestroyObjectNow(*o);
        }
    }
}

void World::DestroyObjectNow(Object& object) {
    object.MarkDestroyRequested();
    object.Teardown();
    std::vector<Object*> subtree;
    std::function<void(Object&)> collect = [&](Object& o) {
        subtree.push_back(&o);
        for (Transform* child : o.transform().children())
            collect(child->object());
    };
    // Collected after Teardown and before anything is freed, since the walk reads the child lists
    // of the objects themselves.
    collect(object);
    object.ExpireAll();
    // Takes the object out of a surviving parent's child list, which would otherwise keep a
    // pointer to freed memory.
    object.transform().DetachFromParent();
    for (Object* o : subtree) {
        auto owned = o->scene().Take(*o);  // freed here
    }
}

Object* World::FindWithTag(std::string_view tag) const {
    auto all = FindAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<Object*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<Object*> found;
    scenes_.ForEachScene([&](const Scene& scene) {
        for (const auto& o : scene.objects()) {
            if (o->alive() && !o->destroyRequested() && o->activeInHierarchy() && o->CompareTag(tag)) {
                found.push_back(o.get());
            }
        }
    });
    return found;
}

Object* World::FindRoot(std::string_view name) const {
    Object* found = nullptr;
    scenes_.ForEachScene([&](const Scene& scene) {
        // The walk over scenes cannot stop early, so later scenes are passed over once a root is
        // found. An inactive match does not count, and the search goes on to the next scene.
        if (found)
            return;
        Object* o = scene.FindRoot(name);
        if (o && o->activeInHierarchy())
            found = o;
    });
    return found;
}

}  // namespace engine
