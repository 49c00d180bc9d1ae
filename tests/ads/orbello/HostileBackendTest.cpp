// The SDK against a backend that answers with whatever hurts: the service refuses it, stays able to load
// again, and keeps its memory within its bounds.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ads/orbello/CrossPromoService.h"
#include "ads/orbello/OrbApiClientBase.h"
#include "ads/orbello/OrbelloFixture.h"
#include "engine/net/ImageCache.h"

namespace orbello_testing {
namespace {

using ::Orbello::ApiError;
using ::Orbello::CrossPromoItem;
using ::Orbello::CrossPromoService;
using ::Orbello::CrossPromoSet;
using ::Orbello::OrbApiClientBase;

// A PNG ends with its IEND chunk, so the first half is never a whole picture. An odd length rounds
// down.
std::string FirstHalf(std::string bytes) {
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// Helpers for serving a chosen promotion set and for measuring what the service then keeps. One
// good picture is in place from the start, so a test about sets need not provide its own.
class HostileBackendTest : public OrbelloFixture {
protected:
    HostileBackendTest() { SetReply("/img/ok.png", {200, PngBytes(4, 4), "image/png"}); }

    // The extra text goes in directly after the closing quote of the image address, so it has to
    // bring its own comma, as in ', "instances": 5'.
    std::string ItemJson(const std::string& id, const std::string& imagePath, const std::string& extra = "") {
        return R"({"orbAppid": ")" + id + R"(", "imageUrl": ")" + server.Url(imagePath) + "\"" + extra + "}";
    }
    // The reply is set before the SDK object is made, because that object initialises by itself
    // and may ask for the set during the first frames.
    CrossPromoService& StartPromos(const std::string& setJson) {
        SetReply("/cp/StartSession", {200, setJson});
        return *MakeSdk<CrossPromoService>().GetComponent<CrossPromoService>();
    }
    // Waits until the set has been read and nothing is being loaded. Requests are counted over the
    // whole test and not per world, so after a restart it is the new service's promoSet that holds
    // the wait back.
    bool Settled(CrossPromoService& service) {
        return RunUntil(
            [&] { return Count("/cp/StartSession") >= 1u && service.promoSet && !service.IsLoading(); });
    }
    std::size_t SdkTextureBytes() const {
        std::size_t bytes = 0;
        for (const auto& [name, entry] : textures.entries()) {
            // The prefix picks out the textures the SDK put into the library. The sum is of
            // decoded pixels, not of the bytes sent: a 16 x 16 picture counts 16 * 16 * 4 = 1024.
            if (name.starts_with("orbello:"))
                bytes += entry.image->rgba.size();
        }
        return bytes;
    }
};

TEST_F(HostileBackendTest, PicturesThatAreNotWholePngOrJpegAreRefusedAndTheServiceLoadsAgain) {
    const std::string png = PngBytes(16, 16);
    const struct {
        const char* name;
        Reply reply;
    } pictures[] = {
        {"16-bit PNM header", {200, "P6\n2048 2048\n65535\n", "image/x-portable-pixmap"}},
        {"PNM header without pixels", {200, "P5\n64 64\n255\n", "image/x-portable-graymap"}},
        {"truncated PNG", {200, FirstHalf(png), "image/png"}},
        {"GIF", {200, "GIF89a\x01\x00\x01\x00\x00\x00\x00;", "image/gif"}},
    };
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.name);
        // The library belongs to the fixture and survives MakeWorld. Without this, the good
        // picture loaded at the end of one case would still be there when the next expects zero
        // bytes.
        textures = engine::TextureLibrary{};
        MakeWorld();
        SetReply("/img/bad", picture.reply);
        CrossPromoService& service = StartPromos(R"({"items": [)" + ItemJson("orb.a", "/img/bad") + "]}");
        ASSERT_TRUE(Settled(service));
        ASSERT_TRUE(RunUntil([&] { return Count("/img/bad") >= 1u && !service.IsLoading(); }));
        EXPECT_FALSE(service.IsPromoReady());
        EXPECT_EQ(SdkTextureBytes(), 0u);

        // The same address serving a real picture later: the next request for a promotion gets it.
        SetReply("/img/bad", {200, png, "image/png"});
        // Nothing is ready, so the call returns null, but it also sets off the new attempt that
        // the next wait relies on.
        EXPECT_EQ(service.DisplayCachedPromo(), nullptr);
        ASSERT_TRUE(RunUntil([&] { return service.IsPromoReady(); }));
        // The width of 16 shows that the picture came from the new reply at the same address.
        EXPECT_EQ(textures.Find(service.readyPromo->imageTexture)->image->width, 16);
        SetReply("/img/bad", picture.reply);
    }
}

