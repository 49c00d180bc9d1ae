#pragma once

#include <string>
#include <vector>

namespace engine::platform {

/// A mobile-ads load request; the default one has no targeting and no extras.
struct MobileAdRequest {
    std::vector<std::string> keywords;
};

}  // namespace engine::platform
