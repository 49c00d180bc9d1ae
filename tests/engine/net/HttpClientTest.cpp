/*
 * Drives HttpClient against servers inside the test process: a shared httplib server with fixed
 * routes, a raw server where the exact request text matters, and a TLS server made for one test.
 * Most tests start a request and then call Poll in a loop on the test thread until the callback
 * has stored its answer, because completions are delivered from Poll. The picture tests can put a
 * held decoder between download and completion, so they can look at the client while a decode is
 * in progress. The shared server and its hit counter are static and last for the whole suite, so
 * tests compare the counter with an earlier reading, not with zero.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/TextureLibrary.h"
#include "engine/core/World.h"
#include "engine/net/HeldDecoder.h"
#include "engine/net/HttpSystem.h"
#include "engine/net/ImageDecoder.h"
#include "engine/net/LoopbackServer.h"
#include "engine/net/RawHttpServer.h"
#include "engine/net/TestPictures.h"

namespace engine::net {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackServer;
using testing::RawHttpServer;

std::string PngBytes(int width, int height) {
    return testing::SolidPng(width, height, 255, 0, 0);  // red
}

// The route handlers capture nothing and reach the server and the counter through static members.
// They run on the server's threads while the test body runs on its own, so whatever both sides
// change has to be atomic.
class HttpClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = new LoopbackServer();
        auto& s = server_->server();
        s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        // The digits in the path choose both the status and the body: /status/404 answers 404 with
        // "body of 404".
        s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            if (res.status != 204)  // a 204 with a body would break the kept-alive connection
                res.set_content("body of " + std::string(req.matches[1]), "text/plain");
        });
        s.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            std::string names;
            for (const auto& [name, value] : req.headers)
                names += name + "=" + value + ";";
            res.set_content(names, "text/plain");
        });
        s.Get("/count", [](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            res.set_content("counted", "text/plain");
        });
        s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Lasts about 3 seconds (300 steps of 10 ms), far beyond the 200 ms a test allows.
            // Sleeping in short steps and checking stopping() each time lets the handler end early
            // at shutdown instead of sleeping out the rest.
            for (int i = 0; i < 300 && !server_->stopping(); ++i)
                std::this_thread::sleep_for(10ms);
            res.set_content("late", "text/plain");
        });
        s.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            // Sent with a Content-Length, so a client can learn the size before any of the body
            // arrives. The chunked route below gives no length, so there the limit can only be
            // noticed by counting bytes as they come.
            res.set_content(std::string(64 * 1024, 'x'), "application/octet-stream");
        });
        s.Get("/huge-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [](std::size_t, httplib::DataSink& sink) {
                                                 const std::string block(4096, 'y');
                                                 // 16 blocks of 4096 bytes make 65536, the same size
                                                 // as /huge, so one test can hold both routes to the
                                                 // same numbers.
                                                 for (int i = 0; i < 16; ++i) {
                                                     // The write fails once the client has gone, for
                                                     // example after its body limit was reached.
                                                     // Returning false then ends the response.
                                                     if (!sink.write(block.data(), block.size()))
                                                         return false;
                                                 }
                                                 sink.done();
                                                 return true;
                                             });
        });
        s.Get("/image.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(PngBytes(3, 2), "image/png");
        });
        s.Get("/big.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(PngBytes(64, 64), "image/png");
        });
        s.Get("/large.png", [](const httplib::Request&, httplib::Response& res) {
            // Built on the first request and reused afterwards. Initialisation of a local static
            // is thread-safe, so handlers on several server threads can share it.
            static const std::string picture = testing::InterlacedCheckerPng16(2048, 2048);
            res.set_content(picture, "image/png");
        });
        s.Get("/garbage.png", [](const httplib::Request&, httplib::Response& res) {
            // The content type claims a PNG while the body is HTML, so only a look at the bytes
            // themselves can reject it.
            res.set_content("<html>not a picture</html>", "image/png");
        });
        // Comes after every route is registered, so no request is served while the route table is
        // still changing.
        server_->Start();
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    static std::string Url(const std::string& path) { return server_->Url(path); }

    /// Polls like the frame loop until `done` holds (bounded, so a broken client fails instead of hanging).
    template <class Pred>
    static bool PollUntil(HttpClient& client, Pred done) {
        // 2000 rounds of 5 ms give at least 10 seconds. The condition is checked right after Poll,
        // so an answer delivered in this round ends the wait without another sleep.
        for (int frame = 0; frame < 2000; ++frame) {
            client.Poll();
            if (done())
                return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    static HttpResponse GetAndWait(HttpClient& client, HttpRequest request) {
        std::optional<HttpResponse> got;
        // The callback runs inside Poll on this same thread, so the local optional needs no lock.
        // It stores a copy because the response is only passed by reference.
        client.Get(std::move(request), [&](const HttpResponse& r) { got = r; });
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        // After a time-out the caller gets a default HttpResponse and goes on to its own checks.
        EXPECT_TRUE(PollUntil(client, [&] { return got.has_value(); }));
        return got.value_or(HttpResponse{});
    }

    static inline LoopbackServer* server_ = nullptr;
    // Incremented by handler threads and read by the test thread, hence atomic. It is never reset.
    static inline std::atomic<int> hits_{0};
};

TEST_F(HttpClientTest, CompletionRunsOnlyFromALaterPoll) {
    HttpClient client;
    bool called = false;
    client.Get(HttpRequest(Url("/hello")), [&](const HttpResponse& r) {
        called = true;
        EXPECT_EQ(r.Text(), "hello");
    });
    // No Poll has run yet, so this holds however quickly the server answers. The request counts as
    // pending until its completion has been delivered.
    EXPECT_FALSE(called);
    EXPECT_EQ(client.PendingCount(), 1u);
    // Even a refused request answers from Poll, never inside Get.
    bool refusedCalled = false;
    client.Get(HttpRequest("ftp://example.com/"), [&](const HttpResponse&) { refusedCalled = true; });
    EXPECT_FALSE(refusedCalled);
    ASSERT_TRUE(PollUntil(client, [&] { return called && refusedCalled; }));
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST_F(HttpClientTest, StatusCodesAndBodiesComeBack) {
    struct Case {
        int status;
        HttpResult result;
    };
    // 201 and 204 show that success covers more than 200. The 204 case has no body, so its text
    // isn't compared below.
    const Case cases[] = {{200, HttpResult::Success},
                          {204, HttpResult::Success},
                          {201, HttpResult::Success},
                          {404, HttpResult::HttpError},
                          {500, HttpResult::HttpError}};
    HttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const HttpResponse r = GetAndWait(client, HttpRequest(Url("/status/" + std::to_string(c.status))));
        EXPECT_EQ(r.statusCode, c.status);
        EXPECT_EQ(r.result, c.result);
        if (c.status != 204) {
            EXPECT_EQ(r.Text(), "body of " + std::to_string(c.status));
        }
        // The error text is empty exactly when the result is Success, so an HTTP error such as 404
        // must carry a message as well as its body.
        EXPECT_EQ(r.error.empty(), c.result == HttpResult::Success);
    }
}

TEST_F(HttpClientTest, HeadersGoOutInOrderAndEmptyValuesAreNotSent) {
    // The raw server keeps the request text as it was sent, which is what the order checks need. A
    // parsed header map would not preserve the order.
    RawHttpServer raw("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    HttpRequest request(raw.Url());
    // The empty headers sit between and after the filled ones, so leaving them out must not
    // disturb the order of the rest.
    request.AddHeader("x-functions-key", "key1").AddHeader("_uid", "").AddHeader("new-user", "true");
    request.AddHeader("_devid", "dev").AddHeader("_tag", "");
    HttpClient client;
    const HttpResponse r = GetAndWait(client, request);
    EXPECT_EQ(r.Text(), "ok");
    const std::string& sent = raw.request();
    // Searching for name, value and line end together proves the whole header line. The offsets
    // found then give the order on the wire.
    const auto key = sent.find("x-functions-key: key1\r\n");
    const auto user = sent.find("new-user: true\r\n");
    const auto dev = sent.find("_devid: dev\r\n");
    ASSERT_NE(key, std::string::npos) << sent;
    ASSERT_NE(user, std::string::npos) << sent;
    ASSERT_NE(dev, std::string::npos) << sent;
    EXPECT_LT(key, user);
    EXPECT_LT(user, dev);
    // Only the name is searched for, so a header line sent with an empty value would be found too.
    EXPECT_EQ(sent.find("_uid"), std::string::npos) << sent;
    EXPECT_EQ(sent.find("_tag"), std::string::npos) << sent;
}

TEST_F(HttpClientTest, MalformedRequestsAreRefusedAndNeverSent) {
    // Other tests may already have raised the counter, so the checks below are relative to this
    // reading.
    const int before = hits_;
    const std::vector<HttpRequest> bad = [] {
        std::vector<HttpRequest> out;
        // A CR LF inside a value would end the header line and turn the rest into a second header,
        // "Injected: yes".
        out.push_back(HttpRequest(Url("/count")).AddHeader("x-key", "a\r\nInjected: yes"));
        out.push_back(HttpRequest(Url("/count")).AddHeader("x-key", "line\nbreak"));
        out.push_back(HttpRequest(Url("/count")).AddHeader("bad name", "v"));
        // Every control character, not only line breaks: TAB, VT, ESC, DEL, NUL.
        for (const char* value : {"a\tb", "a\vb", "a\x1b[2Jb", "a\x7f", "\x01"})
            out.push_back(HttpRequest(Url("/count")).AddHeader("x-key", value));
        // The length is given because a string built from the literal alone would stop at the NUL
        // and hold just "a".
        out.push_back(HttpRequest(Url("/count")).AddHeader("x-key", std::string("a\0b", 3)));
        out.push_back(HttpRequest("file:///etc/passwd"));
        // In a request line a space ends the target, so an unescaped one in the URL would cut it
        // short.
        out.push_back(HttpRequest(Url("/count?a b")));
        return out;
    }();
    HttpClient client;
    for (const HttpRequest& request : bad) {
        SCOPED_TRACE(request.url);
        const HttpResponse r = GetAndWait(client, request);
        EXPECT_EQ(r.result, HttpResult::Refused);
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(HttpClient::GetBlocking(request).result, HttpResult::Refused);
    }
    EXPECT_EQ(hits_, before);
    // The same route with no bad header raises the counter by one. This proves that the counter
    // would have moved if a refused request had been sent.
    EXPECT_EQ(GetAndWait(client, HttpRequest(Url("/count"))).result, HttpResult::Success);
    EXPECT_EQ(hits_, before + 1);
}

TEST_F(HttpClientTest, SlowServerHitsTheTimeOut) {
    HttpRequest request(Url("/slow"));
    // Well under the roughly 3 seconds the route takes, so the time-out comes first on both the
    // polled and the blocking path.
    request.timeout = 200ms;
    HttpClient client;
    const HttpResponse polled = GetAndWait(client, request);
    EXPECT_EQ(polled.result, HttpResult::TimedOut);
    EXPECT_FALSE(polled.error.empty());
    EXPECT_EQ(HttpClient::GetBlocking(request).result, HttpResult::TimedOut);
}

TEST_F(HttpClientTest, HugeBodyHitsTheLimit) {
    HttpClient client;
    for (const char* path : {"/huge", "/huge-chunked"}) {
        SCOPED_TRACE(path);
        HttpRequest request(Url(path));
        // 16 KiB is below the 64 KiB body, so the request fails and the part already received must
        // not be handed over.
        request.maxBodyBytes = 16 * 1024;
        const HttpResponse r = GetAndWait(client, request);
        EXPECT_EQ(r.result, HttpResult::BodyTooLarge);
        EXPECT_TRUE(r.body.empty());
        // With room for 128 KiB the same route delivers all 65536 bytes, which shows that the
        // limit caused the failure above.
        request.maxBodyBytes = 128 * 1024;
        EXPECT_EQ(GetAndWait(client, request).body.size(), 64u * 1024u);
    }
}

TEST_F(HttpClientTest, BlockingGetForTheConnectivityProbe) {
    const HttpResponse ok = HttpClient::GetBlocking(HttpRequest(Url("/hello")));
    EXPECT_TRUE(ok.Succeeded());
    EXPECT_EQ(ok.statusCode, 200);
    EXPECT_EQ(ok.Text(), "hello");

    // A port nobody listens on: no answer, status 0.
    RawHttpServer* closed = new RawHttpServer("");
    // The URL has to be read while the server still exists. Deleting the server then leaves the
    // port without a listener.
    const std::string deadUrl = closed->Url();
    delete closed;
    HttpRequest dead(deadUrl);
    dead.connectTimeout = 500ms;
    const HttpResponse none = HttpClient::GetBlocking(dead);
    EXPECT_EQ(none.statusCode, 0);
    // Which failure comes back is left open; the fixed points are status 0 and a result other than
    // Success.
    EXPECT_NE(none.result, HttpResult::Success);
}

TEST_F(HttpClientTest, ImageDecodesIntoATextureAndGarbageDoesNot) {
    HttpClient client;
    TextureLibrary library;
    std::optional<ImageResponse> good;
    std::optional<ImageResponse> garbage;
    std::optional<ImageResponse> tooBig;
    // All three pictures are in flight together and may finish in any order, so the wait below
    // asks for all of them.
    client.GetTexture(HttpRequest(Url("/image.png")), library, "promo",
                      [&](const ImageResponse& r) { good = r; });
    client.GetTexture(HttpRequest(Url("/garbage.png")), library, "junk",
                      [&](const ImageResponse& r) { garbage = r; });
    // The picture is 64 x 64 and the limit 32 x 32, so it is refused for its size although it is a
    // valid PNG.
    client.GetTexture(
        HttpRequest(Url("/big.png")), library, "big", [&](const ImageResponse& r) { tooBig = r; },
        ImageLimits{32, 32});
    ASSERT_TRUE(PollUntil(client, [&] { return good && garbage && tooBig; }));

    ASSERT_TRUE(good->Succeeded()) << good->error;
    const auto* entry = library.Find("promo");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->image->width, 3);
    EXPECT_EQ(entry->image->height, 2);
    // Four bytes per pixel: 3 x 2 x 4 = 24. The first byte is the red channel of the first pixel,
    // which PngBytes sets to 255.
    EXPECT_EQ(entry->image->rgba.size(), 3u * 2u * 4u);
    EXPECT_EQ(entry->image->rgba[0], 255);

    EXPECT_FALSE(garbage->Succeeded());
    EXPECT_NE(garbage->error.find("not an image"), std::string::npos) << garbage->error;
    // A failed decode must leave no entry under the requested name.
    EXPECT_FALSE(library.Has("junk"));
    EXPECT_FALSE(tooBig->Succeeded());
    EXPECT_NE(tooBig->error.find("too large"), std::string::npos) << tooBig->error;
    EXPECT_FALSE(library.Has("big"));
}

// A large picture (2048 x 2048, interlaced, 16 bits a channel) decodes while the frames go on: with its
// decode held back, other requests still complete frame by frame; let go, it reaches the library as
// pixels, through a frame's Poll on this thread.
TEST_F(HttpClientTest, ALargePictureDecodesWhileFramesGoOn) {
    // Declared before the client so that it is destroyed after it: the decode function keeps a
    // pointer to this object and runs on another thread.
    HeldDecoder held;
    HttpClient client(held.function());
    TextureLibrary library;
    std::optional<ImageResponse> picture;
    std::thread::id completedOn;
    client.GetTexture(HttpRequest(Url("/large.png")), library, "promo", [&](const ImageResponse& r) {
        picture = r;
        completedOn = std::this_thread::get_id();
    });
    // Polls until the decode has begun. WaitUntilStarted would block this thread and stop the
    // frames the test is about.
    ASSERT_TRUE(PollUntil(client, [&] { return held.started(); }));
    for (int request = 0; request < 3; ++request)
        EXPECT_EQ(GetAndWait(client, HttpRequest(Url("/hello"))).Text(), "hello") << "a frame waited";
    EXPECT_FALSE(picture.has_value());
    // The three small requests are finished, so the one left is the picture: a request still
    // counts as pending while it decodes.
    EXPECT_EQ(client.PendingCount(), 1u);
    held.Release();
    ASSERT_TRUE(PollUntil(client, [&] { return picture.has_value(); }));
    EXPECT_EQ(completedOn, std::this_thread::get_id());
    ASSERT_TRUE(picture->Succeeded()) << picture->error;
    const auto* entry = library.Find("promo");
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->image->width, 2048);
    ASSERT_EQ(entry->image->height, 2048);
    // The source has 16 bits a channel but the result has one byte each: 2048 x 2048 x 4 =
    // 16777216 bytes.
    EXPECT_EQ(entry->image->rgba.size(), 2048u * 2048u * 4u);
    // The last pixel of the last row, so the decode must have filled the picture right to its far
    // corner.
    EXPECT_EQ(entry->image->Pixel(2047, 2047)[3], 255) << "opaque";
    EXPECT_EQ(client.PendingCount(), 0u);
}

// A picture cancelled while it decodes never completes.
TEST_F(HttpClientTest, APictureCancelledWhileItDecodesNeverCompletes) {
    HeldDecoder held;
    HttpClient client(held.function());
    bool called = false;
    const RequestId id =
        client.GetImage(HttpRequest(Url("/image.png")), [&](const ImageResponse&) { called = true; });
    ASSERT_TRUE(PollUntil(client, [&] { return held.started(); }));
    // The first call finds the request although its download is over. The second returns false
    // because the id is no longer known.
    EXPECT_TRUE(client.Cancel(id));
    EXPECT_FALSE(client.Cancel(id));
    held.Release();
    // About 100 ms of frames gives the released decode time to finish, so a completion that was
    // still coming would show up.
    for (int frame = 0; frame < 20; ++frame) {
        client.Poll();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_FALSE(called);
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST_F(HttpClientTest, OperationsAndTheSystemPollOncePerFrame) {
    HttpSystem system;
    World world;
    // Start and StartImage take no callback. They return a shared state whose done flag and
    // response are filled in later.
    auto text = system.client().Start(HttpRequest(Url("/hello")));
    auto image = system.client().StartImage(HttpRequest(Url("/image.png")));
    EXPECT_FALSE(text->done);
    for (int frame = 0; frame < 2000 && !(text->done && image->done); ++frame) {
        // The test never calls Poll itself, so both operations can finish only if the system's
        // frame hook polls the client.
        system.OnBeforeUpdate(world);
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(text->done && image->done);
    EXPECT_EQ(text->response.Text(), "hello");
    EXPECT_TRUE(image->response.Succeeded());
}

TEST_F(HttpClientTest, CancelledRequestNeverCompletes) {
    HttpClient client;
    bool called = false;
    const RequestId id = client.Get(HttpRequest(Url("/hello")), [&](const HttpResponse&) { called = true; });
    // No Poll has run since Get, so the completion can't have been delivered before the cancel.
    EXPECT_TRUE(client.Cancel(id));
    EXPECT_FALSE(client.Cancel(id));
    for (int frame = 0; frame < 20; ++frame)
        client.Poll();
    EXPECT_FALSE(called);
    EXPECT_EQ(client.PendingCount(), 0u);
}

// Uses no fixture because it needs its own TLS server, with a key and certificate generated for
// this run.
TEST(HttpsTest, SelfSignedCertificateIsRejected) {
    const auto folder = std::filesystem::path(TI_TEST_BINARY_DIR) / "https-test";
    std::filesystem::create_directories(folder);
    const auto cert = folder / "cert.pem";
    const auto key = folder / "key.pem";
    const std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " + key.string() +
        " -out " + cert.string() + " >/dev/null 2>&1";
    // A machine without a working openssl command skips the test instead of failing it.
    if (std::system(command.c_str()) != 0)
        GTEST_SKIP() << "openssl cannot make a test certificate";
    httplib::SSLServer server(cert.c_str(), key.c_str());
    ASSERT_TRUE(server.is_valid());
    server.Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("secret", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    // Waits until the server is listening, so that the later stop() acts on a running server and
    // the thread can be joined.
    while (!server.is_running())
        std::this_thread::sleep_for(1ms);

    const HttpResponse r =
        HttpClient::GetBlocking(HttpRequest("https://127.0.0.1:" + std::to_string(port) + "/"));
    // Stopping comes first because listen_after_bind returns only after it. Both steps come before
    // the checks, since destroying a thread that is still joinable ends the process.
    server.stop();
    thread.join();
    EXPECT_EQ(r.result, HttpResult::NetworkError);
    // The server would answer "secret", so an empty body shows that nothing was taken from a
    // connection whose certificate failed.
    EXPECT_TRUE(r.body.empty());
    EXPECT_FALSE(r.error.empty());
}

}  // namespace
}  // namespace engine::net
