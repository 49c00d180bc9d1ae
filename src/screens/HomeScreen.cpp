/*
 * Connects the home panel's controls to the saved profile. Initialize fills the nickname and rank
 * from it, while the bound methods write the nickname and colour back. Play hides the panel and
 * hands over to the game entrance. Without a linked profile the profile steps do nothing.
 */
#include "screens/HomeScreen.h"

#include <string>

namespace screens {

void HomeScreen::Initialize() {
    game::Profile* saved = profile.get();
    if (saved == nullptr)
        return;
    // Filling the field is not an edit: the nickname is not written back.
    if (engine::UiTextField* field = playerName.get())
        field->SetTextWithoutNotify(saved->playerName());
    RefreshRank();
}

// Shows the current rank and then records it as the one last seen, so that a change is animated
// once.
void HomeScreen::RefreshRank() {
    game::Profile* saved = profile.get();
    if (saved == nullptr)
        return;
    const std::string rank = saved->rank();
    const int level = saved->rankLevel();
    if (ShadowedText* label = rankName.get())
        label->SetText(rank);
    // The badge needs the old values, so this must run before they are overwritten below. If the
    // profile goes from level 2 to 3 within a rank, this call passes "2" and "3"; the next one
    // passes "3" and "3" and plays no change.
    if (RankInfoPanel* badge = rankInfoPanel.get())
        badge->ShowFor(saved->previousRank(), std::to_string(saved->previousRankLevel()), rank,
                       std::to_string(level));
    saved->SetPreviousRank(rank);
    saved->SetPreviousRankLevel(level);
}

void HomeScreen::PlayerNameChanged() {
    game::Profile* saved = profile.get();
    engine::UiTextField* field = playerName.get();
    if (saved != nullptr && field != nullptr)
        saved->SetPlayerName(field->text());
}

void HomeScreen::SelectNextColor() {
    // Asks for the index after the saved one; keeping it within the table is left to the profile.
    if (game::Profile* saved = profile.get())
        saved->SetPlayerColor(saved->playerColor() + 1);
}

void HomeScreen::SelectPreviousColor() {
    if (game::Profile* saved = profile.get())
        saved->SetPlayerColor(saved->playerColor() - 1);
}

void HomeScreen::Play() {
    Close();
    if (game::CoreGameEntrance* entrance = coreGameEntrance.get())
        entrance->RunCoreGame();
}

// The base call keeps the startup flag and the Open and Close bindings available to scenes.
void HomeScreen::Fields(engine::FieldVisitor& v) {
    GuiScreen::Fields(v);
    v.Field("profile", profile);
    v.Field("coreGameEntrance", coreGameEntrance);
    v.Field("playerName", playerName);
    v.Field("rankName", rankName);
    v.Field("rankInfoPanel", rankInfoPanel);
    v.Method("PlayerNameChanged", [this] { PlayerNameChanged(); });
    v.Method("SelectNextColor", [this] { SelectNextColor(); });
    v.Method("SelectPreviousColor", [this] { SelectPreviousColor(); });
    v.Method("Play", [this] { Play(); });
    v.Method("IncreaseRank", [this] { IncreaseRank(); });
    v.Method("SelectNextArena", [this] { SelectNextArena(); });
}

}  // namespace screens
