/*
 * Reads the model, system and language once at construction and answers from those copies.
 * Advertising id requests are queued in `waiting_` and answered together by the next `Update`.
 */
#include "engine/platform/LocalDeviceInfo.h"

#include <sys/utsname.h>

#include <cstdlib>

namespace engine::platform {

LocalDeviceInfo::LocalDeviceInfo(const PlatformSettings& settings)
    : appVersion_(settings.appVersion), platform_(settings.platform), advertisingId_(settings.advertisingId) {
    utsname names{};
    if (uname(&names) == 0) {
        deviceModel_ = names.machine;
        operatingSystem_ = std::string(names.sysname) + " " + names.release;
    } else {
        deviceModel_ = "Unknown";
        operatingSystem_ = "Unknown";
    }
    // A locale in the settings wins; the environment is asked only when that is empty.
    language_ = LanguageFromLocale(settings.locale.empty() ? EnvironmentLocale() : settings.locale);
}

std::string LocalDeviceInfo::EnvironmentLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return {};
}

bool LocalDeviceInfo::RequestAdvertisingId(AdvertisingIdCallback callback) {
    // Counted before the check, so refused requests are included.
    ++advertisingIdRequests_;
    if (advertisingId_.empty() || !callback)
        return false;
    waiting_.push_back(std::move(callback));
    return true;
}

void LocalDeviceInfo::Update(float realDeltaSeconds) {
    (void)realDeltaSeconds;
    if (waiting_.empty())
        return;
    // The queue is emptied before any callback runs: one that requests the id again is queued for
    // the next `Update` and doesn't change the list being walked.
    auto answering = std::move(waiting_);
    waiting_.clear();
    const AdvertisingIdResult result{advertisingId_, true, {}};
    for (auto& callback : answering)
        callback(result);
}

}  // namespace engine::platform
