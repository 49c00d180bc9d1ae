#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MassFrame.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

using physics_detail::BodyEntry;
using physics_detail::ColliderEntry;
using physics_detail::ContactCall;
using physics_detail::ContactEvent;
using physics_detail::ObjectInfo;
using physics_detail::ObjectKind;
using physics_detail::ToBt;
using physics_detail::ToQuat;
using physics_detail::Touch;
using physics_detail::ToVec;

namespace {

constexpr float kMinDimension = 1e-3f;
constexpr float kBoxMargin = 0.04f;
constexpr float kHullMargin = 0.01f;
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
/// A solid pair starts touching within this gap and stays touching while Bullet keeps its contact points
/// (up to its breaking threshold), so a resting body does not flicker between exit and enter.
constexpr float kContactEnterGap = 0.005f;
/// Triggers need a real overlap to report an entry.
constexpr float kTriggerEnterGap = 0.0f;
constexpr float kMaxRayLength = 1e6f;

Vec3 AbsScale(const Transform& t) {
    return glm::abs(t.lossyScale());
}

btTransform ObjectPose(const Transform& t) {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

btTransform ColliderWorldPose(const Collider& c) {
    const Transform& t = c.transform();
    return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(c.center())));
}

/// The collider's pose in the frame of its body's object (unscaled, like `ObjectPose`), composed from the
/// local placements in between, so that it comes out the same wherever the body stands when it is measured:
/// a body rebuilt while turned keeps exactly the shape it was built with upright.
btTransform ColliderPoseInObject(const Collider& c, const Transform& bodyTransform) {
    Vec3 point = c.center();
    Quat rotation = math::Identity();
    const Transform* t = &c.transform();
    for (; t != nullptr && t != &bodyTransform; t = t->parent()) {
        point = t->localPosition() + t->localRotation() * (t->localScale() * point);
        rotation = t->localRotation() * rotation;
    }
    if (t == nullptr)
        return ObjectPose(bodyTransform).inverse() * ColliderWorldPose(c);
    return btTransform(ToBt(rotation), ToBt(bodyTransform.lossyScale() * point));
}

/// Grows whenever a transform between `t` and `stop` (exclusive) changes or the chain is re-parented.
std::uint64_t ChainSignature(const Transform* t, const Transform* stop) {
    std::uint64_t sum = 0;
    for (; t && t != stop; t = t->parent())
        sum += t->version() + 1;
    return sum;
}

float MaxOf(const Vec3& v) {
    return std::max(v.x, std::max(v.y, v.z));
}

std::unique_ptr<btCollisionShape> MakeShape(ColliderEntry& entry, const Vec3& scale, bool movingBody) {
    Collider& c = *entry.collider;
    std::unique_ptr<btCollisionShape> shape;
    switch (c.shape()) {
        case ColliderShape::Box: {
            const Vec3 half =
                glm::max(static_cast<BoxCollider&>(c).size() * 0.5f * scale, Vec3(kMinDimension));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Bullet keeps its margin inside the box; thin boxes need a thinner one.
            const float smallest = std::min(half.x, std::min(half.y, half.z));
            if (smallest < kBoxMargin * 2.0f)
                box->setMargin(smallest * 0.5f);
            shape = std::move(box);
            break;
        }
        case ColliderShape::Sphere: {
            const float r = std::max(static_cast<SphereCollider&>(c).radius() * MaxOf(scale), kMinDimension);
            shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case ColliderShape::Capsule: {
            auto& capsule = static_cast<CapsuleCollider&>(c);
            const int axis = static_cast<int>(capsule.direction());
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float r = std::max(capsule.radius() * across, kMinDimension);
            const float straight = std::max(0.0f, capsule.height() * scale[axis] - 2.0f * r);
            if (axis == 0)
                shape = std::make_unique<btCapsuleShapeX>(r, straight);
            else if (axis == 2)
                shape = std::make_unique<btCapsuleShapeZ>(r, straight);
            else
                shape = std::make_unique<btCapsuleShape>(r, straight);
            break;
        }
        case ColliderShape::Mesh: {
            auto& mesh = static_cast<MeshCollider&>(c);
            if (!mesh.valid()) {
                shape = std::make_unique<btEmptyShape>();
                break;
            }
            if (movingBody) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (const Vec3& v : mesh.vertices())
                    hull->addPoint(ToBt(v * scale), false);
                hull->recalcLocalAabb();
                hull->setMargin(kHullMargin);
                shape = std::move(hull);
                break;
            }
            auto& storage = entry.mesh;
            storage.vertices.clear();
            for (const Vec3& v : mesh.vertices()) {
                const Vec3 s = v * scale;
                storage.vertices.insert(storage.vertices.end(), {s.x, s.y, s.z});
            }
            storage.indices = mesh.indices();
            storage.array = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(storage.indices.size() / 3), storage.indices.data(),
                static_cast<int>(3 * sizeof(int)), static_cast<int>(mesh.vertices().size()),
                storage.vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
            shape = std::make_unique<btBvhTriangleMeshShape>(storage.array.get(), true);
            break;
        }
    }
    shape->setUserPointer(&entry);
    return shape;
}

const ObjectInfo* InfoOf(const btCollisionObject* object) {
    return static_cast<const ObjectInfo*>(object->getUserPointer());
}

/// The collider of a contact on `info`'s object; `index` is the compound child for compound bodies.
ColliderEntry* ResolveCollider(const ObjectInfo& info, int index) {
    if (info.kind != ObjectKind::Body)
        return info.collider;
    const BodyEntry& body = *info.body;
    if (body.colliders.empty())
        return nullptr;
    if (body.compound && index >= 0 && index < static_cast<int>(body.colliders.size()))
        return body.colliders[static_cast<std::size_t>(index)];
    return body.colliders.front();
}

