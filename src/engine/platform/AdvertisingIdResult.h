#pragma once

#include <string>

namespace engine::platform {

/// The answer to an advertising id request.
struct AdvertisingIdResult {
    std::string advertisingId;  ///< empty when the device has none or tracking is limited
    bool trackingEnabled = false;
    std::string error;  ///< empty on success
};

}  // namespace engine::platform
