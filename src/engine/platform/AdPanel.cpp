/*
 * Runs one simulated ad at a time: `Open` stores the handlers and starts the countdown, `Update`
 * runs it down, and every way out ends in `Close`, which tells the owner whether the ad was
 * watched.
 */
#include "engine/platform/AdPanel.h"

#include <utility>

namespace engine::platform {

bool AdPanel::Open(Request request, ClickHandler onClick, CloseHandler onClose) {
    if (open_)
        return false;
    open_ = true;
    request_ = std::move(request);
    secondsLeft_ = request_.durationSeconds > 0.0f ? request_.durationSeconds : 0.0f;
    onClick_ = std::move(onClick);
    onClose_ = std::move(onClose);
    OnOpened.Raise(*this);
    return true;
}

void AdPanel::Update(float realDeltaSeconds) {
    if (!open_)
        return;
    if (secondsLeft_ > 0.0f) {
        secondsLeft_ -= realDeltaSeconds;
        if (secondsLeft_ < 0.0f)
            secondsLeft_ = 0.0f;
    }
    if (autoClose_ && secondsLeft_ <= 0.0f)
        Close(true);
}

void AdPanel::PressClose() {
    if (closable())
        Close(true);
}

void AdPanel::PressClick() {
    if (open_ && onClick_)
        onClick_();
}

void AdPanel::Abort() {
    if (open_)
        Close(false);
}

void AdPanel::Close(bool watched) {
    open_ = false;
    // Both handlers leave the members before the call, so `onClose` may open the panel again
    // without its new handlers being wiped afterwards.
    auto onClose = std::move(onClose_);
    onClose_ = nullptr;
    onClick_ = nullptr;
    if (onClose)
        onClose(watched);
    OnClosed.Raise(*this);
}

}  // namespace engine::platform
