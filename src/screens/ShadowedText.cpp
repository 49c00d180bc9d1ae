/*
 * Keeps a group of labels showing the same text by writing to all live ones and reading back from
 * the first.
 */
#include "screens/ShadowedText.h"

namespace screens {

void ShadowedText::SetText(const std::string& text) {
    for (const auto& element : textElements) {
        if (engine::UiText* label = element.get())
            label->SetText(text);
    }
}

std::string ShadowedText::text() const {
    for (const auto& element : textElements) {
        if (const engine::UiText* label = element.get())
            return label->text;
    }
    // Reached with an empty list as well as with dead references.
    return {};
}

void ShadowedText::Fields(engine::FieldVisitor& v) {
    v.Field("textElements", textElements);
}

}  // namespace screens
