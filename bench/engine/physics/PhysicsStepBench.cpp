// The physics step with character-like bodies (a capsule with a child trigger, running about on a box
// arena), through the runtime against bare Bullet stepping the same bodies with the same pushes. The bodies
// stay on the arena: both sides get fresh scenes every few hundred steps (outside the measured time), so the
// figures are those of bodies that touch the floor and each other, not of bodies falling through the void.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kDrag = 1.0f;
constexpr float kPush = 4.0f;
constexpr int kWarmUp = 50;
/// Steps on one scene before it is made afresh; at the push's top speed a body covers 24 units meanwhile,
/// less than the margin between the start grid and the arena's edge.
constexpr int kStepsPerScene = 300;
constexpr float kArenaHalf = 50.0f;

engine::Vec3 Start(int i) {
    const int side = 15;
    return {static_cast<float>(i % side) * 2.5f - 17.5f, 0.05f, static_cast<float>(i / side) * 2.5f - 17.5f};
}

/// The same steering on both sides: each body runs along a heading that turns slowly.
engine::Vec3 Heading(int i, int step) {
    const float a = static_cast<float>(i) * 0.7f + static_cast<float>(step) * 0.013f;
    return {std::cos(a), 0.0f, std::sin(a)};
}

/// Steers its body and, as a character does, hears its kicking leg's overlaps, so that the runtime keeps the
/// same pairs as bare Bullet.
class Runner final : public engine::Component {
public:
    Runner(int index, int* step) : index_(index), step_(step) {}
    void FixedUpdate() override {
        if (!body_)
            body_ = GetComponent<engine::Rigidbody>();
        body_->AddForce(Heading(index_, *step_) * kPush, engine::ForceMode::Acceleration);
    }
    void OnTriggerEnter(engine::Collider& other) override {
        (void)other;
        ++hits;
    }
    int hits = 0;

private:
    int index_;
    int* step_;
    engine::Rigidbody* body_ = nullptr;
};

struct RuntimeScene {
    explicit RuntimeScene(int count) {
        world.AddSystem<engine::PhysicsSystem>();
        auto& scene = world.scenes().active();
        engine::Object& arena = scene.CreateObject("arena");
        arena.transform().SetPosition({0, -0.5f, 0});
        arena.AddComponent<engine::BoxCollider>()->SetSize({2 * kArenaHalf, 1, 2 * kArenaHalf});
        for (int i = 0; i < count; ++i) {
            engine::Object& c = scene.CreateObject("character");
            c.transform().SetPosition(Start(i));
            auto* capsule = c.AddComponent<engine::CapsuleCollider>();
            capsule->SetCenter({0, 1, 0});
            auto* rb = c.AddComponent<engine::Rigidbody>();
            rb->SetDrag(kDrag);
            rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX |
                               engine::RigidbodyConstraints::FreezeRotationZ);
            c.AddComponent<Runner>(i, &step);
            engine::Object& leg = scene.CreateObject("leg", &c);
            leg.transform().SetLocalPosition({0, 0.8f, 0.6f});
            auto* box = leg.AddComponent<engine::BoxCollider>();
            box->SetSize({0.3f, 0.3f, 0.8f});
            box->SetIsTrigger(true);
        }
        for (int i = 0; i < kWarmUp; ++i)
            Tick();
    }
    void Tick() {
        world.Tick(kStep);
        ++step;
    }
    int OnArena() const {
        int n = 0;
        for (const engine::Rigidbody* body : world.FindComponents<engine::Rigidbody>())
            n += body->transform().position().y > -0.5f ? 1 : 0;
        return n;
    }
    int step = 0;
    engine::World world;
};

/// Leaves out the pairs of a trigger and its own body, as the runtime does.
struct OwnBodyFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const auto* oa = static_cast<btCollisionObject*>(a->m_clientObject);
        const auto* ob = static_cast<btCollisionObject*>(b->m_clientObject);
        if (oa->getUserIndex() >= 0 && oa->getUserIndex() == ob->getUserIndex())
            return false;
        return (oa->getInternalType() == btCollisionObject::CO_RIGID_BODY &&
                !oa->isStaticOrKinematicObject()) ||
               (ob->getInternalType() == btCollisionObject::CO_RIGID_BODY &&
                !ob->isStaticOrKinematicObject());
    }
};

