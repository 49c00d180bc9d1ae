#pragma once

namespace engine {

class ComponentRegistry;

/// Registers Camera, MeshRenderer, Light, BlobShadow, WorldText, ParticleBurst and Trail by their names.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
