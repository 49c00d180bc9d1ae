#pragma once

#include <vector>

#include "engine/core/DrawList2D.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScreenRect.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class Object;
class UiGraphic;
class UiSelectable;

/// Lays out the screen-space canvases, routes the pointer and the keyboard to their controls and
/// draws them.
///
/// - Before the components' updates: a press goes to the control nearest above the top-most graphic
///   under the pointer that takes the pointer (its groups block raycasts); the control is pressed if it
///   is interactable. A release over the same control clicks it. A press also selects that control (a
///   text field then takes the keyboard) and deselects the one before.
/// - After the late updates: the world's `DrawList2D` is cleared and refilled with every visible
///   graphic, canvases in sorting order, each canvas depth first in child order (later on top), in
///   screen pixels. Whoever draws the list provides it as a world service; without one nothing is built.
class UiSystem final : public System {
public:
    /// The screen size used when the world has no input system.
    Vec2 screenSize{1080.0f, 1920.0f};

    void OnBeforeUpdate(World& world) override;
    void OnLateUpdate(World& world) override;

    /// Lays out and draws every canvas into `list` (appends; does not clear).
    void Draw(const World& world, DrawList2D& list) const;
    /// The top-most graphic that takes the pointer at `screenPoint` (pixels, y up), or null.
    UiGraphic* Raycast(const World& world, Vec2 screenPoint) const;
    /// The control that `Raycast` gives the pointer to at `screenPoint`: the nearest control at or
    /// above the hit graphic, interactable or not. Null where nothing takes the pointer.
    UiSelectable* ControlAt(const World& world, Vec2 screenPoint) const;

    /// The control held down by the pointer, or null.
    UiSelectable* pressed() const { return pressed_.get(); }
    /// The control that takes the keyboard, or null.
    UiSelectable* selected() const { return selected_.get(); }
    /// Selects `control` (null deselects), telling the old and the new one.
    void Select(UiSelectable* control);
    /// The held pointer has moved at least the drag threshold from where it went down.
    bool dragging() const { return dragging_; }

private:
    struct Hit {
        ScreenRect rect;
        UiGraphic* graphic;
    };
    struct Visit;
    void Walk(const World& world, DrawList2D* list, std::vector<Hit>* hits) const;

    Ref<UiSelectable> pressed_;
    Ref<UiSelectable> selected_;
    CanvasGroup::StateCache groupStates_;  // kept for its buckets; cleared every tint pass
    Vec2 pressPosition_{0.0f, 0.0f};
    bool pointerHeld_ = false;
    bool dragging_ = false;
};

}  // namespace engine
