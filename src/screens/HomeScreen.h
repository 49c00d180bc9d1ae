#pragma once

#include <string_view>

#include "engine/ui/UiTextField.h"
#include "game/CoreGameEntrance.h"
#include "game/Profile.h"
#include "screens/GuiScreen.h"
#include "screens/RankInfoPanel.h"
#include "screens/ShadowedText.h"

namespace screens {

/// The first panel of every level: the nickname, the rank name and badge, the colour buttons and play.
class HomeScreen : public GuiScreen {
public:
    static constexpr std::string_view kTypeName = "HomeScreen";

    engine::Ref<game::Profile> profile;
    engine::Ref<game::CoreGameEntrance> coreGameEntrance;
    engine::Ref<engine::UiTextField> playerName;
    engine::Ref<ShadowedText> rankName;
    engine::Ref<RankInfoPanel> rankInfoPanel;

    /// Bound to the nickname field's change: saves the field's text as the nickname.
    void PlayerNameChanged();
    /// The next / previous colour of the table; stops at either end.
    void SelectNextColor();
    void SelectPreviousColor();
    /// Closes the home screen and starts the match.
    void Play();
    /// Do nothing; a scene may bind them.
    void IncreaseRank() {}
    void SelectNextArena() {}

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Initialize() override;

private:
    void RefreshRank();
};

}  // namespace screens
