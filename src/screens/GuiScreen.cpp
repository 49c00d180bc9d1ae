/*
 * Shows and hides a screen by setting three properties of its canvas group together. Awake finds
 * the group, and Start then applies the starting state around the Initialize hook of the derived
 * screen.
 */
#include "screens/GuiScreen.h"

namespace screens {

void GuiScreen::Awake() {
    controlGroup_ = engine::Ref<engine::CanvasGroup>(GetComponent<engine::CanvasGroup>());
}

void GuiScreen::Start() {
    // Start runs after every component of the scene exists, so Initialize may use the linked ones.
    if (visibleAtGameStartup) {
        // Initialize comes first here so that the content is filled in before the screen is shown.
        Initialize();
        Open();
    } else {
        // A screen that starts hidden is closed first, so Initialize has the last word and may
        // open it.
        Close();
        Initialize();
    }
}

void GuiScreen::Open() {
    if (engine::CanvasGroup* group = controlGroup_.get()) {
        group->alpha = 1.0f;
        group->blocksRaycasts = true;
        group->interactable = true;
    }
}

void GuiScreen::Close() {
    if (engine::CanvasGroup* group = controlGroup_.get()) {
        group->alpha = 0.0f;
        group->blocksRaycasts = false;
        group->interactable = false;
    }
}

bool GuiScreen::isOpen() const {
    const engine::CanvasGroup* group = controlGroup_.get();
    // Both properties must agree, so a group that is faded in but lets the pointer through does
    // not count as open.
    return group != nullptr && group->alpha > 0.0f && group->blocksRaycasts;
}

void GuiScreen::Fields(engine::FieldVisitor& v) {
    v.Field("visibleAtGameStartup", visibleAtGameStartup);
    v.Method("Open", [this] { Open(); });
    v.Method("Close", [this] { Close(); });
}

}  // namespace screens
