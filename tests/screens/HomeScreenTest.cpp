/*
 * Checks the home screen against a key-value store in a temporary folder, with a profile and a
 * small rank table built by hand. MakeHome builds a new screen around the same profile. The screen
 * takes the victories and the name from it, and writes back the rank it showed, the edited name
 * and the chosen colour, so the profile carries state from one screen to the next within a test.
 * Play leads from the home screen through the entrance to the tutorial screen's countdown.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiTextField.h"
#include "game/Config.h"
#include "game/Profile.h"
#include "screens/HomeScreen.h"
#include "screens/TutorialScreen.h"

namespace {

using engine::Object;

using screens::HomeScreen;

class HomeScreenTest : public screens_testing::ScreensFixture {
protected:
    HomeScreenTest() {
        // The process id keeps test processes running side by side out of each other's folder. Ids
        // get reused, so leftovers under the same name are removed first.
        folder = std::filesystem::temp_directory_path() / ("ti-screens-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        store = engine::KeyValueStore::Open(folder / engine::KeyValueStore::kFileName).store;
        world.Provide<engine::KeyValueStore>(store.get());
        config = Make("Config").AddComponent<game::Config>();
        // Eight colours make 0 to 7 the valid indices, which the colour button test relies on.
        config->characterColors.resize(8);
        config->characterSkyColors.resize(8);
        // A rank holds inclusive ranges of victories, and a level is the range's position counted
        // from 1. With 4 victories the range {3, 5} gives Rookie level 2; with 12, {11, 15} gives
        // Brawler level 2. The last range ends at the largest int, so no higher count falls
        // outside the table.
        config->ranks = {game::Rank{"Rookie", {{0, 2}, {3, 5}}}, game::Rank{"Brawler", {{6, 10}, {11, 15}}},
                         game::Rank{"Champion", {{16, 25}}}, game::Rank{"Legend", {{26, 2147483647}}}};
        profile = Make("Profile").AddComponent<game::Profile>();
        profile->config = config;
    }
    ~HomeScreenTest() override {
        // The world belongs to the base fixture and outlives this class's members, so the pointer
        // is taken back before store is freed.
        world.Withdraw<engine::KeyValueStore>(store.get());
        std::error_code ignored;
        // The error_code overload keeps a failed clean-up from throwing out of the destructor.
        std::filesystem::remove_all(folder, ignored);
    }

    /// A home screen as a level scene begins with it.
    HomeScreen& MakeHome() {
        // The references and the startup flag are set before the Frames call at the end, which
        // begins the screen with them.
        auto& home = MakeScreen<HomeScreen>("Home");
        home.visibleAtGameStartup = true;
        home.profile = profile;
        Object& field = Make("Nickname", &home.object());
        auto* nickname = field.AddComponent<engine::UiTextField>();
        nickname->textComponent = field.AddComponent<engine::UiText>();
        home.playerName = nickname;
        home.rankName = &Label("RankName", &home.object());
        Object& badge = Make("Badge", &home.object());
        auto* panel = badge.AddComponent<screens::RankInfoPanel>();
        for (const char* rank : {"Rookie", "Brawler", "Champion", "Legend"}) {
            auto* label = Make(std::string("Star_") + rank, &badge).AddComponent<screens::RankLevelLabel>();
            label->rankLevel = &Label(std::string("Level_") + rank, &label->object());
            panel->stars.push_back({rank, engine::Ref<screens::RankLevelLabel>(label)});
            // The list grows by four with each MakeHome and is not cleared when a screen is
            // destroyed.
            levels.push_back(label);
        }
        home.rankInfoPanel = panel;
        tutorial = &MakeScreen<screens::TutorialScreen>("Tutorial");
        tutorial->three = &Label("Three", &tutorial->object(), false);
        tutorial->two = &Label("Two", &tutorial->object(), false);
        tutorial->one = &Label("One", &tutorial->object(), false);
        entrance = Make("Entrance").AddComponent<game::CoreGameEntrance>();
        entrance->tutorialScreen = tutorial;
        home.coreGameEntrance = entrance;
        Frames();
        return home;
    }
    std::string StarLevel(int star) const {
        // Reads from the last four labels, those of the newest screen. After a second MakeHome
        // there are eight, so star 1 is index 8 - 4 + 1 = 5. Earlier entries belong to older
        // screens and must not be read once these are destroyed.
        return levels[levels.size() - 4 + static_cast<std::size_t>(star)]->rankLevel->text();
    }

    std::filesystem::path folder;
    std::unique_ptr<engine::KeyValueStore> store;
    game::Config* config = nullptr;
    game::Profile* profile = nullptr;
    game::CoreGameEntrance* entrance = nullptr;
    screens::TutorialScreen* tutorial = nullptr;
    std::vector<screens::RankLevelLabel*> levels;
};

TEST_F(HomeScreenTest, ShowsRankNameAndStarLevelForTheVictories) {
    // The star is an index in the order MakeHome adds the ranks; the level is the text expected on
    // that star.
    struct Case {
        int victories;
        std::string rank;
        int star;
        std::string level;
    };
    for (const Case& c :
         {Case{0, "Rookie", 0, "1"}, Case{4, "Rookie", 0, "2"}, Case{6, "Brawler", 1, "1"},
          Case{12, "Brawler", 1, "2"}, Case{20, "Champion", 2, "1"}, Case{500, "Legend", 3, "1"}}) {
        // Set before the screen is made, because it shows the victories as it begins. The previous
        // rank it starts from is the one the case before left in the profile.
        profile->SetVictoriesTotal(c.victories);
        HomeScreen& home = MakeHome();
        EXPECT_EQ(home.rankName->text(), c.rank) << c.victories;
        // MakeHome gives the panel no star effect, and the new level is there right after its
        // frames, even when it rose since the case before.
        EXPECT_EQ(StarLevel(c.star), c.level) << c.victories;
        // The next home screen starts from what this one showed.
        EXPECT_EQ(profile->previousRank(), c.rank);
        EXPECT_EQ(std::to_string(profile->previousRankLevel()), c.level);
        home.object().Destroy();
        Frames();
    }
}

TEST_F(HomeScreenTest, FillsTheNicknameAndSavesItsEdits) {
    profile->SetPlayerName("Zed");
    HomeScreen& home = MakeHome();
    EXPECT_EQ(home.playerName->text(), "Zed");
    home.playerName->SetText("Ana");
    // Called by hand in place of the field's edit event; this is the step that stores the name.
    home.PlayerNameChanged();
    EXPECT_EQ(profile->playerName(), "Ana");
}

TEST_F(HomeScreenTest, ColourButtonsStopAtEitherEndOfTheTable) {
    HomeScreen& home = MakeHome();
    home.SelectPreviousColor();
    EXPECT_EQ(profile->playerColor(), 0);
    home.SelectNextColor();
    EXPECT_EQ(profile->playerColor(), 1);
    // Ten more steps from 1 would reach 11, but the index stops at 7.
    for (int i = 0; i < 10; ++i)
        home.SelectNextColor();
    EXPECT_EQ(profile->playerColor(), 7);
    // One step back gives 6 at once, so presses beyond the end are not saved up.
    home.SelectPreviousColor();
    EXPECT_EQ(profile->playerColor(), 6);
}

TEST_F(HomeScreenTest, PlayClosesTheScreenThenStartsTheMatchCountdown) {
    HomeScreen& home = MakeHome();
    ASSERT_TRUE(home.isOpen());
    ASSERT_TRUE(Hidden(*tutorial));
    // No frame runs between the message and the checks, so closing this screen and opening the
    // countdown both happen inside the call.
    EXPECT_EQ(home.object().SendMessage("Play"), 1);  // as the play button's scene binding calls it
    EXPECT_TRUE(Hidden(home));
    EXPECT_TRUE(Shown(*tutorial));  // the entrance opened the countdown
    EXPECT_TRUE(tutorial->three->object().activeSelf());
}

}  // namespace
