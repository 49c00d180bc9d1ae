#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/ScreenRect.h"
#include "engine/ui/UiFrame.h"

namespace engine {

/// The rectangle of a user-interface element, placed relative to its parent's rectangle: the anchors
/// are fractions of the parent (0, 0 bottom left; 1, 1 top right), `anchoredPosition` moves the pivot
/// from the anchors' reference point, `sizeDelta` is the size beyond the anchors' span. Units are the
/// canvas's layout units (pixels divided by the canvas scale factor), y up. The transform's local
/// scale scales the rectangle and its children about the pivot; its position and rotation are unused.
class UiRect : public Component {
public:
    static constexpr std::string_view kTypeName = "UiRect";

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    void Fields(FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

    /// This rectangle laid out inside `parent`.
    UiFrame Layout(const UiFrame& parent) const;
    /// The frame as it stands now, laid out from the root canvas down (the whole screen at scale 1
    /// when no canvas is above).
    UiFrame frame() const;
    /// Where the rectangle is on the screen, pixels, y up.
    ScreenRect screenRect() const { return frame().screenRect(); }
    /// Width and height in layout units.
    Vec2 size() const;

    /// The nearest rectangle above this one, or null.
    UiRect* parentRect() const;
    /// Moves this element under `newParent` (null: to the root). With `keepWorld` the rectangle stays
    /// where it is on the screen: the anchored position and size are recomputed for the new parent,
    /// anchors and pivot are kept. Refused (false) for a parent inside this element's own subtree.
    bool SetParent(UiRect* newParent, bool keepWorld = true);
};

}  // namespace engine
