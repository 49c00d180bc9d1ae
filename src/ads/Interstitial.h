#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine::platform {
class MobileInterstitialAd;
}

namespace Ads {

/// An interstitial unit of the mobile-ads service with a minimum interval of game time between two
/// shows. The service reports the close on its own thread; that thread only sets a flag under
/// `closedLock`, and the next frame on the main thread runs the callback and requests the next ad.
class Interstitial : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Interstitial";

    std::string adUnitId;
    /// Seconds of game time that must pass after a show before the next one.
    float minInterval = 0.0f;
    /// Game time of the latest show; 0 until the first.
    float lastShowTime = 0.0f;

    /// Stores both and requests the first ad. While an ad is on screen the request waits for its close, so
    /// the shown ad's callback is never lost.
    void Initialize(float interval, std::string_view unitId);
    /// More than `minInterval` game seconds since the latest show, and an ad loaded.
    bool Ready() const;
    /// Shows the ad when `Ready`; otherwise calls `onClosed` (may be empty) at once. After a show,
    /// `onClosed` runs on the main thread on a frame after the ad closed.
    void Show(std::function<void()> onClosed);

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    /// What the service thread writes. Shared with the ad's handlers, so a close raised while this
    /// component goes away still lands in live memory.
    struct HandOff {
        std::mutex closedLock;
        bool closed = false;
        /// Which ad the flag is about: a late close of a replaced ad is ignored.
        std::uint64_t generation = 0;
    };

    void RequestAd();
    static void HandleClosed(HandOff& handOff, std::uint64_t generation);

    std::shared_ptr<HandOff> handOff_ = std::make_shared<HandOff>();
    std::shared_ptr<engine::platform::MobileInterstitialAd> ad;
    std::function<void()> onClosed;
    /// An ad is on screen and its close has not been handled yet (main thread).
    bool showing_ = false;
};

}  // namespace Ads