struct BareScene {
    explicit BareScene(int count)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0, -9.81f, 0));
        arenaShape = std::make_unique<btBoxShape>(btVector3(kArenaHalf, 0.5f, kArenaHalf));
        arena = std::make_unique<btCollisionObject>();
        arena->setCollisionShape(arenaShape.get());
        arena->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        arena->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        arena->setActivationState(ISLAND_SLEEPING);
        arena->setUserIndex(-1);
        world.addCollisionObject(arena.get(), 1, -1);
        capsuleShape = std::make_unique<btCapsuleShape>(0.5f, 1.0f);
        legShape = std::make_unique<btBoxShape>(btVector3(0.15f, 0.15f, 0.4f));
        legShape->setMargin(0.075f);
        for (int i = 0; i < count; ++i) {
            auto compound = std::make_unique<btCompoundShape>(true, 1);
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1, 0)),
                                    capsuleShape.get());
            btVector3 inertia;
            compound->calculateLocalInertia(1.0f, inertia);
            auto body = std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, compound.get(), inertia));
            const engine::Vec3 p = Start(i);
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            body->setAngularFactor(btVector3(0, 1, 0));
            body->setSleepingThresholds(0.1f, 0.1f);
            body->setUserIndex(i);
            world.addRigidBody(body.get(), 1, -1);
            auto leg = std::make_unique<btCollisionObject>();
            leg->setCollisionShape(legShape.get());
            leg->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                   btCollisionObject::CF_NO_CONTACT_RESPONSE);
            leg->setActivationState(DISABLE_DEACTIVATION);
            leg->setUserIndex(i);
            leg->setWorldTransform(body->getWorldTransform() * LegOffset());
            world.addCollisionObject(leg.get(), 1, -1);
            shapes.push_back(std::move(compound));
            bodies.push_back(std::move(body));
            legs.push_back(std::move(leg));
        }
        for (int i = 0; i < kWarmUp; ++i)
            Tick();
    }
    ~BareScene() {
        for (auto& leg : legs)
            world.removeCollisionObject(leg.get());
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
        world.removeCollisionObject(arena.get());
    }
    static btTransform LegOffset() {
        return btTransform(btQuaternion::getIdentity(), btVector3(0, 0.8f, 0.6f));
    }
    void Tick() {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            btRigidBody& body = *bodies[i];
            const engine::Vec3 h = Heading(static_cast<int>(i), step) * kPush;
            body.applyCentralForce(btVector3(h.x, h.y, h.z) * body.getMass());
            body.activate(true);
            body.setLinearVelocity(body.getLinearVelocity() * (1.0f - kDrag * kStep));
            legs[i]->setWorldTransform(body.getWorldTransform() * LegOffset());
        }
        world.stepSimulation(kStep, 0, kStep);
        ++step;
    }
    int OnArena() const {
        int n = 0;
        for (const auto& body : bodies)
            n += body->getWorldTransform().getOrigin().y() > -0.5f ? 1 : 0;
        return n;
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    OwnBodyFilter filter;
    std::unique_ptr<btCollisionShape> arenaShape, capsuleShape, legShape;
    std::unique_ptr<btCollisionObject> arena;
    std::vector<std::unique_ptr<btCompoundShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btCollisionObject>> legs;
    int step = 0;
};

/// A scene of one kind, made afresh every `kStepsPerScene` steps while the clock is stopped; counts the
/// bodies still on the arena when each scene is dropped.
template <class Scene>
class Rotation {
public:
    explicit Rotation(int count) : count_(count) {}

    Scene& Next(benchmark::State& state) {
        if (!scene_ || steps_ == kStepsPerScene) {
            state.PauseTiming();
            Renew();
            state.ResumeTiming();
        }
        ++steps_;
        return *scene_;
    }
    /// Every body on the arena at the end of each scene gives 1.
    double OnArenaShare() const {
        return looked_ > 0 ? static_cast<double>(onArena_) / static_cast<double>(looked_) : 0.0;
    }

private:
    void Renew() {
        if (scene_) {
            onArena_ += scene_->OnArena();
            looked_ += count_;
        }
        scene_.reset();
        scene_ = std::make_unique<Scene>(count_);
        steps_ = 0;
    }

    int count_;
    std::unique_ptr<Scene> scene_;
    int steps_ = 0;
    std::int64_t onArena_ = 0;
    std::int64_t looked_ = 0;
};

template <class Scene>
void StepOneSide(benchmark::State& state) {
    Rotation<Scene> scenes(static_cast<int>(state.range(0)));
    for (auto _ : state)
        scenes.Next(state).Tick();
    state.counters["on_arena"] = scenes.OnArenaShare();
}

void BM_PhysicsStepRuntime(benchmark::State& state) {
    StepOneSide<RuntimeScene>(state);
}

void BM_PhysicsStepBare(benchmark::State& state) {
    StepOneSide<BareScene>(state);
}

/// Both sides in one run, one step each in turn on scenes renewed together, so that drift of the machine
/// hits both alike. The reported time is the runtime's per step; "ratio" is runtime / bare over the run.
void BM_PhysicsStepRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int count = static_cast<int>(state.range(0));
    Rotation<RuntimeScene> runtime(count);
    Rotation<BareScene> bare(count);
    double runtimeSeconds = 0.0;
    double bareSeconds = 0.0;
    for (auto _ : state) {
        RuntimeScene& r = runtime.Next(state);
        BareScene& b = bare.Next(state);
        const auto t0 = Clock::now();
        r.Tick();
        const auto t1 = Clock::now();
        b.Tick();
        const auto t2 = Clock::now();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        runtimeSeconds += seconds;
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(seconds);
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["ratio"] = bareSeconds > 0.0 ? runtimeSeconds / bareSeconds : 0.0;
    state.counters["runtime_us"] = runtimeSeconds * 1e6 / steps;
    state.counters["bare_us"] = bareSeconds * 1e6 / steps;
    state.counters["on_arena"] = 0.5 * (runtime.OnArenaShare() + bare.OnArenaShare());
}

BENCHMARK(BM_PhysicsStepRuntime)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepBare)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepRatio)->Arg(10)->Arg(50)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
