#include "engine/net/ImageDecodeWorker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/net/HeldDecoder.h"
#include "engine/net/ImageDecoder.h"
#include "engine/net/TestPictures.h"

namespace engine::net {
namespace {

using namespace std::chrono_literals;

HttpResponse Downloaded(const std::string& body) {
    HttpResponse response;
    response.result = HttpResult::Success;
    response.statusCode = 200;
    response.body.assign(body.begin(), body.end());
    return response;
}

/// Collects frame by frame (bounded) until something comes.
std::vector<ImageDecodeWorker::Decoded> CollectSoon(ImageDecodeWorker& worker) {
    for (int frame = 0; frame < 2000; ++frame) {
        auto decoded = worker.Collect();
        if (!decoded.empty())
            return decoded;
        std::this_thread::sleep_for(5ms);
    }
    return {};
}

// A decode that takes as long as it takes never holds a frame: the frames collect nothing meanwhile and
// go on, and the picture comes to them as pixels once it is ready.
TEST(ImageDecodeWorkerTest, FramesGoOnWhileAPictureDecodesOnItsOwnThread) {
    HeldDecoder held;
    ImageDecodeWorker worker(held.function());
    worker.Add(7, Downloaded(testing::InterlacedCheckerPng16(64, 32)), {});
    ASSERT_TRUE(held.WaitUntilStarted());
    for (int frame = 0; frame < 100; ++frame)
        EXPECT_TRUE(worker.Collect().empty());
    EXPECT_EQ(worker.PendingCount(), 1u);
    EXPECT_NE(held.thread(), std::this_thread::get_id());
    held.Release();
    const auto decoded = CollectSoon(worker);
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].id, 7u);
    const ImageResponse& response = decoded[0].response;
    ASSERT_TRUE(response.Succeeded()) << response.error;
    EXPECT_EQ(response.image->width, 64);
    EXPECT_EQ(response.image->height, 32);
    EXPECT_TRUE(response.http.body.empty()) << "the body goes once decoded";
    EXPECT_EQ(worker.PendingCount(), 0u);
}

// Failed downloads and broken pictures come back with their reasons, in the order they were added.
TEST(ImageDecodeWorkerTest, FailuresComeBackWithTheirReasonsInOrder) {
    ImageDecodeWorker worker;
    HttpResponse failed;
    failed.error = "connection refused";
    worker.Add(1, failed, {});
    worker.Add(2, Downloaded("<html>not a picture</html>"), {});
    worker.Add(3, Downloaded(testing::SolidPng(64, 64, 0, 255, 0)), {32, 32});
    worker.Add(4, Downloaded(testing::SolidPng(2, 2, 0, 255, 0)), {});
    std::vector<ImageDecodeWorker::Decoded> all;
    while (all.size() < 4) {
        auto some = CollectSoon(worker);
        ASSERT_FALSE(some.empty());
        all.insert(all.end(), std::make_move_iterator(some.begin()), std::make_move_iterator(some.end()));
    }
    ASSERT_EQ(all.size(), 4u);
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i].id, i + 1);
    EXPECT_EQ(all[0].response.error, "connection refused");
    EXPECT_NE(all[1].response.error.find("not an image"), std::string::npos) << all[1].response.error;
    EXPECT_NE(all[2].response.error.find("too large"), std::string::npos) << all[2].response.error;
    EXPECT_TRUE(all[3].response.Succeeded()) << all[3].response.error;
}

// A cancelled picture never comes, whether it was waiting or being decoded.
TEST(ImageDecodeWorkerTest, ACancelledPictureNeverComes) {
    HeldDecoder held;
    ImageDecodeWorker worker(held.function());
    const std::string picture = testing::SolidPng(4, 4, 255, 0, 0);
    worker.Add(1, Downloaded(picture), {});  // held in the decode
    worker.Add(2, Downloaded(picture), {});  // waiting behind it
    worker.Add(3, Downloaded(picture), {});
    ASSERT_TRUE(held.WaitUntilStarted());
    EXPECT_TRUE(worker.Cancel(1));
    EXPECT_TRUE(worker.Cancel(2));
    EXPECT_FALSE(worker.Cancel(2));
    EXPECT_FALSE(worker.Cancel(99));
    held.Release();
    const auto decoded = CollectSoon(worker);
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].id, 3u);
    EXPECT_FALSE(worker.Cancel(3)) << "already handed over";
    EXPECT_EQ(worker.PendingCount(), 0u);
}

}  // namespace
}  // namespace engine::net
