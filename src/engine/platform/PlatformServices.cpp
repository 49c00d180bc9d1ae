/*
 * Builds a desktop implementation for each device service and drives them all through their common
 * base. Each slot owns its service by interface, while a second, typed pointer gives access to the
 * concrete desktop class and is null when another implementation is installed. `Replace` keeps
 * both in step. `Update` runs the services each frame until `Shutdown`, which ends them once,
 * either on request or from the destructor.
 */
#include "engine/platform/PlatformServices.h"

#include <initializer_list>

#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/LocalAnalyticsA.h"
#include "engine/platform/LocalAnalyticsB.h"
#include "engine/platform/LocalAttribution.h"
#include "engine/platform/LocalDeviceInfo.h"
#include "engine/platform/LocalHaptics.h"
#include "engine/platform/SimulatedAdMediation.h"
#include "engine/platform/SimulatedMobileAds.h"

namespace engine::platform {

namespace {

// An empty folder must give an empty path, which keeps the journal in memory only; joining it with
// the name would give a relative file in the working directory. With "/data" and
// "attribution.jsonl" the result is "/data/attribution.jsonl".
std::filesystem::path FileIn(const std::filesystem::path& folder, const char* name) {
    return folder.empty() ? std::filesystem::path() : folder / name;
}

// Keeps a typed pointer to the stand-in and hands ownership to the interface slot.
template <class Concrete, class Interface>
void Install(std::unique_ptr<Concrete> concrete, std::unique_ptr<Interface>& slot, Concrete*& typed) {
    // Taken before the move, which leaves `concrete` null.
    typed = concrete.get();
    slot = std::move(concrete);
}

}  // namespace

// Fills every slot, which `Update` and `Shutdown` rely on when they call the services without null
// checks.
PlatformServices::PlatformServices(const PlatformSettings& settings, const Log* log) : settings_(settings) {
    const auto& folder = settings.dataFolder;
    const float interval = settings.analyticsFlushSeconds;
    Install(std::make_unique<SimulatedAdMediation>(settings.ads, settings.adSeed, log), adMediation_,
            simulatedAdMediation_);
    // The panel belongs to the simulated mediation, so this pointer is valid only as long as that
    // service is installed.
    adPanel_ = &simulatedAdMediation_->panel();
    // The seed is one higher than the mediation's, so the two ad services don't start from the
    // same one: 7 gives 7 and 8.
    Install(std::make_unique<SimulatedMobileAds>(settings.ads, settings.adSeed + 1), mobileAds_,
            simulatedMobileAds_);
    Install(std::make_unique<LocalAttribution>(FileIn(folder, LocalAttribution::kFileName), log, interval),
            attribution_, localAttribution_);
    Install(std::make_unique<LocalAnalyticsA>(FileIn(folder, LocalAnalyticsA::kFileName), log, interval),
            analyticsA_, localAnalyticsA_);
    Install(std::make_unique<LocalAnalyticsB>(FileIn(folder, LocalAnalyticsB::kFileName), log, interval),
            analyticsB_, localAnalyticsB_);
    Install(std::make_unique<LocalHaptics>(), haptics_, localHaptics_);
    Install(std::make_unique<LocalDeviceInfo>(settings), deviceInfo_, localDeviceInfo_);
    Install(std::make_unique<DesktopUrlOpener>(settings.urlOpenerProgram, settings.launchUrls, log),
            urlOpener_, desktopUrlOpener_);
}

PlatformServices::~PlatformServices() {
    Shutdown();
}

// A null service is ignored and the current one stays, so the slot is never empty. The other
// overloads follow the same rule.
void PlatformServices::Replace(std::unique_ptr<AdMediation> service) {
    if (!service)
        return;
    // The assignment destroys the outgoing service, so the typed pointer and the panel, which may
    // point into it, are reset right after. The cast yields null for a service that isn't the
    // simulated one.
    adMediation_ = std::move(service);
    simulatedAdMediation_ = dynamic_cast<SimulatedAdMediation*>(adMediation_.get());
    adPanel_ = simulatedAdMediation_ ? &simulatedAdMediation_->panel() : nullptr;
}
void PlatformServices::Replace(std::unique_ptr<MobileAds> service) {
    if (!service)
        return;
    mobileAds_ = std::move(service);
    simulatedMobileAds_ = dynamic_cast<SimulatedMobileAds*>(mobileAds_.get());
}
void PlatformServices::Replace(std::unique_ptr<Attribution> service) {
    if (!service)
        return;
    attribution_ = std::move(service);
    localAttribution_ = dynamic_cast<LocalAttribution*>(attribution_.get());
}
// The outgoing local service flushes its journal in its destructor, so its buffered events aren't
// simply dropped by the swap.
void PlatformServices::Replace(std::unique_ptr<AnalyticsA> service) {
    if (!service)
        return;
    analyticsA_ = std::move(service);
    localAnalyticsA_ = dynamic_cast<LocalAnalyticsA*>(analyticsA_.get());
}
void PlatformServices::Replace(std::unique_ptr<AnalyticsB> service) {
    if (!service)
        return;
    analyticsB_ = std::move(service);
    localAnalyticsB_ = dynamic_cast<LocalAnalyticsB*>(analyticsB_.get());
}
void PlatformServices::Replace(std::unique_ptr<Haptics> service) {
    if (!service)
        return;
    haptics_ = std::move(service);
    localHaptics_ = dynamic_cast<LocalHaptics*>(haptics_.get());
}
// Callbacks still waiting in an outgoing local service go with it and get no answer.
void PlatformServices::Replace(std::unique_ptr<DeviceInfo> service) {
    if (!service)
        return;
    deviceInfo_ = std::move(service);
    localDeviceInfo_ = dynamic_cast<LocalDeviceInfo*>(deviceInfo_.get());
}
void PlatformServices::Replace(std::unique_ptr<UrlOpener> service) {
    if (!service)
        return;
    urlOpener_ = std::move(service);
    desktopUrlOpener_ = dynamic_cast<DesktopUrlOpener*>(urlOpener_.get());
}

// Does nothing after shutdown, so stopped services get no further frames.
void PlatformServices::Update(float realDeltaSeconds) {
    if (shutDown_)
        return;
    PlatformService* services[] = {adMediation_.get(), mobileAds_.get(),  attribution_.get(),
                                   analyticsA_.get(),  analyticsB_.get(), haptics_.get(),
                                   deviceInfo_.get(),  urlOpener_.get()};
    for (PlatformService* service : services)
        service->Update(realDeltaSeconds);
}

// Covers the three services that keep records: attribution and both analytics services.
bool PlatformServices::FlushJournals(bool waitForDisk) {
    bool all = true;
    // The flush stands left of `&& all`, so one failure doesn't keep the later journals from being
    // written; it only makes the result false.
    for (PlatformService* service :
         std::initializer_list<PlatformService*>{attribution_.get(), analyticsA_.get(), analyticsB_.get()})
        all = service->FlushJournal(waitForDisk) && all;
    return all;
}

void PlatformServices::Shutdown() {
    if (shutDown_)
        return;
    // Set before the services are called, so the destructor's call after an explicit shutdown
    // returns at once and no service is shut down twice from here.
    shutDown_ = true;
    PlatformService* services[] = {adMediation_.get(), mobileAds_.get(),  attribution_.get(),
                                   analyticsA_.get(),  analyticsB_.get(), haptics_.get(),
                                   deviceInfo_.get(),  urlOpener_.get()};
    for (PlatformService* service : services)
        service->Shutdown();
}

}  // namespace engine::platform
