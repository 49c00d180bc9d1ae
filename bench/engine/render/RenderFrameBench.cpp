/*
 * Measures what one frame of a full match costs the calling thread, apart from the time the driver
 * then needs to finish it. BuildMatch fills the active scene, using Part for each primitive.
 * BM_RenderMatchFrame opens a hidden window, gives a new world a RenderSystem bound to it, builds
 * the match and ticks it for half a second. The timed loop then renders without ticking, so game
 * time stands still between measured frames. Totals become per-frame averages once the loop ends.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Trail.h"
#include "engine/render/Window.h"
#include "engine/render/WorldText.h"
#include "engine/text/FlagSheet.h"
#include "engine/text/TextResources.h"

namespace {

using engine::MeshShape;
using engine::Vec3;
using engine::Vec4;

// The position is local to the parent; a null parent makes a root object. Returning the renderer
// lets callers set shape-specific fields such as roundness, or reach the new object to hang more
// parts on it.
engine::MeshRenderer& Part(engine::World& world, engine::Object* parent, MeshShape shape, const Vec3& size,
                           const Vec3& position, const Vec4& color) {
    engine::Object& o = world.scenes().active().CreateObject("Part", parent);
    o.transform().SetLocalPosition(position);
    auto* r = o.AddComponent<engine::MeshRenderer>();
    r->shape = shape;
    r->size = size;
    r->SetColor(color);
    return *r;
}

// A match as the game draws it: the island arena and 15 characters, each a rig of primitives with a
// blob shadow and a name label with a flag.
void BuildMatch(engine::World& world) {
    engine::Scene& scene = world.scenes().active();
    engine::Object& cam = scene.CreateObject("Camera");
    cam.transform().SetPosition({0.0f, 13.0f, -15.0f});
    cam.transform().LookAt({0.0f, 0.0f, 0.5f});
    cam.AddComponent<engine::Camera>()->fieldOfView = 50.0f;
    scene.CreateObject("Sun").AddComponent<engine::Light>()->transform().SetEulerAngles({50.0f, 35.0f, 0.0f});

    Part(world, nullptr, MeshShape::Plane, {120.0f, 1.0f, 120.0f}, {0.0f, -1.2f, 0.0f},
         {0.18f, 0.55f, 0.85f, 1.0f});
    // Centred at y -1 with height 2, the island has its top at y 0, which is the ground level for
    // the heights below.
    Part(world, nullptr, MeshShape::RoundedBox, {18.0f, 2.0f, 18.0f}, {0.0f, -1.0f, 0.0f},
         {0.45f, 0.78f, 0.35f, 1.0f})
        .roundness = 0.4f;
    const Vec4 wall{0.95f, 0.72f, 0.45f, 1.0f};
    // The far wall spans z 8.5 to 9, flush with the island's edge, and the 17-long side walls end
    // at its inner face. The camera's side stays open.
    Part(world, nullptr, MeshShape::RoundedBox, {18.0f, 0.6f, 0.5f}, {0.0f, 0.3f, 8.75f}, wall);
    Part(world, nullptr, MeshShape::RoundedBox, {0.5f, 0.6f, 17.0f}, {8.75f, 0.3f, 0.0f}, wall);
    Part(world, nullptr, MeshShape::RoundedBox, {0.5f, 0.6f, 17.0f}, {-8.75f, 0.3f, 0.0f}, wall);

    auto* text = engine::TextResources::Install(world);
    // Without text resources or a flag sheet the labels are still created, with flag index 0.
    const auto* flags = text != nullptr ? text->sheets().Find(engine::FlagSheet::kName) : nullptr;
    const char* names[] = {"Ana", "Bo",  "Cai", "Dee", "Eli", "Fay", "Gus", "Hana",
                           "Ivo", "Jun", "Kai", "Lea", "Max", "Nia", "Oli"};
    for (int i = 0; i < 15; ++i) {
        // Fifteen steps of 24 degrees on a circle of radius 6: i = 0 stands at (6, 0.8, 0), i = 5
        // at about (-3, 0.8, 5.2).
        const float angle = static_cast<float>(i) / 15.0f * 6.2831853f;
        const Vec3 at{std::cos(angle) * 6.0f, 0.8f, std::sin(angle) * 6.0f};
        // Every channel stays within 0 to 1: red 0.3 to 0.6, green 0.4 to 0.8, blue from 0.9 down
        // to 0.2 at i = 14.
        const Vec4 color{0.3f + 0.05f * static_cast<float>(i % 7), 0.4f + 0.1f * static_cast<float>(i % 5),
                         0.9f - 0.05f * static_cast<float>(i), 1.0f};
        engine::MeshRenderer& body = Part(world, nullptr, MeshShape::Capsule, {0.9f, 1.6f, 0.9f}, at, color);
        engine::Object* o = &body.object();
        // The target is at the body's own height, so the body turns without tilting.
        o->transform().LookAt({0.0f, 0.8f, 0.0f});
        // Mirrors four parts across x, giving nine renderers per character with the body: 135 for
        // all, 140 with the arena.
        for (float side : {-1.0f, 1.0f}) {
            Part(world, o, MeshShape::Sphere, Vec3{0.22f}, {0.16f * side, 0.35f, 0.38f}, Vec4{1.0f});
            Part(world, o, MeshShape::Sphere, Vec3{0.11f}, {0.16f * side, 0.35f, 0.47f},
                 {0.05f, 0.05f, 0.08f, 1.0f});
            Part(world, o, MeshShape::Sphere, Vec3{0.28f}, {0.55f * side, -0.1f, 0.0f}, color);
            Part(world, o, MeshShape::RoundedBox, {0.3f, 0.2f, 0.45f}, {0.22f * side, -0.75f, 0.08f},
                 {0.2f, 0.2f, 0.25f, 1.0f});
        }
        auto* blob = o->AddComponent<engine::BlobShadow>();
        blob->radius = 0.85f;
        auto* trail = o->AddComponent<engine::Trail>();
        trail->width = 0.25f;
        engine::Object& label = scene.CreateObject("Label", o);
        label.transform().SetLocalPosition({0.0f, 1.4f, 0.0f});
        auto* t = label.AddComponent<engine::WorldText>();
        // Multiplies before taking the remainder: i = 3 asks for cell 21, wrapped to the sheet's
        // size.
        const int flag = flags != nullptr ? i * 7 % flags->cellCount() : 0;
        t->text = "<sprite=\"flags\" index=" + std::to_string(flag) + "> " + names[i];
        t->size = 0.5f;
        t->outlineWidth = 0.05f;
    }
}

void BM_RenderMatchFrame(benchmark::State& state) {
    // The final 0 keeps a driver already set in the environment. SDL reads the variable when video
    // starts, so this precedes the window.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Window::Settings settings;
    settings.width = 1280;
    settings.height = 720;
    settings.hidden = true;
    settings.vsync = false;
    std::string error;
    auto window = engine::Window::Create(settings, &error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    auto world = std::make_unique<engine::World>(1);
    auto& render = world->AddSystem<engine::RenderSystem>(*window);
    BuildMatch(*world);
    for (int i = 0; i < 30; ++i)
        world->Tick(1.0f / 60.0f);  // wake everything, upload meshes and textures, lay out labels
    // Software GL is bound by filling pixels in the driver's threads: the time to build and submit a frame
    // on the game's thread is what the runtime's code decides, so it is reported apart from the wait.
    using Clock = std::chrono::steady_clock;
    double submitSeconds = 0.0;
    double waitSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        render.Render(*world);
        const auto t1 = Clock::now();
        // Draining each frame here keeps its leftover work out of the next frame's submit time.
        render.WaitForGpu();
        const auto t2 = Clock::now();
        submitSeconds += std::chrono::duration<double>(t1 - t0).count();
        waitSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double frames = static_cast<double>(state.iterations());
    // Seconds to milliseconds per frame: 0.5 s over 250 frames gives 2 ms.
    state.counters["frame_cpu_ms"] = frames > 0.0 ? submitSeconds * 1e3 / frames : 0.0;
    state.counters["driver_wait_ms"] = frames > 0.0 ? waitSeconds * 1e3 / frames : 0.0;
    state.counters["draw_calls"] = render.stats().drawCalls;
    state.counters["triangles"] = render.stats().triangles;
    state.counters["mesh_instances"] = render.stats().meshInstances;
    state.counters["labels"] = render.stats().labels;
    // Saved after the loop, so writing the picture adds nothing to the times.
    if (const char* path = std::getenv("TI_BENCH_SCREENSHOT"))
        render.SaveScreenshot(path);
    // Ends the world while the window its render system refers to still exists; render dangles
    // from here on.
    world.reset();
}
// Wall time drives the iteration count, because work in the driver's threads is missing from this
// thread's CPU time.
BENCHMARK(BM_RenderMatchFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
