/*
 * Turns level starts, completions and failures into progression events for analytics service B,
 * each tagged with the app version and a padded level label. The static Track functions go through
 * the tracker that Awake stored in `kept`, because they need a live component to reach the world
 * and its services. Order matters: a report made before Awake, or after OnDestroy has cleared
 * `kept`, returns without sending anything.
 */
#include "ads/AnalyticsTracker.h"

#include "engine/core/World.h"
#include "engine/platform/PlatformServices.h"

namespace Ads {

engine::Ref<AnalyticsTracker> AnalyticsTracker::kept;

namespace {

using engine::platform::ProgressionStatus;

// Climbs the parent links until one is null; an object without a parent is its own topmost.
engine::Object& TopmostOf(engine::Object& object) {
    engine::Transform* top = &object.transform();
    while (top->parent() != nullptr)
        top = top->parent();
    return top->object();
}

std::string KilledText(int victims) {
    return "Killed_" + std::to_string(victims);
}

}  // namespace

AnalyticsTracker* AnalyticsTracker::instance() {
    return kept.get();
}

engine::platform::PlatformServices* AnalyticsTracker::services() const {
    return world().Find<engine::platform::PlatformServices>();
}

void AnalyticsTracker::Awake() {
    if (AnalyticsTracker* first = kept.get(); first != nullptr && first != this) {
        // Returning here leaves `kept` on the first tracker and avoids a second Initialize of the
        // service.
        object().Destroy();
        return;
    }
    if (auto* all = services())
        all->analyticsB().Initialize();
    kept = this;
    world().scenes().KeepOnLoad(TopmostOf(object()));
}

void AnalyticsTracker::OnDestroy() {
    // A duplicate turned away by Awake must not clear the first tracker's registration, hence the
    // comparison.
    if (kept.get() == this)
        kept.Reset();
}

std::string AnalyticsTracker::FormatLevelNumber(int levelNumber) {
    const std::string digits = std::to_string(levelNumber);
    // The width is picked by upper bounds alone: 42 fails the first test, passes the second and
    // becomes "00042".
    if (levelNumber <= 9)
        return "0000" + digits;
    if (levelNumber <= 99)
        return "000" + digits;
    if (levelNumber <= 999)
        return "00" + digits;
    if (levelNumber <= 9999)
        return "0" + digits;
    return digits;
}

std::string AnalyticsTracker::LevelText(int levelNumber, std::string_view levelName) {
    // Level 7 named Harbor gives "00007_Harbor"; the padding makes labels from 0 to 99999 sort as
    // text in numeric order.
    return FormatLevelNumber(levelNumber) + "_" + std::string(levelName);
}

void AnalyticsTracker::TrackLevelStart(int levelNumber, std::string_view levelName) {
    AnalyticsTracker* tracker = kept.get();
    auto* all = tracker != nullptr ? tracker->services() : nullptr;
    if (all == nullptr)
        return;
    const std::string level = LevelText(levelNumber, levelName);
    all->analyticsB().AddProgressionEvent(ProgressionStatus::Start, all->deviceInfo().appVersion(), level);
}

void AnalyticsTracker::TrackLevelCompleted(int levelNumber, std::string_view levelName, int victims) {
    AnalyticsTracker* tracker = kept.get();
    auto* all = tracker != nullptr ? tracker->services() : nullptr;
    if (all == nullptr)
        return;
    const std::string level = LevelText(levelNumber, levelName);
    all->analyticsB().AddProgressionEvent(ProgressionStatus::Complete, all->deviceInfo().appVersion(), level,
                                          KilledText(victims), 1);
}

void AnalyticsTracker::TrackLevelFailed(int levelNumber, std::string_view levelName, int victims, int place) {
    AnalyticsTracker* tracker = kept.get();
    auto* all = tracker != nullptr ? tracker->services() : nullptr;
    if (all == nullptr)
        return;
    const std::string level = LevelText(levelNumber, levelName);
    all->analyticsB().AddProgressionEvent(ProgressionStatus::Fail, all->deviceInfo().appVersion(), level,
                                          KilledText(victims), place);
}

}  // namespace Ads
