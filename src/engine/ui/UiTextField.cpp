/*
 * Keeps one line of text and mirrors it into a label and a placeholder. Typing and SetText share
 * one path: the text is filtered and limited, and listeners are told only if the result differs.
 * Selection sets the focus, which adds the caret to the label but not to text_, and losing it
 * raises onEndEdit.
 */
#include "engine/ui/UiTextField.h"

#include "engine/input/InputSystem.h"
#include "engine/text/Utf8Decoder.h"

namespace engine {

void UiTextField::Fields(FieldVisitor& visitor) {
    UiSelectable::Fields(visitor);
    visitor.Field("text", text_);
    visitor.Field("textComponent", textComponent);
    visitor.Field("placeholder", placeholder);
    visitor.Field("characterLimit", characterLimit);
    visitor.Field("onValueChanged", onValueChangedCalls);
    visitor.Field("onEndEdit", onEndEditCalls);
}

std::string UiTextField::Limited(std::string value) const {
    // Whole code points only, and no control characters: the field holds one line.
    std::string out;
    std::size_t offset = 0;
    int count = 0;
    while (offset < value.size() && (characterLimit <= 0 || count < characterLimit)) {
        // Next moves the offset on, so skipping a character cannot stall the loop. Skipped ones do
        // not count: with a limit of 3, a, tab, b, c, d gives "abc".
        const char32_t c = Utf8Decoder::Next(value, offset);
        if (c < U' ' || c == U'\x7F')
            continue;
        out += Utf8Decoder::Encode(c);
        ++count;
    }
    return out;
}

void UiTextField::SetTextWithoutNotify(std::string value) {
    text_ = Limited(std::move(value));
    RefreshLabels();
}

void UiTextField::SetText(std::string value) {
    std::string limited = Limited(std::move(value));
    // Compared after limiting, so typing into a full field raises nothing.
    if (limited == text_)
        return;
    text_ = std::move(limited);
    RefreshLabels();
    RaiseChanged();
}

void UiTextField::RaiseChanged() {
    onValueChanged.Raise(text_);
    for (const UiCall& call : onValueChangedCalls)
        call.Invoke();
}

void UiTextField::RefreshLabels() const {
    if (UiText* label = textComponent.get())
        label->text = focused_ ? text_ + std::string(kCaret) : text_;
    if (UiText* hint = placeholder.get())
        hint->SetEnabled(text_.empty() && !focused_);
}

void UiTextField::OnSelect() {
    focused_ = true;
    RefreshLabels();
}

void UiTextField::OnDeselect() {
    if (!focused_)
        return;
    focused_ = false;
    RefreshLabels();
    onEndEdit.Raise(text_);
    for (const UiCall& call : onEndEditCalls)
        call.Invoke();
}

bool UiTextField::OnKeyboard(const InputSystem& input) {
    // False makes the UI system deselect the field, which ends the edit. Escape keeps the text
    // just as return does.
    if (input.GetKeyDown("return") || input.GetKeyDown("escape") || input.GetKeyDown("keypad enter"))
        return false;
    std::string edited = text_;
    if (input.GetKeyDown("backspace") && !edited.empty()) {
        // Back to the start of the last code point.
        std::size_t cut = edited.size() - 1;
        // UTF-8 continuation bytes have 10 as their top bits. For é, bytes C3 A9, the loop steps
        // back over A9, stops at C3, and both are erased.
        while (cut > 0 && (static_cast<unsigned char>(edited[cut]) & 0xC0) == 0x80)
            --cut;
        edited.erase(cut);
    }
    edited += input.inputString();
    SetText(std::move(edited));
    return true;
}

}  // namespace engine
