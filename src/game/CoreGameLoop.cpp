/*
 * Drives a match from its start to its result. Awake collects the bots and ties the fight screen
 * to the results and revival screens; Run subscribes to the falls and lets everybody move. From
 * then on each fall updates the standing list, the counters and the crown, in that order, and may
 * end the match through the exit or go to the revival, whose answer comes back through
 * FinishUserFall. The list of standing bots is the shared state: places, the alive count and
 * victory are all worked out from it.
 */
#include "game/CoreGameLoop.h"

#include <algorithm>
#include <memory>

#include "ads/AnalyticsTracker.h"
#include "characters/BotCharacter.h"
#include "characters/UserCharacter.h"
#include "control/BotsSpawner.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/UserFallContext.h"
#include "screens/GamePlayScreen.h"

namespace game {

void CoreGameLoop::Awake() {
    // Before the spawner hides its bots when it starts: the list holds every bot of the scene, also
    // those that come onto the arena later.
    std::vector<characters::BotCharacter*> bots;
    object().scene().FindComponents(bots);
    for (characters::BotCharacter* bot : bots)
        standingBots.emplace_back(bot);

    // Captures a copy of the screen reference rather than the loop, and looks the screen up only
    // when called, so a screen that is gone by then is skipped.
    const auto closeFightScreen = [screen = gamePlayScreen] {
        if (screens::GamePlayScreen* s = screen.get())
            s->Close();
    };
    if (CoreGameExit* e = exit.get())
        e->SubscribeGuiOpened(closeFightScreen);
    if (Revival* r = revival.get())
        r->SubscribeGuiOpened(closeFightScreen);
}

void CoreGameLoop::Run() {
    // A second run would subscribe every character again, and each fall would be handled twice.
    if (running_)
        return;
    running_ = true;
    characters::UserCharacter* user = userCharacter.get();
    if (user != nullptr) {
        user->LetMove();
        user->OnFallenDown.Add(this, [this](characters::Character& c) { OnCharacterFallenDown(c); });
    }
    for (const auto& botRef : standingBots) {
        if (characters::BotCharacter* bot = botRef.get())
            bot->OnFallenDown.Add(this, [this](characters::Character& c) { OnCharacterFallenDown(c); });
    }
    if (control::BotsSpawner* spawner = botsSpawner.get())
        spawner->LetBotsMove();
    if (screens::GamePlayScreen* screen = gamePlayScreen.get()) {
        screen->SetVictimsAmount(0);
        // The extra one is the player: 7 bots give a total of 8.
        screen->SetAliveTotal(static_cast<int>(standingBots.size()) + 1);
        screen->Open();
        screen->AnimateFightText();
    }
    if (LevelSelector* levels = levelSelector.get())
        Ads::AnalyticsTracker::TrackLevelStart(levels->currentLevelNumber(), levels->currentLevelName());
}

void CoreGameLoop::OnCharacterFallenDown(characters::Character& character) {
    characters::UserCharacter* user = userCharacter.get();
    // Compares addresses. Without a player the pointer is null and equals no character's address,
    // so the fall is treated as a bot's.
    const bool isUser = &character == static_cast<characters::Character*>(user);
    screens::GamePlayScreen* screen = gamePlayScreen.get();
    if (!isUser) {
        if (screen != nullptr)
            screen->SetVictimsAmount(userVictims());
        // Must come before the counts and crowns below, which would otherwise still include the
        // fallen bot.
        std::erase_if(standingBots, [&character](const engine::Ref<characters::BotCharacter>& bot) {
            return static_cast<characters::Character*>(bot.get()) == &character;
        });
    }
    character.ShowCrown(false, false);
    if (screen != nullptr)
        screen->SetAliveAmount(standingCount() + (userAlive() ? 1 : 0));
    UpdateCrowns();

    CoreGameExit* e = exit.get();
    Revival* r = revival.get();
    // Counters and crowns above follow every fall, but once the exit or the revival is active a
    // further fall starts no new outcome.
    if ((e != nullptr && e->activated()) || (r != nullptr && r->activated()))
        return;
    if (isUser) {
        // The player is not in the bot list, so with 3 bots still standing the place is 4.
        const int place = standingCount() + 1;
        if (r != nullptr && r->available()) {
            // The place is taken at the moment of the fall and handed to the context, which the
            // callback keeps alive until the revival answers.
            auto context = std::make_shared<UserFallContext>(*this, place);
            r->ReviveUser([context](bool revived) { context->OnReviveResult(revived); });
        } else if (e != nullptr) {
            e->ExitLostGame(place, userVictims(), kLostResultsDelaySeconds);
        }
    } else if (standingBots.empty() && e != nullptr) {
        e->ExitWonGame(userVictims());
    }
}

// Ranks the standing characters by points, with ties going to the current crown holder, then to
// the player, then to list order.
void CoreGameLoop::UpdateCrowns() {
    std::vector<characters::Character*> entries;
    for (const auto& botRef : standingBots) {
        if (characters::BotCharacter* bot = botRef.get())
            entries.push_back(bot);
    }
    if (characters::UserCharacter* user = userCharacter.get()) {
        if (user->alive())
            entries.insert(entries.begin(), user);
        else
            user->ShowCrown(false, false);
    }
    // Moves the holder to the front and keeps the order of the rest: A, C, B with B crowned
    // becomes B, A, C. The sort below is stable, so a rival must have more points, not just as
    // many, to take the crown.
    const auto holder = std::find_if(entries.begin(), entries.end(),
                                     [](const characters::Character* c) { return c->isCrownVisible(); });
    if (holder != entries.end())
        std::rotate(entries.begin(), holder, holder + 1);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const characters::Character* a, const characters::Character* b) {
                         return a->pointsTotal() > b->pointsTotal();
                     });
    for (std::size_t i = 1; i < entries.size(); ++i)
        entries[i]->ShowCrown(false, false);
    // With two or more left the front one merely leads; a single one left is also made the winner,
    // even when it is a bot and the player has fallen.
    if (entries.size() >= 2) {
        entries.front()->ShowCrown(true, false);
    } else if (entries.size() == 1) {
        entries.front()->ShowCrown(true, true);
        entries.front()->SetWinner();
    }
}

