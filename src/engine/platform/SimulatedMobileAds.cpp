/*
 * Simulates mobile ads whose loads and closings are timed on a worker shared by all ads of one
 * service. An ad checks and sets its flags on the caller's thread, then schedules a task that
 * finishes the step and raises the events on the worker. The flags are atomic because both threads
 * use them, and each task holds a shared pointer to its ad, so the caller may drop the ad
 * meanwhile. Banner views are the exception: they only keep plain state and never touch the
 * worker.
 */
#include "engine/platform/SimulatedMobileAds.h"

#include <atomic>
#include <string>

namespace engine::platform {

namespace {

// What both simulated ad kinds share: loading on the worker, and the flags both threads read.
struct SimulatedAdState {
    SimulatedAdState(std::shared_ptr<MobileAdsWorker> adWorker, const AdSimulationSettings& adSettings,
                     std::string_view unitId)
        : worker(std::move(adWorker)), settings(adSettings), adUnitId(unitId) {}

    std::shared_ptr<MobileAdsWorker> worker;
    // A copy made when the ad is created, so the worker reads it without sharing the service's
    // object.
    AdSimulationSettings settings;
    std::string adUnitId;
    std::atomic<bool> loaded{false};
    std::atomic<bool> loading{false};
    std::atomic<bool> showing{false};
    std::atomic<bool> destroyed{false};

    // `self` keeps the ad alive until the worker is done with it.
    template <class Ad>
    void Load(const std::shared_ptr<Ad>& self) {
        // One ad object holds at most one ad at a time: a new load is accepted only after the last
        // one failed or was shown and closed.
        if (destroyed || loading || loaded || showing)
            return;
        loading = true;
        worker->Schedule(settings.loadDelaySeconds, [self] {
            auto& state = self->state;
            // `loaded` is stored before `loading` is cleared, and the check in `Load` reads them
            // in the opposite order, so a finished load is not mistaken for an idle ad. Without a
            // fill both end up false: no event is raised, and the caller may load again.
            state.loaded = !state.destroyed && state.worker->DrawFill(state.settings.fillRate);
            state.loading = false;
        });
    }

    /// Marks the loaded ad as on screen; false when there is none.
    bool BeginShow() {
        bool expected = true;
        // Testing and clearing `loaded` is one atomic step, so of two simultaneous shows only one
        // gets the ad, and a shown ad is used up.
        if (destroyed || !loaded.compare_exchange_strong(expected, false))
            return false;
        showing = true;
        return true;
    }
};

// Must be owned by a `shared_ptr`, as the factory methods ensure, because `Load` and `Show` call
// `shared_from_this`, which throws otherwise.
class SimulatedInterstitialAd final : public MobileInterstitialAd,
                                      public std::enable_shared_from_this<SimulatedInterstitialAd> {
public:
    SimulatedInterstitialAd(std::shared_ptr<MobileAdsWorker> worker, const AdSimulationSettings& settings,
                            std::string_view adUnitId)
        : state(std::move(worker), settings, adUnitId) {}

    void Load(const MobileAdRequest& request) override {
        (void)request;
        state.Load(shared_from_this());
    }
    bool IsLoaded() const override { return state.loaded; }
    void Show() override {
        if (!state.BeginShow())
            return;
        state.worker->Schedule(state.settings.adDurationSeconds, [self = shared_from_this()] {
            // Cleared before the event, so a closed handler can load the next ad at once.
            self->state.showing = false;
            if (!self->state.destroyed)
                self->OnAdClosed.Raise();
        });
    }
    // Only sets a flag: scheduled tasks still run, but they raise nothing, and later loads and
    // shows are ignored.
    void Destroy() override { state.destroyed = true; }

    SimulatedAdState state;
};

// Needs `shared_ptr` ownership for the same reason as the interstitial.
class SimulatedRewardedAd final : public MobileRewardedAd,
                                  public std::enable_shared_from_this<SimulatedRewardedAd> {
public:
    SimulatedRewardedAd(std::shared_ptr<MobileAdsWorker> worker, const AdSimulationSettings& settings,
                        std::string_view adUnitId)
        : state(std::move(worker), settings, adUnitId) {}

    void Load(const MobileAdRequest& request) override {
        (void)request;
        state.Load(shared_from_this());
    }
    bool IsLoaded() const override { return state.loaded; }
    void Show() override {
        if (!state.BeginShow())
            return;
        // Watched to the end: the reward first, then the close, as the service promises.
        state.worker->Schedule(state.settings.adDurationSeconds, [self = shared_from_this()] {
            self->state.showing = false;
            // An ad destroyed while on screen gives neither the reward nor the close.
            if (self->state.destroyed)
                return;
            self->OnUserEarnedReward.Raise(AdReward{"Reward", 1});
            // Checked again because the reward handler may itself destroy the ad.
            if (!self->state.destroyed)
                self->OnAdClosed.Raise();
        });
    }
    void Destroy() override { state.destroyed = true; }

    SimulatedAdState state;
};

class SimulatedBannerView final : public MobileBannerView {
public:
    SimulatedBannerView(std::string_view adUnitId, BannerPosition position)
        : adUnitId_(adUnitId), position_(position) {}
    const std::string& adUnitId() const override { return adUnitId_; }
    BannerPosition position() const override { return position_; }
    void Show() override { visible_ = true; }
    void Hide() override { visible_ = false; }
    bool visible() const override { return visible_; }

private:
    std::string adUnitId_;
    BannerPosition position_;
    // Starts hidden; the owner has to call `Show`. Not atomic, so use it from one thread.
    bool visible_ = false;
};

}  // namespace

SimulatedMobileAds::SimulatedMobileAds(const AdSimulationSettings& settings, std::uint64_t seed)
    : settings_(settings), worker_(std::make_shared<MobileAdsWorker>(seed)) {}

SimulatedMobileAds::~SimulatedMobileAds() {
    // Ads still held by the game share the worker, so releasing this pointer alone might not end
    // it. After `Shutdown` this is a second stop, which the worker has to accept.
    worker_->Stop();
}

std::shared_ptr<MobileInterstitialAd> SimulatedMobileAds::CreateInterstitialAd(std::string_view adUnitId) {
    // The ad gets its own reference to the worker and may therefore outlive this service.
    return std::make_shared<SimulatedInterstitialAd>(worker_, settings_, adUnitId);
}

std::shared_ptr<MobileRewardedAd> SimulatedMobileAds::CreateRewardedAd(std::string_view adUnitId) {
    return std::make_shared<SimulatedRewardedAd>(worker_, settings_, adUnitId);
}

std::unique_ptr<MobileBannerView> SimulatedMobileAds::CreateBannerView(std::string_view adUnitId,
                                                                       BannerPosition position) {
    return std::make_unique<SimulatedBannerView>(adUnitId, position);
}

}  // namespace engine::platform
