// The cost of a large downloaded picture: its decode, and what the frames that poll for it pay.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <span>
#include <string>

#include "engine/net/HttpClient.h"
#include "engine/net/ImageDecoder.h"
#include "engine/net/LoopbackServer.h"
#include "engine/net/TestPictures.h"

namespace {

using Clock = std::chrono::steady_clock;

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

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

// Frames polling for that picture from a local server until it is decoded: the longest single poll is
// what a frame waited (and how many polls took over 2 ms); its CPU time is what the frame itself did.
void BM_FramesWhileALargePictureArrives(benchmark::State& state) {
    engine::net::testing::LoopbackServer server;
    server.server().Get("/large.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(LargePicture(), "image/png");
    });
    server.Start();
    engine::net::HttpClient client;
    double longestMs = 0.0;
    double longestCpuMs = 0.0;  // the frame's own work, without the time other processes took the core
    int longPolls = 0;
    int frames = 0;
    for (auto _ : state) {
        std::optional<std::string> error;
        client.GetImage(engine::net::HttpRequest(server.Url("/large.png")),
                        [&](const engine::net::ImageResponse& r) { error = r.error; });
        while (!error) {
            const auto start = Clock::now();
            const double cpuStart = ThreadCpuMs();
            client.Poll();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            longestMs = std::max(longestMs, ms);
            longestCpuMs = std::max(longestCpuMs, ThreadCpuMs() - cpuStart);
            longPolls += ms > 2.0 ? 1 : 0;
            ++frames;
        }
        if (!error->empty())
            state.SkipWithError(error->c_str());
    }
    state.counters["longest_poll_ms"] = longestMs;
    state.counters["longest_poll_cpu_ms"] = longestCpuMs;
    state.counters["polls"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["polls_over_2ms"] = longPolls;
    state.counters["picture_kib"] = static_cast<double>(LargePicture().size()) / 1024.0;
}
BENCHMARK(BM_FramesWhileALargePictureArrives)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