/// The collider behind a query's wrapper: the nearest shape up its chain that belongs to a collider.
ColliderEntry* ResolveCollider(const btCollisionObjectWrapper* wrapper) {
    for (const btCollisionObjectWrapper* w = wrapper; w; w = w->m_parent) {
        if (auto* entry = static_cast<ColliderEntry*>(w->getCollisionShape()->getUserPointer()))
            return entry;
    }
    const ObjectInfo* info = InfoOf(wrapper->getCollisionObject());
    if (!info)
        return nullptr;
    if (info->kind != ObjectKind::Body)
        return info->collider;
    return info->body->colliders.size() == 1 ? info->body->colliders.front() : nullptr;
}

bool InMask(LayerMask mask, int layer) {
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
}

/// Whether a query on `mask` layers could take anything from this object, so the narrow phase (a sphere
/// against a whole arena mesh) is skipped for objects it would reject anyway.
bool MayMatch(const ObjectInfo* info, LayerMask mask, bool triggers) {
    if (info == nullptr)
        return false;
    if (info->kind != ObjectKind::Body)
        return (triggers || info->kind != ObjectKind::Trigger) &&
               InMask(mask, info->collider->collider->object().layer());
    const auto& colliders = info->body->colliders;
    if (colliders.empty())
        return true;  // resolved by the body alone; let the result decide
    return std::any_of(colliders.begin(), colliders.end(), [mask](const ColliderEntry* c) {
        return InMask(mask, c->collider->object().layer());
    });
}

Rigidbody* RigidbodyOf(const ColliderEntry& entry) {
    return entry.body ? entry.body->rigidbody : nullptr;
}

Vec3 StepVelocityOf(const ColliderEntry& entry) {
    return entry.body ? entry.body->stepVelocity : Vec3(0.0f);
}

template <class Fn>
void ForEachComponent(Object& object, Fn&& fn) {
    // By index: a call may add components to the object.
    const auto& components = object.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->alive())
            fn(*c);
    }
}

/// Both objects of one side: the collider's and, when different, its rigid body's.
template <class Fn>
void ForEachReceiver(Collider& collider, Rigidbody* body, Fn&& fn) {
    Object& own = collider.object();
    ForEachComponent(own, fn);
    if (body && &body->object() != &own)
        ForEachComponent(body->object(), fn);
}

}  // namespace

PhysicsSystem::PhysicsSystem() : bullet_(std::make_unique<physics_detail::BulletWorld>()) {
    bullet_->ignoredLayers = &ignoredLayers_;
    bullet_->world->setGravity(ToBt(gravity_));
}

PhysicsSystem::~PhysicsSystem() {
    for (auto& entry : bullet_->colliders) {
        entry->collider->system_ = nullptr;
        entry->collider->entry_ = nullptr;
    }
    for (auto& entry : bullet_->bodies) {
        if (entry->inWorld && !entry->rigidbody->isKinematic()) {
            entry->rigidbody->velocity_ = ToVec(entry->body->getLinearVelocity());
            entry->rigidbody->angularVelocity_ = ToVec(entry->body->getAngularVelocity());
        }
        entry->rigidbody->system_ = nullptr;
        entry->rigidbody->entry_ = nullptr;
    }
}

void PhysicsSystem::SetGravity(const Vec3& gravity) {
    gravity_ = gravity;
    bullet_->world->setGravity(ToBt(gravity));
}

void PhysicsSystem::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31)
        return;
    auto& a = ignoredLayers_[static_cast<std::size_t>(layerA)];
    auto& b = ignoredLayers_[static_cast<std::size_t>(layerB)];
    if (ignore) {
        a |= 1u << layerB;
        b |= 1u << layerA;
    } else {
        a &= ~(1u << layerB);
        b &= ~(1u << layerA);
    }
    // Bullet filters pairs only when they first overlap: rebuild everything so the change holds for all.
    for (auto& entry : bullet_->colliders)
        entry->dirty = true;
    for (auto& entry : bullet_->bodies)
        entry->dirty = true;
    bullet_->structureDirty = true;
}

bool PhysicsSystem::GetIgnoreLayerCollision(int layerA, int layerB) const {
    return physics_detail::IgnoredPair(*bullet_, layerA, layerB);
}

int PhysicsSystem::bodyCount() const {
    return static_cast<int>(bullet_->bodies.size());
}

int PhysicsSystem::colliderCount() const {
    return static_cast<int>(bullet_->colliders.size());
}

int PhysicsSystem::touchingPairCount() const {
    return static_cast<int>(bullet_->touching.size());
}

int PhysicsSystem::narrowphasePairCount() const {
    return bullet_->dispatcher->getNumManifolds();
}

// --- membership -------------------------------------------------------------------------------------------

void PhysicsSystem::Add(Collider& collider) {
    if (collider.system_)
        return;
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    entry->serial = bullet_->nextSerial++;
    collider.entry_ = entry.get();
    collider.system_ = this;
    bullet_->colliders.push_back(std::move(entry));
    bullet_->structureDirty = true;
}

void PhysicsSystem::Remove(Collider& collider) {
    ColliderEntry* entry = collider.entry_;
    if (!entry || collider.system_ != this)
        return;
    Detach(*entry);
    DropPairs(entry->serial);
    collider.entry_ = nullptr;
    collider.system_ = nullptr;
    auto& list = bullet_->colliders;
    list.erase(std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.get() == entry; }));
    bullet_->structureDirty = true;
}

void PhysicsSystem::Rebuild(Collider& collider) {
    if (collider.entry_) {
        collider.entry_->dirty = true;
        bullet_->structureDirty = true;
    }
}

