// Path queries per second over an arena of the game's size: a 40x40 floor with four square holes.
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include <random>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavPathFinder.h"
#include "engine/nav/NavSystem.h"

namespace {

using engine::NavMesh;
using engine::NavMeshGeometry;
using engine::Vec3;

// The box is 1 unit thick and centred at y = -0.5, so its top lies at y = 0, the height of the
// query points. AddBox gets half sizes: a slab from x = -20 to -13 has its centre at -16.5 and a
// half width of 3.5.
void AddSlab(NavMeshGeometry& geometry, float minX, float minZ, float maxX, float maxZ) {
    const Vec3 centre{(minX + maxX) * 0.5f, -0.5f, (minZ + maxZ) * 0.5f};
    geometry.AddBox(glm::translate(engine::Mat4(1.0f), centre),
                    {(maxX - minX) * 0.5f, 0.5f, (maxZ - minZ) * 0.5f});
}

/// A 40x40 floor cut into a 3x3 grid of slabs around four 6x6 holes at (±10, ±10).
NavMeshGeometry Arena() {
    NavMeshGeometry geometry;
    // Six edges make five strips along each axis. Strips 1 and 3 run from -13 to -7 and from 7 to
    // 13, and where two of them cross there is a hole, so 25 cells less 4 leave 21 slabs.
    const float edges[] = {-20.0f, -13.0f, -7.0f, 7.0f, 13.0f, 20.0f};
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            if ((i == 1 || i == 3) && (j == 1 || j == 3)) {
                continue;  // a hole
            }
            AddSlab(geometry, edges[i], edges[j], edges[i + 1], edges[j + 1]);
        }
    }
    return geometry;
}

// The fixed seed gives the same points on every call, so runs stay comparable. Points keep 2 units
// inside the outer edge but are not kept off the holes.
std::vector<Vec3> Points(int count) {
    std::mt19937 engine(7);
    std::uniform_real_distribution<float> coordinate(-18.0f, 18.0f);
    std::vector<Vec3> points;
    for (int i = 0; i < count; ++i) {
        points.push_back({coordinate(engine), 0.0f, coordinate(engine)});
    }
    return points;
}

// Built on the first call and then shared by the benchmarks that only query it. They call this
// before their loops, so the build is not in their time.
const NavMesh& BuiltArena() {
    static NavMesh mesh = [] {
        NavMesh built;
        built.Build(Arena());
        return built;
    }();
    return mesh;
}

void BM_BuildArena(benchmark::State& state) {
    const NavMeshGeometry geometry = Arena();
    for (auto _ : state) {
        NavMesh mesh;
        benchmark::DoNotOptimize(mesh.Build(geometry));
    }
}
BENCHMARK(BM_BuildArena)->Unit(benchmark::kMillisecond);

void BM_PathPointToPoint(benchmark::State& state) {
    const NavMesh& mesh = BuiltArena();
    const std::vector<Vec3> points = Points(1024);
    std::size_t i = 0;
    for (auto _ : state) {
        // Start and goal lie 511 places apart in the list, wrapping round: query 0 goes from point
        // 0 to 511, query 600 from point 600 to 87. The two indices never coincide.
        benchmark::DoNotOptimize(mesh.CalculatePath(points[i % 1024], points[(i + 511) % 1024]));
        ++i;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_PathPointToPoint);

void BM_RandomPath10Units(benchmark::State& state) {
    const NavMesh& mesh = BuiltArena();
    const std::vector<Vec3> points = Points(1024);
    std::mt19937 engine(3);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Holds references to the generator and the distribution, so both must outlive it. The
    // sequence runs on across iterations, so a start point that comes round again meets different
    // random numbers.
    const NavMesh::RandomSource random = [&] { return unit(engine); };
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mesh.CalculateRandomPath(points[i++ % 1024], 10.0f, random));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_RandomPath10Units);

/// Through the runtime: `range(0)` bots each ask for a path every frame; items are answered requests.
void BM_FinderRequestsPerFrame(benchmark::State& state) {
    engine::World world{1};
    engine::NavSystem& nav = world.AddSystem<engine::NavSystem>();
    nav.Build(Arena());
    const std::vector<Vec3> points = Points(1024);
    std::vector<engine::NavPathFinder*> finders;
    for (int b = 0; b < state.range(0); ++b) {
        finders.push_back(world.scenes().active().CreateObject("Bot").AddComponent<engine::NavPathFinder>());
    }
    std::int64_t answered = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        for (engine::NavPathFinder* finder : finders) {
            // The callback only counts, and it holds a reference to the counter outside the loop.
            // The index runs on across bots and frames, so neighbouring bots ask for different
            // paths.
            finder->StartPath(points[i % 1024], points[(i + 511) % 1024],
                              [&](const engine::NavPath&) { ++answered; });
            ++i;
        }
        world.Tick(1.0f / 60.0f);
    }
    state.SetItemsProcessed(answered);
}
BENCHMARK(BM_FinderRequestsPerFrame)->Arg(10)->Arg(50);

}  // namespace
