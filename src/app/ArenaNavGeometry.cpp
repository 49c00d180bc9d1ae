#include "app/ArenaNavGeometry.h"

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

bool IsSolidArenaCollider(const engine::Collider& collider, int arenaLayer) {
    if (!collider.isActiveAndEnabled() || collider.isTrigger())
        return false;
    const engine::Object& object = collider.object();
    return object.layer() == arenaLayer || object.CompareTag(kFenceTag);
}
}  // namespace

void CollectArenaGeometry(engine::Scene& scene, engine::NavMeshGeometry& out) {
    const int arenaLayer = scene.world().layers().FindLayer(kArenaLayer);
    if (arenaLayer < 0)
        return;
    std::vector<engine::Collider*> colliders;
    scene.FindComponents(colliders, false);
    for (engine::Collider* collider : colliders) {
        if (!IsSolidArenaCollider(*collider, arenaLayer))
            continue;
        const engine::Mat4 toWorld = collider->shapeToWorldMatrix();
        if (auto* box = dynamic_cast<engine::BoxCollider*>(collider)) {
            out.AddBox(toWorld, glm::abs(box->size()) * 0.5f);
        } else if (auto* mesh = dynamic_cast<engine::MeshCollider*>(collider)) {
            out.AddTriangles(mesh->vertices(), mesh->indices(), toWorld);
        }
    }
}

}  // namespace app
