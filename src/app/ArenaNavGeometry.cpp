/*
 * Hands a scene's solid arena and fence colliders to the navigation geometry in world space. Each
 * accepted box or mesh gives its surfaces; one tagged as a fence also gives a filled obstacle made
 * from its bounds. The colliders are only read, so later movement shows up only after another
 * collection.
 */
#include "app/ArenaNavGeometry.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"

namespace app {

namespace {
constexpr const char* kArenaLayer = "Arena";
constexpr const char* kFenceTag = "Fence";
constexpr float kSolidMargin = 0.5f;

// The fence tag counts on any layer, but a disabled collider or a trigger is refused before layer
// and tag are looked at.
bool IsSolidArenaCollider(const engine::Collider& collider, int arenaLayer) {
    if (!collider.isActiveAndEnabled() || collider.isTrigger())
        return false;
    const engine::Object& object = collider.object();
    return object.layer() == arenaLayer || object.CompareTag(kFenceTag);
}

/// The box between `low` and `high` in the shape's space, placed by `toWorld`, as a solid volume: houses and
/// blocks are hollow meshes, and their insides must not be a walkable floor.
void AddSolid(const engine::Mat4& toWorld, const engine::Vec3& low, const engine::Vec3& high,
              engine::NavMeshGeometry& out) {
    // Each corner is placed at both heights and the footprint keeps the upper one, which has the
    // same x and z while the shape stands upright. A box 2 high centred at y = 1 spans 0 to 2 and
    // becomes an obstacle from -0.5 to 2.5.
    std::array<engine::Vec3, 4> footprint{};
    float minY = std::numeric_limits<float>::max();
    float maxY = std::numeric_limits<float>::lowest();
    // Listed in order round the rectangle so that the outline does not cross itself; the second
    // component holds z.
    const std::array<engine::Vec2, 4> corners{
        {{low.x, low.z}, {high.x, low.z}, {high.x, high.z}, {low.x, high.z}}};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        for (float y : {low.y, high.y}) {
            const engine::Vec3 at(toWorld * engine::Vec4(corners[i].x, y, corners[i].y, 1.0f));
            footprint[i] = at;
            minY = std::min(minY, at.y);
            maxY = std::max(maxY, at.y);
        }
    }
    // From just below the floor it stands on to above its top, which is no place to stand either.
    out.AddObstacle(footprint, minY - kSolidMargin, maxY + kSolidMargin);
}

void AddFenceSolid(const engine::Collider& collider, const engine::Mat4& toWorld,
                   engine::NavMeshGeometry& out) {
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
        // abs keeps `low` below `high` on every axis even if a size is negative.
        const engine::Vec3 half = glm::abs(box->size()) * 0.5f;
        AddSolid(toWorld, -half, half, out);
    } else if (const auto* mesh = dynamic_cast<const engine::MeshCollider*>(&collider)) {
        // front() below needs at least one vertex.
        if (mesh->vertices().empty())
            return;
        // Bounds are taken in the shape's own space, before the transform, so a fence turned by 45
        // degrees keeps a tight outline.
        engine::Vec3 low = mesh->vertices().front();
        engine::Vec3 high = low;
        for (const engine::Vec3& v : mesh->vertices()) {
            low = glm::min(low, v);
            high = glm::max(high, v);
        }
        AddSolid(toWorld, low, high, out);
    }
}

}  // namespace

void CollectArenaGeometry(engine::Scene& scene, engine::NavMeshGeometry& out) {
    const int arenaLayer = scene.world().layers().FindLayer(kArenaLayer);
    // Without the arena layer nothing is collected, not even fences.
    if (arenaLayer < 0)
        return;
    std::vector<engine::Collider*> colliders;
    scene.FindComponents(colliders, false);
    for (engine::Collider* collider : colliders) {
        if (!IsSolidArenaCollider(*collider, arenaLayer))
            continue;
        const engine::Mat4 toWorld = collider->shapeToWorldMatrix();
        // A collider that is neither box nor mesh adds nothing.
        if (auto* box = dynamic_cast<engine::BoxCollider*>(collider)) {
            out.AddBox(toWorld, glm::abs(box->size()) * 0.5f);
        } else if (auto* mesh = dynamic_cast<engine::MeshCollider*>(collider)) {
            out.AddTriangles(mesh->vertices(), mesh->indices(), toWorld);
        }
        if (collider->object().CompareTag(kFenceTag))
            AddFenceSolid(*collider, toWorld, out);
    }
}

}  // namespace app
