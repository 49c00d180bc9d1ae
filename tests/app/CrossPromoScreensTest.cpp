/*
 * Runs the whole game against a local HTTP server that plays the publisher's backend, and checks
 * when promotions appear, what a tap on them does and which reports are sent. The server answers
 * on its own threads and logs the requests under a mutex, while the tests step the world by hand,
 * so waiting for an answer takes both frames and real time. A test drives the game through
 * scripted clicks and judges it by the screen objects, the URLs opened and the request counts.
 * Loading a level replaces its objects, so pointers are looked up again after a reload.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ads/orbello/CrossPromoInterstitialUi.h"
#include "ads/orbello/CrossPromoUi.h"
#include "app/Autopilot.h"
#include "app/GameRuntime.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/net/LoopbackServer.h"
#include "engine/net/TestPictures.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/PlatformServices.h"
#include "engine/store/StoreTestFolder.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "screens/HomeScreen.h"

namespace {

using Orbello::CrossPromoInterstitialUi;
using Orbello::CrossPromoUi;

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kClickUrl = "https://store.example/skyhop";

/// The game over the shipped scenes, as an Android phone with no window, its publisher settings pointed at
/// a loopback backend that starts the session, serves one promotion and counts what it is told.
class CrossPromoScreensTest : public ::testing::Test {
protected:
    // Works on a copy of the assets, because the publisher settings in it are overwritten with the
    // address of the local server.
    CrossPromoScreensTest() {
        std::filesystem::copy(TI_ASSETS_DIR, folder / "assets", std::filesystem::copy_options::recursive);
        // This is static and outlives a runtime, so a value left by an earlier test would start
        // this one inside the cool-down.
        CrossPromoInterstitialUi::lastCloseTime = 0.0f;

        server.server().Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // Held just for the log entry: the handler runs on a server thread while the test
                // may be counting.
                std::lock_guard<std::mutex> lock(mutex);
                received.push_back({req.path, req.get_header_value("cp-appid")});
            }
            if (req.path == "/api/StartSession") {
                // The session answer names the cross-promotion service and sends it to /cp/ on
                // this same server, which keeps its requests apart from the publisher's own under
                // /api/.
                res.set_content(R"({"services": [{"id": "crosspromo", "url": ")" + server.Url("/cp/") +
                                    R"(", "key": "cp-key"}]})",
                                "application/json");
            } else if (req.path == "/cp/StartSession") {
                res.set_content(
                    R"({"items": [{"orbAppid": "orb.skyhop", "storeAppId": "com.skyhop", "imageUrl": ")" +
                        server.Url("/img/back.png") + R"(", "clickUrl": ")" + kClickUrl +
                        R"(", "duration": 20}]})",
                    "application/json");
            } else if (req.path == "/img/back.png") {
                res.set_content(engine::net::testing::SolidPng(60, 50, 63, 169, 245), "image/png");
            } else {
                // Tracking calls end up here too. They need no content, since the tests look at
                // the log.
                res.set_content("{}", "application/json");
            }
        });
        server.Start();
        // The stream is a temporary, so the file is complete and closed at the end of this
        // statement, before SetUp boots the game on it.
        std::ofstream(folder / "assets" / "resources" / "OrbelloAppSettings.json")
            << R"({"apiKey": "dev|key", "appIdGooglePlay": "com.tumbleisles.game", "backendUrl": ")" +
                   server.Url("") + R"(", "requestTimeoutSeconds": 5})";
    }
    void SetUp() override { Start(engine::platform::DevicePlatform::Android); }

    // Boots a game for the given platform. The new runtime is built before the assignment destroys
    // the old one, so a test that starts again must reset runtime first, or both would share one
    // data folder for a while.
    void Start(engine::platform::DevicePlatform platform) {
        app::RuntimeConfig config;
        config.seed = 3;
        config.dataFolder = folder / "data";
        config.assetsFolder = folder / "assets";
        config.platform.platform = platform;
        runtime = std::make_unique<app::GameRuntime>(config);
        std::string error;
        EXPECT_TRUE(runtime->Boot("Boot", error)) << error;
    }
    // The server has to stop here in the body: its handler uses the mutex and the log, which are
    // declared after it and so are destroyed before it. The runtime goes first, so that no game is
    // left talking to a stopped server.
    ~CrossPromoScreensTest() override {
        runtime.reset();
        server.Stop();
        CrossPromoInterstitialUi::lastCloseTime = 0.0f;
    }

    engine::World& world() { return runtime->world(); }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world().Tick(kFrame);
    }
    void Play(float seconds) { Tick(static_cast<int>(seconds / kFrame)); }
    /// Plays frames, letting the backend answer in real time, until `done` holds.
    bool TickUntil(const std::function<bool()>& done, int maxFrames = 1200) {
        // Tests the condition before each frame and once more after the last. The default of 1200
        // frames is 20 seconds of game time, with at least 1.2 seconds of real time for the
        // server's answers.
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    int Count(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex);
        int n = 0;
        for (const auto& r : received)
            n += r.path == path ? 1 : 0;
        return n;
    }
    /// Lets requests already sent arrive before counting them.
    int Settled(const std::string& path) {
        // Twenty frames with 5 ms pauses give at least 100 ms of real time, and also move the game
        // on by a third of a second. That matters where a test watches a timer.
        for (int i = 0; i < 20; ++i) {
            Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return Count(path);
    }

    // Picks the unit by object name, because the interstitial layer has a unit of its own. The
    // result is good until the next level load.
    CrossPromoUi* HomeUnit() {
        for (CrossPromoUi* unit : world().FindComponents<CrossPromoUi>()) {
            if (unit->object().name() == "CrossPromo")
                return unit;
        }
        return nullptr;
    }
    CrossPromoInterstitialUi* Layer() { return world().FindComponent<CrossPromoInterstitialUi>(); }
    // Gives null when there is no home screen or no such path. Most callers dereference it
    // directly, so a renamed child crashes the test instead of failing a check.
    engine::Object* HomeChild(std::string_view path) {
        auto* home = world().FindComponent<screens::HomeScreen>();
        engine::Transform* t = home != nullptr ? home->transform().Find(path) : nullptr;
        return t != nullptr ? &t->object() : nullptr;
    }
    // Clicks the screen position of the control's centre, not the control itself, so whatever lies
    // on top there takes the tap. The frames after it let the click be handled.
    void Tap(engine::Object& control) {
        runtime->input().scripted().Click(control.GetComponent<engine::UiRect>()->screenRect().center());
        Tick(3);
    }
    /// The home screen again, as the next level begins.
    void ReloadLevel() {
        // A copy, because the name belongs to the scene that the load replaces.
        const std::string level = world().scenes().active().name();
        std::string error;
        // A failed assertion leaves just this helper; the calling test goes on.
        ASSERT_TRUE(world().scenes().LoadSceneNow(level, &error)) << error;
        Tick(2);
    }
    // True when a promotion is chosen and its picture is really on view: the unit and the image
    // must be active up through their parents, and the texture must be set. A promotion still
    // waiting for its picture does not count.
    bool UnitShowsPromotion() {
        CrossPromoUi* unit = HomeUnit();
        return unit != nullptr && unit->currentPromo != nullptr && unit->rootUnit &&
               unit->rootUnit->object().activeInHierarchy() && unit->imgBack &&
               unit->imgBack->object().activeInHierarchy() && !unit->imgBack->texture.empty();
    }
    const std::vector<std::string>& Opened() {
        return world().Find<engine::platform::PlatformServices>()->desktopUrlOpener()->openedUrls();
    }

    struct Received {
        std::string path;
        std::string cpAppId;
    };
    // Declared first so that it is destroyed last, after the server and the runtime. The reference
    // below is bound to its path and must stay behind it.
    engine::testing::StoreTestFolder temp;
    const std::filesystem::path& folder = temp.path;
    engine::net::testing::LoopbackServer server;
    // Guards received, which the server threads fill and the tests read.
    std::mutex mutex;
    std::vector<Received> received;
    std::unique_ptr<app::GameRuntime> runtime;
};

TEST_F(CrossPromoScreensTest, HomeUnitShowsAPromotionAndReportsItOnce) {
    ASSERT_TRUE(TickUntil([&] { return UnitShowsPromotion(); }));
    EXPECT_EQ(Settled("/cp/TrackImpression"), 1);
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto& r : received) {
            if (r.path == "/cp/TrackImpression") {
                EXPECT_EQ(r.cpAppId, "orb.skyhop");
            }
        }
    }

    // Behind the closed home screen the unit takes nothing more, past the item's 20 seconds.
    Tap(*HomeChild("Play"));
    EXPECT_FALSE(world().FindComponent<screens::HomeScreen>()->isOpen());
    Play(30.0f);
    EXPECT_EQ(Settled("/cp/TrackImpression"), 1);
}

TEST_F(CrossPromoScreensTest, WithoutASessionTheUnitShowsNothing) {
    // A desktop has no app id at the publisher; a phone may find no backend answering.
    for (const bool backendUp : {true, false}) {
        SCOPED_TRACE(backendUp ? "desktop" : "no backend");
        // SetUp has already started an Android game. It is dropped before this test ticks a frame,
        // and again before the second round.
        runtime.reset();
        if (!backendUp)
            server.Stop();
        Start(backendUp ? engine::platform::DevicePlatform::Other
                        : engine::platform::DevicePlatform::Android);
        // Past the service's wait for a session and its failure: never a frame, a picture or a loading look.
        int seen = 0;
        // 900 frames, 15 seconds of game time. The unit is fetched anew in each frame, since the
        // level may be replaced in between.
        for (int frame = 0; frame < 60 * 15; ++frame) {
            Tick();
            CrossPromoUi* unit = HomeUnit();
            ASSERT_NE(unit, nullptr);
            if (!unit->started())
                continue;  // loaded at the end of the frame, not drawn yet
            // Counted instead of checked on the spot, so a unit that stays visible gives one
            // failure and not hundreds.
            seen += unit->rootUnit->object().activeInHierarchy() ? 1 : 0;
            seen += HomeChild("CrossPromo/Loading")->activeInHierarchy() ? 1 : 0;
        }
        EXPECT_EQ(seen, 0);
        EXPECT_EQ(HomeUnit()->currentPromo, nullptr);
        EXPECT_FALSE(Layer()->IsShowing());
        EXPECT_EQ(Count("/cp/StartSession"), 0);
    }
}

TEST_F(CrossPromoScreensTest, HomeUnitLiesOnTheScreenClearOfTheControls) {
    // Portrait phones and a landscape window, each laid out as its level begins.
    for (const engine::Vec2 size :
         {engine::Vec2(540, 960), engine::Vec2(540, 1170), engine::Vec2(1280, 720)}) {
        // The size is set before the reload because the layout is made for the screen as the level
        // begins.
        runtime->input().SetScreenSize(size);
        ReloadLevel();
        const auto unit = HomeUnit()->GetComponent<engine::UiRect>()->screenRect();
        EXPECT_GE(unit.min.x, 0.0f);
        EXPECT_GE(unit.min.y, 0.0f);
        EXPECT_LE(unit.max.x, size.x);
        EXPECT_LE(unit.max.y, size.y);
        for (const char* control : {"Play", "PreviousColor", "NextColor", "ColorHint", "Top/Nickname",
                                    "Top/RankBadge", "Top/RankName", "Top/Title"}) {
            const auto other = HomeChild(control)->GetComponent<engine::UiRect>()->screenRect();
            // Two rectangles are apart when they are separated along one axis. Shared edges pass:
            // a unit ending at x = 200 beside a control starting at 200 is fine.
            const bool apart = unit.max.x <= other.min.x || other.max.x <= unit.min.x ||
                               unit.max.y <= other.min.y || other.max.y <= unit.min.y;
            EXPECT_TRUE(apart) << control << " at " << size.x << "x" << size.y;
        }
    }
}

TEST_F(CrossPromoScreensTest, TapOnTheUnitOpensTheStorePageAndReportsTheClick) {
    ASSERT_TRUE(TickUntil([&] { return UnitShowsPromotion(); }));
    // Shows that the report counted below comes from the tap and not from the display.
    EXPECT_EQ(Count("/cp/TrackClick"), 0);
    Tap(HomeUnit()->rootUnit->object());
    ASSERT_TRUE(TickUntil([&] { return !Opened().empty(); }));
    EXPECT_EQ(Opened(), (std::vector<std::string>{kClickUrl}));
    EXPECT_EQ(Settled("/cp/TrackClick"), 1);
    EXPECT_TRUE(world().FindComponent<screens::HomeScreen>()->isOpen());  // the tap was the unit's alone
}

TEST_F(CrossPromoScreensTest, InterstitialShowsAsALevelBeginsUnlocksItsCloseAndCoolsDown) {
    // The first level began before the session: nothing to show then.
    ASSERT_TRUE(TickUntil([&] { return UnitShowsPromotion(); }));
    ASSERT_NE(Layer(), nullptr);
    EXPECT_FALSE(Layer()->IsShowing());

    ReloadLevel();
    // Taken after the two frames of the reload, so it lies slightly later than the moment the
    // layer appeared.
    const float shownBy = world().time().unscaledTime;
    // Plays up to a point measured from shownBy, not for a length of time, so the frames used by
    // Settled, Tap and TickUntil are included. If that point has passed, it does nothing.
    const auto playUntil = [&](float since) {
        while (world().time().unscaledTime < shownBy + since)
            Tick();
    };
    CrossPromoInterstitialUi* layer = Layer();
    ASSERT_TRUE(layer->IsShowing());
    auto* close = HomeChild("CrossPromoInterstitial/Layer/Close")->GetComponent<engine::UiButton>();
    EXPECT_FALSE(close->IsInteractable());
    // Only the layer's own unit reports: the home screen's is covered.
    EXPECT_EQ(Settled("/cp/TrackImpression"), 2);
    Tap(*HomeChild("Play"));  // lands on the layer, not on play
    EXPECT_TRUE(world().FindComponent<screens::HomeScreen>()->isOpen());
    EXPECT_TRUE(TickUntil([&] { return Opened().size() == 1u; }));  // the promotion took it
    // The close button must unlock between these two points, 2.7 and 3.1 seconds after the layer
    // was seen. The gap leaves room for the frames not counted in shownBy.
    playUntil(2.7f);
    EXPECT_FALSE(close->IsInteractable());
    playUntil(3.1f);
    ASSERT_TRUE(close->IsInteractable());
    Tap(close->object());
    EXPECT_FALSE(layer->IsShowing());
    // Now the home screen's unit is seen and takes its promotion.
    EXPECT_EQ(Settled("/cp/TrackImpression"), 3);

    // Within the cool-down the next level begins without it; after it, with it again.
    ReloadLevel();
    EXPECT_FALSE(Layer()->IsShowing());
    // Three minutes of game time, enough to outlast the cool-down that began when the layer was
    // closed.
    Play(180.0f);
    ReloadLevel();
    EXPECT_TRUE(Layer()->IsShowing());
}

TEST_F(CrossPromoScreensTest, AutopilotClosesThePromotionAndPlaysOn) {
    app::Autopilot autopilot(world(), 7);
    // Ends after two matches, or after 36000 frames, ten minutes of game time, so that an
    // autopilot stuck behind the layer fails the test instead of hanging it.
    for (int frame = 0; frame < 60 * 600 && autopilot.matches().size() < 2; ++frame) {
        autopilot.Drive();
        Tick();
        // One millisecond in every eighth frame gives the server real time to answer without
        // slowing the long run much.
        if (frame % 8 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(autopilot.matches().size(), 2u);
    EXPECT_GT(CrossPromoInterstitialUi::lastCloseTime, 0.0f);  // it was shown, and closed
    // The autopilot must get past the layer by its close button: a tap on the promotion would have
    // opened the store page and sent a click report.
    EXPECT_TRUE(Opened().empty());
    EXPECT_EQ(Settled("/cp/TrackClick"), 0);
}

}  // namespace
