/*
 * Hands the saved settings to the visitor; UiImage::Fields calls it first.
 */
#include "engine/ui/UiGraphic.h"

namespace engine {

void UiGraphic::Fields(FieldVisitor& visitor) {
    visitor.Field("color", color);
    visitor.Field("raycastTarget", raycastTarget);
}

}  // namespace engine
