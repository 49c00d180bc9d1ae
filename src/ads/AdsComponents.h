#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Ads {

/// Registers every component of the ads folder under its class name.
void RegisterAdsComponents(engine::ComponentRegistry& registry);

}  // namespace Ads
