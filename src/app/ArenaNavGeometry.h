#pragma once

namespace engine {
class Scene;
class NavMeshGeometry;
}  // namespace engine

namespace app {

/// The walkable area's input: the solid box and mesh colliders on the layer "Arena" of a scene, in world
/// space. Triggers (holes, water) are left out, so the area ends at the arena's edges.
void CollectArenaGeometry(engine::Scene& scene, engine::NavMeshGeometry& out);

}  // namespace app
