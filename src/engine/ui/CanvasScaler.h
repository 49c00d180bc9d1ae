#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/CanvasScaleMode.h"

namespace engine {

/// How a canvas on the same object turns screen pixels into layout units. With `ScaleWithScreenSize`
/// the factor blends, in log space, the width ratio (`matchWidthOrHeight` 0) and the height ratio (1)
/// of the screen to `referenceResolution`, so layouts made for one phone fit others.
class CanvasScaler : public Component {
public:
    static constexpr std::string_view kTypeName = "CanvasScaler";

    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080.0f, 1920.0f};
    /// 0 matches the width, 1 the height; clamped to 0..1.
    float matchWidthOrHeight = 0.0f;
    /// The factor of `ConstantPixelSize`.
    float scaleFactor = 1.0f;

    void Fields(FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

    /// Pixels per layout unit on a screen of `screenSize` pixels; 1 for sizes or settings that make no sense.
    float ScaleFactorFor(Vec2 screenSize) const;
};

}  // namespace engine
