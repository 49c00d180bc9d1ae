#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/platform/AdTypes.h"

namespace engine::platform {

/// The full-screen panel of a simulated ad: its logic only. The UI draws it (a picture, the countdown, a
/// close control, a click area) while `open()` and forwards presses; without a UI (`autoClose`) the ad
/// closes itself when its countdown ends, as if watched to the end.
class AdPanel {
public:
    struct Request {
        AdFormat format = AdFormat::Interstitial;
        std::string adUnitId;
        std::string placement;
        float durationSeconds = 5.0f;  ///< the countdown before the close control appears
    };

    /// A panel is about to be drawn; the UI builds its view here.
    Event<const AdPanel&> OnOpened;
    /// The panel is gone (closed by the player or by itself).
    Event<const AdPanel&> OnClosed;

    bool open() const { return open_; }
    const Request& request() const { return request_; }
    float secondsLeft() const { return secondsLeft_; }
    /// The countdown is over: the close control is shown and the ad counts as watched.
    bool closable() const { return open_ && secondsLeft_ <= 0.0f; }
    bool autoClose() const { return autoClose_; }
    void SetAutoClose(bool autoClose) { autoClose_ = autoClose; }

    /// The player pressed the close control; ignored until `closable()`.
    void PressClose();
    /// The player pressed the ad itself.
    void PressClick();

    // Driven by the ad service that owns the panel.
    using ClickHandler = std::function<void()>;
    using CloseHandler = std::function<void(bool watched)>;
    /// Opens the panel; false (nothing happens) when one is already open.
    bool Open(Request request, ClickHandler onClick, CloseHandler onClose);
    void Update(float realDeltaSeconds);
    /// Closes at once, not watched (the game is quitting).
    void Abort();

private:
    void Close(bool watched);

    bool open_ = false;
    bool autoClose_ = true;
    float secondsLeft_ = 0.0f;
    Request request_;
    ClickHandler onClick_;
    CloseHandler onClose_;
};

}  // namespace engine::platform
