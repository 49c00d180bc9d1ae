// The cost of a large downloaded picture: its decode, and what the frames that poll for it pay.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <span>
#include <string>

#include "engine/net/HttpClient.h"
#include "engine/net/ImageDecoder.h"
#include "engine/net/LoopbackServer.h"
#include "engine/net/TestPictures.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string& LargePicture() {
    static const std::string picture = engine::net::testing::InterlacedCheckerPng16(2048, 2048);
    return picture;
}

// The decode alone, wherever it runs: 2048 x 2048, interlaced, 16 bits a channel.
void BM_DecodeLargeInterlacedPng(benchmark::State& state) {
    const auto& picture = LargePicture();
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(picture.data()), picture.size());
    for (auto _ : state) {
        auto image = engine::net::ImageDecoder::Decode(bytes, {});
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_DecodeLargeInterlacedPng)->Unit(benchmark::kMillisecond);

// Frames polling for that picture from a local server until it is a texture's pixels: the longest single
// poll is what a frame waited.
void BM_FramesWhileALargePictureArrives(benchmark::State& state) {
    engine::net::testing::LoopbackServer server;
    server.server().Get("/large.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(LargePicture(), "image/png");
    });
    server.Start();
    engine::net::HttpClient client;
    double longestMs = 0.0;
    int frames = 0;
    for (auto _ : state) {
        std::optional<std::string> error;
        client.GetImage(engine::net::HttpRequest(server.Url("/large.png")),
                        [&](const engine::net::ImageResponse& r) { error = r.error; });
        while (!error) {
            const auto start = Clock::now();
            client.Poll();
            longestMs =
                std::max(longestMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            ++frames;
        }
        if (!error->empty())
            state.SkipWithError(error->c_str());
    }
    state.counters["longest_poll_ms"] = longestMs;
    state.counters["polls"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FramesWhileALargePictureArrives)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
