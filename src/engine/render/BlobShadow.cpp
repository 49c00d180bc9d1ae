/*
 * Scales the disc's opacity and radius by the object's height as a clamped fraction of the fade
 * height.
 */
#include "engine/render/BlobShadow.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

float BlobShadow::HeightFraction() const {
    const float fade = fadeHeight > 1e-3f ? fadeHeight : 1e-3f;
    return std::clamp((transform().position().y - groundY) / fade, 0.0f, 1.0f);
}

float BlobShadow::CurrentOpacity() const {
    return std::clamp(opacity, 0.0f, 1.0f) * (1.0f - HeightFraction());
}

float BlobShadow::CurrentRadius() const {
    // Shrinks only to half: at height 2 of 4, radius 0.5 gives 0.375.
    return std::max(radius, 0.0f) * (1.0f - 0.5f * HeightFraction());
}

}  // namespace engine
