/*
 * Adjusts the canvas scaler once, on waking, from the screen's width to height ratio.
 */
#include "screens/GuiFitter.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace screens {

void GuiFitter::Awake() {
    engine::CanvasScaler* scaler = GetComponent<engine::CanvasScaler>();
    if (scaler == nullptr)
        return;
    const engine::Vec2 screen = engine::Canvas::ScreenSizeOf(world());
    // Avoids dividing by a zero height.
    if (screen.y <= 0.0f)
        return;
    // 1080x2400 gives 0.45 and changes the match; 1080x1920 gives 0.5625 and keeps the scaler's
    // own setting.
    const float ratio = screen.x / screen.y;
    if (ratio < kTallRatio)
        scaler->matchWidthOrHeight = kTallMatch;
}

}  // namespace screens
