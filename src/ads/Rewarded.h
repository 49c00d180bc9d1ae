#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine::platform {
class MobileRewardedAd;
}

namespace Ads {

/// A rewarded unit of the mobile-ads service that tells whether the reward was earned. The service
/// reports the reward and the close on its own thread; that thread only sets flags under `closedLock`,
/// and the next frame on the main thread calls back with the outcome and requests the next ad.
class Rewarded : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Rewarded";
    /// The build's own rewarded unit, used when none is given.
    static constexpr std::string_view kDefaultAdUnitId = "ca-app-pub-0000000000000000/1000000003";

    std::string adUnitId{kDefaultAdUnitId};

    /// Stores the unit (the default when empty) and requests the first ad.
    /// While an ad is on screen the request waits for its close, so the shown ad's callback is never lost.
    void Initialize(std::string_view unitId = {});
    /// Whether an ad is loaded; no interval applies.
    bool Ready() const;
    /// Shows the loaded ad; otherwise calls `onFinished` (may be empty) with false at once. After a
    /// show, `onFinished` receives whether the reward was earned, on the main thread, on a frame after
    /// the ad ended.
    void Show(std::function<void(bool)> onFinished);

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct HandOff {
        std::mutex closedLock;
        bool finished = false;
        bool rewardEarned = false;
        /// The ad's close has come: only then may it be replaced.
        bool adClosed = false;
        /// Which ad the flags are about: the close that follows an already handled reward, or any event
        /// of a replaced ad, is ignored rather than ending the next ad's request.
        std::uint64_t generation = 0;
    };

    void RequestAd();
    static void HandleRewardEarned(HandOff& handOff, std::uint64_t generation);
    static void HandleClosed(HandOff& handOff, std::uint64_t generation);

    std::shared_ptr<HandOff> handOff_ = std::make_shared<HandOff>();
    std::shared_ptr<engine::platform::MobileRewardedAd> ad;
    std::function<void(bool)> onFinished;
    /// An ad is on screen and its close has not been seen yet (main thread).
    bool showing_ = false;
};

}  // namespace Ads