void PhysicsSystem::Add(Rigidbody& body) {
    if (body.system_)
        return;
    auto entry = std::make_unique<BodyEntry>();
    entry->rigidbody = &body;
    entry->serial = bullet_->nextSerial++;
    body.entry_ = entry.get();
    body.system_ = this;
    bullet_->bodies.push_back(std::move(entry));
    bullet_->reattachAll = true;
    bullet_->structureDirty = true;
}

void PhysicsSystem::Remove(Rigidbody& body) {
    BodyEntry* entry = body.entry_;
    if (!entry || body.system_ != this)
        return;
    TakeOut(*entry);
    for (auto& collider : bullet_->colliders) {
        if (collider->body != entry)
            continue;
        if (collider->inCompound) {
            collider->inCompound = false;
            collider->shape.reset();
        } else {
            Detach(*collider);
        }
        collider->body = nullptr;
        collider->dirty = true;
    }
    entry->colliders.clear();
    body.entry_ = nullptr;
    body.system_ = nullptr;
    auto& list = bullet_->bodies;
    list.erase(std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.get() == entry; }));
    bullet_->reattachAll = true;
    bullet_->structureDirty = true;
}

void PhysicsSystem::Rebuild(Rigidbody& body) {
    if (body.entry_) {
        body.entry_->dirty = true;
        bullet_->structureDirty = true;
    }
}

void PhysicsSystem::JoinExisting(World& world) {
    joined_ = true;
    for (Rigidbody* body : world.FindComponents<Rigidbody>()) {
        if (body->isActiveAndEnabled() && !body->system_)
            Add(*body);
    }
    for (Collider* collider : world.FindComponents<Collider>()) {
        if (collider->isActiveAndEnabled() && !collider->system_)
            Add(*collider);
    }
}

// --- building ---------------------------------------------------------------------------------------------

void PhysicsSystem::TakeOut(BodyEntry& entry) {
    if (!entry.inWorld)
        return;
    Rigidbody& rb = *entry.rigidbody;
    if (!rb.isKinematic()) {
        rb.velocity_ = ToVec(entry.body->getLinearVelocity());
        rb.angularVelocity_ = ToVec(entry.body->getAngularVelocity());
    }
    bullet_->world->removeRigidBody(entry.body.get());
    entry.inWorld = false;
    entry.dirty = true;
    bullet_->structureDirty = true;
}

void PhysicsSystem::Detach(ColliderEntry& entry) {
    if (entry.inCompound) {
        // The body's shape still points at this collider's shape: take the body out before freeing it.
        BodyEntry& body = *entry.body;
        TakeOut(body);
        std::erase(body.colliders, &entry);
        entry.inCompound = false;
        body.dirty = true;
    }
    if (entry.object) {
        bullet_->world->removeCollisionObject(entry.object.get());
        entry.object.reset();
    }
    entry.shape.reset();
    entry.mesh = {};
    entry.childIndex = -1;
}

void PhysicsSystem::DropPairs(std::uint64_t serial) {
    std::erase_if(bullet_->touching,
                  [serial](const Touch& t) { return t.serialA == serial || t.serialB == serial; });
}

void PhysicsSystem::BuildOwnObject(ColliderEntry& entry) {
    Detach(entry);
    Collider& c = *entry.collider;
    const bool trigger = c.isTrigger();
    entry.builtScale = AbsScale(c.transform());
    entry.shape = MakeShape(entry, entry.builtScale, false);
    entry.info = ObjectInfo{trigger ? ObjectKind::Trigger : ObjectKind::Static,
                            trigger ? entry.body : nullptr, &entry};
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(entry.shape.get());
    const btTransform pose = ColliderWorldPose(c);
    object->setWorldTransform(pose);
    object->setInterpolationWorldTransform(pose);
    object->setUserPointer(&entry.info);
    object->setFriction(c.friction());
    object->setRestitution(c.bounciness());
    int flags = trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (trigger && entry.body) {
        // Follows a moving body: always awake so its box is refreshed on every step.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        object->setCollisionFlags(flags);
        object->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        object->setCollisionFlags(flags);
        object->setActivationState(ISLAND_SLEEPING);
    }
    bullet_->world->addCollisionObject(object.get(), 1, -1);
    entry.object = std::move(object);
    entry.signature = ChainSignature(&c.transform(), nullptr);
    entry.syncedStamp = 0;
}