TEST_F(HostileBackendTest, WeightsAndItemCountsAreCapped) {
    // The weight is passed as text, so values that fit no 32-bit integer can be written too. Ids
    // run from orb.0 upwards, which keeps the items distinct.
    const auto items = [this](int count, const std::string& instances) {
        std::string json = R"({"items": [)";
        for (int i = 0; i < count; ++i)
            json += (i > 0 ? "," : "") +
                    ItemJson("orb." + std::to_string(i), "/img/ok.png", ", \"instances\": " + instances);
        return json + "]}";
    };
    // A weight repeats its item in the set, so the expected number is of entries after repetition.
    // 600 items of weight 1000 ask for 600,000 entries and meet the bound on the whole set, while
    // a single heavy item meets the bound per item. 4294967296 is 2^32, one more than an unsigned
    // 32-bit integer holds.
    const struct {
        const char* name;
        std::string set;
        std::size_t entries;
    } cases[] = {
        {"the largest 32-bit weight", items(1, "2147483647"), CrossPromoService::kMaxInstances},
        {"two million", items(1, "2000000"), CrossPromoService::kMaxInstances},
        {"a weight beyond 32 bits keeps its default", items(1, "4294967296"), 1},
        {"negative weight stands once", items(1, "-7"), 1},
        {"many heavy items", items(600, "1000"), CrossPromoService::kMaxEntries},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeWorld();
        CrossPromoService& service = StartPromos(c.set);
        ASSERT_TRUE(Settled(service));
        EXPECT_EQ(service.promoSet->items.size(), c.entries);
        // A capped set must still be usable, not merely small.
        ASSERT_TRUE(RunUntil([&] { return service.IsPromoReady(); }));
    }
}

