#include "engine/ui/UiButton.h"

namespace engine {

void UiButton::Fields(FieldVisitor& visitor) {
    UiSelectable::Fields(visitor);
    visitor.Field("onClick", onClickCalls);
}

bool UiButton::Click() {
    if (!IsInteractable())
        return false;
    onClick.Raise();
    // A handler may have destroyed or closed the button; the bound calls still run, as they were
    // bound to this click.
    for (const UiCall& call : onClickCalls)
        call.Invoke();
    return true;
}

}  // namespace engine
