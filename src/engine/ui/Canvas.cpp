/*
 * Works out how a canvas maps layout units to screen pixels, asking the scaler on its own object
 * for the factor and the world's systems for the screen size.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Fields(FieldVisitor& visitor) {
    visitor.Field("sortingOrder", sortingOrder);
}

float Canvas::scaleFactor() const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    if (scaler == nullptr || !scaler->enabled())
        return 1.0f;
    return scaler->ScaleFactorFor(ScreenSizeOf(world()));
}

UiFrame Canvas::rootFrame() const {
    const float factor = scaleFactor();
    UiFrame f;
    // Size and scale cancel out: 2160 × 3840 at factor 2 gives 1080 × 1920 units, which map back
    // to the full screen.
    f.max = ScreenSizeOf(world()) / factor;
    f.scale = Vec2(factor);
    return f;
}

Vec2 Canvas::ScreenSizeOf(const World& world) {
    if (const auto* input = world.FindSystem<InputSystem>())
        return input->screenSize();
    if (const auto* ui = world.FindSystem<UiSystem>())
        return ui->screenSize;
    return {1080.0f, 1920.0f};
}

}  // namespace engine
