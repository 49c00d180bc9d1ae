/*
 * Runs one backend session per UTC day for a single surviving component. `Initialize` reads the
 * settings and starts the `SessionStart` routine, which waits its turn, gathers the advertising
 * id, sends the headers and, on success, stores the answer and links the service components. A
 * failed request can lead to `DelayedRetry`, which runs `SessionStart` again. The flags
 * `initializing` and `retryPending` keep these routines from overlapping, and `OnDisable` resets
 * both. The headers are built from members that `SessionStart` fills in first, so the order of its
 * steps matters.
 */
#include "ads/orbello/Orbello.h"

#include <array>
#include <ctime>
#include <exception>
#include <memory>
#include <random>

#include "ads/orbello/OrbApiClientBase.h"
#include "ads/orbello/StoreNames.h"
#include "engine/assets/Resources.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/net/HttpSystem.h"
#include "engine/net/JsonRecordReader.h"
#include "engine/platform/PlatformServices.h"
#include "engine/store/KeyValueStore.h"

namespace Orbello {

namespace {

// Four 32-bit draws fill the 16 bytes, lowest byte first. Two bytes then get their fixed bits, so
// a drawn 0xAB in byte 6 becomes 0x4B and 0xFF in byte 8 becomes 0xBF.
std::string NewUuid() {
    std::random_device device;
    std::array<unsigned char, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t r = device();
        for (std::size_t k = 0; k < 4; ++k)
            bytes[i + k] = static_cast<unsigned char>((r >> (8 * k)) & 0xFFu);
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0Fu) | 0x40u);  // version 4: random
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3Fu) | 0x80u);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 hex digits, 36
        // characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0Fu];
    }
    return text;
}

}  // namespace

Orbello::~Orbello() {
    // A duplicate must not clear the registration of the first instance when it goes away.
    if (instance_ == this)
        instance_ = nullptr;
}

void Orbello::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("autoInitialize", autoInitialize);
    visitor.Field("autoRetry", autoRetry);
    visitor.Method("Initialize", [this] { Initialize(); });
    visitor.Method("DisableService", [] { DisableService(); });
}

void Orbello::Awake() {
    if (instance_ != nullptr && instance_ != this) {
        // The mark makes `Start`, `OnApplicationPause` and both `Initialize` overloads return at
        // once, so a duplicate starts no session while it still exists.
        duplicate_ = true;
        object().Destroy();
        return;
    }
    instance_ = this;
    // Detached from its parent before it is kept, so that it does not hang under an object of the
    // scene being left.
    transform().SetParent(nullptr, true);
    world().scenes().KeepOnLoad(object());
}

void Orbello::Start() {
    if (duplicate_)
        return;
    if (autoInitialize && !IsSessionCurrent() && !initializing)
        Initialize();
}

void Orbello::OnDestroy() {
    if (instance_ == this)
        instance_ = nullptr;
}

void Orbello::OnDisable() {
    // A stopped routine never reaches the lines that reset its flag. Left set, `initializing`
    // would make the next `SessionStart` wait forever and `retryPending` would drop each later
    // retry.
    initializing = false;
    retryPending = false;
}

void Orbello::OnApplicationPause(bool paused) {
    if (paused || duplicate_)
        return;
    // With `autoInitialize` off, a game that holds no session yet is left alone; one that already
    // had a session gets it renewed.
    if (!IsSessionCurrent() && !initializing && (sessionSettings.has_value() || autoInitialize))
        Initialize();
}

bool Orbello::LoadAppSettings() {
    const engine::Resources* shared = world().Find<engine::Resources>();
    const engine::Resources fallback;
    // Read into a local first, so a failed load leaves the settings of an earlier one in place.
    OrbelloAppSettings loaded;
    std::string error;
    // The reason is not logged: a parse error may quote the file, and the file holds the app's key.
    if (!OrbelloAppSettings::Load(shared != nullptr ? *shared : fallback, loaded, error)) {
        log().Error("OrbelloAppSettings not found!");
        return false;
    }
    appSettings_ = std::move(loaded);
    return true;
}

std::string Orbello::PlatformAppId() const {
    auto* services = world().Find<engine::platform::PlatformServices>();
    if (services == nullptr)
        return {};
    switch (services->deviceInfo().platform()) {
        case engine::platform::DevicePlatform::Android:
            return appSettings_.appIdGooglePlay;
        case engine::platform::DevicePlatform::IOS:
            return appSettings_.appIdAppStore;
        case engine::platform::DevicePlatform::Other:
            break;
    }
    return {};
}

