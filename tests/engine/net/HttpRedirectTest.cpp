/*
 * Checks redirects at two levels: through HttpClient against two live loopback servers, and
 * directly on HttpRedirect with invented answers and clock readings. In the live tests one server
 * sends the redirects, and the landing routes on both servers store the headers they receive in a
 * list shared with the test thread under a mutex. The direct tests pass Follow an answer, a
 * location and a time; it either fills in the next request or turns the answer into a refusal or a
 * time-out.
 */
#include "engine/net/HttpRedirect.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/net/LoopbackServer.h"

namespace engine::net {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackServer;

/// Two hosts as the client tells hosts apart (another port is another origin): the backend, which sends
/// redirects, and another host, which records what reaches it.
class HostileRedirectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        backend_ = new LoopbackServer();
        other_ = new LoopbackServer();
        other_->server().Get("/loot", [](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.set_content("other host", "text/plain");
        });
        other_->Start();
        auto& s = backend_->server();
        s.Get("/away", [](const httplib::Request&, httplib::Response& res) {
            // The URL is built when the request arrives, by which time the other server has been
            // started. It is absolute, so it names the other port.
            res.set_redirect(other_->Url("/loot"), 302);
        });
        // The location is only a path, so the client has to resolve it against the URL it asked
        // for.
        s.Get("/here",
              [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/landing", 307); });
        s.Get("/landing", [](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.set_content("same host", "text/plain");
        });
        s.Get("/file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd", 302);
        });
        s.Get("/gopher", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("gopher://127.0.0.1/", 301);
        });
        // Each answer points back to the same route, so only the client's own hop limit can end
        // the chain.
        s.Get("/loop",
              [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop", 302); });
        backend_->Start();
    }
    static void TearDownTestSuite() {
        delete backend_;
        delete other_;
        backend_ = other_ = nullptr;
    }
    void SetUp() override {
        // Handler threads write to this list, so even clearing it takes the lock. Starting empty
        // lets each test count exactly what arrived.
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.clear();
    }

    static void Record(const httplib::Request& req) {
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.push_back(req.headers);
    }
    // Returns a copy, so a test can go through the headers without holding the lock.
    static std::vector<httplib::Headers> Seen() {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }

    /// The request as the SDK sends it: keys and ids in custom headers.
    static HttpRequest WithSecrets(const std::string& path) {
        HttpRequest request(backend_->Url(path));
        request.AddHeader("x-functions-key", "secret-key")
            .AddHeader("_uid", "user-1")
            .AddHeader("_devid", "dev-1")
            .AddHeader("new-user", "true");
        return request;
    }

    static HttpResponse Polled(const HttpRequest& request) {
        HttpClient client;
        std::optional<HttpResponse> got;
        client.Get(request, [&](const HttpResponse& r) { got = r; });
        // At least 4 seconds of frames (2000 of 2 ms) before giving up. After that the check below
        // fails and a default response is returned.
        for (int frame = 0; frame < 2000 && !got; ++frame) {
            client.Poll();
            std::this_thread::sleep_for(2ms);
        }
        EXPECT_TRUE(got.has_value());
        return got.value_or(HttpResponse{});
    }

    static inline LoopbackServer* backend_ = nullptr;
    static inline LoopbackServer* other_ = nullptr;
    static inline std::mutex mutex_;
    static inline std::vector<httplib::Headers> seen_;
};

TEST_F(HostileRedirectTest, AnotherHostGetsTheRequestButNoneOfItsHeaders) {
    for (bool blocking : {false, true}) {
        SCOPED_TRACE(blocking ? "blocking" : "polled");
        // GoogleTest calls SetUp once per test, not once per pass. Without this call the second
        // pass would find two recorded requests and fail the size check.
        SetUp();
        const HttpRequest request = WithSecrets("/away");
        const HttpResponse response = blocking ? HttpClient::GetBlocking(request) : Polled(request);
        ASSERT_TRUE(response.Succeeded()) << response.error;
        EXPECT_EQ(response.Text(), "other host");
        const auto seen = Seen();
        // /away records nothing, so the single entry is the request that reached the other host.
        ASSERT_EQ(seen.size(), 1u);
        for (const char* name : {"x-functions-key", "_uid", "_devid", "new-user"})
            EXPECT_EQ(seen[0].count(name), 0u) << name << " reached the other host";
    }
}

TEST_F(HostileRedirectTest, TheSameHostKeepsTheHeaders) {
    const HttpResponse response = Polled(WithSecrets("/here"));
    ASSERT_TRUE(response.Succeeded()) << response.error;
    EXPECT_EQ(response.Text(), "same host");
    const auto seen = Seen();
    // Only /landing records on this server, so the one entry shows the headers as they were after
    // the redirect.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].find("x-functions-key")->second, "secret-key");
    EXPECT_EQ(seen[0].find("_uid")->second, "user-1");
}

