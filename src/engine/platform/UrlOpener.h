#pragma once

#include <string_view>

#include "engine/platform/PlatformService.h"

namespace engine::platform {

/// Opens an address outside the game (the desktop's browser, the phone's store).
class UrlOpener : public PlatformService {
public:
    /// Only http:// and https:// addresses are opened; anything else is refused and logged.
    /// Returns whether the opener was started; it does not wait for it.
    virtual bool OpenUrl(std::string_view url) = 0;
};

}  // namespace engine::platform
