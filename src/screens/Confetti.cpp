/*
 * Attaches the effect to the camera once, then puts the effect to sleep.
 */
#include "screens/Confetti.h"

namespace screens {

void Confetti::LateUpdate() {
    if (engine::Camera* camera = mainCamera.get())
        transform().SetParent(&camera->transform(), true);
    // The component is disabled too, so activating the object later does not run this again.
    SetEnabled(false);
    object().SetActive(false);
}

void Confetti::Fields(engine::FieldVisitor& v) {
    v.Field("mainCamera", mainCamera);
}

}  // namespace screens
