/*
 * Decides whether a control may react and colours its graphic to match, with the disabled colour
 * taking precedence over the pressed one.
 */
#include "engine/ui/UiSelectable.h"

#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void UiSelectable::Fields(FieldVisitor& visitor) {
    visitor.Field("interactable", interactable);
    visitor.Field("targetGraphic", targetGraphic);
    visitor.Field("normalColor", normalColor);
    visitor.Field("pressedColor", pressedColor);
    visitor.Field("disabledColor", disabledColor);
}

bool UiSelectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::StateAt(object()).interactable;
}

// Has to test the same conditions as the overload above; only the group lookup differs, going
// through the shared cache.
bool UiSelectable::IsInteractable(CanvasGroup::StateCache& groups) const {
    return interactable && isActiveAndEnabled() && groups.At(object()).interactable;
}

UiGraphic* UiSelectable::graphic() const {
    if (UiGraphic* g = targetGraphic.get())
        return g;
    return GetComponent<UiGraphic>();
}

// Overwrites the graphic's tint on each call, so a tint set elsewhere does not last.
void UiSelectable::UpdateTint(CanvasGroup::StateCache& groups) const {
    UiGraphic* g = graphic();
    if (g == nullptr)
        return;
    if (!IsInteractable(groups))
        g->tint = disabledColor;
    else
        g->tint = pressed_ ? pressedColor : normalColor;
}

}  // namespace engine
