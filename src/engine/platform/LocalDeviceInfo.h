#pragma once

#include <vector>

#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlatformSettings.h"

namespace engine::platform {

/// The desktop's answers: model and OS from uname(), language from the locale, version and platform from
/// the settings. With no advertising id in the settings the id request is refused at once; with one, the
/// answer comes on the next `Update`.
class LocalDeviceInfo final : public DeviceInfo {
public:
    explicit LocalDeviceInfo(const PlatformSettings& settings = {});

    bool RequestAdvertisingId(AdvertisingIdCallback callback) override;
    std::string deviceModel() const override { return deviceModel_; }
    std::string operatingSystem() const override { return operatingSystem_; }
    SystemLanguage systemLanguage() const override { return language_; }
    std::string appVersion() const override { return appVersion_; }
    DevicePlatform platform() const override { return platform_; }
    void Update(float realDeltaSeconds) override;

    void SetPlatform(DevicePlatform platform) { platform_ = platform; }
    void SetAdvertisingId(std::string advertisingId) { advertisingId_ = std::move(advertisingId); }
    int advertisingIdRequests() const { return advertisingIdRequests_; }

    /// The locale text the desktop reports: LC_ALL, else LC_MESSAGES, else LANG (the first one set).
    static std::string EnvironmentLocale();

private:
    std::string deviceModel_;
    std::string operatingSystem_;
    SystemLanguage language_ = SystemLanguage::Unknown;
    std::string appVersion_;
    DevicePlatform platform_ = DevicePlatform::Other;
    std::string advertisingId_;
    std::vector<AdvertisingIdCallback> waiting_;
    int advertisingIdRequests_ = 0;
};

}  // namespace engine::platform
