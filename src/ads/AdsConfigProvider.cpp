/*
 * Downloads the ad settings text over HTTP, retries until an answer is accepted, and passes the
 * settings record to subscribers. LoadConfig starts a routine that sends a request, waits for it
 * frame by frame and lets JudgeResponse decide whether to notify and whether to stop. The record
 * is shared: ParseConfig changes it in place and handlers receive a reference to it. Handlers have
 * to be added before the answer arrives, because an accepted text is parsed only when someone is
 * listening.
 */
#include "ads/AdsConfigProvider.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/net/HttpSystem.h"
#include "engine/platform/PlatformServices.h"
#include "game/GameSettings.h"

namespace Ads {

engine::Subscription AdsConfigProvider::ConfigEvent::Add(Handler handler) {
    std::lock_guard guard(lock_);
    const engine::Subscription token = ++lastToken_;
    // Held by shared pointer, so the snapshot in Raise copies pointers and keeps a handler alive
    // even if it is removed while the round runs.
    entries_.emplace_back(token, std::make_shared<const Handler>(std::move(handler)));
    return token;
}

bool AdsConfigProvider::ConfigEvent::Remove(engine::Subscription token) {
    std::lock_guard guard(lock_);
    return std::erase_if(entries_, [token](const auto& entry) { return entry.first == token; }) > 0;
}

bool AdsConfigProvider::ConfigEvent::empty() const {
    std::lock_guard guard(lock_);
    return entries_.empty();
}

void AdsConfigProvider::ConfigEvent::Raise(const AdsConfig& settings) const {
    std::vector<std::pair<engine::Subscription, std::shared_ptr<const Handler>>> snapshot;
    {
        std::lock_guard guard(lock_);
        snapshot = entries_;
    }
    // Changes made during the round count from the next one: a handler removed by an earlier
    // handler is still called here, and one just added is not.
    for (const auto& [token, handler] : snapshot) {
        if (*handler)
            (*handler)(settings);
    }
}

std::vector<int> AdsConfigProvider::AsciiBytes(std::string_view text) {
    std::vector<int> bytes;
    bytes.reserve(text.size());
    // Going through unsigned char gives a byte above 127 the value 128..255, not a negative number
    // where char is signed.
    for (const char c : text)
        bytes.push_back(static_cast<unsigned char>(c));
    return bytes;
}

std::string AdsConfigProvider::DecodeAscii(const std::vector<int>& bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const int byte : bytes)
        text.push_back(byte >= 0 && byte <= 127 ? static_cast<char>(byte) : '?');
    return text;
}

void AdsConfigProvider::LoadConfig() {
    if (game::GameSettings::instanceOrDefaults().adsOff) {
        object().SetActive(false);
        return;
    }
    StartRoutine(LoadConfigRoutine());
}

const AdsConfig& AdsConfigProvider::ParseConfig(std::string_view text) {
    // Without platform services the platform is Other, so only the keys common to all platforms
    // take effect.
    auto* services = world().Find<engine::platform::PlatformServices>();
    const auto platform =
        services != nullptr ? services->deviceInfo().platform() : engine::platform::DevicePlatform::Other;
    config.Apply(text, platform);
    return config;
}

engine::Routine AdsConfigProvider::LoadConfigRoutine() {
    // Locals at function scope and plain waits: GCC 12 mishandles captured owners in a co_await's
    // temporary (the lambda of a `wait::Until` was destroyed twice, releasing the request early).
    bool received = false;
    bool defaultsSent = false;
    std::shared_ptr<const engine::net::HttpOperation> request;
    for (;;) {
        request = StartRequest();
        // Without networking (a headless world) the round counts as a network failure.
        if (request != nullptr) {
            while (!request->done)
                co_await engine::wait::NextFrame{};
            JudgeResponse(request->response, received, defaultsSent);
            // Lets go of the finished answer before the long wait instead of holding it for
            // another 30 seconds.
            request.reset();
        }
        co_await engine::wait::Seconds{kRetrySeconds};
        if (received)
            co_return;
    }
}

std::shared_ptr<const engine::net::HttpOperation> AdsConfigProvider::StartRequest() {
    auto* http = world().FindSystem<engine::net::HttpSystem>();
    if (http == nullptr)
        return nullptr;
    engine::net::HttpRequest get(DecodeAscii(configUrlBytes));
    get.maxBodyBytes = kMaxConfigBytes;
    return http->client().Start(std::move(get));
}

void AdsConfigProvider::JudgeResponse(const engine::net::HttpResponse& response, bool& received,
                                      bool& defaultsSent) {
    // A server error tells the listeners once to go on with the settings held; `received` stays
    // false, so the requests continue.
    if (response.result == engine::net::HttpResult::HttpError) {
        if (!defaultsSent) {
            defaultsSent = true;
            OnConfigReceived.Raise(config);
        }
    } else if (response.Succeeded()) {
        received = true;
        if (!OnConfigReceived.empty()) {
            ParseConfig(response.Text());
            OnConfigReceived.Raise(config);
        }
    }
    // Time-outs, broken transfers and oversized answers are network failures: try again later.
}

void AdsConfigProvider::Fields(engine::FieldVisitor& v) {
    v.Field("configUrlBytes", configUrlBytes);
    v.Method("LoadConfig", [this] { LoadConfig(); });
}

}  // namespace Ads
