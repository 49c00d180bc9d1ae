#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace {

// A component that does a little work in both update phases, as most of the game's components do.
class Busy : public engine::Component {
public:
    float value = 0.0f;

protected:
    void Update() override { value += time().deltaTime; }
    void LateUpdate() override { value *= 0.999f; }
};

class Waiter : public engine::Component {
public:
    int resumed = 0;
    engine::Routine Wait() {
        for (;;) {
            co_await engine::wait::NextFrame{};
            ++resumed;
        }
    }

protected:
    void Start() override { StartRoutine(Wait()); }
};

// One frame of 1,000 objects with 5 components each: the update and late-update dispatch.
void BM_FrameOfThousandObjects(benchmark::State& state) {
    engine::World world(1);
    for (int i = 0; i < 1000; ++i) {
        engine::Object& object = world.scenes().active().CreateObject("o");
        for (int c = 0; c < 5; ++c)
            object.AddComponent<Busy>();
    }
    world.Tick(1.0f / 60.0f);
    for (auto _ : state)
        world.Tick(1.0f / 60.0f);
    state.counters["components"] = 5000;
}
BENCHMARK(BM_FrameOfThousandObjects)->Unit(benchmark::kMicrosecond);

// 10,000 routines waiting for the next frame, all resumed in one frame.
void BM_ResumeTenThousandRoutines(benchmark::State& state) {
    engine::World world(1);
    for (int i = 0; i < 10000; ++i)
        world.scenes().active().CreateObject("r").AddComponent<Waiter>();
    world.Tick(1.0f / 60.0f);
    for (auto _ : state)
        world.Tick(1.0f / 60.0f);
    state.counters["routines"] = 10000;
}
BENCHMARK(BM_ResumeTenThousandRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
