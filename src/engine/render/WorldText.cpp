/*
 * Lays out a label's text at a fixed pixel size and keeps the result until the text or the
 * resources change.
 */
#include "engine/render/WorldText.h"

#include "engine/text/TextResources.h"

namespace engine {

const TextLayoutResult* WorldText::Layout(const TextResources* resources) {
    if (resources == nullptr)
        return nullptr;
    // Colour, size, outline and offset are not part of the check, since the layout does not depend
    // on them.
    if (resources != layoutSource_ || text != layoutText_) {
        TextStyle style;
        style.size = kLayoutPixels;
        style.align = TextAlign::Center;
        style.verticalAlign = TextVerticalAlign::Middle;
        layout_ = resources->layout().Layout(text, style);
        layoutText_ = text;
        layoutSource_ = resources;
    }
    return &layout_;
}

void WorldText::Fields(FieldVisitor& v) {
    v.Field("text", text);
    v.Field("color", color);
    v.Field("size", size);
    v.Field("outlineColor", outlineColor);
    v.Field("outlineWidth", outlineWidth);
    v.Field("offset", offset);
}

}  // namespace engine
