/*
 * Gives each test a world that talks to a real HTTP server on the loopback address, with replies
 * looked up by path and requests recorded for later checks. A test sets replies, creates the SDK
 * object with MakeSdk, plays frames with RunUntil or Advance and then reads what arrived. The
 * server answers on its own threads, so replies, locations and received are shared under one
 * mutex. Store, textures, resources and server belong to the fixture and outlive the world, which
 * lets MakeWorld stand for a restart of the app.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ads/orbello/AndroidActivity.h"
#include "ads/orbello/CrossPromoInterstitialUi.h"
#include "ads/orbello/Orbello.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/Resources.h"
#include "engine/core/TextureLibrary.h"
#include "engine/core/World.h"
#include "engine/net/HttpSystem.h"
#include "engine/net/LoopbackServer.h"
#include "engine/net/TestPictures.h"
#include "engine/platform/LocalDeviceInfo.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/UrlOpener.h"
#include "engine/store/KeyValueStore.h"

namespace orbello_testing {

using Sdk = ::Orbello::Orbello;

/// One request as the loopback backend received it (header names as sent; httplib compares them
/// case-insensitively).
struct Received {
    // The path without its query string, which is also how replies are looked up.
    std::string path;
    httplib::Headers headers;

    bool Has(const std::string& name) const { return headers.find(name) != headers.end(); }
    std::string Header(const std::string& name) const {
        auto it = headers.find(name);
        // The marker keeps a header that was not sent apart from one sent with an empty value.
        return it == headers.end() ? std::string("<none>") : it->second;
    }
};

/// A PNG of `width` x `height` pixels, all of one grey.
inline std::string PngBytes(int width, int height, unsigned char grey = 200) {
    return engine::net::testing::SolidPng(width, height, grey, grey, grey, grey);
}

// The defaults describe a successful JSON answer, so {200, json} is enough for most backend calls.
// delayMs holds the answer back on the server's side.
struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    int delayMs = 0;
};

/// Records the addresses it is asked to open instead of starting a browser.
class RecordingUrlOpener final : public engine::platform::UrlOpener {
public:
    // Keeps a reference to the fixture's list, not a list of its own, so addresses opened before a
    // MakeWorld stay recorded after it.
    explicit RecordingUrlOpener(std::vector<std::string>& opened) : opened_(opened) {}
    bool OpenUrl(std::string_view url) override {
        opened_.emplace_back(url);
        return true;
    }

private:
    std::vector<std::string>& opened_;
};

/// An Android activity whose package manager knows the packages in `installed`.
class FakeActivity final : public ::Orbello::AndroidActivity {
public:
    std::vector<std::string> installed;
    bool throws = false;
    // Matches the whole package name and ignores flags. An unknown package gives false; with
    // throws set the call raises an exception instead, so tests can cover both ways of failing.
    bool GetPackageInfo(std::string_view packageName, int flags) override {
        if (throws)
            throw std::runtime_error("NameNotFoundException");
        (void)flags;
        for (const auto& p : installed) {
            if (p == packageName)
                return true;
        }
        return false;
    }
};

/// A world with networking, device services (an Android phone), a store, a texture library and the SDK's
/// settings asset, against a loopback backend whose answers each test sets by path.
class OrbelloFixture : public ::testing::Test {
protected:
    OrbelloFixture() {
        // Process id and counter together give each test its own folder, also when several test
        // processes run at once. The folder is cleared first in case an earlier process with the
        // same id left one behind.
        static std::atomic<int> counter{0};
        folder = std::filesystem::temp_directory_path() /
                 ("ti-orbello-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "resources");
        // This flag and the last close time are static, so a value left by one test would
        // otherwise reach the next one in the same process.
        Sdk::ResetServiceDisabled();
        ::Orbello::CrossPromoInterstitialUi::lastCloseTime = 0.0f;

        resources = engine::Resources(engine::AssetFolder(folder));
        // Runs on a server thread for GET requests to any path, and is registered before the
        // server starts.
        server.server().Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            Reply reply;
            std::string location;
            {
                // Held just long enough to record the request and copy the answer. The delay below
                // runs unlocked, so a slow reply does not block SetReply or other requests.
                std::lock_guard<std::mutex> lock(mutex);
                received.push_back({req.path, req.headers});
                auto it = replies.find(req.path);
                // A path no test has set answers 404, though the request is still recorded and
                // counted.
                reply = it != replies.end() ? it->second : Reply{404, "not found", "text/plain", 0};
                if (auto to = locations.find(req.path); to != locations.end())
                    location = to->second;
            }
            // Sleeps in steps of 10 ms so that stopping the server cuts a long delay short. The
            // delay rounds up: 25 ms takes three steps, 30 ms.
            for (int waited = 0; waited < reply.delayMs && !server.stopping(); waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.status = reply.status;
            if (!location.empty())
                res.set_header("Location", location);
            res.set_content(reply.body, reply.contentType);
        });
        server.Start();
        // Comes after Start because the settings contain the server's address.
        WriteSettings(SettingsJson("dev42|fkey-secret", "com.tumbleisles.test", server.Url("")));
        SetReply("/api/StartSession", {200, SessionJson()});
        store = engine::KeyValueStore::Open(folder / "progress.db").store;
        MakeWorld();
    }

    ~OrbelloFixture() override {
        // The world goes first: it was given plain pointers to the store, the textures and other
        // members, which have to be alive while it shuts down.
        world.reset();
        store.reset();
        server.Stop();
        Sdk::ResetServiceDisabled();
        // With an error code remove_all reports a failure instead of throwing, and an exception
        // leaving a destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    static std::string SettingsJson(const std::string& apiKey, const std::string& appId,
                                    const std::string& backend, float timeout = 5.0f) {
        // The texts are pasted in without escaping, so callers pass them as they should stand
        // inside JSON quotes. The time-out is written with six decimals, 5 as 5.000000.
        return "{\"apiKey\": \"" + apiKey + "\", \"appIdGooglePlay\": \"" + appId + "\", \"backendUrl\": \"" +
               backend + "\", \"requestTimeoutSeconds\": " + std::to_string(timeout) + "}";
    }
    void WriteSettings(const std::string& json) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the caller goes on. An earlier file is overwritten.
        std::ofstream(folder / "resources" / "OrbelloAppSettings.json") << json;
    }
    // The three services differ on purpose: a plain one for direct requests, the one for
    // promotions, and one whose key is empty.
    std::string SessionJson() const {
        return R"({"services": [{"id": "echo", "url": ")" + server.Url("/echo/") +
               R"(", "key": "echo-key"}, {"id": "crosspromo", "url": ")" + server.Url("/cp/") +
               R"(", "key": "cp-key"}, {"id": "nokey", "url": ")" + server.Url("/x/") + R"(", "key": ""}]})";
    }

    /// A new world on the same store and backend, as a restart of the app.
    void MakeWorld() {
        // The old world is destroyed before the new one is built. Assigning alone would build the
        // new one first, and for a moment both would use the same store.
        world.reset();
        world = std::make_unique<engine::World>(5);
        world->AddSystem<engine::net::HttpSystem>();
        world->AddSystem<engine::platform::PlatformSystem>();
        engine::platform::PlatformSettings platform;
        platform.platform = engine::platform::DevicePlatform::Android;
        platform.appVersion = "2.3.4";
        platform.locale = "de_DE.UTF-8";
        // The world owns the services; this pointer is set again for each new world and is valid
        // only as long as that world.
        services = &world->Own(std::make_unique<engine::platform::PlatformServices>(platform, &world->log()));
        services->Replace(std::make_unique<RecordingUrlOpener>(opened));
        world->Provide(store.get());
        world->Provide(&resources);
        world->Provide(&textures);
        world->Provide<::Orbello::AndroidActivity>(&activity);
        world->log().SetSink([this](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
    }

    // Takes effect from the next request on. A redirect set earlier for the path stays in
    // locations, so its Location header is still sent.
    void SetReply(const std::string& path, Reply reply) {
        std::lock_guard<std::mutex> lock(mutex);
        replies[path] = std::move(reply);
    }
    /// Answers `path` with a redirect to `location`.
    void SetRedirect(const std::string& path, int status, const std::string& location) {
        // SetReply locks the mutex itself and std::mutex is not recursive, so the lock below may
        // be taken only after it returns.
        SetReply(path, {status, "", "text/plain", 0});
        std::lock_guard<std::mutex> lock(mutex);
        locations[path] = location;
    }
    // Returns copies in order of arrival, so the caller can read them without holding the lock.
    std::vector<Received> Requests(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<Received> out;
        for (const auto& r : received) {
            if (r.path == path)
                out.push_back(r);
        }
        return out;
    }
    std::size_t Count(const std::string& path) { return Requests(path).size(); }

    /// Plays frames (letting the backend answer) until `done` holds; false when it never did.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 1500) {
        // The default of 1500 frames is 25 seconds of game time but can pass in little more than
        // 1.5 real seconds. Time-outs counted in game time may therefore run out during a wait.
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            world->Tick(1.0f / 60.0f);
            // Gives the HTTP threads real time to work; without it the frames could be used up
            // before an answer arrives.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Looks once more, so that a condition met by the last frame still counts.
        return done();
    }
    /// Plays `seconds` of game and real time at once, for waits measured in seconds.
    void Advance(float seconds) {
        // Rounds up to whole steps of 0.25: 0.5 seconds are two ticks, 0.6 are three. There is no
        // sleep between them, so use RunUntil when an answer from the backend is needed.
        for (float t = 0.0f; t < seconds; t += 0.25f)
            world->Tick(0.25f);
    }

    engine::Object& Make(const std::string& name, engine::Object* parent = nullptr) {
        return world->scenes().active().CreateObject(name, parent);
    }
    /// The SDK object as the start-up scene holds it, with the given service components.
    template <class... Services>
    Sdk& MakeSdk(bool autoInitialize = true) {
        // The flag and the service components are put in place between BeginCreation and
        // EndCreation, before any frame runs. Without type arguments the object gets the SDK
        // component alone.
        world->BeginCreation();
        engine::Object& o = Make("Orbello");
        Sdk* sdk = o.AddComponent<Sdk>();
        sdk->autoInitialize = autoInitialize;
        (o.AddComponent<Services>(), ...);
        world->EndCreation();
        return *sdk;
    }

    std::filesystem::path folder;
    engine::net::testing::LoopbackServer server;
    std::mutex mutex;
    std::map<std::string, Reply> replies;
    std::map<std::string, std::string> locations;
    // Grows over the whole test and is not cleared by MakeWorld, so counts include requests made
    // before a restart.
    std::vector<Received> received;
    std::vector<std::string> opened;
    std::vector<std::string> logged;
    FakeActivity activity;
    engine::Resources resources;
    engine::TextureLibrary textures;
    std::unique_ptr<engine::KeyValueStore> store;
    engine::platform::PlatformServices* services = nullptr;
    // Declared last and so destroyed before the members it points to.
    std::unique_ptr<engine::World> world;
};

}  // namespace orbello_testing