void Orbello::Initialize() {
    if (duplicate_ || !LoadAppSettings())
        return;
    if (appSettings_.apiKey.empty()) {
        log().Error("OrbelloAppSettings ApiKey not set!");
        return;
    }
    // A renewal keeps the app id and store of the last start, so a session opened with explicit
    // values is not switched to the asset's app id.
    if (sessionSettings.has_value()) {
        StartSessionRoutine(appSettings_.apiKey, appId, appStore);
        return;
    }
    std::string platformAppId = PlatformAppId();
    if (platformAppId.empty()) {
        log().Error("OrbelloAppSettings has no AppId set for this target platform!");
        return;
    }
    StartSessionRoutine(appSettings_.apiKey, std::move(platformAppId), {});
}

// `SessionStart` still ends early while today's session is current, so other values passed on the
// same day change nothing.
void Orbello::Initialize(std::string appIdValue, std::string store) {
    if (duplicate_ || !LoadAppSettings())
        return;
    if (appSettings_.apiKey.empty()) {
        log().Error("OrbelloAppSettings ApiKey not set!");
        return;
    }
    StartSessionRoutine(appSettings_.apiKey, std::move(appIdValue), std::move(store));
}

void Orbello::StartSessionRoutine(std::string apiKey, std::string appIdValue, std::string store) {
    StartRoutine(SessionStart(std::move(apiKey), std::move(appIdValue), std::move(store)));
}

engine::KeyValueStore* Orbello::store() const {
    return world().Find<engine::KeyValueStore>();
}

// True only until `UserId` has made an id, so it has to be asked before anything that calls
// `UserId`.
bool Orbello::IsNewUser() const {
    engine::KeyValueStore* kv = store();
    return kv != nullptr ? kv->GetString(kUserIdKey).empty() : runtimeUserId_.empty();
}

std::string Orbello::GetUserId(engine::KeyValueStore& store) {
    std::string id = store.GetString(kUserIdKey);
    if (id.empty()) {
        id = NewUuid();
        store.SetString(kUserIdKey, id);
        store.Save();
    }
    return id;
}

std::string Orbello::UserId() {
    if (engine::KeyValueStore* kv = store())
        return GetUserId(*kv);
    // Without a store the id lives as long as this component, and the same one is returned on each
    // call.
    if (runtimeUserId_.empty())
        runtimeUserId_ = NewUuid();
    return runtimeUserId_;
}

std::string Orbello::GetUserId() {
    return instance_ != nullptr ? instance_->UserId() : std::string{};
}

// Values not known yet are added as empty texts. `Add` refuses a name already held, so a header
// the caller added earlier wins over the common one.
void Orbello::AddCommonParameters(OrbParameters& parameters) {
    auto* services = world().Find<engine::platform::PlatformServices>();
    engine::platform::DeviceInfo* device = services != nullptr ? &services->deviceInfo() : nullptr;
    parameters.Add("_devid", developerId);
    parameters.Add("_appid", appId);
    parameters.Add("_appstore", appStore);
    parameters.Add("_app-version", device != nullptr ? device->appVersion() : std::string{});
    parameters.Add("_uid", UserId());
    parameters.Add("_ad-uid", advertisingId);
    parameters.Add("_tag", tag);
    parameters.Add("_device", device != nullptr ? device->deviceModel() : std::string{});
    parameters.Add("_os", device != nullptr ? device->operatingSystem() : std::string{});
    parameters.Add("_cm", "live");
    const auto language =
        device != nullptr ? device->systemLanguage() : engine::platform::SystemLanguage::Unknown;
    parameters.Add("_l", std::string(engine::platform::SystemLanguageName(language)));
    parameters.Add("_orbv", "4");
}

std::string Orbello::UtcDateText(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm parts{};
    if (gmtime_r(&seconds, &parts) == nullptr)
        return {};
    // `tm_year` counts from 1900 and `tm_mon` from 0: 126, 0 and 5 give "2026-1-5".
    return std::to_string(parts.tm_year + 1900) + "-" + std::to_string(parts.tm_mon + 1) + "-" +
           std::to_string(parts.tm_mday);
}

bool Orbello::IsSessionCurrent() const {
    if (!sessionSettings.has_value())
        return false;
    const std::string today = UtcDateText(Now());
    // A failed conversion gives an empty text. Without the first test, two failures would compare
    // equal and pass for the same day.
    return !today.empty() && today == UtcDateText(sessionStartUtc);
}

std::string Orbello::DeveloperIdOf(std::string_view apiKey) {
    const auto bar = apiKey.find('|');
    return bar == std::string_view::npos ? std::string{} : std::string(apiKey.substr(0, bar));
}

std::string Orbello::FunctionsKeyOf(std::string_view apiKey, std::string_view developerIdValue) {
    const std::string marker = std::string(developerIdValue) + "|";
    // For "dev|abc" with the id "dev" the marker is "dev|" and "abc" remains. A key without a bar
    // has an empty id, so the marker is "|", nothing matches and the whole key is returned. The
    // search resumes at the same position because the erase moves the rest of the text there.
    std::string key(apiKey);
    for (auto at = key.find(marker); at != std::string::npos; at = key.find(marker, at))
        key.erase(at, marker.size());
    return key;
}

