#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class World;

/// The root of a screen-space user interface: its rectangle is the whole screen, in layout units of
/// the screen size divided by the scale factor (from a `CanvasScaler` on the same object, else 1).
/// Canvases draw in ascending `sortingOrder`, then in scene order; later ones lie on top.
class Canvas : public Component {
public:
    static constexpr std::string_view kTypeName = "Canvas";

    int sortingOrder = 0;

    void Fields(FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

    /// Screen pixels per layout unit.
    float scaleFactor() const;
    /// The whole screen as this canvas lays it out.
    UiFrame rootFrame() const;

    /// The screen size in pixels that user interfaces lay out for: the input system's, else the UI
    /// system's, else 1080 × 1920.
    static Vec2 ScreenSizeOf(const World& world);
};

}  // namespace engine
