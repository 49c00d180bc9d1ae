/*
 * Turns a screen size into a canvas scale factor, either fixed or blended from the width and
 * height ratios.
 */
#include "engine/ui/CanvasScaler.h"

#include <array>
#include <cmath>

namespace engine {

namespace {
// Same order as the enumerators of CanvasScaleMode.
constexpr std::array<std::string_view, 2> kModes{"ConstantPixelSize", "ScaleWithScreenSize"};
}

void CanvasScaler::Fields(FieldVisitor& visitor) {
    visitor.Field("uiScaleMode", uiScaleMode, kModes);
    visitor.Field("referenceResolution", referenceResolution);
    visitor.Field("matchWidthOrHeight", matchWidthOrHeight);
    visitor.Field("scaleFactor", scaleFactor);
}

float CanvasScaler::ScaleFactorFor(Vec2 screenSize) const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize)
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // Written as a negated test so that NaN sizes also fall back to 1.
    if (!(screenSize.x > 0.0f && screenSize.y > 0.0f && referenceResolution.x > 0.0f &&
          referenceResolution.y > 0.0f))
        return 1.0f;
    const float match = math::Clamp01(matchWidthOrHeight);
    // Ratios 2 and 0.5 at match 0.5 have logs 1 and -1, giving factor 1; a plain average would
    // give 1.25.
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(math::Lerp(logWidth, logHeight, match));
}

}  // namespace engine
