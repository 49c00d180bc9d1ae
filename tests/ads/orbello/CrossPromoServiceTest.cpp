/*
 * Runs the cross-promotion service against a local test server, from fetching the promotion set to
 * reporting impressions and clicks. The fixture supplies the server replies, the recorded
 * requests, the installed apps and the opened addresses. Replies have to be set before the SDK is
 * made, as the service asks for its set on starting. From there the set is filtered, an item is
 * drawn, its pictures are loaded, and the result waits as the ready promotion. Since all this
 * takes several frames, the tests run the world until a condition holds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/orbello/CrossPromoService.h"
#include "ads/orbello/OrbelloFixture.h"

namespace orbello_testing {
namespace {

using ::Orbello::CrossPromoItem;
using ::Orbello::CrossPromoService;
using ::Orbello::CrossPromoSet;

CrossPromoItem Item(std::string orbAppid, std::string storeAppId, int instances = 1) {
    CrossPromoItem item;
    item.orbAppid = std::move(orbAppid);
    item.storeAppId = std::move(storeAppId);
    item.instances = instances;
    return item;
}

class CrossPromoServiceTest : public OrbelloFixture {
protected:
    // Prepares one good picture and two that must be refused: one is 2100 pixels wide, the other
    // answers 200 with a PNG content type but holds no PNG data, so its refusal has to come from
    // the bytes themselves.
    CrossPromoServiceTest() {
        SetReply("/img/back.png", {200, PngBytes(4, 2), "image/png"});
        SetReply("/img/huge.png", {200, PngBytes(2100, 4), "image/png"});
        SetReply("/img/garbage.png", {200, "GIF89a? no", "image/png"});
        activity.installed = {"com.installed"};
    }

    // Builds an item whose back picture loads while its effect and overlay pictures fail. `extra`
    // goes in just before the closing brace, so it must begin with a comma.
    std::string PromoItemJson(const std::string& extra = "") const {
        return R"({"orbAppid": "orb.d", "storeAppId": "com.d", "imageUrl": ")" + server.Url("/img/back.png") +
               R"(", "imageEffectUrl": ")" + server.Url("/img/huge.png") + R"(", "imageOverlayUrl": ")" +
               server.Url("/img/garbage.png") +
               R"(", "campaign": "spring", "creative": "cr1", "cpm": 0.5, "adDevId": "adv1", "duration": 20)" +
               extra + "}";
    }
    CrossPromoService& StartPromos(const std::string& setJson) {
        SetReply("/cp/StartSession", {200, setJson});
        return *MakeSdk<CrossPromoService>().GetComponent<CrossPromoService>();
    }
    // The request count is checked as well as IsLoading, because a service that has not started
    // yet is not loading either.
    bool Settled(CrossPromoService& service, const std::string& path) {
        return RunUntil([&] { return Count(path) >= 1u && !service.IsLoading(); });
    }
};

TEST_F(CrossPromoServiceTest, SetDropsOwnAndInstalledAppsAndPreparesAPromotion) {
    // The first item carries this app's own id and the second an installed store app, so both are
    // dropped. The third asks for two instances and becomes two entries, which gives the size of 2
    // below.
    const std::string set =
        R"({"appid": "a", "items": [{"orbAppid": "com.tumbleisles.test", "imageUrl": "x"},)"
        R"({"orbAppid": "orb.installed", "storeAppId": "com.installed"},)" +
        PromoItemJson(R"(, "instances": 2)") + "]}";
    CrossPromoService& service = StartPromos(set);
    ASSERT_TRUE(RunUntil([&] { return service.IsPromoReady(); }));
    ASSERT_TRUE(service.promoSet.has_value());
    ASSERT_EQ(service.promoSet->items.size(), 2u);
    for (const auto& item : service.promoSet->items)
        EXPECT_EQ(item.orbAppid, "orb.d");
    EXPECT_EQ(Requests("/cp/StartSession").at(0).Header("x-functions-key"), "cp-key");

    // The back picture arrived; the oversized and the broken one are missing, which still makes a promotion.
    const CrossPromoItem& ready = *service.readyPromo;
    EXPECT_EQ(ready.orbAppid, "orb.d");
    ASSERT_FALSE(ready.imageTexture.empty());
    const auto* texture = textures.Find(ready.imageTexture);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->image->width, 4);
    EXPECT_TRUE(ready.imageEffectTexture.empty());
    EXPECT_TRUE(ready.imageOverlayTexture.empty());
    EXPECT_FALSE(service.IsLoading());
    EXPECT_TRUE(service.promoSet->items[0].imageTexture.empty());  // the set's own items stay bare
}

TEST_F(CrossPromoServiceTest, FilterKeepsItemsWithoutOrbIdAndWeightsByInstances) {
    CrossPromoService& service = *MakeSdk<CrossPromoService>(false).GetComponent<CrossPromoService>();
    CrossPromoSet set;
    // The item without an orb id stays although its store app is installed, and orb.x goes. Three
    // instances of orb.e mean the original plus two copies added at the end, while 0 instances
    // still leaves one entry: 4 - 1 + 2 = 5.
    set.items = {Item("", "com.installed", 1), Item("orb.e", "com.e", 3), Item("orb.x", "com.installed", 1),
                 Item("orb.z", "com.z", 0)};
    service.FilterPromoSet(set);
    std::vector<std::string> ids;
    for (const auto& item : set.items)
        ids.push_back(item.orbAppid);
    EXPECT_EQ(ids, (std::vector<std::string>{"", "orb.e", "orb.z", "orb.e", "orb.e"}));

    // Off Android nothing counts as installed, and a failing package manager answers "not installed".
    services->localDeviceInfo()->SetPlatform(engine::platform::DevicePlatform::Other);
    EXPECT_FALSE(service.ShouldSkipApp("orb.x", "com.installed"));
    services->localDeviceInfo()->SetPlatform(engine::platform::DevicePlatform::Android);
    EXPECT_TRUE(service.ShouldSkipApp("orb.x", "com.installed"));
    activity.throws = true;
    EXPECT_FALSE(service.ShouldSkipApp("orb.x", "com.installed"));
}

TEST_F(CrossPromoServiceTest, DisplayingReportsAnImpressionEachTime) {
    CrossPromoService& service = StartPromos(R"({"items": [)" + PromoItemJson() + "]}");
    ASSERT_TRUE(RunUntil([&] { return service.IsPromoReady(); }));
    // Displaying does not use the promotion up: both calls return the same object, and each sends
    // its own impression.
    const auto first = service.DisplayCachedPromo();
    const auto second = service.DisplayCachedPromo();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    ASSERT_TRUE(RunUntil([&] { return Count("/cp/TrackImpression") == 2u; }));
    const Received impression = Requests("/cp/TrackImpression").at(0);
    EXPECT_EQ(impression.Header("x-functions-key"), "cp-key");
    EXPECT_EQ(impression.Header("campaign"), "spring");
    EXPECT_EQ(impression.Header("creative"), "cr1");
    EXPECT_EQ(impression.Header("cpm"), "0.5");
    EXPECT_EQ(impression.Header("medium"), "cp");
    EXPECT_EQ(impression.Header("ad-devid"), "adv1");
    EXPECT_EQ(impression.Header("cp-appid"), "orb.d");
    EXPECT_EQ(impression.Header("cp-store-appid"), "com.d");
    EXPECT_EQ(impression.Header("_uid"), store->GetString(Sdk::kUserIdKey));
    EXPECT_EQ(CrossPromoService::FormatCpm(12.25f), "12.25");
    // The text keeps seven significant digits, so the float nearest to one third does not show its
    // rounding tail.
    EXPECT_EQ(CrossPromoService::FormatCpm(1.0f / 3.0f), "0.3333333");
}

TEST_F(CrossPromoServiceTest, ClickReportsThenOpensOnlyWebAddresses) {
    CrossPromoService& service = *MakeSdk<CrossPromoService>().GetComponent<CrossPromoService>();
    // Clicks are sent once the service is bound to its SDK, so the test waits for that as well as
    // for loading to end.
    ASSERT_TRUE(RunUntil([&] { return service.sdk && !service.IsLoading(); }));

    CrossPromoItem item = Item("orb.d", "com.d");
    service.ClickPromo(item);  // no address: nothing is reported or opened
    item.clickUrl = "https://store.example/d?ref=orb";
    service.ClickPromo(item);
    world->Tick(1.0f / 60.0f);
    world->Tick(1.0f / 60.0f);
    EXPECT_TRUE(opened.empty());  // the report gets three frame ends before the store opens
    world->Tick(1.0f / 60.0f);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/d?ref=orb"}));

    // The click is still reported, which brings the count to 2 since the click without an address
    // sent nothing, but the address is not opened.
    item.clickUrl = "file:///etc/passwd";
    service.ClickPromo(item);
    ASSERT_TRUE(RunUntil([&] { return Count("/cp/TrackClick") == 2u; }));
    // Five frames are more than the three an opening needs, so an address that was going to open
    // would have shown up by now.
    for (int i = 0; i < 5; ++i)
        world->Tick(1.0f / 60.0f);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(Requests("/cp/TrackClick").at(0).Header("cp-appid"), "orb.d");
}

TEST_F(CrossPromoServiceTest, DynamicItemWithoutAdvertiserGivesUpAfterThreeDraws) {
    SetReply("/cp/DynamicAd", {200, R"({"orbAppid": "orb.q", "adDevId": ""})"});
    CrossPromoService& service = StartPromos(
        R"({"items": [{"orbAppid": "orb.dyn", "placementType": "@dynamic", "adDevId": "keep"}]})");
    ASSERT_TRUE(RunUntil([&] { return Count("/cp/DynamicAd") == 3u && !service.IsLoading(); }, 3000));
    // Waits on to show that no fourth draw follows.
    Advance(2.0f);
    EXPECT_EQ(Count("/cp/DynamicAd"), 3u);
    EXPECT_FALSE(service.IsPromoReady());
    EXPECT_EQ(service.pendingPromo, nullptr);

    // A proper answer replaces the drawn item.
    SetReply("/cp/DynamicAd", {200, PromoItemJson()});
    // Nothing is ready, so the call returns null, but it also starts a new attempt, which now
    // meets the good reply.
    EXPECT_EQ(service.DisplayCachedPromo(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return service.IsPromoReady(); }));
    EXPECT_EQ(service.readyPromo->orbAppid, "orb.d");
    EXPECT_EQ(service.readyPromo->adDevId, "adv1");
}

TEST_F(CrossPromoServiceTest, NothingIsReadyWhenTheSetFailsOrHoldsNothingShowable) {
    struct Case {
        const char* name;
        Reply reply;
    };
    // Each case stops at a different stage: the request, the parsing, the filter and the pictures.
    const std::vector<Case> cases = {
        {"set fails", {500, "oops", "text/plain"}},
        {"set not json", {200, "{\"items\": [", "application/json"}},
        {"all items removed", {200, R"({"items": [{"orbAppid": "com.tumbleisles.test", "imageUrl": "x"}]})"}},
        {"no pictures", {200, R"({"items": [{"orbAppid": "orb.n"}]})"}},
    };
    for (const Case& c : cases) {
        MakeWorld();
        {
            // Requests arrive on the server's thread, hence the lock. Without the clearing, a
            // request from the previous case would satisfy Settled before this case has sent its
            // own.
            std::lock_guard<std::mutex> lock(mutex);
            received.clear();
        }
        SetReply("/cp/StartSession", c.reply);
        CrossPromoService& service = *MakeSdk<CrossPromoService>().GetComponent<CrossPromoService>();
        ASSERT_TRUE(Settled(service, "/cp/StartSession")) << c.name;
        Advance(1.0f);
        EXPECT_FALSE(service.IsPromoReady()) << c.name;
        EXPECT_FALSE(service.IsLoading()) << c.name;
        EXPECT_EQ(service.DisplayCachedPromo(), nullptr) << c.name;
    }
}

}  // namespace
}  // namespace orbello_testing