void PhysicsSystem::BuildBody(BodyEntry& entry) {
    TakeOut(entry);
    Rigidbody& rb = *entry.rigidbody;
    const Transform& bodyTransform = rb.transform();
    const btTransform objectPose = ObjectPose(bodyTransform);
    const bool kinematic = rb.isKinematic();
    entry.builtScale = AbsScale(bodyTransform);

    std::sort(entry.colliders.begin(), entry.colliders.end(),
              [](const ColliderEntry* a, const ColliderEntry* b) { return a->serial < b->serial; });
    for (std::size_t i = 0; i < entry.colliders.size(); ++i) {
        ColliderEntry& child = *entry.colliders[i];
        child.builtScale = AbsScale(child.collider->transform());
        child.shape = MakeShape(child, child.builtScale, !kinematic);
        child.childIndex = static_cast<int>(i);
        child.builtTrigger = false;
        child.signature = ChainSignature(&child.collider->transform(), &bodyTransform);
    }

    // Bullet's body frame is the centre of mass on the principal axes; the colliders hang off it.
    std::vector<physics_detail::MassPart> parts;
    parts.reserve(entry.colliders.size());
    for (ColliderEntry* child : entry.colliders)
        parts.push_back({child->shape.get(), ColliderPoseInObject(*child->collider, bodyTransform)});
    const physics_detail::MassFrame massFrame = physics_detail::MeasureMassFrame(parts, rb.CentreOverride());
    entry.centreFrame = massFrame.centre;
    entry.principalAxes = massFrame.centre.getBasis();
    // Moments given by hand are about the object's own axes.
    if (rb.InertiaOverride())
        entry.centreFrame.setBasis(btMatrix3x3::getIdentity());
    entry.unitInertia = massFrame.unitInertia;
    const btTransform pose = entry.BodyPoseFor(objectPose);
    // A lone collider whose frame is the body's is used as it is: no compound to walk.
    const bool direct = parts.size() == 1 && parts[0].pose == entry.centreFrame;
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = nullptr;
    if (entry.colliders.empty()) {
        if (!entry.emptyShape)
            entry.emptyShape = std::make_unique<btEmptyShape>();
        shape = entry.emptyShape.get();
    } else if (direct) {
        shape = entry.colliders[0]->shape.get();
    } else {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(entry.colliders.size()));
        const btTransform toBody = entry.centreFrame.inverse();
        for (std::size_t i = 0; i < parts.size(); ++i)
            compound->addChildShape(toBody * parts[i].pose, entry.colliders[i]->shape.get());
        shape = compound.get();
    }

    const float mass = kinematic ? 0.0f : rb.mass();
    const btVector3 inertia = kinematic ? btVector3(0, 0, 0) : rb.InertiaFor(entry.unitInertia);
    if (!entry.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        entry.body = std::make_unique<btRigidBody>(info);
    } else {
        entry.body->setCollisionShape(shape);
        entry.body->setMassProps(mass, inertia);
    }
    entry.compound = std::move(compound);
    btRigidBody& body = *entry.body;
    body.updateInertiaTensor();

    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (entry.colliders.empty())
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    if (kinematic)
        body.forceActivationState(DISABLE_DEACTIVATION);
    else
        body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0.0f);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    ++entry.poseStamp;
    body.setDamping(0.0f, 0.0f);  // drag is ours: v *= 1 - drag * dt
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    const int constraints = static_cast<int>(rb.constraints());
    auto factor = [constraints](RigidbodyConstraints flag) {
        return (constraints & static_cast<int>(flag)) != 0 ? 0.0f : 1.0f;
    };
    body.setLinearFactor(btVector3(factor(RigidbodyConstraints::FreezePositionX),
                                   factor(RigidbodyConstraints::FreezePositionY),
                                   factor(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(factor(RigidbodyConstraints::FreezeRotationX),
                                    factor(RigidbodyConstraints::FreezeRotationY),
                                    factor(RigidbodyConstraints::FreezeRotationZ)));
    const Collider* first = entry.colliders.empty() ? nullptr : entry.colliders[0]->collider;
    body.setFriction(first ? first->friction() : 0.6f);
    body.setRestitution(first ? first->bounciness() : 0.0f);
    // Bullet's gyroscopic term is added after the angular factor and would turn frozen axes.
    int bodyFlags = body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    if (rb.useGravity())
        bodyFlags &= ~BT_DISABLE_WORLD_GRAVITY;
    else
        bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    body.setFlags(bodyFlags);
    if (!entry.colliders.empty()) {
        // Fast bodies (a kicked character) sweep instead of passing through thin fences.
        btVector3 middle;
        btScalar radius = 0;
        shape->getBoundingSphere(middle, radius);
        body.setCcdMotionThreshold(radius * 0.5f);
        body.setCcdSweptSphereRadius(radius * 0.4f);
    }
    entry.info = ObjectInfo{ObjectKind::Body, &entry, nullptr};
    body.setUserPointer(&entry.info);

    bullet_->world->addRigidBody(&body, 1, -1);
    if (!rb.useGravity() || kinematic)
        body.setGravity(btVector3(0, 0, 0));
    if (!kinematic) {
        body.setLinearVelocity(ToBt(rb.velocity_ * ToVec(body.getLinearFactor())));
        body.setAngularVelocity(ToBt(rb.angularVelocity_ * ToVec(body.getAngularFactor())));
        rb.ClampAngularVelocity(body);
    }
    entry.inWorld = true;
    entry.dirty = false;
    ++entry.builds;
    entry.hasKinematicTarget = false;
    entry.writtenVersion = bodyTransform.version();
    entry.syncedStamp = 0;
}

void PhysicsSystem::RefreshStructure() {
    auto& w = *bullet_;
    if (!w.structureDirty)
        return;
    for (auto& owned : w.colliders) {
        ColliderEntry& entry = *owned;
        if (!entry.dirty && !w.reattachAll)
            continue;
        Rigidbody* rb = entry.collider->attachedRigidbody();
        BodyEntry* want = rb && rb->system_ == this ? rb->entry_ : nullptr;
        const bool wantChild = want && !entry.collider->isTrigger();
        if (!entry.dirty && want == entry.body && wantChild == entry.inCompound)
            continue;
        Detach(entry);
        if (entry.builtTrigger != entry.collider->isTrigger())
            DropPairs(entry.serial);
        entry.builtTrigger = entry.collider->isTrigger();
        entry.body = want;
        if (wantChild) {
            want->colliders.push_back(&entry);
            entry.inCompound = true;
            want->dirty = true;
        } else {
            BuildOwnObject(entry);
        }
        entry.dirty = false;
    }
    w.reattachAll = false;
    for (auto& body : w.bodies) {
        if (body->dirty)
            BuildBody(*body);
    }
    w.structureDirty = false;
}

bool PhysicsSystem::SyncBody(BodyEntry& entry) {
    btRigidBody& body = *entry.body;
    const Transform& t = entry.rigidbody->transform();
    if (t.version() == entry.writtenVersion) {
        if (entry.hasKinematicTarget) {
            // Bullet sweeps a kinematic body from its last pose to this one over the step.
            body.setWorldTransform(entry.kinematicTarget);
            ++entry.poseStamp;
            entry.hasKinematicTarget = false;
            entry.moved = true;
            if (!stepping_)
                bullet_->world->updateSingleAabb(&body);
        }
        return true;
    }
    if (AbsScale(t) != entry.builtScale) {
        BuildBody(entry);
        return false;
    }
    const btTransform pose = entry.BodyPoseFor(ObjectPose(t));
    body.setWorldTransform(pose);
    ++entry.poseStamp;
    if (!entry.rigidbody->isKinematic()) {
        body.setInterpolationWorldTransform(pose);
        body.activate(true);
    }
    entry.hasKinematicTarget = false;
    entry.writtenVersion = t.version();
    if (!stepping_ || !body.isActive())
        bullet_->world->updateSingleAabb(&body);
    return true;
}

/// Moves the compound's children whose transforms changed under the body; false when one changed scale and
/// the body was built again instead.
bool PhysicsSystem::SyncCompoundChildren(BodyEntry& entry) {
    btRigidBody& body = *entry.body;
    const Transform& t = entry.rigidbody->transform();
    bool moved = false;
    for (ColliderEntry* child : entry.colliders) {
        const Transform& ct = child->collider->transform();
        const std::uint64_t signature = ChainSignature(&ct, &t);
        if (signature == child->signature)
            continue;
        if (AbsScale(ct) != child->builtScale) {
            BuildBody(entry);
            return false;
        }
        entry.compound->updateChildTransform(
            child->childIndex, entry.centreFrame.inverse() * ColliderPoseInObject(*child->collider, t));
        child->signature = signature;
        moved = true;
    }
    if (moved) {
        if (!entry.rigidbody->isKinematic())
            body.activate(true);
        if (!stepping_ || !body.isActive())
            bullet_->world->updateSingleAabb(&body);
    }
    return true;
}

bool PhysicsSystem::InStep(const BodyEntry& entry) {
    // Queries come many times a frame; most hierarchies have not moved since the last one.
    return entry.syncedStamp == entry.rigidbody->transform().hierarchyStamp() && !entry.hasKinematicTarget;
}

void PhysicsSystem::SyncBodyEntry(BodyEntry& entry) {
    if (InStep(entry))
        return;
    const std::uint64_t stamp = entry.rigidbody->transform().hierarchyStamp();
    if (!SyncBody(entry))
        return;
    if (!entry.compound || SyncCompoundChildren(entry))
        entry.syncedStamp = stamp;
}

void PhysicsSystem::SyncFromTransforms(const QueryScope* scope) {
    auto& w = *bullet_;
    // A query only needs what it may find; the rest waits for the next step or a query that may find it.
    // (Asked only of what has moved: most has not, and the question costs more than the stamp.)
    const auto outside = [scope](const ObjectInfo& info) {
        return scope != nullptr && !MayMatch(&info, scope->mask, scope->includeTriggers);
    };
    for (auto& owned : w.bodies) {
        BodyEntry& entry = *owned;
        if (entry.inWorld && !InStep(entry) && !outside(entry.info))
            SyncBodyEntry(entry);
    }
    for (auto& owned : w.colliders) {
        ColliderEntry& entry = *owned;
        if (!entry.object)
            continue;
        const Transform& t = entry.collider->transform();
        const std::uint64_t stamp = t.hierarchyStamp();
        if (entry.info.kind == ObjectKind::Trigger && entry.body && entry.body->inWorld) {
            // A trigger on a body (the kicking leg) rides on the body's pose; only its own chain below the
            // body needs the transforms.
            BodyEntry& body = *entry.body;
            const bool placed = stamp == entry.syncedStamp && entry.offsetBuild == body.builds &&
                                entry.placedStamp == body.poseStamp && !body.moved && InStep(body);
            if (placed || outside(entry.info))
                continue;
            if (scope != nullptr)
                SyncBodyEntry(body);  // the query may have passed over its body
            if (stamp != entry.syncedStamp || entry.offsetBuild != body.builds) {
                const Transform& bodyTransform = body.rigidbody->transform();
                const std::uint64_t signature = ChainSignature(&t, &bodyTransform);
                if (signature != entry.offsetSignature || entry.offsetBuild != body.builds) {
                    if (AbsScale(t) != entry.builtScale) {
                        BuildOwnObject(entry);
                        continue;
                    }
                    entry.bodyOffset = body.BodyPoseFor(ObjectPose(bodyTransform)).inverse() *
                                       ColliderWorldPose(*entry.collider);
                    entry.offsetSignature = signature;
                    entry.offsetBuild = body.builds;
                    entry.placedStamp = ~std::uint64_t{0};
                }
                entry.syncedStamp = stamp;
            }
            // A body moved by MovePosition has a new pose that no stamp records yet.
            if (entry.placedStamp == body.poseStamp && !body.moved)
                continue;
            entry.object->setWorldTransform(body.body->getWorldTransform() * entry.bodyOffset);
            entry.placedStamp = body.poseStamp;
            if (!stepping_)
                w.world->updateSingleAabb(entry.object.get());
            continue;
        }
        if (stamp == entry.syncedStamp || outside(entry.info))
            continue;
        const std::uint64_t signature = ChainSignature(&t, nullptr);
        if (signature != entry.signature) {
            if (AbsScale(t) != entry.builtScale) {
                BuildOwnObject(entry);
                continue;
            }
            const btTransform pose = ColliderWorldPose(*entry.collider);
            entry.object->setWorldTransform(pose);
            entry.object->setInterpolationWorldTransform(pose);
            if (!stepping_ || !entry.object->isActive())
                w.world->updateSingleAabb(entry.object.get());
            entry.signature = signature;
        }
        entry.syncedStamp = stamp;
    }
}

void PhysicsSystem::Prepare() {
    RefreshStructure();
    SyncFromTransforms(nullptr);
    syncedChanges_ = Transform::changeCount();
}

void PhysicsSystem::PrepareForQuery(LayerMask mask, bool includeTriggers) {
    // Many queries come between two steps (every bot looks around): sync only when something may have moved.
    if (!bullet_->structureDirty && syncedChanges_ == Transform::changeCount() &&
        std::none_of(bullet_->bodies.begin(), bullet_->bodies.end(),
                     [](const auto& body) { return body->moved || body->hasKinematicTarget; }))
        return;
    RefreshStructure();
    const QueryScope scope{mask, includeTriggers};
    SyncFromTransforms(&scope);
}

// --- stepping ---------------------------------------------------------------------------------------------

void PhysicsSystem::OnFixedStep(World& world) {
    Step(world, world.time().fixedDeltaTime);
}

void PhysicsSystem::Step(World& world, float dt) {
    if (!joined_)
        JoinExisting(world);
    stepping_ = true;
    Prepare();
    stepping_ = false;
    auto& w = *bullet_;
    if (dt <= 0.0f)
        return;

    for (auto& owned : w.bodies) {
        BodyEntry& entry = *owned;
        if (!entry.inWorld)
            continue;
        btRigidBody& body = *entry.body;
        const Rigidbody& rb = *entry.rigidbody;
        entry.stepVelocity = ToVec(body.getLinearVelocity());
        entry.activeBeforeStep = body.isActive();
        if (rb.isKinematic())
            continue;
        if (entry.angularAcceleration != Vec3(0.0f)) {
            body.setAngularVelocity(body.getAngularVelocity() +
                                    ToBt(entry.angularAcceleration * dt) * body.getAngularFactor());
            entry.angularAcceleration = Vec3(0.0f);
            body.activate(true);
        }
        if (body.isActive()) {
            body.setLinearVelocity(body.getLinearVelocity() * std::max(0.0f, 1.0f - rb.drag() * dt));
            body.setAngularVelocity(body.getAngularVelocity() * std::max(0.0f, 1.0f - rb.angularDrag() * dt));
        }
        rb.ClampAngularVelocity(body);
    }

    w.world->stepSimulation(dt, 0, dt);

    for (auto& owned : w.bodies) {
        BodyEntry& entry = *owned;
        if (!entry.inWorld)
            continue;
        ++entry.poseStamp;
        btRigidBody& body = *entry.body;
        const bool dynamic = !entry.rigidbody->isKinematic();
        // Contacts may have spun the body past its bound within the step.
        if (dynamic)
            entry.rigidbody->ClampAngularVelocity(body);
        if (!entry.moved && !(dynamic && (entry.activeBeforeStep || body.isActive())))
            continue;
        const btTransform pose = entry.ObjectPoseOf(body.getWorldTransform());
        Transform& t = entry.rigidbody->transform();
        // Writing the step's pose back keeps the body in step, unless something else in its hierarchy moved.
        const bool inStep = entry.syncedStamp == t.hierarchyStamp();
        t.SetPositionAndRotation(ToVec(pose.getOrigin()), ToQuat(pose.getRotation()));
        entry.writtenVersion = t.version();
        if (inStep)
            entry.syncedStamp = t.hierarchyStamp();
        entry.moved = false;
    }

    CollectContacts();
    DispatchEvents();
}

void PhysicsSystem::CollectContacts() {
    auto& w = *bullet_;
    w.current.clear();
    btCollisionDispatcher& dispatcher = *w.dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        if (points == 0)
            continue;
        const ObjectInfo* info0 = InfoOf(manifold->getBody0());
        const ObjectInfo* info1 = InfoOf(manifold->getBody1());
        if (!info0 || !info1)
            continue;
        const btManifoldPoint& first = manifold->getContactPoint(0);
        ColliderEntry* c0 = ResolveCollider(*info0, first.m_index0);
        ColliderEntry* c1 = ResolveCollider(*info1, first.m_index1);
        if (!c0 || !c1 || c0 == c1)
            continue;
        if (physics_detail::IgnoredPair(w, c0->collider->object().layer(), c1->collider->object().layer()))
            continue;
        float minDistance = first.getDistance();
        for (int p = 1; p < points; ++p)
            minDistance = std::min(minDistance, manifold->getContactPoint(p).getDistance());
        Touch touch;
        touch.trigger = c0->collider->isTrigger() || c1->collider->isTrigger();
        touch.minDistance = minDistance;
        touch.point = ToVec((first.getPositionWorldOnA() + first.getPositionWorldOnB()) * 0.5f);
        // Bullet's normal lies on body 1 and points toward body 0.
        Vec3 normal = ToVec(first.m_normalWorldOnB);
        if (c0->serial > c1->serial) {
            std::swap(c0, c1);
            normal = -normal;
        }
        touch.a = c0;
        touch.b = c1;
        touch.serialA = c0->serial;
        touch.serialB = c1->serial;
        touch.normal = normal;
        w.current.push_back(touch);
    }
    std::sort(w.current.begin(), w.current.end());
    // A compound pair may bring several manifolds: keep the first, with the smallest gap of them all.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < w.current.size(); ++i) {
        if (kept > 0 && w.current[kept - 1].SamePair(w.current[i])) {
            w.current[kept - 1].minDistance =
                std::min(w.current[kept - 1].minDistance, w.current[i].minDistance);
            continue;
        }
        w.current[kept++] = w.current[i];
    }
    w.current.resize(kept);

    w.next.clear();
    w.events.clear();
    auto event = [&](ContactCall call, const Touch& t) {
        ContactEvent e;
        e.call = call;
        e.a = t.a->collider;
        e.b = t.b->collider;
        e.bodyA = RigidbodyOf(*t.a);
        e.bodyB = RigidbodyOf(*t.b);
        e.point = t.point;
        e.normal = t.normal;
        e.velocityA = StepVelocityOf(*t.a);
        e.velocityB = StepVelocityOf(*t.b);
        w.events.push_back(e);
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < w.touching.size() || j < w.current.size()) {
        const bool takeOld = j == w.current.size() || (i < w.touching.size() && w.touching[i] < w.current[j]);
        const bool takeNew = i == w.touching.size() || (j < w.current.size() && w.current[j] < w.touching[i]);
        if (takeOld) {
            const Touch& old = w.touching[i++];
            Touch gone = old;
            gone.point = Vec3(0.0f);
            event(old.trigger ? ContactCall::TriggerExit : ContactCall::CollisionExit, gone);
        } else if (takeNew) {
            const Touch& now = w.current[j++];
            if (now.minDistance <= (now.trigger ? kTriggerEnterGap : kContactEnterGap)) {
                event(now.trigger ? ContactCall::TriggerEnter : ContactCall::CollisionEnter, now);
                w.next.push_back(now);
            }
        } else {
            const Touch& now = w.current[j++];
            ++i;
            if (!now.trigger)
                event(ContactCall::CollisionStay, now);
            w.next.push_back(now);
        }
    }
    w.touching.swap(w.next);
}

