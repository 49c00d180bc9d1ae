// What the text service costs a runtime at start: loading the default font into an atlas, and the
// glyphs the home screen's labels need.

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

#include "engine/text/FontAtlas.h"
#include "engine/text/TextLayout.h"

namespace {

// The labels a new player's home screen lays out.
constexpr std::array<std::string_view, 9> kHomeLabels = {
    "TUMBLE ISLES", "Your nickname", "Rookie", "<", ">", "Pick your colour", "PLAY", "LEVEL 1", "7/10",
};

void BM_FontAtlasLoad(benchmark::State& state) {
    for (auto _ : state) {
        auto atlas = engine::FontAtlas::Load(std::string(engine::FontAtlas::kDefaultFontPath));
        if (!atlas) {
            state.SkipWithError("no default font");
            return;
        }
        benchmark::DoNotOptimize(atlas->image().rgba.data());
    }
}
BENCHMARK(BM_FontAtlasLoad)->Unit(benchmark::kMillisecond);

void BM_FontAtlasLoadAndLayOutHome(benchmark::State& state) {
    engine::TextStyle style;
    style.size = 40.0f;
    for (auto _ : state) {
        auto atlas = engine::FontAtlas::Load(std::string(engine::FontAtlas::kDefaultFontPath));
        if (!atlas) {
            state.SkipWithError("no default font");
            return;
        }
        const engine::TextLayout layout(*atlas);
        for (const std::string_view label : kHomeLabels)
            benchmark::DoNotOptimize(layout.Layout(label, style).quads.data());
        benchmark::DoNotOptimize(atlas->image().rgba.data());
    }
}
BENCHMARK(BM_FontAtlasLoadAndLayOutHome)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
