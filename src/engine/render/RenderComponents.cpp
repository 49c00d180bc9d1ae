/*
 * Fills a component registry with the render components, pairing each class with its type name.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Trail.h"
#include "engine/render/WorldText.h"

namespace engine {

// The names come from each class's own `kTypeName`, so a registered name follows that constant
// when it changes. A new render component needs its own line here and its header included above.
void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<Camera>(std::string(Camera::kTypeName));
    registry.Register<MeshRenderer>(std::string(MeshRenderer::kTypeName));
    registry.Register<Light>(std::string(Light::kTypeName));
    registry.Register<BlobShadow>(std::string(BlobShadow::kTypeName));
    registry.Register<WorldText>(std::string(WorldText::kTypeName));
    registry.Register<ParticleBurst>(std::string(ParticleBurst::kTypeName));
    registry.Register<Trail>(std::string(Trail::kTypeName));
}

}  // namespace engine