void PhysicsSystem::DispatchEvents() {
    // The calls may add, switch off or move colliders: work from a copy of this step's list.
    std::vector<ContactEvent> events;
    events.swap(bullet_->events);
    for (const ContactEvent& e : events) {
        if (e.call == ContactCall::TriggerEnter || e.call == ContactCall::TriggerExit) {
            const bool enter = e.call == ContactCall::TriggerEnter;
            ForEachReceiver(*e.a, e.bodyA,
                            [&](Component& c) { enter ? c.OnTriggerEnter(*e.b) : c.OnTriggerExit(*e.b); });
            ForEachReceiver(*e.b, e.bodyB,
                            [&](Component& c) { enter ? c.OnTriggerEnter(*e.a) : c.OnTriggerExit(*e.a); });
            continue;
        }
        auto call = [&](Component& c, const Collision& collision) {
            switch (e.call) {
                case ContactCall::CollisionEnter:
                    c.OnCollisionEnter(collision);
                    break;
                case ContactCall::CollisionStay:
                    c.OnCollisionStay(collision);
                    break;
                default:
                    c.OnCollisionExit(collision);
                    break;
            }
        };
        Collision toA{e.b,     e.bodyB,  e.bodyB ? &e.bodyB->object() : &e.b->object(),
                      e.point, e.normal, e.velocityB - e.velocityA};
        ForEachReceiver(*e.a, e.bodyA, [&](Component& c) { call(c, toA); });
        Collision toB{e.a,     e.bodyA,   e.bodyA ? &e.bodyA->object() : &e.a->object(),
                      e.point, -e.normal, e.velocityA - e.velocityB};
        ForEachReceiver(*e.b, e.bodyB, [&](Component& c) { call(c, toB); });
    }
    if (bullet_->events.empty()) {
        events.clear();
        bullet_->events.swap(events);  // keep the capacity for the next step
    }
}

