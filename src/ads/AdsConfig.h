#pragma once

#include <string>
#include <string_view>

#include "engine/platform/DevicePlatform.h"

namespace engine {
class FieldVisitor;
}

namespace Ads {

/// The remote ad settings: whether ads run, a time value and the mobile-ads unit identifiers of this
/// platform. The defaults are the build's own values.
struct AdsConfig {
    static constexpr std::string_view kDefaultInterstitialId = "ca-app-pub-0000000000000000/1000000001";
    static constexpr std::string_view kDefaultBannerId = "ca-app-pub-0000000000000000/1000000002";
    static constexpr std::string_view kDefaultRewardedId = "ca-app-pub-0000000000000000/1000000003";

    bool adsEnabled = true;
    std::string interstitialId{kDefaultInterstitialId};
    float adsTime = 45.0f;
    std::string bannerId{kDefaultBannerId};
    std::string rewardedId{kDefaultRewardedId};

    /// Applies a configuration text: key lines each followed by a value line, other lines skipped; keys
    /// of another platform consume their value and change nothing. A value that does not read (a
    /// non-number, an empty identifier, a key on the last line) leaves its field as it was, so a damaged
    /// text never yields worse settings than the ones held.
    void Apply(std::string_view text, engine::platform::DevicePlatform platform);

    void Fields(engine::FieldVisitor& v);
    bool operator==(const AdsConfig&) const = default;
};

}  // namespace Ads