TEST_F(HostileRedirectTest, RedirectsOutsideTheWebOrWithoutEndAreRefused) {
    struct Case {
        const char* path;
        const char* reason;
    };
    for (const Case& c : {Case{"/file", "not http or https"}, Case{"/gopher", "not http or https"},
                          Case{"/loop", "more than 5 redirects"}}) {
        SCOPED_TRACE(c.path);
        // Both requests are made while this list is built, so the polled and the blocking answer
        // exist before the first check runs.
        for (const HttpResponse& response :
             {Polled(WithSecrets(c.path)), HttpClient::GetBlocking(WithSecrets(c.path))}) {
            EXPECT_EQ(response.result, HttpResult::Refused);
            EXPECT_NE(response.error.find(c.reason), std::string::npos) << response.error;
            EXPECT_TRUE(response.body.empty());
        }
    }
    // No refused redirect may end at a recording route on either server.
    EXPECT_TRUE(Seen().empty());
}

HttpResponse RedirectAnswer(long status) {
    HttpResponse response;
    // Starts as Success, so a Refused or TimedOut seen later can only have come from Follow.
    response.result = HttpResult::Success;
    response.statusCode = status;
    return response;
}

TEST(HttpRedirectTest, EachHopIsJudgedBeforeItIsSent) {
    struct Case {
        const char* from;
        const char* location;
        bool follows;
        // Read only when the hop is followed; the reason below is read only when it is refused.
        bool keepsHeaders;
        const char* reason;
    };
    const Case cases[] = {
        {"https://api.example/a", "https://api.example/b", true, true, ""},
        {"https://api.example/a", "https://API.example:443/b", true, true, ""},
        {"https://api.example/a", "https://cdn.example/b", true, false, ""},
        {"https://api.example/a", "https://api.example:8443/b", true, false, ""},
        {"http://api.example/a", "https://api.example/b", true, false, ""},
        {"https://api.example/a", "http://api.example/b", false, false, "from https to http"},
        {"https://api.example/a", "HTTP://api.example/b", false, false, "from https to http"},
        {"http://api.example/a", "ftp://api.example/b", false, false, "not http or https"},
        {"http://api.example/a", "javascript:alert(1)", false, false, "not http or https"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.location);
        HttpRequest request(c.from);
        request.AddHeader("x-functions-key", "k");
        // The same instant is used for the start and for the hop, so no time has passed and the
        // time-out plays no part here.
        const auto now = HttpRedirect::Clock::now();
        HttpRedirect redirect(request, now);
        HttpResponse response = RedirectAnswer(302);
        HttpRequest next;
        EXPECT_EQ(redirect.Follow(response, c.location, now, next), c.follows);
        if (c.follows) {
            // The location is taken over as written: "API.example:443" is neither lowercased nor
            // shortened.
            EXPECT_EQ(next.url, c.location);
            // The request carries one header, so the count is 1 when headers are kept and 0 when
            // they are dropped.
            EXPECT_EQ(next.headers.size(), c.keepsHeaders ? 1u : 0u);
        } else {
            EXPECT_EQ(response.result, HttpResult::Refused);
            EXPECT_NE(response.error.find(c.reason), std::string::npos) << response.error;
        }
    }
}

TEST(HttpRedirectTest, AllHopsShareTheRequestsOneTimeOut) {
    HttpRequest request("http://api.example/a");
    request.timeout = 1000ms;
    const auto start = HttpRedirect::Clock::now();
    HttpRedirect redirect(request, start);
    HttpResponse response = RedirectAnswer(301);
    HttpRequest next;
    // The times are passed in, so nothing has to sleep. After 400 of the 1000 ms, the next hop
    // gets the 600 ms that remain.
    ASSERT_TRUE(redirect.Follow(response, "http://api.example/b", start + 400ms, next));
    EXPECT_EQ(next.timeout, 600ms);
    // Time is counted from the start, not from the previous hop. At exactly 1000 ms nothing is
    // left, and that already counts as timed out.
    EXPECT_FALSE(redirect.Follow(response, "http://api.example/c", start + 1000ms, next));
    EXPECT_EQ(response.result, HttpResult::TimedOut);

    // A time-out of years is cut to the longest the client waits.
    HttpRequest patient("http://api.example/a");
    // 3,000,000,000,000 ms is about 95 years.
    patient.timeout = std::chrono::milliseconds(3'000'000'000'000LL);
    HttpRedirect cut(patient, start);
    HttpResponse again = RedirectAnswer(302);
    // The hop happens at the start time, so nothing has been used up and the next request gets
    // exactly the maximum.
    ASSERT_TRUE(cut.Follow(again, "http://api.example/b", start, next));
    EXPECT_EQ(next.timeout, HttpRequest::kMaxTimeout);
}

}  // namespace
}  // namespace engine::net
