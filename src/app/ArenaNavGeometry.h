#pragma once

namespace engine {
class Scene;
class NavMeshGeometry;
}  // namespace engine

namespace app {

/// The walkable area's input: the solid box and mesh colliders on the layer "Arena" of a scene and those
/// tagged "Fence" wherever they are, in world space, as they stand now. Triggers (holes, water) are left
/// out, so the area ends at the arena's edges; fences stand on it as walls that paths go round.
void CollectArenaGeometry(engine::Scene& scene, engine::NavMeshGeometry& out);

}  // namespace app
