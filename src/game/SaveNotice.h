#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiText.h"

namespace game {

/// Tells the player, once a run, that progress is not reaching the disk (a full disk, a folder that
/// cannot be written): a short line at the top of the screen for `showSeconds`, and a line in the log.
/// Play goes on meanwhile; the store keeps the values and retries with every later save.
class SaveNotice : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "SaveNotice";
    static constexpr std::string_view kText =
        "Progress cannot be saved right now. Play on: saving is retried.";
    /// For saved progress that loaded from a file that can only be read.
    static constexpr std::string_view kReadOnlyText =
        "Your progress is loaded, but it cannot be saved right now. Play on: saving is retried.";

    /// The line's label; its text is set when the notice shows.
    engine::Ref<engine::UiText> label;
    /// Seconds of real time the notice stays.
    float showSeconds = 5.0f;

    /// Whether the notice is on screen.
    bool shown() const { return shown_; }

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Awake() override;
    void Update() override;

private:
    void SetVisible(bool visible);
    /// True (once) when saving is failing and nobody has told the player yet.
    bool ShouldTell();

    engine::Ref<engine::CanvasGroup> group_;
    bool readOnly_ = false;
    bool shown_ = false;
    float shownFor_ = 0.0f;
};

}  // namespace game
