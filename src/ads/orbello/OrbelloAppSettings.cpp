/*
 * Maps the settings asset's keys to the struct's members and loads the asset by its fixed name,
 * reporting failure through a result and a reason.
 */
#include "ads/orbello/OrbelloAppSettings.h"

#include "engine/assets/Resources.h"

namespace Orbello {

void OrbelloAppSettings::Fields(engine::FieldVisitor& v) {
    v.Field("apiKey", apiKey);
    v.Field("appIdAppStore", appIdAppStore);
    v.Field("appIdGooglePlay", appIdGooglePlay);
    v.Field("appIdWSA", appIdWSA);
    v.Field("appIdWebGL", appIdWebGL);
    v.Field("enableAdTracking", enableAdTracking);
    v.Field("backendUrl", backendUrl);
    v.Field("requestTimeoutSeconds", requestTimeoutSeconds);
}

bool OrbelloAppSettings::Load(const engine::Resources& resources, OrbelloAppSettings& out,
                              std::string& outError) {
    // Checked first, so a missing asset gets its own reason and `out` stays untouched.
    if (!resources.Exists(kResourceName)) {
        outError = "no resource \"" + std::string(kResourceName) + "\"";
        return false;
    }
    return resources.Load(kResourceName, out, &outError);
}

}  // namespace Orbello
