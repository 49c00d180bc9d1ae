#pragma once

#include <string>

namespace engine::platform {

// Small records that the ad services hand to their events. Valid during the call only.

/// The two full-screen ad kinds.
enum class AdFormat { Interstitial, Rewarded };

/// Where a banner sits on the screen.
enum class BannerPosition { TopCenter, BottomCenter };

/// The loaded ad a mediation event is about.
struct AdInfo {
    std::string adUnitId;
    std::string networkName;  ///< the network that filled the ad ("Simulated" on the desktop)
    std::string placement;
};

/// Why an ad failed to load or to display.
struct AdError {
    int code = 0;
    std::string message;
};

/// The reward of a rewarded ad.
struct AdReward {
    std::string label;
    int amount = 0;
};

/// What the mediation service reports once it is initialized.
struct MediationConfiguration {
    std::string countryCode;
    bool testMode = false;
};

}  // namespace engine::platform
