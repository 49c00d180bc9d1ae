#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ads/orbello/OrbParameters.h"
#include "ads/orbello/OrbSessionSettings.h"
#include "ads/orbello/OrbelloAppSettings.h"
#include "engine/core/Component.h"

namespace engine {
class KeyValueStore;
class Resources;
}  // namespace engine

namespace Orbello {

/// The publisher's SDK: keeps a persistent user id, starts one session a day against the publisher's
/// backend and links the service components on its object to that session. Lives across scene loads;
/// the first instance stays and later ones destroy their own objects.
///
/// Reaches the world's services when it needs them, each optional: `engine::Resources` (else the game's
/// asset folder), `engine::KeyValueStore`, `engine::platform::PlatformServices`, `engine::net::HttpSystem`.
class Orbello : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Orbello";
    static constexpr std::string_view kUserIdKey = "[orb].uid";
    static constexpr std::string_view kSessionPath = "/api/StartSession";
    static constexpr float kRetryDelaySeconds = 60.0f;
    /// A platform that never answers the advertising id request must not hold the session start forever.
    static constexpr float kAdvertisingIdWaitSeconds = 10.0f;
    /// Answers of the backend are small JSON texts; anything bigger is refused.
    static constexpr std::size_t kMaxTextBodyBytes = 1024u * 1024u;
    static inline const std::string ORB_VERSION = "1.2.1";

    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // Serialized.
    bool autoInitialize = true;
    bool autoRetry = true;

    // Runtime state.
    std::string appId;
    std::string developerId;
    std::string tag;
    std::string appStore;
    std::string advertisingId;
    std::chrono::system_clock::time_point sessionStartUtc = std::chrono::system_clock::time_point::min();
    /// The answer of the last successful session start; none until then.
    std::optional<OrbSessionSettings> sessionSettings;
    bool initializing = false;
    bool retryPending = false;

    ~Orbello() override;

    void Fields(engine::FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

    /// The one live component, or null.
    static Orbello* instance() { return instance_; }

    /// Starts a session from the settings asset.
    void Initialize();
    /// Starts a session with this app id and store name (empty: "googleplay"); the key comes from the asset.
    void Initialize(std::string appIdValue, std::string store);
    bool IsInitialized() const { return sessionSettings.has_value(); }
    bool IsInitializing() const { return initializing; }
    /// The app came back from the background (`paused` false) or went there (true): a session of an
    /// earlier UTC day is renewed on the way back.
    void OnApplicationPause(bool paused) override;

    static void DisableService() { serviceDisabled_ = true; }
    static bool IsServiceDisabled() { return serviceDisabled_; }
    /// Clears the switch again (tests and tools; the game never re-enables the SDK).
    static void ResetServiceDisabled() { serviceDisabled_ = false; }

    /// Adds the parameters that every request of the SDK carries, in the backend's order.
    void AddCommonParameters(OrbParameters& parameters);
    /// The persistent user id of the running SDK, created on first use; empty without an instance or store.
    static std::string GetUserId();
    /// The user id kept in `store`, created, stored and flushed when missing or empty.
    static std::string GetUserId(engine::KeyValueStore& store);
    /// A session is held and it started on today's UTC date.
    bool IsSessionCurrent() const;

    /// "2026-1-5": the UTC calendar date of `when`, numbers without leading zeros.
    static std::string UtcDateText(std::chrono::system_clock::time_point when);
    /// The part of the key before its first "|" (empty for a key without one).
    static std::string DeveloperIdOf(std::string_view apiKey);
    /// The key with every "<developerId>|" removed.
    static std::string FunctionsKeyOf(std::string_view apiKey, std::string_view developerIdValue);

    /// Replaces where "now" comes from (tests that cross midnight).
    void SetClock(Clock clock) { clock_ = std::move(clock); }
    std::chrono::system_clock::time_point Now() const { return clock_(); }

    /// The settings asset as last read (defaults before the first `Initialize`).
    const OrbelloAppSettings& appSettings() const { return appSettings_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    /// Deactivation stops the routines: a session start or retry that was cut off must not block the next.
    void OnDisable() override;

private:
    bool LoadAppSettings();
    engine::Routine SessionStart(std::string apiKey, std::string appIdValue, std::string store);
    engine::Routine DelayedRetry(std::string apiKey, std::string appIdValue, std::string store, float delay);
    void LinkServices();
    void StartSessionRoutine(std::string apiKey, std::string appIdValue, std::string store);
    engine::KeyValueStore* store() const;
    bool IsNewUser() const;
    std::string UserId();
    std::string PlatformAppId() const;

    static inline Orbello* instance_ = nullptr;
    static inline bool serviceDisabled_ = false;

    OrbelloAppSettings appSettings_;
    Clock clock_ = [] { return std::chrono::system_clock::now(); };
    bool duplicate_ = false;
    /// The user id of this run when the world has no store to keep one.
    std::string runtimeUserId_;
};

}  // namespace Orbello
