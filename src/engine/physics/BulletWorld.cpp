#include "engine/physics/BulletWorld.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {

namespace {

bool LayersIgnored(const std::array<std::uint32_t, 32>& ignored, int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return false;
    return ((ignored[static_cast<std::size_t>(a)] >> b) & 1u) != 0;
}

bool IsDynamicBody(const ObjectInfo& info) {
    return info.kind == ObjectKind::Body && !info.body->rigidbody->isKinematic();
}

bool Hears(const Object& object) {
    const auto& components = object.components();
    return std::any_of(components.begin(), components.end(),
                       [](const auto& c) { return c->alive() && c->hearsTriggers(); });
}

/// Whether a trigger call for this side would reach a component that handles it: the collider's object's
/// and its rigid body's (for a body, those of all its solid colliders).
bool Heard(const ObjectInfo& info) {
    if (info.collider != nullptr && Hears(info.collider->collider->object()))
        return true;
    if (info.body == nullptr)
        return false;
    if (Hears(info.body->rigidbody->object()))
        return true;
    return info.kind == ObjectKind::Body &&
           std::any_of(info.body->colliders.begin(), info.body->colliders.end(),
                       [](const ColliderEntry* c) { return Hears(c->collider->object()); });
}

/// Decides which pairs of objects the broadphase hands to the narrowphase: solid pairs need a moving body,
/// trigger pairs a body on either side and someone on either side who handles trigger calls (that is all
/// such a pair brings), never two parts of one body, never two ignored layers.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const BulletWorld& world) : world_(world) {}

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const auto* a = static_cast<const ObjectInfo*>(
            static_cast<btCollisionObject*>(proxy0->m_clientObject)->getUserPointer());
        const auto* b = static_cast<const ObjectInfo*>(
            static_cast<btCollisionObject*>(proxy1->m_clientObject)->getUserPointer());
        if (!a || !b)
            return false;
        if (a->kind == ObjectKind::Trigger || b->kind == ObjectKind::Trigger) {
            if (!a->body && !b->body)
                return false;
            if (a->body && a->body == b->body)
                return false;
            if (!Heard(*a) && !Heard(*b))
                return false;
        } else if (!IsDynamicBody(*a) && !IsDynamicBody(*b)) {
            return false;
        }
        return !LayersIgnored(*world_.ignoredLayers, LayerOf(*a), LayerOf(*b));
    }

private:
    const BulletWorld& world_;
};

}  // namespace

int LayerOf(const ObjectInfo& info) {
    if (info.kind == ObjectKind::Body)
        return info.body->rigidbody->object().layer();
    return info.collider->collider->object().layer();
}

bool IgnoredPair(const BulletWorld& world, int layerA, int layerB) {
    return LayersIgnored(*world.ignoredLayers, layerA, layerB);
}

BulletWorld::BulletWorld() {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get());
    filter = std::make_unique<PairFilter>(*this);
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    // Static pieces are re-boxed by hand when they move; sleeping bodies keep their boxes.
    world->setForceUpdateAllAabbs(false);
    // A hard landing leaves a body inside the floor for a step. Every overlap is pushed out by the split
    // impulse (which adds no speed), 80 % of it per step and turning the body as much as it needs, so that
    // a capsule landing on its rounded end is out within a few steps instead of sinking for a fifth of a
    // second.
    btContactSolverInfo& solverInfo = world->getSolverInfo();
    solverInfo.m_splitImpulse = 1;
    solverInfo.m_splitImpulsePenetrationThreshold = 0.0f;
    solverInfo.m_erp2 = 0.8f;
    solverInfo.m_splitImpulseTurnErp = 1.0f;
}

BulletWorld::~BulletWorld() {
    for (auto& body : bodies) {
        if (body->inWorld)
            world->removeRigidBody(body->body.get());
        body->inWorld = false;
    }
    for (auto& collider : colliders) {
        if (collider->object)
            world->removeCollisionObject(collider->object.get());
    }
    bodies.clear();
    colliders.clear();
    world.reset();
}

}  // namespace engine::physics_detail
