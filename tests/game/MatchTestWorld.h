/*
 * Wires the screens, profile, level selector, exit, revival and main loop together in code, so
 * that a test can drive a match with plain calls. The constructor prepares the systems, the
 * platform services and the recording scene loader. Build then creates the objects and links them
 * before they start, and Fall, AliveText, VictimsText and Progressions act on the result. Apart
 * from the services, the protected pointers are null until Build has run.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsDisplay.h"
#include "ads/AnalyticsTracker.h"
#include "characters/BotCharacter.h"
#include "characters/PlayerTestWorld.h"
#include "characters/UserCharacter.h"
#include "engine/core/Scene.h"
#include "engine/platform/LocalAnalyticsB.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiText.h"
#include "game/CoreGameExit.h"
#include "game/CoreGameLoop.h"
#include "game/GameSettings.h"
#include "game/LevelSelector.h"
#include "game/Profile.h"
#include "game/Revival.h"
#include "screens/ContinueScreen.h"
#include "screens/GamePlayScreen.h"
#include "screens/ReviveScreen.h"
#include "screens/ShadowedText.h"

namespace game_testing {

/// One level's match built by hand: the player's character and `bots` bots (each with a crown), the
/// in-fight, revive and results screens, the profile and the level selector with the fourteen levels,
/// the exit, the revival and the main loop, and with `ads` the ads front and the analytics tracker
/// over simulated ads that load in 0.1 s and last 0.5 s. Scene loads are recorded, not performed.
class MatchTestWorld : public player_testing::PlayerTestWorld {
protected:
    MatchTestWorld() {
        world->log().SetEnabled(false);
        world->AddSystem<engine::TweenSystem>();
        world->AddSystem<engine::platform::PlatformSystem>();
        engine::platform::PlatformSettings settings;
        // These must be set before the services are constructed from them. Build waits 0.3 s, well
        // past this delay, so an ad is ready when a test begins.
        settings.ads.loadDelaySeconds = 0.1f;
        settings.ads.adDurationSeconds = 0.5f;
        // The world owns the services; the pointer kept here only gives access to the recorded
        // analytics.
        services = &world->Own(std::make_unique<engine::platform::PlatformServices>(settings, &world->log()));
        world->scenes().SetLoader(
            [this](engine::Scene&, std::string_view name, std::string&) {
                // The name is copied into the list and success is reported, so the game carries on
                // as if the scene had loaded.
                loads.emplace_back(name);
                return true;
            },
            [](std::string_view) { return true; });
    }

    // Meant to be called once per test, since a second call would append to `bots` and replace the
    // other pointers. Objects that must exist when the match starts, such as a floor or spawn
    // points, are made before it.
    void Build(int botCount, bool ads = true) {
        // The links set below have to be in place before the components start, which happens after
        // EndCreation.
        world->BeginCreation();
        user = &MakeCharacter<characters::UserCharacter>("UserCharacter", {0, 0, 0});
        user->crown = &Crown(*user);
        for (int i = 0; i < botCount; ++i) {
            // Bots stand in a row along x, 3 apart and well away from the player at the origin:
            // 20, 23, 26 and so on.
            auto& bot =
                MakeCharacter<characters::BotCharacter>("Bot" + std::to_string(i), {20.0f + 3.0f * i, 0, 0});
            bot.crown = &Crown(bot);
            bots.push_back(&bot);
        }
        gamePlay = &Screen<screens::GamePlayScreen>("GamePlayScreen");
        gamePlay->aliveAmountLabel = &Label("Alive");
        gamePlay->victimsAmountLabel = &Label("Victims");
        revive = &Screen<screens::ReviveScreen>("ReviveScreen");
        results = &Screen<screens::ContinueScreen>("ContinueScreen");

        engine::Object& managers = Make("Managers");
        profile = managers.AddComponent<game::Profile>();
        selector = managers.AddComponent<game::LevelSelector>();
        selector->profile = profile;
        // Starts at 1 because entry 0 is not put in the selector's list. Profile index 0 therefore
        // means kLevelNames[1].
        for (std::size_t i = 1; i < game::GameSettings::kLevelNames.size(); ++i)
            selector->levelsNames.emplace_back(game::GameSettings::kLevelNames[i]);
        exit = managers.AddComponent<game::CoreGameExit>();
        exit->continueScreen = results;
        exit->profile = profile;
        exit->levelSelector = selector;
        revival = managers.AddComponent<game::Revival>();
        revival->userCharacter = user;
        revival->reviveScreen = revive;
        loop = managers.AddComponent<game::CoreGameLoop>();
        loop->userCharacter = user;
        loop->gamePlayScreen = gamePlay;
        loop->revival = revival;
        loop->exit = exit;
        loop->levelSelector = selector;
        // Without these two objects no rewarded ad can be offered, so the player's fall ends the
        // match at once.
        if (ads) {
            Make("Ads").AddComponent<Ads::AdsDisplay>();
            Make("Analytics").AddComponent<Ads::AnalyticsTracker>();
        }
        world->EndCreation();
        // Starts, and the first rewarded ad loads.
        Seconds(0.3f);
    }

    /// What the falling character's physics does after a hole: credit the pusher, fall, tell.
    void Fall(characters::Character& who, characters::Character* pusher = nullptr) {
        // The credit comes before the event, so that listeners comparing victims already see the
        // new count. With no pusher nobody is credited.
        if (pusher != nullptr)
            pusher->IncreaseVictims(1);
        // The activity changes first too, so listeners find the character already falling.
        who.characterPhysics->SetActivity(characters::Activity::Fall);
        who.characterPhysics->OnFallenDown.Raise();
    }

    // Read from the label itself, so tests check what the screen shows. Needs Build first.
    std::string AliveText() const { return gamePlay->aliveAmountLabel->text(); }
    std::string VictimsText() const { return gamePlay->victimsAmountLabel->text(); }
    // A reference to the live list: later events appear in it, so a test that compares before and
    // after must save the size.
    const std::vector<engine::platform::ProgressionEvent>& Progressions() const {
        return services->localAnalyticsB()->progressions();
    }

    // The world's objects own these components; the fixture only points at them.
    characters::UserCharacter* user = nullptr;
    std::vector<characters::BotCharacter*> bots;
    screens::GamePlayScreen* gamePlay = nullptr;
    screens::ReviveScreen* revive = nullptr;
    screens::ContinueScreen* results = nullptr;
    game::Profile* profile = nullptr;
    game::LevelSelector* selector = nullptr;
    game::CoreGameExit* exit = nullptr;
    game::Revival* revival = nullptr;
    game::CoreGameLoop* loop = nullptr;
    engine::platform::PlatformServices* services = nullptr;
    std::vector<std::string> loads;

private:
    // The crown is a child of its owner and starts inactive, so nobody wears one until the match
    // awards it.
    engine::Object& Crown(characters::Character& owner) {
        engine::Object& crown = world->scenes().active().CreateObject("Crown", &owner.object());
        crown.SetActive(false);
        return crown;
    }
    // The canvas group is added first, so it is already on the object when the screen is attached.
    template <class T>
    T& Screen(const std::string& name) {
        engine::Object& o = Make(name);
        o.AddComponent<engine::CanvasGroup>();
        return *o.AddComponent<T>();
    }
    screens::ShadowedText& Label(const std::string& name) {
        engine::Object& o = Make(name);
        auto* label = o.AddComponent<screens::ShadowedText>();
        // One text element is enough for text() to return what the game wrote.
        label->textElements = {engine::Ref<engine::UiText>(o.AddComponent<engine::UiText>())};
        return *label;
    }
};

}  // namespace game_testing
