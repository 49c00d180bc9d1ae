/*
 * Declares an ad service driven entirely by the caller's frames, with no thread or timer of its
 * own. Interstitial and rewarded calls are thin wrappers that add a format and share one
 * implementation, so both kinds follow the same rules. Full-screen units, banners and early banner
 * shows are kept in separate containers, while one panel and one event queue serve them all.
 * Nothing here locks, so calls must come from the thread that runs `Update`.
 */
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/platform/AdMediation.h"
#include "engine/platform/AdPanel.h"
#include "engine/platform/PlatformSettings.h"

namespace engine {
class Log;
}

namespace engine::platform {

/// The ad mediation service on a desktop. A load is answered after `loadDelaySeconds` with an ad (chance
/// `fillRate`) or a no-fill; showing a loaded ad opens the `AdPanel` for `adDurationSeconds`. Every event is
/// queued and raised from `Update` on the main thread, in the order it happened.
class SimulatedAdMediation final : public AdMediation {
public:
    explicit SimulatedAdMediation(const AdSimulationSettings& settings = {}, std::uint64_t seed = 1,
                                  const Log* log = nullptr);

    void SetSdkKey(std::string_view sdkKey) override { sdkKey_ = sdkKey; }
    void SetUserId(std::string_view userId) override { userId_ = userId; }
    void InitializeSdk() override;
    bool initialized() const override { return initialized_; }

    void LoadInterstitial(std::string_view adUnitId) override { Load(AdFormat::Interstitial, adUnitId); }
    bool IsInterstitialReady(std::string_view adUnitId) const override {
        return IsReady(AdFormat::Interstitial, adUnitId);
    }
    void ShowInterstitial(std::string_view adUnitId, std::string_view placement = {}) override {
        Show(AdFormat::Interstitial, adUnitId, placement);
    }
    void LoadRewardedAd(std::string_view adUnitId) override { Load(AdFormat::Rewarded, adUnitId); }
    bool IsRewardedAdReady(std::string_view adUnitId) const override {
        return IsReady(AdFormat::Rewarded, adUnitId);
    }
    void ShowRewardedAd(std::string_view adUnitId, std::string_view placement = {}) override {
        Show(AdFormat::Rewarded, adUnitId, placement);
    }

    void CreateBanner(std::string_view adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(std::string_view adUnitId, Color color) override;
    void ShowBanner(std::string_view adUnitId) override;
    void HideBanner(std::string_view adUnitId) override;

    void Update(float realDeltaSeconds) override;
    void Shutdown() override;

    struct Banner {
        BannerPosition position = BannerPosition::BottomCenter;
        Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
        bool visible = false;
    };
    /// A created banner, or null.
    const Banner* FindBanner(std::string_view adUnitId) const;

    AdPanel& panel() { return panel_; }
    // Mutable, so a test can change behaviour while running: the delay is read when a load starts,
    // the fill rate when it ends, and the duration when an ad is shown.
    AdSimulationSettings& settings() { return settings_; }
    const std::string& sdkKey() const { return sdkKey_; }
    const std::string& userId() const { return userId_; }

private:
    // State of one full-screen ad unit; an entry is created by its first load and then reused.
    struct Unit {
        enum class State { Idle, Loading, Ready, Showing };
        State state = State::Idle;
        // Meaningful only while loading; `Update` counts it down and answers the load at zero or
        // below.
        float secondsToLoad = 0.0f;
        // Placement of the latest show. It is not cleared on close, so later load events of this
        // unit carry it too.
        std::string placement;
    };
    using UnitKey = std::pair<AdFormat, std::string>;

    void Load(AdFormat format, std::string_view adUnitId);
    bool IsReady(AdFormat format, std::string_view adUnitId) const;
    void Show(AdFormat format, std::string_view adUnitId, std::string_view placement);
    void OnPanelClosed(AdFormat format, const std::string& adUnitId, bool watched);
    AdInfo Info(const std::string& adUnitId, const Unit& unit) const;
    // The callable runs in a later step, so it must own copies of its strings and not hold views
    // of the caller's text.
    void Queue(std::function<void()> raise) { queued_.push_back(std::move(raise)); }

    AdSimulationSettings settings_;
    Random random_;
    // Not owned, and may be null, which turns off the no-fill message.
    const Log* log_;
    std::string sdkKey_;
    std::string userId_;
    bool initialized_ = false;
    // Tells a request already made from one already answered, which is `initialized_`.
    bool initializeRequested_ = false;
    // The format is part of the key, so the same id used for both formats gives two independent
    // units.
    std::map<UnitKey, Unit, std::less<>> units_;
    // The transparent comparison lets a `string_view` be looked up without building a string.
    std::map<std::string, Banner, std::less<>> banners_;
    // Ids shown before their banner was created; creating or hiding the banner removes the id.
    std::set<std::string, std::less<>> pendingBannerShows_;
    AdPanel panel_;
    std::vector<std::function<void()>> queued_;
};

}  // namespace engine::platform
