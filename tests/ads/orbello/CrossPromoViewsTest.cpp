/*
 * Builds the promotion views from their prefabs under a canvas, plays frames against the loopback
 * backend and checks what the player would see, click and hear about through events. The fixture's
 * constructor registers the component types and sets the backend's replies first, since the SDK
 * asks for its session and promotions once it is created. A test then creates the SDK object,
 * waits for a promotion, instantiates a view and moves time forward. Steps that depend on HTTP are
 * waited for with RunUntil, while steps that depend on elapsed time use Advance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/orbello/CrossPromoInterstitialUi.h"
#include "ads/orbello/CrossPromoService.h"
#include "ads/orbello/CrossPromoUi.h"
#include "ads/orbello/OrbelloComponents.h"
#include "ads/orbello/OrbelloFixture.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RegisterUiComponents.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace orbello_testing {
namespace {

using ::Orbello::CrossPromoInterstitialUi;
using ::Orbello::CrossPromoService;
using ::Orbello::CrossPromoUi;

std::string Png() {
    return engine::net::testing::SolidPng(4, 4, 255, 255, 255);
}

/// The views as the game's prefabs build them, over a service with one promotion ready.
class CrossPromoViewsTest : public OrbelloFixture {
protected:
    // Member initialisers run before this body, so prefabs is handed registry before these two
    // calls fill it. What matters is that both run ahead of the first Instantiate.
    CrossPromoViewsTest() {
        engine::RegisterUiComponents(registry);
        ::Orbello::RegisterOrbelloComponents(registry);
        SetReply("/img/p.png", {200, Png(), "image/png"});
        const std::string image = server.Url("/img/p.png");
        // The one item carries what the tests below rely on: a 20 second duration, the ad label,
        // and a picture and an effect picture but no overlay picture.
        SetReply(
            "/cp/StartSession",
            {200, R"({"items": [{"orbAppid": "orb.d", "storeAppId": "com.d", "imageUrl": ")" + image +
                      R"(", "imageEffectUrl": ")" + image +
                      R"(", "clickUrl": "https://store.example/d", "duration": 20, "adLabel": true}]})"});
    }

    // EXPECT is used because ASSERT needs a function returning void. When the wait runs out the
    // failure is recorded, yet the service is still returned and the test goes on.
    CrossPromoService& ReadyService() {
        auto& service = *MakeSdk<CrossPromoService>().GetComponent<CrossPromoService>();
        EXPECT_TRUE(RunUntil([&] { return service.IsPromoReady(); }));
        return service;
    }
    // Makes a new 600 x 500 canvas on each call, so two views in one test do not share a parent.
    // The canvas gets its size before the prefab goes in.
    engine::Object& Instantiate(const std::string& prefab) {
        engine::Object& canvas = Make("Canvas");
        auto* rect = canvas.AddComponent<engine::UiRect>();
        rect->sizeDelta = {600.0f, 500.0f};
        canvas.AddComponent<engine::Canvas>();
        std::string error;
        engine::Object* o = prefabs.Instantiate(world->scenes().active(), prefab, &canvas, &error);
        EXPECT_NE(o, nullptr) << error;
        return *o;
    }
    // Also used for children that are switched off, such as Unit/Overlay, so a lookup that
    // succeeds says nothing about visibility.
    static engine::Object& Child(engine::Object& root, std::string_view path) {
        engine::Transform* t = root.transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->object();
    }

    // Must stay above prefabs: members are initialised in declaration order, and the initialiser
    // of prefabs uses registry.
    engine::ComponentRegistry registry;
    engine::PrefabLibrary prefabs{engine::AssetFolder(), registry};
};

TEST_F(CrossPromoViewsTest, UnitShowsThePromotionSlidesItAndOpensItsAddressOnClick) {
    // Waiting here means the unit finds a promotion ready in its first frames, so the 0.5 seconds
    // below are enough to show it.
    CrossPromoService& service = ReadyService();
    engine::Object& root = Instantiate("orbello/CrossPromoUnit");
    root.GetComponent<engine::UiRect>()->sizeDelta = {600.0f, 500.0f};
    auto* unit = root.GetComponent<CrossPromoUi>();
    ASSERT_NE(unit, nullptr);
    int displayed = 0;
    int transitions = 0;
    // Attached before the first frame, otherwise the first display would go uncounted.
    unit->onDisplayAd.handlers.Add([&] { ++displayed; });
    unit->onTransition.handlers.Add([&] { ++transitions; });
    Advance(0.5f);

    ASSERT_NE(unit->currentPromo, nullptr);
    EXPECT_EQ(displayed, 1);
    EXPECT_EQ(transitions, 0);  // the first promotion only fades in
    engine::Object& back = Child(root, "Unit/Back");
    EXPECT_TRUE(back.activeSelf());
    EXPECT_EQ(back.GetComponent<engine::UiImage>()->texture, service.readyPromo->imageTexture);
    EXPECT_FALSE(Child(root, "Unit/Overlay").activeSelf());  // that picture is missing
    EXPECT_TRUE(Child(root, "Unit/AdLabel").activeSelf());
    EXPECT_FALSE(Child(root, "Loading").activeSelf());
    EXPECT_FLOAT_EQ(Child(root, "Unit/Fade").GetComponent<engine::UiImage>()->color.a, 0.0f);

    // 600 wide: twice the reference size, so the front picture is drawn doubled and slides 424 units.
    EXPECT_FLOAT_EQ(unit->scale, 2.0f);
    engine::Object& front = Child(root, "Unit/Front");
    EXPECT_FLOAT_EQ(front.transform().localScale().x, 2.0f);
    Advance(10.0f);
    // About 10.5 of the 20 seconds have passed. An even slide would stand near 424 * 10.5 / 20 =
    // 222 units, and the wide range leaves room for the fade and the frame steps.
    const float x = front.GetComponent<engine::UiRect>()->anchoredPosition.x;
    EXPECT_GT(x, 150.0f);
    EXPECT_LT(x, 300.0f);
    ASSERT_TRUE(RunUntil([&] { return Count("/cp/TrackImpression") >= 1u; }));

    // The click reaches the fixture's recording opener, so the address ends up in opened and no
    // browser starts.
    ASSERT_TRUE(Child(root, "Unit").GetComponent<engine::UiButton>()->Click());
    ASSERT_TRUE(RunUntil([&] { return !opened.empty(); }));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/d"}));
    // The click's report travels on the HTTP thread: it may land after the address opened.
    EXPECT_TRUE(RunUntil([&] { return Count("/cp/TrackClick") >= 1u; }));

    // After the item's 20 seconds the unit takes the next promotion, through the fade.
    Advance(11.0f);
    // 0.5 + 10 + 11 = 21.5 seconds plus the frames of the waits is past one 20 second turn and
    // well short of a second. The backend offers a single item, so the second display shows that
    // item again.
    EXPECT_EQ(transitions, 1);
    EXPECT_EQ(displayed, 2);
}

TEST_F(CrossPromoViewsTest, DisabledServiceSwitchesTheViewsOff) {
    // The flag is static and so outlives the world; the fixture resets it before and after each
    // test. It is set before the views exist, so they meet it in their first frames.
    Sdk::DisableService();
    MakeSdk<CrossPromoService>(false);
    engine::Object& unitRoot = Instantiate("orbello/CrossPromoUnit");
    engine::Object& layer = Instantiate("orbello/CrossPromoInterstitial");
    Advance(0.5f);
    EXPECT_FALSE(unitRoot.GetComponent<CrossPromoUi>()->enabled());
    EXPECT_FALSE(Child(unitRoot, "Unit").activeSelf());
    auto* interstitial = layer.GetComponent<CrossPromoInterstitialUi>();
    EXPECT_FALSE(interstitial->enabled());
    EXPECT_FALSE(interstitial->IsShowing());
}

TEST_F(CrossPromoViewsTest, RewardedInterstitialLocksCloseAndCoolsDown) {
    // The SDK object as the start-up scene holds it.
    std::string error;
    engine::Object* sdk = prefabs.Instantiate(world->scenes().active(), "orbello/Orbello", nullptr, &error);
    ASSERT_NE(sdk, nullptr) << error;
    auto* service = sdk->GetComponent<CrossPromoService>();
    ASSERT_TRUE(RunUntil([&] { return service->IsPromoReady(); }));
    engine::Object& root = Instantiate("orbello/CrossPromoInterstitial");
    auto* interstitial = root.GetComponent<CrossPromoInterstitialUi>();
    std::vector<std::string> events;
    // The braced list needs one element type, so this loop compiles only while the six events
    // share a type. The handlers go in before the first frame, which lets "available" be recorded.
    for (auto [name, event] :
         {std::pair{"available", &interstitial->onAdAvailable}, std::pair{"show", &interstitial->onShow},
          std::pair{"close", &interstitial->onClose}, std::pair{"reward", &interstitial->onReward},
          std::pair{"cooldown", &interstitial->onSkipShowCooldown},
          std::pair{"noad", &interstitial->onSkipShowNoAd}}) {
        // The name is copied into a string the handler owns, while events is shared by reference
        // so that the order across the different events is kept.
        event->handlers.Add([&events, n = std::string(name)] { events.push_back(n); });
    }
    Advance(0.5f);
    EXPECT_FALSE(interstitial->IsShowing());
    ASSERT_NE(interstitial->adUnit.get(), nullptr);
    // The layer shows its promotion through a nested CrossPromoUnit, marked as embedded.
    EXPECT_TRUE(interstitial->adUnit->embedded);

    interstitial->ShowAsRewarded(false);
    EXPECT_TRUE(interstitial->IsShowing());
    auto* close = Child(root, "Layer/Close").GetComponent<engine::UiButton>();
    // The two steps bracket the lock: the button is still locked after 11 seconds and free after
    // 12.5.
    Advance(11.0f);
    EXPECT_FALSE(close->interactable);
    Advance(1.5f);
    EXPECT_TRUE(close->interactable);
    EXPECT_NE(interstitial->adUnit->currentPromo, nullptr);
    EXPECT_FALSE(Child(root, "Layer/Ad/CrossPromoUnit/Unit/AdLabel").activeSelf());  // the layer has its own

    ASSERT_TRUE(close->Click());
    EXPECT_FALSE(interstitial->IsShowing());
    // No frame has run since the click, so none of the cool-down has passed. The fixture resets
    // the static close time, which keeps an earlier test's close from counting here.
    interstitial->ShowAsInterstitial(false);  // within the 30 s cool-down
    EXPECT_FALSE(interstitial->IsShowing());
    // Passing true shows the layer in spite of the cool-down that refused the call above.
    interstitial->ShowAsInterstitial(true);
    EXPECT_TRUE(interstitial->IsShowing());
    EXPECT_FALSE(interstitial->rewarded);
    // The reward follows the close rather than the end of the lock, and it comes once. The refused
    // call adds "cooldown" and no "show".
    EXPECT_EQ(events, (std::vector<std::string>{"available", "show", "close", "reward", "cooldown", "show"}));
}

}  // namespace
}  // namespace orbello_testing
