#pragma once

#include <string>
#include <string_view>

#include "engine/core/FieldVisitor.h"

namespace engine {
class Resources;
}

namespace Orbello {

/// The app's registration at the publisher, read from the settings asset "OrbelloAppSettings". The key is
/// a secret of the app: it goes out only as request headers and is never written to the log.
struct OrbelloAppSettings {
    static constexpr std::string_view kResourceName = "OrbelloAppSettings";

    /// A developer id, "|", then the functions key.
    std::string apiKey;
    std::string appIdAppStore;
    /// The only app id that the Android build reads.
    std::string appIdGooglePlay;
    std::string appIdWSA;
    std::string appIdWebGL;
    /// Carried in the asset; nothing reads it.
    bool enableAdTracking = true;
    /// Scheme and host of the publisher's backend; "/api/StartSession" is appended. The default can never
    /// resolve (".invalid" is reserved), so a build without a configured backend sends nothing anywhere.
    std::string backendUrl = "https://backend.orbello.invalid";
    /// Whole-request limit of every SDK request, seconds (connect included).
    float requestTimeoutSeconds = 30.0f;

    void Fields(engine::FieldVisitor& v);

    /// Reads the asset from `resources`; false with the reason when it is missing or unreadable.
    static bool Load(const engine::Resources& resources, OrbelloAppSettings& out, std::string& outError);
};

}  // namespace Orbello
