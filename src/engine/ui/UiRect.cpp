/*
 * Turns anchors, pivot, offset and size into a frame. Layout takes one step from a parent frame to
 * this one, and frame() repeats it down the transform chain from the top-most canvas. Nothing is
 * cached, so each query walks the ancestors again. SetParent solves the same equations backwards
 * to hold an element still on the screen.
 */
#include "engine/ui/UiRect.h"

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

void UiRect::Fields(FieldVisitor& visitor) {
    visitor.Field("anchorMin", anchorMin);
    visitor.Field("anchorMax", anchorMax);
    visitor.Field("pivot", pivot);
    visitor.Field("anchoredPosition", anchoredPosition);
    visitor.Field("sizeDelta", sizeDelta);
}

UiFrame UiRect::Layout(const UiFrame& parent) const {
    const Vec2 parentSize = parent.max - parent.min;
    const Vec2 anchorLow = parent.min + anchorMin * parentSize;
    const Vec2 anchorHigh = parent.min + anchorMax * parentSize;
    // Equal anchors span nothing, which leaves sizeDelta as the size. Anchors 0 and 1 across a
    // parent 400 wide with a sizeDelta of -20 give 380.
    const Vec2 size = (anchorHigh - anchorLow) + sizeDelta;
    const Vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;

    UiFrame f;
    f.min = pivotAt - size * pivot;
    f.max = f.min + size;
    // Local scale about the pivot, then the parent's mapping.
    const Vec3& local = transform().localScale();
    const Vec2 s{local.x, local.y};
    f.scale = parent.scale * s;
    // Keeps the pivot where the parent maps it, whatever s is. With parent scale 2, offset 0,
    // pivotAt 50 and s 0.5, the offset becomes 50 and the scale 1, so the pivot lands on 100 as
    // before.
    f.offset = parent.offset + parent.scale * pivotAt * (Vec2(1.0f) - s);
    return f;
}

UiFrame UiRect::frame() const {
    std::vector<const Transform*> chain;
    for (const Transform* t = &transform(); t != nullptr; t = t->parent())
        chain.push_back(t);
    // Lay out from the top-most canvas; without one, from the whole screen.
    std::size_t start = chain.size();
    UiFrame f;
    // The chain runs from this element up to the root, so counting down meets the top-most canvas
    // first.
    for (std::size_t i = chain.size(); i-- > 0;) {
        if (const Canvas* canvas = chain[i]->object().GetComponent<Canvas>()) {
            f = canvas->rootFrame();
            start = i;
            break;
        }
    }
    if (start == chain.size()) {
        f.max = Canvas::ScreenSizeOf(world());
    }
    // Starts one below the canvas object, so a UiRect on that object is not applied. Objects
    // without a UiRect pass the frame on unchanged.
    for (std::size_t i = start; i-- > 0;) {
        if (const UiRect* rect = chain[i]->object().GetComponent<UiRect>())
            f = rect->Layout(f);
    }
    return f;
}

Vec2 UiRect::size() const {
    const UiFrame f = frame();
    return f.max - f.min;
}

UiRect* UiRect::parentRect() const {
    const Transform* parent = transform().parent();
    return parent != nullptr ? parent->object().GetComponentInParent<UiRect>() : nullptr;
}

bool UiRect::SetParent(UiRect* newParent, bool keepWorld) {
    // Taken before the move, since frame() follows whatever parent is set.
    const UiFrame before = frame();
    Transform* target = newParent != nullptr ? &newParent->transform() : nullptr;
    if (!transform().SetParent(target, false))
        return false;
    if (!keepWorld)
        return true;

    // Solve anchoredPosition and sizeDelta so that the new layout lands on the old screen rectangle.
    UiFrame parentFrame;
    if (newParent != nullptr) {
        parentFrame = newParent->frame();
    } else {
        parentFrame.max = Canvas::ScreenSizeOf(world());
    }
    const ScreenRect want = before.screenRect();
    const Vec3& local = transform().localScale();
    const Vec2 pixelsPerUnit = parentFrame.scale * Vec2(local.x, local.y);
    // A zero scale cannot be divided out. The move itself has succeeded, so the result is still
    // true, with position and size left as they were.
    if (pixelsPerUnit.x == 0.0f || pixelsPerUnit.y == 0.0f)
        return true;
    const Vec2 size = want.size() / glm::abs(pixelsPerUnit);
    const Vec2 pivotPixel = want.min + want.size() * pivot;
    const Vec2 pivotAt = parentFrame.FromScreen(pivotPixel);

    const Vec2 parentSize = parentFrame.max - parentFrame.min;
    const Vec2 anchorLow = parentFrame.min + anchorMin * parentSize;
    const Vec2 anchorHigh = parentFrame.min + anchorMax * parentSize;
    // The inverse of Layout: a wanted size of 380 over an anchor span of 400 gives -20.
    sizeDelta = size - (anchorHigh - anchorLow);
    anchoredPosition = pivotAt - (anchorLow + (anchorHigh - anchorLow) * pivot);
    return true;
}

}  // namespace engine
