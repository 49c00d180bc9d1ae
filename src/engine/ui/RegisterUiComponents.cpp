/*
 * Ties each user-interface component's type name to its class in the registry, using the kTypeName
 * constant that typeName() also returns in the components.
 */
#include "engine/ui/RegisterUiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextField.h"

namespace engine {

// UiGraphic is not listed because its Draw is pure virtual, so no instance could be made. Names
// are converted explicitly, as a string_view does not turn into a std::string by itself.
void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<UiRect>(std::string(UiRect::kTypeName));
    registry.Register<Canvas>(std::string(Canvas::kTypeName));
    registry.Register<CanvasScaler>(std::string(CanvasScaler::kTypeName));
    registry.Register<CanvasGroup>(std::string(CanvasGroup::kTypeName));
    registry.Register<UiImage>(std::string(UiImage::kTypeName));
    registry.Register<UiText>(std::string(UiText::kTypeName));
    registry.Register<UiButton>(std::string(UiButton::kTypeName));
    registry.Register<UiTextField>(std::string(UiTextField::kTypeName));
    registry.Register<EventSystem>(std::string(EventSystem::kTypeName));
}

}  // namespace engine
