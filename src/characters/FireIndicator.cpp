/*
 * Takes the renderer's first material on creation; an empty material list also leaves the default
 * in place.
 */
#include "characters/FireIndicator.h"

#include "engine/render/MeshRenderer.h"

namespace characters {

void FireIndicator::Awake() {
    if (const auto* renderer = GetComponent<engine::MeshRenderer>(); renderer && !renderer->materials.empty())
        spriteMaterial = renderer->materials.front();
}

}  // namespace characters