// --- queries ----------------------------------------------------------------------------------------------

namespace {

/// The colliders a sphere query takes: on the mask, triggers only when asked, each once, up to the slots.
struct OverlapTaker {
    std::span<Collider*> slots;
    LayerMask layers = kAllLayers;
    bool triggers = false;
    int count = 0;

    bool full() const { return count == static_cast<int>(slots.size()); }
    bool MayTake(const btCollisionObject* object) const {
        return !full() && MayMatch(InfoOf(object), layers, triggers);
    }
    /// The collider `entry` adds to the slots; none when it is filtered out, taken already or there is no
    /// room.
    Collider* Wanted(const ColliderEntry* entry) const {
        if (!entry || full())
            return nullptr;
        Collider* collider = entry->collider;
        if ((!triggers && collider->isTrigger()) || !InMask(layers, collider->object().layer()))
            return nullptr;
        const auto filled = slots.first(static_cast<std::size_t>(count));
        return std::find(filled.begin(), filled.end(), collider) == filled.end() ? collider : nullptr;
    }
    void Take(const ColliderEntry* entry) {
        if (Collider* collider = Wanted(entry))
            slots[static_cast<std::size_t>(count++)] = collider;
    }
};

/// Gap (negative when they overlap) between a sphere and a sphere, capsule or box, measured as Bullet's
/// narrow phase measures it (a box keeps its margin inside and is rounded by it); none for the shapes left
/// to Bullet.
std::optional<float> SphereGap(const btCollisionShape& shape, const btTransform& pose,
                               const btVector3& centre, float radius) {
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            return (centre - pose.getOrigin()).length() - radius -
                   static_cast<const btSphereShape&>(shape).getRadius();
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const btVector3 local = pose.invXform(centre);
            const int axis = capsule.getUpAxis();
            btVector3 onAxis(0, 0, 0);
            onAxis[axis] = btClamped(local[axis], -capsule.getHalfHeight(), capsule.getHalfHeight());
            return (local - onAxis).length() - radius - capsule.getRadius();
        }
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            const btVector3 local = pose.invXform(centre);
            const btVector3& half = box.getHalfExtentsWithoutMargin();
            btVector3 nearest = local;
            nearest.setMax(-half);
            nearest.setMin(half);
            return (local - nearest).length() - radius - box.getMargin();
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

int PhysicsSystem::OverlapSphere(const Vec3& center, float radius, std::span<Collider*> out, LayerMask mask,
                                 bool includeTriggers) {
    if (out.empty() || !(radius >= 0.0f))
        return 0;
    PrepareForQuery(mask, includeTriggers);
    // The broadphase finds the candidates in the order Bullet's own contact test meets them; the shapes the
    // game uses are measured here, which saves building a collision algorithm per candidate.
    const float r = std::max(radius, 1e-4f);
    btSphereShape sphere(r);
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));

    struct Callback final : btBroadphaseAabbCallback {
        OverlapTaker taker;
        btCollisionWorld* world = nullptr;
        btCollisionObject* query = nullptr;
        btVector3 centre;
        float radius = 0.0f;

        bool process(const btBroadphaseProxy* proxy) override {
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (taker.MayTake(object) && !Measure(*object))
                world->contactPairTest(query, object, narrow);
            return true;
        }
        /// Takes what the sphere touches on `object`; false when Bullet must say (other shapes, or several
        /// colliders of one compound to take, whose order Bullet's walk of the compound gives).
        bool Measure(const btCollisionObject& object) {
            const btCollisionShape& shape = *object.getCollisionShape();
            const btTransform& pose = object.getWorldTransform();
            const btCollisionObjectWrapper whole(nullptr, &shape, &object, pose, -1, -1);
            if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
                const std::optional<float> gap = SphereGap(shape, pose, centre, radius);
                if (gap && *gap <= 0.0f)
                    taker.Take(ResolveCollider(&whole));
                return gap.has_value();
            }
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            const ColliderEntry* wanted = nullptr;
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                const btTransform partPose = pose * compound.getChildTransform(i);
                const std::optional<float> gap =
                    SphereGap(*compound.getChildShape(i), partPose, centre, radius);
                if (!gap)
                    return false;
                if (*gap > 0.0f)
                    continue;
                const btCollisionObjectWrapper part(&whole, compound.getChildShape(i), &object, partPose, -1,
                                                    i);
                const ColliderEntry* entry = ResolveCollider(&part);
                if (taker.Wanted(entry) == nullptr)
                    continue;
                if (wanted != nullptr && wanted->collider != entry->collider)
                    return false;
                wanted = entry;
            }
            taker.Take(wanted);
            return true;
        }
        struct Narrow final : btCollisionWorld::ContactResultCallback {
            Callback* owner = nullptr;
            btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                                     const btCollisionObjectWrapper* wrap1, int, int) override {
                if (point.getDistance() <= 0.0f)
                    owner->taker.Take(
                        ResolveCollider(wrap0->getCollisionObject() == owner->query ? wrap1 : wrap0));
                return 0;
            }
        } narrow;
    } callback;
    callback.taker = OverlapTaker{out, mask, includeTriggers};
    callback.world = bullet_->world.get();
    callback.query = &query;
    callback.centre = ToBt(center);
    callback.radius = r;
    callback.narrow.owner = &callback;
    const btVector3 reach(r, r, r);
    bullet_->world->getBroadphase()->aabbTest(callback.centre - reach, callback.centre + reach, callback);
    return callback.taker.count;
}

