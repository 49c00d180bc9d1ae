#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiCall.h"
#include "engine/ui/UiSelectable.h"
#include "engine/ui/UiText.h"

namespace engine {

/// A one-line text input. A press selects it; while selected it takes typed characters, "backspace"
/// removes the last character, "return" or "escape" ends the editing (as does a press elsewhere).
/// `textComponent` shows the text (with a caret while editing), `placeholder` shows while it is empty.
class UiTextField : public UiSelectable {
public:
    static constexpr std::string_view kTypeName = "UiTextField";
    static constexpr std::string_view kCaret = "|";

    Ref<UiText> textComponent;
    Ref<UiText> placeholder;
    /// Most characters (code points) kept; 0 or less: no limit.
    int characterLimit = 0;

    /// Raised with the new text on every change, typed or set.
    Event<const std::string&> onValueChanged;
    /// Raised with the text when editing ends.
    Event<const std::string&> onEndEdit;
    /// Operations bound in the scene (saved as "onValueChanged" and "onEndEdit").
    std::vector<UiCall> onValueChangedCalls;
    std::vector<UiCall> onEndEditCalls;

    void Fields(FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

    const std::string& text() const { return text_; }
    /// Sets the text (cut to `characterLimit`) and raises the change when it differs.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    bool isFocused() const { return focused_; }

    void OnSelect() override;
    void OnDeselect() override;
    bool OnKeyboard(const InputSystem& input) override;

protected:
    void Awake() override { RefreshLabels(); }

private:
    std::string Limited(std::string value) const;
    void RefreshLabels() const;
    void RaiseChanged();

    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
