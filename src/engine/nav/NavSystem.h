#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuildResult.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavMeshSettings.h"

namespace engine {

class NavPathFinder;

/// Holds the current level's walkable area and answers the path finders' requests, at the start of each
/// frame's update for the requests of earlier frames, in the order they were made. Knows nothing of
/// colliders: the game gives it a geometry source that gathers a loaded scene's floor triangles (the
/// colliders on the layer "Arena"), or builds it by hand with `Build`.
class NavSystem final : public System {
public:
    /// Appends the floor triangles of `scene` to `out` in world space. Called when a scene has loaded and on
    /// `RequestRebuild`; leaving `out` empty means the scene has no walkable area.
    using GeometrySource = std::function<void(Scene& scene, NavMeshGeometry& out)>;

    static constexpr std::uint64_t kDefaultSeed = 0x6E61764D657368ull;

    /// `seed` drives the random walks alone, so the game's own draws do not shift with the bots' paths.
    explicit NavSystem(std::uint64_t seed = kDefaultSeed, const NavMeshSettings& settings = {});
    ~NavSystem() override;

    /// Replaces the area at once with one built from `geometry`; on failure the area is empty and the
    /// result (also logged by the scene builds) says why.
    NavMeshBuildResult Build(const NavMeshGeometry& geometry);
    /// Empties the area: every later search fails.
    void Clear();

    void SetGeometrySource(GeometrySource source) { source_ = std::move(source); }
    /// Builds the area again from the active scene at the start of the next frame's update (after a level
    /// moved or opened its floor), before that frame's searches run.
    void RequestRebuild() { rebuildRequested_ = true; }
    /// Requested rebuilds wait until this much game time has passed since the latest build (0: at once),
    /// so that something moving on every frame (a turning fence) costs a few builds a second at most.
    void SetMinRebuildSeconds(float seconds) { minRebuildSeconds_ = seconds; }

    NavMeshSettings& settings() { return settings_; }
    const NavMesh& navMesh() const { return navMesh_; }
    /// What the latest build came to.
    const NavMeshBuildResult& lastBuild() const { return lastBuild_; }

    /// At most this many searches per frame (0: no limit); the rest wait, in order, for the next frames.
    void SetMaxSearchesPerFrame(int count) { maxSearchesPerFrame_ = count; }
    /// Requests waiting for an answer.
    int pendingCount() const;

    void OnBeforeUpdate(World& world) override;
    void OnSceneLoaded(World& world, Scene& scene) override;
    void OnSceneUnloading(World& world, Scene& scene) override;

private:
    friend class NavPathFinder;

    void Enqueue(NavPathFinder& finder);
    void BuildFrom(World& world, Scene& scene);
    void RunSearches(int frame);

    NavMeshSettings settings_;
    NavMesh navMesh_;
    NavMeshBuildResult lastBuild_;
    GeometrySource source_;
    Random random_;
    /// The scene the area was gathered from; compared, never dereferenced.
    const Scene* builtFrom_ = nullptr;
    bool rebuildRequested_ = false;
    float minRebuildSeconds_ = 0.0f;
    /// Game time of the latest build from a scene.
    float lastBuildTime_ = 0.0f;
    int maxSearchesPerFrame_ = 0;
    std::vector<Ref<NavPathFinder>> queue_;
};

}  // namespace engine
