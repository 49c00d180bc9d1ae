#pragma once

#include <memory>

#include "engine/platform/AdMediation.h"
#include "engine/platform/AdPanel.h"
#include "engine/platform/AnalyticsA.h"
#include "engine/platform/AnalyticsB.h"
#include "engine/platform/Attribution.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/MobileAds.h"
#include "engine/platform/PlatformSettings.h"
#include "engine/platform/UrlOpener.h"

namespace engine {
class Log;
}

namespace engine::platform {

class LocalAnalyticsA;
class LocalAnalyticsB;
class LocalAttribution;
class LocalDeviceInfo;
class LocalHaptics;
class DesktopUrlOpener;
class SimulatedAdMediation;
class SimulatedMobileAds;

/// Every device service of the game, one object that the app gives the world as a service:
/// `world.Own(std::make_unique<PlatformServices>(settings, &world.log()))`, found with
/// `world.Find<PlatformServices>()`. Built with the desktop stand-ins; `Replace` plugs in another
/// implementation (a real SDK binding, a test double). The `PlatformSystem` (or the app) calls `Update` once
/// per frame; `Shutdown` (also run by the destructor) writes the analytics buffers.
class PlatformServices {
public:
    /// `log` may be null (nothing logged); it must outlive the services.
    explicit PlatformServices(const PlatformSettings& settings = {}, const Log* log = nullptr);
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;
    ~PlatformServices();

    AdMediation& adMediation() { return *adMediation_; }
    MobileAds& mobileAds() { return *mobileAds_; }
    Attribution& attribution() { return *attribution_; }
    AnalyticsA& analyticsA() { return *analyticsA_; }
    AnalyticsB& analyticsB() { return *analyticsB_; }
    Haptics& haptics() { return *haptics_; }
    DeviceInfo& deviceInfo() { return *deviceInfo_; }
    UrlOpener& urlOpener() { return *urlOpener_; }
    /// The simulated ads' full-screen panel for the UI to draw; null when the ad service draws its own.
    AdPanel* adPanel() { return adPanel_; }
    const PlatformSettings& settings() const { return settings_; }

    // The stand-ins, for tests and developer tools; null once replaced.
    LocalAnalyticsA* localAnalyticsA() { return localAnalyticsA_; }
    LocalAnalyticsB* localAnalyticsB() { return localAnalyticsB_; }
    LocalAttribution* localAttribution() { return localAttribution_; }
    LocalDeviceInfo* localDeviceInfo() { return localDeviceInfo_; }
    LocalHaptics* localHaptics() { return localHaptics_; }
    DesktopUrlOpener* desktopUrlOpener() { return desktopUrlOpener_; }
    SimulatedAdMediation* simulatedAdMediation() { return simulatedAdMediation_; }
    SimulatedMobileAds* simulatedMobileAds() { return simulatedMobileAds_; }

    void Replace(std::unique_ptr<AdMediation> service);
    void Replace(std::unique_ptr<MobileAds> service);
    void Replace(std::unique_ptr<Attribution> service);
    void Replace(std::unique_ptr<AnalyticsA> service);
    void Replace(std::unique_ptr<AnalyticsB> service);
    void Replace(std::unique_ptr<Haptics> service);
    void Replace(std::unique_ptr<DeviceInfo> service);
    void Replace(std::unique_ptr<UrlOpener> service);

    /// Advances every service by one frame (main thread).
    void Update(float realDeltaSeconds);
    /// Writes buffered records and stops workers; later calls do nothing.
    void Shutdown();
    /// Writes every service's buffered records (analytics, attribution) to their files now; with
    /// `waitForDisk`, returns once they are synced. For a level's end (without waiting: a kill loses
    /// nothing written) and for a pause or a quit (waiting). False when a file could not be written.
    bool FlushJournals(bool waitForDisk = true);

private:
    PlatformSettings settings_;
    std::unique_ptr<AdMediation> adMediation_;
    std::unique_ptr<MobileAds> mobileAds_;
    std::unique_ptr<Attribution> attribution_;
    std::unique_ptr<AnalyticsA> analyticsA_;
    std::unique_ptr<AnalyticsB> analyticsB_;
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<DeviceInfo> deviceInfo_;
    std::unique_ptr<UrlOpener> urlOpener_;
    AdPanel* adPanel_ = nullptr;
    LocalAnalyticsA* localAnalyticsA_ = nullptr;
    LocalAnalyticsB* localAnalyticsB_ = nullptr;
    LocalAttribution* localAttribution_ = nullptr;
    LocalDeviceInfo* localDeviceInfo_ = nullptr;
    LocalHaptics* localHaptics_ = nullptr;
    DesktopUrlOpener* desktopUrlOpener_ = nullptr;
    SimulatedAdMediation* simulatedAdMediation_ = nullptr;
    SimulatedMobileAds* simulatedMobileAds_ = nullptr;
    bool shutDown_ = false;
};

}  // namespace engine::platform
