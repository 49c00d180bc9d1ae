/*
 * Enters four component types in the registry, each under the kTypeName that its own class holds,
 * so a renamed constant changes the registered name too; the registry is borrowed for the call and
 * not kept.
 */
#include "ads/orbello/OrbelloComponents.h"

#include <string>

#include "ads/orbello/CrossPromoInterstitialUi.h"
#include "ads/orbello/CrossPromoService.h"
#include "ads/orbello/CrossPromoUi.h"
#include "ads/orbello/Orbello.h"
#include "engine/core/ComponentRegistry.h"

namespace Orbello {

void RegisterOrbelloComponents(engine::ComponentRegistry& registry) {
    registry.Register<Orbello>(std::string(Orbello::kTypeName));
    registry.Register<CrossPromoService>(std::string(CrossPromoService::kTypeName));
    registry.Register<CrossPromoUi>(std::string(CrossPromoUi::kTypeName));
    registry.Register<CrossPromoInterstitialUi>(std::string(CrossPromoInterstitialUi::kTypeName));
}

}  // namespace Orbello
