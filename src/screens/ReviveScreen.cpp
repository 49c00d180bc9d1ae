/*
 * Runs a timed offer as one coroutine that pauses, shows its content and then drains a timer frame
 * by frame. A revive, a decline and an expired timer all end in `CloseWithResult`, which stops the
 * coroutine, closes the screen and raises the result. `remaining_` carries the time left from
 * frame to frame and drives both the timer image and the moment the decline control appears.
 */
#include "screens/ReviveScreen.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/PlatformServices.h"

namespace screens {

namespace {
void Show(engine::Object* object, bool show) {
    if (object != nullptr)
        object->SetActive(show);
}
void Show(const engine::Ref<engine::UiButton>& button, bool show) {
    if (engine::UiButton* b = button.get())
        b->object().SetActive(show);
}
}  // namespace

void ReviveScreen::StartTimer() {
    // One offer has one countdown: a second call while it runs would make it run out twice as fast.
    if (countdown_.running())
        return;
    countdown_ = StartRoutine(RunCountdown());
}

void ReviveScreen::Revive() {
    CloseWithResult(true);
}

void ReviveScreen::NoThanksClicked() {
    CloseWithResult(false);
}

bool ReviveScreen::onAndroid() const {
    auto* services = world().Find<engine::platform::PlatformServices>();
    return services != nullptr &&
           services->deviceInfo().platform() == engine::platform::DevicePlatform::Android;
}

engine::Routine ReviveScreen::RunCountdown() {
    Show(content.get(), false);
    co_await engine::wait::Seconds{kContentDelaySeconds};

    Show(content.get(), true);
    const bool android = onAndroid();
    Show(defaultAdsButton, !android);
    Show(androidAdsButton, android);
    OnOpened.Raise();
    remaining_ = reviveCooldown;
    if (engine::UiImage* fill = timer.get())
        fill->fillAmount = 1.0f;

    while (true) {
        // Tested ahead of the wait and the division below: a cooldown of 0 closes with false at
        // once, and nothing is divided by 0.
        if (!(remaining_ > 0.0f)) {
            CloseWithResult(false);
            co_return;
        }
        co_await engine::wait::EndOfFrame{};
        remaining_ -= time().deltaTime;
        if (engine::UiImage* fill = timer.get())
            fill->fillAmount = remaining_ / reviveCooldown;
        // Counts from the moment the content showed: with a cooldown of 10 the control appears
        // once `remaining_` is 8 or less, when the fill stands at 0.8.
        if (reviveCooldown - remaining_ >= kNoThanksDelaySeconds)
            Show(noThanks, true);
    }
}

void ReviveScreen::CloseWithResult(bool revived) {
    // Stopping comes first, so the countdown cannot run out after a press and report a second
    // result.
    StopAllRoutines();
    Close();
    OnClosed.Raise(revived);
}

void ReviveScreen::Fields(engine::FieldVisitor& v) {
    GuiScreen::Fields(v);
    v.Field("reviveCooldown", reviveCooldown);
    v.Field("timer", timer);
    v.Field("content", content);
    v.Field("androidAdsButton", androidAdsButton);
    v.Field("defaultAdsButton", defaultAdsButton);
    v.Field("noThanks", noThanks);
    v.Method("StartTimer", [this] { StartTimer(); });
    v.Method("Revive", [this] { Revive(); });
    v.Method("NoThanksClicked", [this] { NoThanksClicked(); });
}

}  // namespace screens
