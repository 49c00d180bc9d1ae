/*
 * Builds the walkable area from scene geometry and answers queued path requests against it. Scene
 * loads and due rebuilds go through `BuildFrom`, which remembers the scene when the build
 * succeeds. A due rebuild runs before the frame's searches, so they see the new area. The queue
 * holds references to finders, and each finder keeps its own latest request until `RunSearches`
 * takes it.
 */
#include "engine/nav/NavSystem.h"

#include <limits>
#include <string>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/nav/NavPathFinder.h"

namespace engine {

NavSystem::NavSystem(std::uint64_t seed, const NavMeshSettings& settings)
    : settings_(settings),
      lastBuild_{NavMeshBuildStatus::BadInput, "nav mesh: not built yet"},
      random_(seed) {}

NavSystem::~NavSystem() = default;

NavMeshBuildResult NavSystem::Build(const NavMeshGeometry& geometry) {
    // An area built by hand belongs to no scene, so no unload clears it; `BuildFrom` sets the
    // owner after this call returns.
    builtFrom_ = nullptr;
    lastBuild_ = navMesh_.Build(geometry, settings_);
    return lastBuild_;
}

void NavSystem::Clear() {
    navMesh_.Clear();
    builtFrom_ = nullptr;
    lastBuild_ = {NavMeshBuildStatus::BadInput, "nav mesh: cleared"};
}

int NavSystem::pendingCount() const {
    int count = 0;
    for (const Ref<NavPathFinder>& ref : queue_) {
        if (const NavPathFinder* finder = ref.get(); finder != nullptr && finder->pending()) {
            ++count;
        }
    }
    return count;
}

void NavSystem::Enqueue(NavPathFinder& finder) {
    finder.queued_ = true;
    queue_.emplace_back(&finder);
}

void NavSystem::BuildFrom(World& world, Scene& scene) {
    NavMeshGeometry geometry;
    source_(scene, geometry);
    if (geometry.empty()) {
        // A menu scene has no floor: nothing to walk, and nothing worth a warning.
        Clear();
        return;
    }
    Build(geometry);
    lastBuildTime_ = world.time().time;
    if (lastBuild_.ok()) {
        builtFrom_ = &scene;
    } else {
        world.log().Always(LogLevel::Error, lastBuild_.message + " (scene " + scene.name() + ")");
    }
}

void NavSystem::OnSceneLoaded(World& world, Scene& scene) {
    if (source_) {
        BuildFrom(world, scene);
    }
}

void NavSystem::OnSceneUnloading(World& world, Scene& scene) {
    (void)world;
    // Unloading some other scene must not empty an area that the current one has already built.
    if (&scene == builtFrom_) {
        Clear();
    }
}

void NavSystem::OnBeforeUpdate(World& world) {
    // A request made too soon stays set: with a minimum of 0.5 and a build at 10.0, one made at
    // 10.2 runs in the first update at or after 10.5.
    if (rebuildRequested_ && world.time().time - lastBuildTime_ >= minRebuildSeconds_) {
        rebuildRequested_ = false;
        if (source_) {
            BuildFrom(world, world.scenes().active());
        }
    }
    RunSearches(world.time().frameCount);
}

void NavSystem::RunSearches(int frame) {
    std::vector<Ref<NavPathFinder>> queue;
    // Callbacks can enqueue finders while the loop below runs. Swapping the queue out keeps that
    // from invalidating the iteration and leaves the new entries for a later frame.
    queue.swap(queue_);
    std::vector<Ref<NavPathFinder>> waiting;
    int budget = maxSearchesPerFrame_ > 0 ? maxSearchesPerFrame_ : std::numeric_limits<int>::max();
    const NavMesh::RandomSource random = [this] { return random_.Value(); };
    for (const Ref<NavPathFinder>& ref : queue) {
        NavPathFinder* finder = ref.get();
        // An object on its way out gets no more answers, even in the frame its destruction was asked in.
        if (finder == nullptr || finder->object().destroyRequested()) {
            continue;
        }
        if (!finder->request_) {
            finder->queued_ = false;  // cancelled
            continue;
        }
        if (finder->request_->frame >= frame || budget <= 0) {
            waiting.push_back(ref);
            continue;
        }
        --budget;
        NavPathFinder::Request request = std::move(*finder->request_);
        // The request and the flag are reset before the callback, or a request made there would be
        // wiped or never queued.
        finder->request_.reset();
        finder->queued_ = false;

        NavPath path;
        if (request.kind == NavPathFinder::Kind::RandomPath) {
            path = navMesh_.CalculateRandomPath(request.from, request.length, random);
        } else {
            path = navMesh_.CalculatePath(request.from, request.to);
            if (path.status == NavPathStatus::Partial && !finder->allowPartial) {
                path.corners.clear();
            }
        }
        finder->lastPath_ = path;
        // The callback may ask again (a walker fetching its next path); that goes to the back of `queue_`.
        if (request.callback) {
            request.callback(path);
        }
    }
    // Finders passed over go ahead of new ones: with a budget of 2 and five ready, the last three
    // lead the next frame.
    waiting.insert(waiting.end(), queue_.begin(), queue_.end());
    queue_ = std::move(waiting);
}

}  // namespace engine
