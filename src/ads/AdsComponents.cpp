/*
 * Enters five component types in the caller's registry, each under the type's own kTypeName, so a
 * name is written in one place: its class. Nothing is kept here; the registry passed in holds the
 * result.
 */
#include "ads/AdsComponents.h"

#include <string>

#include "ads/AdsConfigProvider.h"
#include "ads/AdsDisplay.h"
#include "ads/AnalyticsTracker.h"
#include "ads/Interstitial.h"
#include "ads/Rewarded.h"
#include "engine/core/ComponentRegistry.h"

namespace Ads {

void RegisterAdsComponents(engine::ComponentRegistry& registry) {
    registry.Register<AdsDisplay>(std::string(AdsDisplay::kTypeName));
    registry.Register<AnalyticsTracker>(std::string(AnalyticsTracker::kTypeName));
    registry.Register<AdsConfigProvider>(std::string(AdsConfigProvider::kTypeName));
    registry.Register<Interstitial>(std::string(Interstitial::kTypeName));
    registry.Register<Rewarded>(std::string(Rewarded::kTypeName));
}

}  // namespace Ads
