#pragma once

#include <string_view>

#include "engine/platform/PlatformService.h"

namespace engine::platform {

/// The attribution service: initialised with a developer key and an app id, then started. Nothing is
/// read back. Main thread only.
class Attribution : public PlatformService {
public:
    virtual void Initialize(std::string_view devKey, std::string_view appId) = 0;
    virtual void Start() = 0;
    virtual bool started() const = 0;
};

}  // namespace engine::platform
