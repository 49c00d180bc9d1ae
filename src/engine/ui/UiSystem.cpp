/*
 * Walks the canvas trees either to fill a draw list or to collect what the pointer can hit. Both
 * uses share Walk, so hits come in drawing order and the last one containing a point is on top.
 * Before the updates, pointer changes become calls on controls, and the pressed and selected
 * controls are remembered between frames. After the late updates, tints are refreshed first and
 * the list is filled second.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/TextureLibrary.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/text/TextResources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSelectable.h"

namespace engine {

/// One walk over the canvases: draws into `list` and/or collects the pointer targets into `hits`.
struct UiSystem::Visit {
    // Either pointer may be null, and Node then leaves out that half of the work.
    DrawList2D* list;
    std::vector<Hit>* hits;
    UiDrawContext context;

    // An inactive object ends the walk for its whole subtree, while a disabled UiRect or
    // CanvasGroup only loses its own effect and the children are still visited. Frame and state
    // are local copies, so siblings do not influence each other.
    void Node(const Object& object, const UiFrame& parentFrame, const CanvasGroup::State& above, bool root) {
        if (!object.activeInHierarchy())
            return;
        UiFrame frame = parentFrame;
        // The root's frame comes finished from its canvas, so a UiRect on the same object is not
        // applied to it.
        if (!root) {
            if (const UiRect* rect = object.GetComponent<UiRect>(); rect != nullptr && rect->enabled())
                frame = rect->Layout(parentFrame);
        }
        CanvasGroup::State state = above;
        if (const CanvasGroup* group = object.GetComponent<CanvasGroup>();
            group != nullptr && group->enabled())
            state = group->Combine(above);

        for (UiGraphic* graphic : object.GetComponents<UiGraphic>()) {
            if (!graphic->enabled())
                continue;
            // A fully faded graphic is not drawn but can still be hit below, where alpha plays no
            // part.
            if (list != nullptr && state.alpha > 0.0f) {
                context.alpha = state.alpha;
                graphic->Draw(frame, context);
            }
            if (hits != nullptr && graphic->raycastTarget && state.blocksRaycasts)
                hits->push_back({frame.screenRect(), graphic});
        }
        for (const Transform* child : object.transform().children())
            Node(child->object(), frame, state, false);
    }
};

void UiSystem::Walk(const World& world, DrawList2D* list, std::vector<Hit>* hits) const {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : world.FindComponents<Canvas>()) {
        const Transform* parent = canvas->transform().parent();
        // A nested canvas is reached through its parent's tree; as a root of its own it would be
        // visited twice.
        if (parent == nullptr || parent->object().GetComponentInParent<Canvas>() == nullptr)
            roots.push_back(canvas);
    }
    // Stable, so canvases with equal sortingOrder keep the order in which they were found.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });

    Visit visit{list, hits, {}};
    visit.context.list = list;
    visit.context.screenHeight = Canvas::ScreenSizeOf(world).y;
    visit.context.textures = world.Find<TextureLibrary>();
    visit.context.text = world.Find<TextResources>();
    for (const Canvas* canvas : roots) {
        const CanvasGroup::State outside;
        visit.Node(canvas->object(), canvas->rootFrame(), outside, true);
    }
}

void UiSystem::Draw(const World& world, DrawList2D& list) const {
    Walk(world, &list, nullptr);
}

UiGraphic* UiSystem::Raycast(const World& world, Vec2 screenPoint) const {
    std::vector<Hit> hits;
    Walk(world, nullptr, &hits);
    // Searched backwards because later hits lie on top.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        if (it->rect.Contains(screenPoint))
            return it->graphic;
    }
    return nullptr;
}

UiSelectable* UiSystem::ControlAt(const World& world, Vec2 screenPoint) const {
    const UiGraphic* hit = Raycast(world, screenPoint);
    if (hit == nullptr)
        return nullptr;
    // Begins at the graphic's own object. A disabled control is passed over for one further up,
    // but one that is merely not interactable is returned.
    for (const Transform* t = &hit->transform(); t != nullptr; t = t->parent()) {
        for (UiSelectable* control : t->object().GetComponents<UiSelectable>()) {
            if (control->enabled())
                return control;
        }
    }
    return nullptr;
}

void UiSystem::Select(UiSelectable* control) {
    UiSelectable* old = selected_.get();
    if (old == control)
        return;
    // Stored before the callbacks, so selected() already gives the new control inside them.
    selected_ = Ref<UiSelectable>(control);
    if (old != nullptr)
        old->OnDeselect();
    if (control != nullptr)
        control->OnSelect();
}

void UiSystem::OnBeforeUpdate(World& world) {
    InputSystem* input = world.FindSystem<InputSystem>();
    if (input == nullptr)
        return;
    const PointerState p = input->pointer();

    // Press, drag and release are tested in this order, so a press that is no longer held in the
    // same frame can still click.
    if (p.down) {
        UiSelectable* control = ControlAt(world, p.position);
        if (control != nullptr && !control->IsInteractable())
            control = nullptr;  // taken and ignored
        // Ends a press that is still open, without a click.
        if (UiSelectable* old = pressed_.get())
            old->OnPointerUp();
        pressed_ = Ref<UiSelectable>(control);
        pressPosition_ = p.position;
        // Set even when no control was hit, so dragging() also works over empty space.
        pointerHeld_ = true;
        dragging_ = false;
        if (control != nullptr)
            control->OnPointerDown();
        Select(control);
    }
    if (pointerHeld_ && p.held && !dragging_) {
        const float threshold = static_cast<float>(EventSystem::DragThresholdOf(world));
        // Once true it stays so until release or a new press, even if the pointer returns. With a
        // threshold of 10, a move of (6, 8) is exactly 10 and counts.
        dragging_ = glm::distance(p.position, pressPosition_) >= threshold;
    }
    if (pointerHeld_ && !p.held) {
        UiSelectable* control = pressed_.get();
        // Cleared before the callbacks, so pressed() is already null when they run.
        pressed_.Reset();
        pointerHeld_ = false;
        dragging_ = false;
        if (control != nullptr) {
            control->OnPointerUp();
            // Asked again because the control may have changed since the press. A hold that ends
            // without p.up releases the control but does not click it.
            if (p.up && control->IsInteractable() && ControlAt(world, p.position) == control)
                control->OnPointerClick();
        }
    }

    // Comes after the pointer part, so a control selected in this frame already receives this
    // frame's keys.
    if (UiSelectable* focus = selected_.get()) {
        if (!focus->IsInteractable() || !focus->OnKeyboard(*input))
            Select(nullptr);
    }
}

void UiSystem::OnLateUpdate(World& world) {
    // Group states may have changed since the last frame, so none are carried over.
    groupStates_.Clear();
    for (const UiSelectable* control : world.FindComponents<UiSelectable>())
        control->UpdateTint(groupStates_);
    // Only a renderer (or a test) that provides the list looks at it; without one there is nothing to fill.
    DrawList2D* list = world.Find<DrawList2D>();
    if (list == nullptr)
        return;
    list->Clear();
    Draw(world, *list);
}

}  // namespace engine