TEST_F(HostileBackendTest, HugeSetsAreDroppedAndCutInOnePass) {
    // 13,000 items naming this app, then 160,000 empty ones (948 KB on the wire).
    std::string json = R"({"items": [)";
    // Each of these items ends with a comma, which is why the first empty item below is written
    // without one.
    for (int i = 0; i < 13'000; ++i)
        json += R"({"orbAppid": "com.tumbleisles.test"},)";
    for (int i = 0; i < 160'000; ++i)
        json += i > 0 ? ",{}" : "{}";
    json += "]}";
    CrossPromoService& service = StartPromos(json);
    ASSERT_TRUE(Settled(service));
    // The reader keeps the first 10,000 records: all of this app, all dropped.
    EXPECT_TRUE(service.promoSet->items.empty());
    EXPECT_FALSE(service.IsPromoReady());

    // Straight through the filter, the whole list: what stays is cut to the bound.
    CrossPromoSet set;
    // The same 13,000 + 160,000 items as above, built in memory so that the reader's limit on
    // records plays no part.
    set.items.resize(173'000);
    for (int i = 0; i < 13'000; ++i)
        set.items[static_cast<std::size_t>(i)].orbAppid = "com.tumbleisles.test";
    service.FilterPromoSet(set);
    // This app's items have to go before the cut. Cutting first would spend the bound on the
    // 13,000 at the front, and fewer than kMaxItems would be left.
    ASSERT_EQ(set.items.size(), CrossPromoService::kMaxItems);
    EXPECT_TRUE(set.items.front().orbAppid.empty());
}

TEST_F(HostileBackendTest, RedirectToAnotherHostCarriesNoKeysOrIds) {
    engine::net::testing::LoopbackServer other;
    std::vector<httplib::Headers> reached;
    // The handler runs on a thread of the second server, so it and the test take turns at the list
    // through this mutex.
    std::mutex reachedMutex;
    other.server().set_keep_alive_max_count(1);  // no idle connection holds the server's shutdown
    other.server().Get("/api/StartSession", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(reachedMutex);
        reached.push_back(req.headers);
        res.set_content(R"({"services": []})", "application/json");
    });
    other.Start();
    // Replaces the fixture's normal session reply, and therefore has to come before MakeSdk.
    SetRedirect("/api/StartSession", 302, other.Url("/api/StartSession"));
    Sdk& sdk = MakeSdk();
    // An empty service list still counts as a valid session, so initialisation completes.
    ASSERT_TRUE(RunUntil([&] { return sdk.IsInitialized(); }));
    std::lock_guard<std::mutex> lock(reachedMutex);
    ASSERT_EQ(reached.size(), 1u);
    for (const char* name : {"x-functions-key", "_uid", "_devid", "new-user", "_appid"})
        EXPECT_EQ(reached[0].count(name), 0u) << name;
    // The first host did get the key. This shows that the headers were sent at first and were left
    // out for the redirect, rather than never having been set.
    EXPECT_EQ(Requests("/api/StartSession").at(0).Header("x-functions-key"), "fkey-secret");
}

TEST_F(HostileBackendTest, ControlCharactersInHeaderValuesSendNothing) {
    // The doubled backslash puts the two characters \t into the JSON text, and the JSON reader
    // turns them into a real tab inside the key.
    WriteSettings(SettingsJson("dev42|fkey\\tsecret", "com.tumbleisles.test", server.Url("")));
    Sdk& sdk = MakeSdk();
    // The result is dropped on purpose: the expectations below look at the state itself, whether
    // or not the 30 frames were needed.
    RunUntil([&] { return !sdk.IsInitializing(); }, 30);
    EXPECT_EQ(Count("/api/StartSession"), 0u);
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_FALSE(sdk.IsInitializing());

    // A good key later works; a service parameter with ESC is refused with the request's error.
    WriteSettings(SettingsJson("dev42|fkey-secret", "com.tumbleisles.test", server.Url("")));
    // The settings file is rewritten before this call, since the good key has to be in place when
    // initialisation starts over.
    sdk.Initialize();
    ASSERT_TRUE(RunUntil([&] { return sdk.IsInitialized(); }));
    // This second SDK object does not initialise itself. Its service is pointed at the first SDK,
    // whose session lists "echo", so a request that was let through would arrive at /echo/x.
    auto& client = *MakeSdk<CrossPromoService>(false).GetComponent<CrossPromoService>();
    client.sdk = engine::Ref<Sdk>(&sdk);
    client.serviceId = "echo";
    std::optional<ApiError> failed;
    ::Orbello::OrbParameters parameters;
    // The hex escape ends at the bracket, which is no hex digit, so the value holds a single ESC
    // byte followed by "[2J".
    parameters.Add("campaign", "spring\x1b[2J");
    client.SendRequest(
        "x", parameters, [](const std::string&) {}, [&](const ApiError& e) { failed = e; });
    ASSERT_TRUE(RunUntil([&] { return failed.has_value(); }));
    EXPECT_EQ(failed->errorCode, ApiError::kErrorRequestFailed);
    EXPECT_NE(failed->message.find("control character"), std::string::npos) << failed->message;
    EXPECT_EQ(Count("/echo/x"), 0u);
}

TEST_F(HostileBackendTest, TimeOutSettingsAreHeldToASaneRange) {
    using std::chrono::milliseconds;
    // Finite positive values are held between 0.5 and 120 seconds, the rest fall back to the
    // default. 1e16 seconds are 1e19 milliseconds, more than a signed 64-bit count can hold, so
    // the limit has to apply before the conversion. NaN compares false with everything, so a plain
    // minimum and maximum would not settle it.
    const struct {
        float seconds;
        milliseconds expected;
    } cases[] = {
        {1e16f, milliseconds(120'000)},
        {3e9f, milliseconds(120'000)},
        {5.0f, milliseconds(5'000)},
        {0.001f, milliseconds(500)},
        {0.0f, engine::net::HttpRequest::kDefaultTimeout},
        {-3.0f, engine::net::HttpRequest::kDefaultTimeout},
        {std::numeric_limits<float>::infinity(), engine::net::HttpRequest::kDefaultTimeout},
        {std::numeric_limits<float>::quiet_NaN(), engine::net::HttpRequest::kDefaultTimeout},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        engine::net::HttpRequest request("http://127.0.0.1/");
        OrbApiClientBase::ApplyLimits(request, c.seconds, 1024);
        EXPECT_EQ(request.timeout, c.expected);
        // Connecting is part of the request, so its limit may not exceed the limit of the whole.
        EXPECT_LE(request.connectTimeout, request.timeout);
    }
    // With the absurd setting the SDK still talks to its backend.
    WriteSettings(SettingsJson("dev42|fkey-secret", "com.tumbleisles.test", server.Url(""), 1e16f));
    Sdk& sdk = MakeSdk();
    ASSERT_TRUE(RunUntil([&] { return sdk.IsInitialized(); }));
}

TEST_F(HostileBackendTest, PicturesOfChangingAddressesStayWithinTheBudget) {
    // Four bytes per pixel give 256 bytes a picture, and the cache below gets a budget of 768,
    // room for exactly three.
    const std::size_t picture = 8u * 8u * 4u;
    auto& cache = world->Own(std::make_unique<engine::net::ImageCache>(3 * picture));
    auto& client = *MakeSdk<CrossPromoService>(false).GetComponent<CrossPromoService>();
    std::vector<std::string> names;
    for (int rotation = 0; rotation < 40; ++rotation) {
        const std::string path = "/img/rotating-" + std::to_string(rotation) + ".png";
        SetReply(path, {200, PngBytes(8, 8), "image/png"});
        client.SendImageRequest(
            server.Url(path), [&](const std::string& name) { names.push_back(name); }, nullptr);
        // Waiting for one picture before asking for the next makes the order of names the order of
        // loading, which the checks after the loop depend on.
        ASSERT_TRUE(RunUntil([&] { return names.size() == static_cast<std::size_t>(rotation + 1); }));
        // Checked after each load, so a budget exceeded for a while and then restored would fail
        // as well.
        EXPECT_LE(SdkTextureBytes(), 3 * picture);
        EXPECT_TRUE(textures.Has(names.back())) << "the newest picture stays";
    }
    EXPECT_EQ(cache.count(), 3u);
    EXPECT_FALSE(textures.Has(names.front())) << "the oldest went first";
    // Of the indices 0 to 39 the last three remain, and 37 is the oldest of them.
    EXPECT_TRUE(textures.Has(names[37]));
}

}  // namespace
}  // namespace orbello_testing