void Orbello::LinkServices() {
    for (OrbApiClientBase* service : object().GetComponents<OrbApiClientBase>())
        service->sdk = engine::Ref<Orbello>(this);
}

engine::Routine Orbello::SessionStart(std::string apiKey, std::string appIdValue, std::string store) {
    // Starts queue up here. Nothing is awaited between leaving the loop and setting the flag, so
    // one routine at a time gets through, and after a success the waiting ones find the session
    // current and end without a request.
    while (initializing)
        co_await engine::wait::NextFrame{};
    initializing = true;
    if (IsSessionCurrent()) {
        initializing = false;
        co_return;
    }

    if (advertisingId.empty()) {
        if (auto* services = world().Find<engine::platform::PlatformServices>()) {
            // Shared with the callback, which may outlive this routine.
            auto answer = std::make_shared<std::optional<std::string>>();
            const bool asked = services->deviceInfo().RequestAdvertisingId(
                [answer](const engine::platform::AdvertisingIdResult& result) {
                    *answer = result.advertisingId;
                });
            float waited = 0.0f;
            // Skipped when the platform did not take the request or answered during the call.
            // Unscaled time keeps the limit running while game time is slowed or stopped. After a
            // time-out the id stays empty and the next start asks again.
            while (asked && !answer->has_value() && waited < kAdvertisingIdWaitSeconds) {
                co_await engine::wait::NextFrame{};
                waited += time().unscaledDeltaTime;
            }
            if (answer->has_value())
                advertisingId = **answer;
        }
    }

    // Ends without a retry, since the same arguments would fail again.
    if (apiKey.empty() || appIdValue.empty()) {
        log().Warning("Missing Orbello component with set appid and apikey!");
        initializing = false;
        co_return;
    }
    // Set before the headers are built, because `AddCommonParameters` reads these members and not
    // the routine's arguments.
    appId = appIdValue;
    appStore = store.empty() ? std::string(StoreNames::GooglePlay) : store;
    developerId = DeveloperIdOf(apiKey);
    const std::string functionsKey = FunctionsKeyOf(apiKey, developerId);

    OrbParameters headers;
    headers.Add("x-functions-key", functionsKey);
    // Must come before `AddCommonParameters`, which creates and stores a missing user id; asked
    // afterwards, this would be "false" even on the first run.
    headers.Add("new-user", IsNewUser() ? "true" : "false");
    AddCommonParameters(headers);

    std::string base = appSettings_.backendUrl;
    // The path begins with a slash, so a base ending in "/" would otherwise give
    // "//api/StartSession".
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    engine::net::HttpRequest request(base + std::string(kSessionPath));
    for (const auto& [name, value] : headers.entries()) {
        // Parameters without a value, such as an unset `tag`, are left out of the request.
        if (!value.empty())
            request.AddHeader(name, value);
    }
    OrbApiClientBase::ApplyLimits(request, appSettings_.requestTimeoutSeconds, kMaxTextBodyBytes);

    engine::net::HttpResponse response;
    if (auto* http = world().FindSystem<engine::net::HttpSystem>()) {
        const auto operation = http->client().Start(std::move(request));
        while (!operation->done)
            co_await engine::wait::NextFrame{};
        response = operation->response;
    } else {
        // Gives the response an error, so a world without the HTTP system takes the same path as a
        // failed request.
        response.error = "no HTTP client";
    }

    std::optional<OrbSessionSettings> answer;
    if (response.Succeeded()) {
        try {
            answer = engine::net::JsonRecordReader::Parse<OrbSessionSettings>(response.Text());
        } catch (const std::exception&) {
            answer.reset();  // out of memory for the record: a broken answer, and the session start ends
        }
        if (!answer.has_value())
            log().Warning("Orbello session answer is not a JSON object");
    }
    if (!answer.has_value()) {
        // A failed start keeps the previous session, which the services may still use.
        if (autoRetry)
            StartRoutine(DelayedRetry(apiKey, appIdValue, store, kRetryDelaySeconds));
    } else {
        // Taken when the answer arrives, so a start that crosses midnight counts for the new day.
        sessionStartUtc = Now();
        sessionSettings = std::move(answer);
        initializing = false;
        LinkServices();
    }
    initializing = false;
}

engine::Routine Orbello::DelayedRetry(std::string apiKey, std::string appIdValue, std::string store,
                                      float delay) {
    // One pending retry is enough; further ones are dropped with their arguments.
    if (retryPending)
        co_return;
    retryPending = true;
    co_await engine::wait::RealSeconds{delay};
    // Cleared before the new start, so that if it fails too, it can schedule the next retry.
    retryPending = false;
    co_await StartRoutine(SessionStart(std::move(apiKey), std::move(appIdValue), std::move(store)));
}

}  // namespace Orbello