void CoreGameLoop::FinishUserFall(bool revived, int place) {
    CoreGameExit* e = exit.get();
    if (!revived) {
        if (e != nullptr)
            e->ExitLostGame(place, userVictims(), kLostResultsDelaySeconds);
        return;
    }
    const bool matchOver = e != nullptr && e->activated();
    characters::UserCharacter* user = userCharacter.get();
    if (user != nullptr && !matchOver)
        user->LetMove();
    // While the player was down, UpdateCrowns could have made a lone bot the winner. It is told to
    // continue before the crowns are worked out again with the player back in.
    if (standingBots.size() == 1) {
        if (characters::BotCharacter* last = standingBots.front().get())
            last->ContinueAfterWin();
    }
    UpdateCrowns();
    if (matchOver)
        return;
    // Every bot fell while the offer or its ad ran: the revived player is the last one standing.
    if (standingBots.empty() && e != nullptr) {
        e->ExitWonGame(userVictims());
        return;
    }
    if (screens::GamePlayScreen* screen = gamePlayScreen.get()) {
        // The revival's opening closed the fight screen through the handler from Awake, so it gets
        // the current count and is opened again.
        screen->SetAliveAmount(standingCount() + (userAlive() ? 1 : 0));
        screen->Open();
    }
}

int CoreGameLoop::standingCount() const {
    return static_cast<int>(standingBots.size());
}

bool CoreGameLoop::userAlive() const {
    const characters::UserCharacter* user = userCharacter.get();
    return user != nullptr && user->alive();
}

int CoreGameLoop::userVictims() const {
    const characters::UserCharacter* user = userCharacter.get();
    return user != nullptr ? user->victimsTotal() : 0;
}

// The standing bots are left out because Awake fills that list from the scene.
void CoreGameLoop::Fields(engine::FieldVisitor& v) {
    v.Field("userCharacter", userCharacter);
    v.Field("gamePlayScreen", gamePlayScreen);
    v.Field("revival", revival);
    v.Field("exit", exit);
    v.Field("botsSpawner", botsSpawner);
    v.Field("levelSelector", levelSelector);
}

}  // namespace game
