#pragma once

#include <string_view>

#include "engine/core/Event.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "screens/GuiScreen.h"

namespace screens {

/// The one revive offer of a level: after a short pause it shows an ad button, a timer that empties over
/// `reviveCooldown` seconds and, two seconds in, a decline control. It closes with true when the player
/// presses an ad button and with false on a decline or when the time runs out.
class ReviveScreen : public GuiScreen {
public:
    static constexpr std::string_view kTypeName = "ReviveScreen";
    /// The pause between `StartTimer` and the offer's content.
    static constexpr float kContentDelaySeconds = 2.5f;
    /// How long the offer shows before the decline control appears.
    static constexpr float kNoThanksDelaySeconds = 2.0f;

    /// Raised once per offer when the screen closes; true: the player chose to revive.
    engine::Event<bool> OnClosed;
    /// Raised when the offer's content shows.
    engine::Event<> OnOpened;
    float reviveCooldown = 10.0f;
    /// Filled image whose fill runs from 1 down to 0.
    engine::Ref<engine::UiImage> timer;
    engine::Ref<engine::Object> content;
    engine::Ref<engine::UiButton> androidAdsButton;
    engine::Ref<engine::UiButton> defaultAdsButton;
    /// Hidden in the scene at first.
    engine::Ref<engine::UiButton> noThanks;

    /// Begins the countdown; called right after `Open`, once per offer (a call while it runs is ignored).
    void StartTimer();
    /// Bound to both ad buttons.
    void Revive();
    /// Bound to `noThanks`.
    void NoThanksClicked();

    /// Seconds left of the running countdown (the cooldown before the offer shows).
    float remaining() const { return remaining_; }

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

private:
    engine::Routine RunCountdown();
    void CloseWithResult(bool revived);
    bool onAndroid() const;

    float remaining_ = 0.0f;
    engine::RoutineHandle countdown_;
};

}  // namespace screens
