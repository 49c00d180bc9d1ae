#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

class InputSystem;

/// Base of the controls that the pointer presses (buttons, text fields). The UI system sends the
/// pointer and keyboard calls below to the control nearest above the graphic under the pointer; a
/// control that is not interactable still takes the pointer there, and ignores it.
class UiSelectable : public Component {
public:
    static constexpr std::string_view kTypeName = "UiSelectable";

    bool interactable = true;
    /// The graphic tinted for the control's state; null: the graphic on this object.
    Ref<UiGraphic> targetGraphic;
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void Fields(FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

    /// Active and enabled, `interactable` on, and every control group above allows interaction.
    bool IsInteractable() const;
    /// The same, with the group states taken from `groups`.
    bool IsInteractable(CanvasGroup::StateCache& groups) const;
    /// Held down by the pointer.
    bool pressed() const { return pressed_; }
    UiGraphic* graphic() const;
    /// Tints the target graphic for the current state; the UI system calls it every frame for every control,
    /// with one cache of the group states for all of them.
    void UpdateTint(CanvasGroup::StateCache& groups) const;

    // Calls from the UI system.
    virtual void OnPointerDown() { pressed_ = true; }
    virtual void OnPointerUp() { pressed_ = false; }
    /// Released over the control it was pressed on, while it is interactable.
    virtual void OnPointerClick() {}
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    /// Keyboard input of the frame while selected; false gives up the selection.
    virtual bool OnKeyboard(const InputSystem& input) {
        (void)input;
        return true;
    }

protected:
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace engine
