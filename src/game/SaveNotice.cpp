/*
 * Watches the store each frame and shows one timed notice when saving fails. Update has two
 * states: while shown it only counts time, and while hidden it asks ShouldTell, which claims the
 * report and notes which wording fits. The claim is kept in the store, not in this component, so
 * another notice using the same store stays silent.
 */
#include "game/SaveNotice.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"

namespace game {

void SaveNotice::Awake() {
    group_ = engine::Ref<engine::CanvasGroup>(GetComponent<engine::CanvasGroup>());
    SetVisible(false);
}

void SaveNotice::SetVisible(bool visible) {
    shown_ = visible;
    // A notice, not a screen: taps go on to the game below.
    if (engine::CanvasGroup* group = group_.get())
        group->SetShown(visible, false);
}

bool SaveNotice::ShouldTell() {
    auto* store = world().Find<engine::KeyValueStore>();
    if (store == nullptr || store->problemNoticed)
        return false;
    // A store that cannot be written is reported even with nothing unsaved, a writable one only
    // while values are waiting.
    if (store->writable() && store->unsavedCount() == 0)
        return false;
    store->problemNoticed = true;
    readOnly_ = store->loadedReadOnly();
    const std::string why =
        store->lastError().empty() ? std::string("the file cannot be written") : store->lastError();
    world().log().Always(engine::LogLevel::Warning, "progress: cannot save (" + why + "); play goes on, " +
                                                        "and every later save tries again");
    return true;
}

void SaveNotice::Update() {
    if (shown_) {
        // Unscaled time lets the notice run out even while game time is stopped.
        shownFor_ += time().unscaledDeltaTime;
        if (shownFor_ >= showSeconds)
            SetVisible(false);
        return;
    }
    if (!ShouldTell())
        return;
    if (engine::UiText* text = label.get())
        text->SetText(std::string(readOnly_ ? kReadOnlyText : kText));
    shownFor_ = 0.0f;
    SetVisible(true);
}

void SaveNotice::Fields(engine::FieldVisitor& v) {
    v.Field("label", label);
    v.Field("showSeconds", showSeconds);
}

}  // namespace game
