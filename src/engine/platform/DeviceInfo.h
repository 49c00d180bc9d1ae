#pragma once

#include <functional>
#include <string>

#include "engine/platform/AdvertisingIdResult.h"
#include "engine/platform/DevicePlatform.h"
#include "engine/platform/PlatformService.h"
#include "engine/platform/SystemLanguage.h"

namespace engine::platform {

/// What the device says about itself. Main thread only.
class DeviceInfo : public PlatformService {
public:
    using AdvertisingIdCallback = std::function<void(const AdvertisingIdResult&)>;

    /// Asks for the advertising id. Returns false when the device refuses at once (a desktop has no
    /// advertising id): the callback is then never called. Otherwise the callback runs later, on the
    /// main thread, during a frame's update.
    virtual bool RequestAdvertisingId(AdvertisingIdCallback callback) = 0;

    /// The device model, e.g. "Pixel 7" or, on a desktop, the machine type ("x86_64").
    virtual std::string deviceModel() const = 0;
    /// The operating system's name and version, e.g. "Linux 6.1.0-18-amd64".
    virtual std::string operatingSystem() const = 0;
    virtual SystemLanguage systemLanguage() const = 0;
    /// The installed build's version text.
    virtual std::string appVersion() const = 0;
    virtual DevicePlatform platform() const = 0;
};

}  // namespace engine::platform
