/*
 * Answers sphere overlap and ray queries against the Bullet world. A query first syncs the Bullet
 * objects it may find with their transforms, then lets the broadphase pick candidates. Filtering
 * happens twice: cheaply for a whole collision object, then for the single collider that was hit,
 * because one compound body can hold several colliders with layers of their own. The overlap
 * queries share OverlapTaker, which writes straight into the caller's buffer; the ray query keeps
 * just its nearest hit.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <optional>
#include <span>

#include "engine/core/Object.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystemDetail.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using physics_detail::ColliderEntry;
using physics_detail::InfoOf;
using physics_detail::InMask;
using physics_detail::MayMatch;
using physics_detail::ObjectInfo;
using physics_detail::ObjectKind;
using physics_detail::ResolveCollider;
using physics_detail::RigidbodyOf;
using physics_detail::ToBt;
using physics_detail::ToVec;

// --- queries ----------------------------------------------------------------------------------------------

namespace {

// Longest ray handed to Bullet. Raycast caps maxDistance to it, so even an infinite maxDistance
// gives a finite end point.
constexpr float kMaxRayLength = 1e6f;

/// The collider behind a query's wrapper: the nearest shape up its chain that belongs to a collider.
ColliderEntry* ResolveCollider(const btCollisionObjectWrapper* wrapper) {
    // Starts at the innermost wrapper, so a compound's child shape is asked before the compound,
    // and a shape without a user pointer falls back to its parent.
    for (const btCollisionObjectWrapper* w = wrapper; w; w = w->m_parent) {
        if (auto* entry = static_cast<ColliderEntry*>(w->getCollisionShape()->getUserPointer()))
            return entry;
    }
    // No shape on the chain names a collider, so the collision object itself is asked.
    const ObjectInfo* info = InfoOf(wrapper->getCollisionObject());
    if (!info)
        return nullptr;
    if (info->kind != ObjectKind::Body)
        return info->collider;
    // With several colliders on the body the hit one can't be told from here, so the answer is
    // null rather than a guess.
    return info->body->colliders.size() == 1 ? info->body->colliders.front() : nullptr;
}

/// The colliders a sphere query takes: on the mask, triggers only when asked, each once, up to the slots.
struct OverlapTaker {
    // The caller's buffer, filled from the front; its size is the limit on results.
    std::span<Collider*> slots;
    LayerMask layers = kAllLayers;
    bool triggers = false;
    // Slots filled so far; those before it hold distinct, non-null colliders.
    int count = 0;

    bool full() const { return count == static_cast<int>(slots.size()); }
    // First sieve, on the whole object and before any geometry; Wanted still checks the single
    // collider. Once the slots are full it turns every object away, so the remaining candidates
    // cost almost nothing.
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
        // Searches just the filled part, since the slots after it still hold whatever the caller
        // left there. The search is needed because one collider can be reported once per contact
        // point.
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
            // Centres 3 apart with radii 1 and 1.5 give a gap of 0.5; centres 2 apart give -0.5,
            // an overlap.
            return (centre - pose.getOrigin()).length() - radius -
                   static_cast<const btSphereShape&>(shape).getRadius();
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            // A rigid pose keeps lengths, so a distance measured in the shape's own frame is also
            // the world distance.
            const btVector3 local = pose.invXform(centre);
            const int axis = capsule.getUpAxis();
            btVector3 onAxis(0, 0, 0);
            // Nearest point on the capsule's core segment. With a half height of 1, a centre at 3
            // along the axis clamps to 1, which leaves a distance of 2 before both radii come off.
            onAxis[axis] = btClamped(local[axis], -capsule.getHalfHeight(), capsule.getHalfHeight());
            return (local - onAxis).length() - radius - capsule.getRadius();
        }
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            const btVector3 local = pose.invXform(centre);
            const btVector3& half = box.getHalfExtentsWithoutMargin();
            // Clamps the centre into the core box axis by axis. For half extents of 1, a margin of
            // 0.04 and a radius of 0.5, a centre at (2, 0, 0) gives 1 - 0.5 - 0.04 = 0.46. A
            // centre inside the core is its own nearest point, so the result is minus radius and
            // margin: an overlap, but not its full depth.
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

// Returns how many distinct colliders were written to `out`. When more touch the sphere than fit,
// the order in which they are met decides which are kept, not their distance.
int PhysicsSystem::OverlapSphere(const Vec3& center, float radius, std::span<Collider*> out, LayerMask mask,
                                 bool includeTriggers) {
    // Written as a negated comparison so that a NaN radius is turned away too.
    if (out.empty() || !(radius >= 0.0f))
        return 0;
    // Has to run before the broadphase is asked, since it may move objects and their bounding
    // boxes.
    PrepareForQuery(mask, includeTriggers);
    // The broadphase finds the candidates in the order Bullet's own contact test meets them; the shapes the
    // game uses are measured here, which saves building a collision algorithm per candidate.
    const float r = std::max(radius, 1e-4f);
    // A radius of 0 is allowed and becomes 1e-4. The search box, the measured gaps and Bullet's
    // own test all use this same r, so they agree.
    btSphereShape sphere(r);
    // Lives on the stack and is not added to the world; it serves as the partner for
    // contactPairTest when a shape can't be measured here.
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
            // Measure settles the candidate when it can. Otherwise Bullet's contact points arrive
            // through `narrow` and end up in the same taker.
            if (taker.MayTake(object) && !Measure(*object))
                world->contactPairTest(query, object, narrow);
            return true;
        }
        /// Takes what the sphere touches on `object`; false when Bullet must say (other shapes, or several
        /// colliders of one compound to take, whose order Bullet's walk of the compound gives).
        bool Measure(const btCollisionObject& object) {
            const btCollisionShape& shape = *object.getCollisionShape();
            const btTransform& pose = object.getWorldTransform();
            // Built by hand so that ResolveCollider can climb from a child shape to its compound,
            // as it does with Bullet's own wrappers.
            const btCollisionObjectWrapper whole(nullptr, &shape, &object, pose, -1, -1);
            if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
                const std::optional<float> gap = SphereGap(shape, pose, centre, radius);
                if (gap && *gap <= 0.0f)
                    taker.Take(ResolveCollider(&whole));
                // A measured shape is settled whether it was hit or not; just an unmeasured one
                // goes to Bullet.
                return gap.has_value();
            }
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            const ColliderEntry* wanted = nullptr;
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                const btTransform partPose = pose * compound.getChildTransform(i);
                const std::optional<float> gap =
                    SphereGap(*compound.getChildShape(i), partPose, centre, radius);
                // Nothing has been taken yet at this point, so handing the whole object to Bullet
                // can't leave half a result behind.
                if (!gap)
                    return false;
                if (*gap > 0.0f)
                    continue;
                const btCollisionObjectWrapper part(&whole, compound.getChildShape(i), &object, partPose, -1,
                                                    i);
                const ColliderEntry* entry = ResolveCollider(&part);
                // Asks without taking. A collider that is filtered out or already in the slots
                // must not count as a second one below.
                if (taker.Wanted(entry) == nullptr)
                    continue;
                // Several children may belong to one collider, which is fine. If A and B are both
                // touched and wanted, Bullet decides; if B is filtered out, A alone is taken here.
                if (wanted != nullptr && wanted->collider != entry->collider)
                    return false;
                wanted = entry;
            }
            // Null when no child qualified; Take then adds nothing and the compound still counts
            // as settled.
            taker.Take(wanted);
            return true;
        }
        struct Narrow final : btCollisionWorld::ContactResultCallback {
            Callback* owner = nullptr;
            btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                                     const btCollisionObjectWrapper* wrap1, int, int) override {
                // A positive distance is a gap, not a touch. The query object may be on either
                // side of the pair, so the wrapper that isn't the query is resolved.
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
    // A raw pointer into the local itself, so `callback` must not be copied or moved from here on.
    callback.narrow.owner = &callback;
    const btVector3 reach(r, r, r);
    bullet_->world->getBroadphase()->aabbTest(callback.centre - reach, callback.centre + reach, callback);
    return callback.taker.count;
}

// Takes the same arguments and uses the same taker as OverlapSphere, but leaves all the geometry
// to Bullet's narrow phase.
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

        // Replaces Bullet's group and mask check, so the layer mask and trigger flag decide alone.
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

// Finds the nearest accepted collider along the ray. On a miss it returns false and leaves `out`
// untouched.
bool PhysicsSystem::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& out,
                            LayerMask mask, bool includeTriggers) {
    const float length = glm::length(direction);
    // Turns away a direction too short to normalise, a distance that isn't positive, and NaN in
    // either.
    if (!(length > math::kEpsilon) || !(maxDistance > 0.0f))
        return false;
    PrepareForQuery(mask, includeTriggers);
    const float reach = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(origin);
    // The direction's length doesn't scale the ray: (0, 0, 2) with a maxDistance of 10 ends 10
    // units along z, not 20.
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
            // Stays -1 for a single shape, where m_triangleIndex could number a mesh triangle
            // instead of a child.
            int index = -1;
            if (info->kind == ObjectKind::Body && info->body->compound && result.m_localShapeInfo)
                index = result.m_localShapeInfo->m_triangleIndex;
            ColliderEntry* entry = ResolveCollider(*info, index);
            // Returning the unchanged fraction ignores this hit, so the ray carries on to whatever
            // lies behind it.
            if (!entry)
                return m_closestHitFraction;
            Collider* collider = entry->collider;
            if ((!triggers && collider->isTrigger()) || !InMask(layers, collider->object().layer()))
                return m_closestHitFraction;
            // Narrows the search: Bullet then reports nearer hits only, so the last one accepted
            // is the nearest.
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
    // Runs from 0 at the origin to 1 at the ray's end: a fraction of 0.25 with a reach of 20 is a
    // distance of 5.
    const float fraction = callback.m_closestHitFraction;
    out.collider = callback.hit->collider;
    out.rigidbody = RigidbodyOf(*callback.hit);
    out.point = ToVec(from.lerp(to, fraction));
    out.normal = math::Normalized(ToVec(callback.normal));
    out.distance = fraction * reach;
    return true;
}

}  // namespace engine
