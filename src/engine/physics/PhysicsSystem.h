#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;

namespace physics_detail {
struct BodyEntry;
struct ColliderEntry;
struct BulletWorld;
}  // namespace physics_detail

/// The rigid-body simulation of one world, over Bullet. Each fixed step (`OnFixedStep`, after the
/// components' `FixedUpdate`): bodies whose transforms were changed are moved there and triggers follow their
/// transforms; drag applies; spins are cut to each body's `maxAngularVelocity`; the world steps once by
/// `Time::fixedDeltaTime` (0.02 s) and the spins are cut again; the bodies' poses are written back to their
/// transforms; then the contact calls (enter, stay on every later step, exit) and the
/// trigger calls (enter, exit) go to every component of both sides' objects (a collider's object and, when
/// different, its rigid body's object). The same inputs give the same results, bit for bit.
///
/// Components join when they are enabled (those enabled before the system was added join at its first step)
/// and leave when disabled or destroyed.
class PhysicsSystem final : public System {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    Vec3 gravity() const { return gravity_; }
    void SetGravity(const Vec3& gravity);

    /// Layer pairs that neither collide nor report; all pairs collide at first.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    /// Fills `out` with the colliders on `mask` layers whose shapes overlap the sphere (touching counts),
    /// each collider once, and returns how many; stops when `out` is full. Triggers only with
    /// `includeTriggers`.
    int OverlapSphere(const Vec3& center, float radius, std::span<Collider*> out, LayerMask mask = kAllLayers,
                      bool includeTriggers = false);
    /// The same query answered by Bullet's own contact test, slower; the yardstick `OverlapSphere` is checked
    /// against.
    int OverlapSphereByContactTest(const Vec3& center, float radius, std::span<Collider*> out,
                                   LayerMask mask = kAllLayers, bool includeTriggers = false);
    /// The nearest collider on `mask` layers along the ray within `maxDistance`; false when none.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& out,
                 LayerMask mask = kAllLayers, bool includeTriggers = false);

    /// One simulation step of `dt` seconds with its calls; `OnFixedStep` runs it with the fixed step.
    void Step(World& world, float dt);
    void OnFixedStep(World& world) override;

    /// Bodies and colliders in the simulation (for tools and tests).
    int bodyCount() const;
    int colliderCount() const;
    /// Collider pairs touching after the last step, and pairs Bullet's narrowphase is tracking (for
    /// benchmarks).
    int touchingPairCount() const;
    int narrowphasePairCount() const;

private:
    friend class Collider;
    friend class Rigidbody;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Rebuild(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Rebuild(Rigidbody& body);
    void JoinExisting(World& world);

    /// What a query may find: the layers it asks for, and whether triggers count.
    struct QueryScope {
        LayerMask mask = kAllLayers;
        bool includeTriggers = true;
    };
    void Prepare();
    void PrepareForQuery(LayerMask mask, bool includeTriggers);
    void RefreshStructure();
    /// Brings Bullet's poses in step with the transforms: of everything, or only of what `scope` may find.
    void SyncFromTransforms(const QueryScope* scope);
    /// Whether the body and its colliders were found in step with the transforms and nothing has moved since.
    static bool InStep(const physics_detail::BodyEntry& body);
    void SyncBodyEntry(physics_detail::BodyEntry& body);
    /// Moves a body to its transform when that was changed since the last step; false if it was rebuilt.
    bool SyncBody(physics_detail::BodyEntry& body);
    bool SyncCompoundChildren(physics_detail::BodyEntry& body);
    void BuildBody(physics_detail::BodyEntry& body);
    void TakeOut(physics_detail::BodyEntry& body);
    void BuildOwnObject(physics_detail::ColliderEntry& collider);
    void Detach(physics_detail::ColliderEntry& collider);
    void DropPairs(std::uint64_t serial);
    void CollectContacts();
    void DispatchEvents();

    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::array<std::uint32_t, 32> ignoredLayers_{};  // bit b of [a]: layers a and b ignore each other
    bool joined_ = false;
    /// Inside a step Bullet re-boxes every awake object itself; queries between steps need it done here.
    bool stepping_ = false;
    /// `Transform::changeCount()` at the last sync.
    std::uint64_t syncedChanges_ = ~std::uint64_t{0};
    std::unique_ptr<physics_detail::BulletWorld> bullet_;
};

}  // namespace engine