int PhysicsSystem::OverlapSphereByContactTest(const Vec3& center, float radius, std::span<Collider*> out,
                                              LayerMask mask, bool includeTriggers) {
    if (out.empty() || !(radius >= 0.0f))
        return 0;
    PrepareForQuery(mask, includeTriggers);
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));

    struct Callback final : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* self = nullptr;
        OverlapTaker taker;

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return taker.MayTake(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                                 const btCollisionObjectWrapper* wrap1, int, int) override {
            if (point.getDistance() <= 0.0f)
                taker.Take(ResolveCollider(wrap0->getCollisionObject() == self ? wrap1 : wrap0));
            return 0;
        }
    } callback;
    callback.self = &query;
    callback.taker = OverlapTaker{out, mask, includeTriggers};
    bullet_->world->contactTest(&query, callback);
    return callback.taker.count;
}

bool PhysicsSystem::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& out,
                            LayerMask mask, bool includeTriggers) {
    const float length = glm::length(direction);
    if (!(length > math::kEpsilon) || !(maxDistance > 0.0f))
        return false;
    PrepareForQuery(mask, includeTriggers);
    const float reach = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction / length * reach);

    struct Callback final : btCollisionWorld::RayResultCallback {
        LayerMask layers = kAllLayers;
        bool triggers = false;
        ColliderEntry* hit = nullptr;
        btVector3 normal{0, 1, 0};

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return MayMatch(InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), layers,
                            triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
            const ObjectInfo* info = InfoOf(result.m_collisionObject);
            int index = -1;
            if (info->kind == ObjectKind::Body && info->body->compound && result.m_localShapeInfo)
                index = result.m_localShapeInfo->m_triangleIndex;
            ColliderEntry* entry = ResolveCollider(*info, index);
            if (!entry)
                return m_closestHitFraction;
            Collider* collider = entry->collider;
            if ((!triggers && collider->isTrigger()) || !InMask(layers, collider->object().layer()))
                return m_closestHitFraction;
            m_closestHitFraction = result.m_hitFraction;
            m_collisionObject = result.m_collisionObject;
            hit = entry;
            normal = normalInWorldSpace
                         ? result.m_hitNormalLocal
                         : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
            return result.m_hitFraction;
        }
    } callback;
    callback.layers = mask;
    callback.triggers = includeTriggers;
    bullet_->world->rayTest(from, to, callback);
    if (!callback.hit)
        return false;
    const float fraction = callback.m_closestHitFraction;
    out.collider = callback.hit->collider;
    out.rigidbody = RigidbodyOf(*callback.hit);
    out.point = ToVec(from.lerp(to, fraction));
    out.normal = math::Normalized(ToVec(callback.normal));
    out.distance = fraction * reach;
    return true;
}

}  // namespace engine
