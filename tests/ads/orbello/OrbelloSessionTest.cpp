/*
 * Drives the SDK against a local HTTP server and checks the requests it sends, the user id it
 * stores, the errors it logs and the way it retries. A test usually writes settings and scripted
 * replies first, then makes the SDK, runs frames until a condition holds and reads back what the
 * server received. Service requests go through a small client whose key comes from the session, so
 * they depend on a session start having succeeded. The tests move game time and the SDK's clock
 * themselves, so waits of a minute and changes of day need no real waiting.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ads/orbello/CrossPromoSet.h"
#include "ads/orbello/OrbApiClientBase.h"
#include "ads/orbello/OrbelloFixture.h"
#include "engine/net/RawHttpServer.h"

namespace orbello_testing {
namespace {

using ::Orbello::ApiError;
using ::Orbello::OrbParameters;
using namespace std::chrono_literals;

/// A service of the test session ("echo"), to send requests through the SDK's client base.
class EchoClient : public ::Orbello::OrbApiClientBase {
protected:
    // The id selects the service's entry in the session, and it is also the first part of the
    // request path: "ok" is sent to /echo/ok.
    void Start() override { serviceId = "echo"; }
};

std::chrono::system_clock::time_point Utc(int year, unsigned month, unsigned day, int hour, int minute) {
    using namespace std::chrono;
    // The calendar types are written with their full names because the parameters year, month and
    // day hide them here.
    return sys_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}} +
           hours{hour} + minutes{minute};
}

/// 36 characters, lower-case hex in groups 8-4-4-4-12, version 4, RFC 4122 variant.
bool IsUuid(const std::string& text) {
    // The length is tested first, so indexes 14 and 19 exist. They are the first digits of the
    // third and fourth groups: 8+1+4+1 = 14 and 14+4+1 = 19.
    if (text.size() != 36 || text[14] != '4' || std::string("89ab").find(text[19]) == std::string::npos)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The dashes follow from the group lengths: 8, then 8+1+4 = 13, 18 and 23. At these places
        // only a dash passes, elsewhere only a hex digit.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : std::string("0123456789abcdef").find(text[i]) == std::string::npos)
            return false;
    }
    return true;
}

class OrbelloSessionTest : public OrbelloFixture {};

TEST_F(OrbelloSessionTest, SessionStartSendsItsHeadersInTheBackendsOrder) {
    const std::string body = SessionJson();
    engine::net::testing::RawHttpServer raw(
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    std::string base = raw.Url();
    // Drops the last four characters of the URL, leaving the bare host and port, because the SDK
    // appends its own /api path to the base.
    base.resize(base.size() - std::string("/raw").size());
    WriteSettings(SettingsJson("dev42|fkey-secret", "com.tumbleisles.test", base));

    Sdk& sdk = MakeSdk();
    ASSERT_TRUE(RunUntil([&] { return sdk.IsInitialized(); }));
    const std::string& request = raw.request();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(request.rfind("GET /api/StartSession HTTP/1.1\r\n", 0), 0u) << request;

    const std::string uid = store->GetString(Sdk::kUserIdKey);
    // Each entry is matched as the beginning of a header line, so "_device: " and "_os: " accept
    // whatever value this machine gives.
    const std::vector<std::string> inOrder = {"x-functions-key: fkey-secret",
                                              "new-user: true",
                                              "_devid: dev42",
                                              "_appid: com.tumbleisles.test",
                                              "_appstore: googleplay",
                                              "_app-version: 2.3.4",
                                              "_uid: " + uid,
                                              "_device: ",
                                              "_os: ",
                                              "_cm: live",
                                              "_l: German",
                                              "_orbv: 4"};
    std::size_t at = 0;
    for (const std::string& line : inOrder) {
        // The line break in front ties the match to the start of a line. Searching from the
        // previous match onwards is what checks the order: a header sent too early is not found.
        const std::size_t found = request.find("\r\n" + line, at);
        ASSERT_NE(found, std::string::npos) << line << " after " << at << " in\n" << request;
        // Skips the two characters of the line break and so lands on the header just found. The
        // next header has to begin after that.
        at = found + 2;
    }
    // No advertising id on this device, and nothing sets the tag: empty values are never sent.
    EXPECT_EQ(request.find("_ad-uid"), std::string::npos);
    EXPECT_EQ(request.find("_tag"), std::string::npos);
    EXPECT_EQ(sdk.developerId, "dev42");
    EXPECT_TRUE(sdk.IsSessionCurrent());
}

TEST_F(OrbelloSessionTest, UserIdIsCreatedOnceAndKeptAcrossRuns) {
    services->localDeviceInfo()->SetAdvertisingId("ad-1234");
    // A pointer rather than a reference, since the restart below replaces the SDK.
    Sdk* sdk = &MakeSdk();
    ASSERT_TRUE(RunUntil([&] { return sdk->IsInitialized(); }));
    const std::string uid = store->GetString(Sdk::kUserIdKey);
    EXPECT_TRUE(IsUuid(uid)) << uid;

    MakeWorld();  // a restart: the store keeps the id
    sdk = &MakeSdk();
    ASSERT_TRUE(RunUntil([&] { return sdk->IsInitialized(); }));
    const auto starts = Requests("/api/StartSession");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].Header("new-user"), "true");
    EXPECT_EQ(starts[1].Header("new-user"), "false");
    EXPECT_EQ(starts[0].Header("_uid"), uid);
    EXPECT_EQ(starts[1].Header("_uid"), uid);
    EXPECT_EQ(starts[0].Header("_ad-uid"), "ad-1234");
    EXPECT_FALSE(starts[1].Has("_ad-uid"));  // the new run's device has none
    EXPECT_EQ(store->GetString(Sdk::kUserIdKey), uid);
}

TEST_F(OrbelloSessionTest, OneSessionPerUtcDayRenewedOnResume) {
    auto now = Utc(2026, 1, 5, 23, 59);
    Sdk& sdk = MakeSdk();
    // The clock captures the variable by reference, so assigning to it later changes the SDK's day
    // at once.
    sdk.SetClock([&now] { return now; });
    // Two starts in one frame: the second waits for the first and finds the session current.
    sdk.Initialize();
    ASSERT_TRUE(RunUntil([&] { return sdk.IsInitialized() && !sdk.IsInitializing(); }));
    // Another second of frames gives a surplus request time to show up before the count.
    Advance(1.0f);
    EXPECT_EQ(Count("/api/StartSession"), 1u);
    EXPECT_EQ(Sdk::UtcDateText(now), "2026-1-5");

    sdk.OnApplicationPause(true);
    sdk.OnApplicationPause(false);  // same UTC day: nothing to renew
    Advance(1.0f);
    EXPECT_EQ(Count("/api/StartSession"), 1u);

    // One minute after 23:59 is a new UTC day, so the session stops being current without any call
    // to the SDK. The resume then starts the second one.
    now = Utc(2026, 1, 6, 0, 0);
    EXPECT_FALSE(sdk.IsSessionCurrent());
    sdk.OnApplicationPause(false);
    // The count alone would be reached when the request arrives, before its answer is taken in, so
    // the session's state is awaited too.
    ASSERT_TRUE(RunUntil([&] { return Count("/api/StartSession") == 2u && sdk.IsSessionCurrent(); }));
}

TEST_F(OrbelloSessionTest, ApiKeySplitsIntoDeveloperIdAndFunctionsKey) {
    struct Case {
        const char* key;
        const char* developerId;
        const char* functionsKey;
    };
    // Without a "|" the whole key is the functions key and the developer id is empty. In "a|b|a|c"
    // the id is "a", and both occurrences of "a|" are removed, which leaves "b|c" and not "b|a|c".
    for (const Case& c : {Case{"dev|key", "dev", "key"}, Case{"dev|", "dev", ""}, Case{"plain", "", "plain"},
                          Case{"a|b|a|c", "a", "b|c"}}) {
        const std::string dev = Sdk::DeveloperIdOf(c.key);
        EXPECT_EQ(dev, c.developerId) << c.key;
        EXPECT_EQ(Sdk::FunctionsKeyOf(c.key, dev), c.functionsKey) << c.key;
    }
    // A key that ends with its "|" sends no functions key at all.
    WriteSettings(SettingsJson("dev|", "com.tumbleisles.test", server.Url("")));
    Sdk& sdk = MakeSdk();
    ASSERT_TRUE(RunUntil([&] { return sdk.IsInitialized(); }));
    EXPECT_FALSE(Requests("/api/StartSession").at(0).Has("x-functions-key"));
}

TEST_F(OrbelloSessionTest, ConfigurationErrorsAreLoggedAndSendNothing) {
    struct Case {
        std::string settings;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"", "OrbelloAppSettings not found!"},
        {"{\"apiKey\": ", "OrbelloAppSettings not found!"},
        {SettingsJson("", "app", server.Url("")), "OrbelloAppSettings ApiKey not set!"},
        {SettingsJson("dev|key", "", server.Url("")),
         "OrbelloAppSettings has no AppId set for this target platform!"},
    };
    for (const Case& c : cases) {
        // An empty text stands for a missing file, so the file is removed instead of being written
        // empty. Either way the change comes before the new world that reads it.
        if (c.settings.empty())
            std::filesystem::remove(folder / "resources" / "OrbelloAppSettings.json");
        else
            WriteSettings(c.settings);
        MakeWorld();
        // Cleared after the world is made, so the single line expected below comes from the SDK's
        // own start.
        logged.clear();
        Sdk& sdk = MakeSdk();
        Advance(1.0f);
        EXPECT_FALSE(sdk.IsInitializing());
        ASSERT_EQ(logged.size(), 1u) << c.message;
        EXPECT_EQ(logged[0], c.message);
    }
    for (const auto& line : logged)
        EXPECT_EQ(line.find("secret"), std::string::npos);
    // The server keeps its requests across worlds, so this zero covers all the cases above.
    EXPECT_EQ(Count("/api/StartSession"), 0u);
}

TEST_F(OrbelloSessionTest, FailedStartRetriesOncePerMinuteAndBrokenAnswersDoNotHang) {
    SetReply("/api/StartSession", {500, "down"});
    Sdk& sdk = MakeSdk();
    ASSERT_TRUE(RunUntil([&] { return Count("/api/StartSession") == 1u && !sdk.IsInitializing(); }));
    EXPECT_TRUE(sdk.retryPending);
    sdk.Initialize();  // a manual start meanwhile fails too, but adds no second waiting retry
    ASSERT_TRUE(RunUntil([&] { return Count("/api/StartSession") == 2u && !sdk.IsInitializing(); }));
    // Still within the minute after the first failure. The 12 seconds below bring the wait to 62,
    // and the one waiting retry goes out.
    Advance(50.0f);
    EXPECT_EQ(Count("/api/StartSession"), 2u);

    // A success status with an unreadable body counts as a failed start: the SDK stops
    // initializing, stays uninitialized and tries again a minute later.
    SetReply("/api/StartSession", {200, "<html>not json</html>", "text/html"});
    Advance(12.0f);
    ASSERT_TRUE(RunUntil([&] { return Count("/api/StartSession") == 3u && !sdk.IsInitializing(); }));
    EXPECT_FALSE(sdk.IsInitialized());

    SetReply("/api/StartSession", {200, SessionJson()});
    Advance(61.0f);
    ASSERT_TRUE(RunUntil([&] { return sdk.IsInitialized(); }));
    // Two refused starts, one broken answer and one good one. A second waiting retry would have
    // pushed the count higher.
    EXPECT_EQ(Count("/api/StartSession"), 4u);
}

TEST_F(OrbelloSessionTest, ServiceRequestsCarryTheirHeadersAndReportEveryFailure) {
    // The 0.3 limit is far shorter than the delay of the slow reply, which therefore ends as a
    // failed request.
    WriteSettings(SettingsJson("dev42|fkey-secret", "com.tumbleisles.test", server.Url(""), 0.3f));
    SetReply("/echo/ok", {200, R"({"appid": "a1", "items": [{"orbAppid": "x", "instances": 2}]})"});
    SetReply("/echo/fail", {503, "busy", "text/plain"});
    SetReply("/echo/garbage", {200, "[1, 2"});
    SetReply("/echo/slow", {200, "{}", "application/json", 2000});

    // Sent before the session exists: it waits for the link, then goes out.
    Sdk& sdk = MakeSdk<EchoClient>();
    auto* client = sdk.GetComponent<EchoClient>();
    std::optional<::Orbello::CrossPromoSet> set;
    OrbParameters extra;
    extra.Add("campaign", "spring");
    extra.Add("medium", "");
    client->SendJsonRequest<::Orbello::CrossPromoSet>(
        "ok", extra, [&](const ::Orbello::CrossPromoSet& s) { set = s; }, nullptr);
    ASSERT_TRUE(RunUntil([&] { return set.has_value(); }));
    EXPECT_EQ(set->appid, "a1");
    ASSERT_EQ(set->items.size(), 1u);
    EXPECT_EQ(set->items[0].instances, 2);
    EXPECT_EQ(set->items[0].medium, "cp");  // missing keys keep their defaults
    const Received sent = Requests("/echo/ok").at(0);
    // The key is the one for this service, not the functions key from the settings that the
    // session start uses.
    EXPECT_EQ(sent.Header("x-functions-key"), "echo-key");
    EXPECT_EQ(sent.Header("campaign"), "spring");
    EXPECT_FALSE(sent.Has("medium"));
    EXPECT_FALSE(sent.Has("new-user"));
    EXPECT_EQ(sent.Header("_appid"), "com.tumbleisles.test");
    EXPECT_EQ(sent.Header("_orbv"), "4");

    struct Case {
        std::string path;
        std::int64_t status;
        std::int64_t code;
    };
    // The status is the server's own even when the body cannot be parsed, and 0 when no answer
    // came, as for the slow reply and the closed port. The last case shows that a complete URL is
    // accepted in place of a path.
    for (const Case& c : {Case{"fail", 503, ApiError::kErrorRequestFailed},
                          Case{"garbage", 200, ApiError::ErrorInvalidResponse},
                          Case{"slow", 0, ApiError::kErrorRequestFailed},
                          Case{"http://127.0.0.1:1/closed", 0, ApiError::kErrorRequestFailed}}) {
        std::optional<ApiError> error;
        client->SendJsonRequest<::Orbello::CrossPromoSet>(
            c.path, [](const ::Orbello::CrossPromoSet&) { ADD_FAILURE() << "no record expected"; },
            [&](const ApiError& e) { error = e; });
        // The callback writes to a local of this iteration, so the loop must not go on before the
        // error has arrived.
        ASSERT_TRUE(RunUntil([&] { return error.has_value(); })) << c.path;
        EXPECT_EQ(error->httpStatus, c.status) << c.path;
        EXPECT_EQ(error->errorCode, c.code) << c.path;
        EXPECT_FALSE(error->message.empty()) << c.path;
    }

    // A service the session does not list, or lists without a key.
    for (const char* id : {"missing", "nokey"}) {
        client->serviceId = id;
        std::optional<ApiError> error;
        client->SendRequest(
            "x", [](const std::string&) {}, [&](const ApiError& e) { error = e; });
        // No frames run in between: with a session present, this error is reported before
        // SendRequest returns.
        ASSERT_TRUE(error.has_value()) << id;
        EXPECT_EQ(error->errorCode, ApiError::ErrorServiceNotAvailable);
        EXPECT_EQ(error->message, "Service not available.");
    }
}

TEST_F(OrbelloSessionTest, RequestWithoutSessionGivesUpAfterTenSeconds) {
    SetReply("/api/StartSession", {500, "down"});
    Sdk& sdk = MakeSdk<EchoClient>();
    // With retries on, further session starts could run during the ten seconds being measured.
    sdk.autoRetry = false;
    std::optional<ApiError> error;
    sdk.GetComponent<EchoClient>()->SendRequest(
        "x", [](const std::string&) {}, [&](const ApiError& e) { error = e; });
    // The limit is bracketed: nothing after 9.5 seconds, the error by 10.5.
    Advance(9.5f);
    EXPECT_FALSE(error.has_value());
    Advance(1.0f);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->httpStatus, 0);
    EXPECT_EQ(error->errorCode, ApiError::ErrorNotInitialized);
    EXPECT_EQ(error->message, "Orbello not initialized.");
}

TEST_F(OrbelloSessionTest, SecondInstanceDestroysItselfAndTheFirstSurvivesSceneLoads) {
    Sdk& first = MakeSdk(false);
    EXPECT_EQ(Sdk::instance(), &first);
    // The object lives in the scene the world keeps, which is why loading other scenes does not
    // remove it.
    EXPECT_EQ(&first.object().scene(), &world->scenes().kept());
    engine::Object& other = Make("Orbello2");
    other.AddComponent<Sdk>()->autoInitialize = false;
    // One frame is enough for the second component to notice the first and go.
    world->Tick(1.0f / 60.0f);
    EXPECT_EQ(Sdk::instance(), &first);
    EXPECT_EQ(world->FindComponents<Sdk>().size(), 1u);
}

}  // namespace
}  // namespace orbello_testing
