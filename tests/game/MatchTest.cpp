/*
 * Plays whole matches on the world built by MatchTestWorld and checks the counters, the crowns,
 * the screens and the way a match ends. A test calls Build, usually starts the match with
 * loop->Run(), and then makes characters fall, either through the Fall helper or by moving a body
 * out past the hole. The outcome is read from the exit, the profile, the labels and the recorded
 * progressions and scene loads. Delays such as the results' opening or the rewarded ad pass only
 * when a test calls Seconds or Frames, so the order of those calls is part of what is tested.
 */
#include <gtest/gtest.h>

#include "MatchTestWorld.h"
#include "characters/CelebrateState.h"
#include "characters/CharacterAnimationsEvents.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/ProgressionStatus.h"

using characters::Activity;
using engine::platform::ProgressionStatus;

namespace {

class MatchTest : public game_testing::MatchTestWorld {};

TEST_F(MatchTest, CountersFollowTheFallsAndTheLastBotWinsTheLevel) {
    // Five bots and the player make the six characters of "6/6".
    Build(5);
    loop->Run();
    EXPECT_EQ(AliveText(), "6/6");
    EXPECT_EQ(VictimsText(), "0");
    EXPECT_EQ(user->characterPhysics->activity(), Activity::Move);

    Fall(*bots[0], user);
    EXPECT_EQ(AliveText(), "5/6");
    EXPECT_EQ(VictimsText(), "1");
    // The bound leaves the last bot out: i takes 1, 2 and 3, and bots[4] is credited for all
    // three. Two characters then remain, so the exit must still be waiting.
    for (std::size_t i = 1; i + 1 < bots.size(); ++i)
        Fall(*bots[i], bots.back());
    EXPECT_FALSE(exit->activated());
    EXPECT_EQ(VictimsText(), "1") << "only the player's own victims count";

    Fall(*bots.back(), user);
    EXPECT_TRUE(exit->activated());
    EXPECT_TRUE(exit->gameWon);
    EXPECT_EQ(profile->victoriesTotal(), 1);
    EXPECT_EQ(profile->currentLevelIndex(), 1) << "the next level is chosen before the results show";
    // A fatal check, because back() on an empty list is undefined behaviour.
    ASSERT_GE(Progressions().size(), 2u);
    EXPECT_EQ(Progressions().back().status, ProgressionStatus::Complete);
    EXPECT_FALSE(results->isOpen());
    // The exit is decided at once but its screens follow in steps: results closed at 0 s, open by
    // 1.1 s, and the in-fight screen hidden by 2.1 s.
    Seconds(1.1f);
    EXPECT_TRUE(results->isOpen());
    Seconds(1.0f);
    EXPECT_FALSE(gamePlay->isOpen()) << "the in-fight screen hides when the results content shows";

    results->ContinueGame();
    Frames(1);
    ASSERT_EQ(loads.size(), 1u);
    // The win moved the index from 0 to 1, and index 1 of the selector's list is the second level.
    EXPECT_EQ(loads[0], "Level02_BRIDGE");
}

TEST_F(MatchTest, DecliningTheReviveLosesAtThePlaceOfTheFall) {
    Build(3);
    loop->Run();
    Fall(*user, bots[0]);
    EXPECT_TRUE(revive->isOpen());
    EXPECT_TRUE(revival->activated());
    EXPECT_FALSE(revival->available());

    Fall(*bots[1], bots[0]);  // during the offer: counted, decides nothing
    EXPECT_EQ(AliveText(), "2/4");
    EXPECT_FALSE(exit->activated());

    revive->NoThanksClicked();
    EXPECT_TRUE(exit->activated());
    EXPECT_FALSE(exit->gameWon);
    ASSERT_FALSE(Progressions().empty());
    EXPECT_EQ(Progressions().back().status, ProgressionStatus::Fail);
    // The player fell first of four, which is place 4. The bot that fell during the offer leaves
    // two alive but must not improve that place.
    EXPECT_EQ(Progressions().back().score, 4) << "the place kept since the fall";
    Seconds(1.1f);
    EXPECT_TRUE(results->isOpen());
    EXPECT_EQ(profile->victoriesTotal(), 0);
    EXPECT_EQ(profile->currentLevelIndex(), 0);

    results->ContinueGame();
    Frames(1);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0], "Level01_ARENA") << "a defeat plays the same level again";
}

TEST_F(MatchTest, WithoutAnAdTheFallLosesAtOnce) {
    Build(3, /*ads=*/false);
    loop->Run();
    // No time passes between this fall and the checks: with no ad to offer, the loss is decided
    // inside the call.
    Fall(*user, bots[0]);
    EXPECT_FALSE(revive->isOpen());
    EXPECT_FALSE(revival->available());
    EXPECT_TRUE(exit->activated());
    EXPECT_FALSE(exit->gameWon);
}

TEST_F(MatchTest, TheLastBotWinsOnThePlayersFallAndFightsOnAfterTheRevive) {
    Build(1);
    loop->Run();
    // With a single bot, this fall leaves it the last one standing while the player may still come
    // back, so its win has to be reversible.
    Fall(*user, bots[0]);
    EXPECT_TRUE(bots[0]->isCrownVisible());
    // Either state is right: the bot celebrates already, or the win waits until its present
    // activity ends.
    EXPECT_TRUE(bots[0]->characterPhysics->winPending ||
                bots[0]->characterPhysics->activity() == Activity::Celebrate);

    Seconds(2.6f);  // the offer's content shows
    EXPECT_FALSE(gamePlay->isOpen());
    revive->Revive();
    // The ad lasts 0.5 s, so it is over here, but the second of standing still that follows it is
    // not. The next 1.0 s brings the total to 1.7 s, past both.
    Seconds(0.7f);  // the rewarded ad plays
    EXPECT_EQ(user->characterPhysics->activity(), Activity::Idle) << "placed, not yet moving";
    Seconds(1.0f);
    EXPECT_EQ(user->characterPhysics->activity(), Activity::Move);
    EXPECT_FALSE(bots[0]->characterPhysics->winPending);
    // Only a bot already celebrating has a state to ask; one whose win was still pending simply
    // loses it, as checked above.
    if (bots[0]->characterPhysics->activity() == Activity::Celebrate) {
        auto* celebrating = dynamic_cast<characters::CelebrateState*>(bots[0]->characterPhysics->state());
        ASSERT_NE(celebrating, nullptr);
        EXPECT_TRUE(celebrating->continueRequested()) << "fights on once its win animation ends";
    }
    EXPECT_TRUE(gamePlay->isOpen());
    EXPECT_EQ(AliveText(), "2/2");
    EXPECT_FALSE(exit->activated());

    // The level's one chance is spent: the second fall ends the match.
    Fall(*user, bots[0]);
    EXPECT_FALSE(revive->isOpen());
    EXPECT_TRUE(exit->activated());
    EXPECT_FALSE(exit->gameWon);
}

TEST_F(MatchTest, ALastBotBusyKickingWhenThePlayerFallsFightsOnAfterTheRevive) {
    // A floor to run on.
    engine::Object& floor = Make("Floor");
    // A box 1 high centred at -0.5 has its top at y = 0, the height at which Build places the
    // characters.
    floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<engine::BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});
    Build(1);
    characters::BotCharacter& bot = *bots[0];
    // The test plays the part of the animation: the kick ends exactly when KickAnimationFinished
    // is called below, so it surely spans the fall and the revive.
    auto* events = bot.object().AddComponent<characters::CharacterAnimationsEvents>();
    bot.characterPhysics->animationsEvents = events;
    loop->Run();
    Frames(1);
    bot.characterPhysics->SetActivity(Activity::Kick);  // its kick lasts until its animation ends
    Fall(*user, &bot);
    EXPECT_TRUE(bot.characterPhysics->winPending) << "announced, to be celebrated when the kick ends";

    Seconds(2.6f);
    revive->Revive();
    Seconds(1.7f);  // the ad, then the revive's second
    ASSERT_EQ(user->characterPhysics->activity(), Activity::Move);
    EXPECT_FALSE(bot.characterPhysics->winPending) << "the win is taken back";
    ASSERT_EQ(bot.characterPhysics->activity(), Activity::Kick);
    events->KickAnimationFinished();
    EXPECT_EQ(bot.characterPhysics->activity(), Activity::Move) << "fights on, never to celebrate alone";

    // The revived player runs as fast as the bot that never fell.
    Seconds(1.0f);
    // Height is left out, so that vertical motion does not pass for running.
    const auto runningSpeed = [](const characters::Character& c) {
        const engine::Vec3 v = c.characterPhysics->velocity();
        return glm::length(engine::Vec3(v.x, 0.0f, v.z));
    };
    // Without this lower bound two standing characters would pass the next check, as 0 >= 0.95 * 0
    // holds.
    EXPECT_GT(runningSpeed(bot), 0.5f);
    EXPECT_GE(runningSpeed(*user), 0.95f * runningSpeed(bot));
    EXPECT_FALSE(exit->activated());
}

TEST_F(MatchTest, WhoeverIsFlungBeyondTheHoleFallsOutAndIsCounted) {
    // The hole as the levels lay it out: a wide trigger just below the floor.
    engine::Object& hole = Make("Hole");
    hole.SetTag("Hole");
    // The trigger spans y from -5.6 to -1.6 and reaches 60 to each side in x and z. The bot at x =
    // 75 is thus 15 past the edge, and the player at z = -70 is 10 past it.
    hole.transform().SetPosition({0.0f, -3.6f, 0.0f});
    auto* trigger = hole.AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize({120.0f, 4.0f, 120.0f});
    Build(3);
    loop->Run();

    // High over the sea past the hole's edge: it will never enter the hole.
    bots[0]->characterPhysics->lastPusher = user;
    bots[0]->transform().SetPosition({75.0f, 3.0f, 0.0f});
    Frames(3);
    EXPECT_EQ(bots[0]->characterPhysics->activity(), Activity::Fall);
    EXPECT_FALSE(bots[0]->alive());
    EXPECT_EQ(AliveText(), "3/4");
    EXPECT_EQ(VictimsText(), "1") << "the last pusher is credited";

    user->characterPhysics->lastPusher = bots[1];
    user->transform().SetPosition({0.0f, 2.0f, -70.0f});
    Frames(3);
    EXPECT_EQ(user->characterPhysics->activity(), Activity::Fall);
    EXPECT_EQ(bots[1]->victimsTotal(), 1);
    EXPECT_EQ(AliveText(), "2/4");
    EXPECT_TRUE(revive->isOpen()) << "the player is offered the revive";
    EXPECT_FALSE(exit->activated());
}

TEST_F(MatchTest, CrownTiesGoToTheHolderThenThePlayerThenTheEarlierBot) {
    Build(4, /*ads=*/false);
    loop->Run();
    // A fall without a pusher leaves everyone at zero victims, which makes the tie.
    Fall(*bots[3]);
    EXPECT_TRUE(user->isCrownVisible()) << "nobody holds it: the player wins the tie";
    for (auto* bot : bots)
        EXPECT_FALSE(bot->isCrownVisible());

    // One victim against the player's none breaks the tie. The crown is checked after the next
    // fall.
    bots[1]->IncreaseVictims(1);
    Fall(*bots[2]);
    EXPECT_TRUE(bots[1]->isCrownVisible());
    EXPECT_FALSE(user->isCrownVisible());

    // Now the player and bots[1] both have one victim, so only holding the crown already decides.
    user->IncreaseVictims(1);
    Fall(*bots[0]);
    EXPECT_TRUE(bots[1]->isCrownVisible()) << "the holder keeps it on a tie";
    EXPECT_FALSE(user->isCrownVisible());
}

TEST_F(MatchTest, FallsAfterTheExitUpdateCountersAndCrownsOnly) {
    Build(3, /*ads=*/false);
    loop->Run();
    Fall(*user);
    ASSERT_TRUE(exit->activated());
    EXPECT_TRUE(bots[0]->isCrownVisible()) << "of equal bots the earlier one leads";
    EXPECT_FALSE(bots[1]->isCrownVisible());

    // Two more falls leave bots[2] alone of the four. It gets the crown, yet the match was lost
    // with the player's fall and its result stays.
    Fall(*bots[0]);
    Fall(*bots[1]);
    EXPECT_EQ(AliveText(), "1/4");
    EXPECT_TRUE(bots[2]->isCrownVisible());
    EXPECT_FALSE(exit->gameWon);
    EXPECT_EQ(profile->victoriesTotal(), 0);
    EXPECT_EQ(profile->currentLevelIndex(), 0);
}

TEST_F(MatchTest, OnlyTheFirstExitCountsAndAnUndelayedLossShowsAtOnce) {
    Build(2);
    // The exit is called directly, without running the loop. The last argument is the delay before
    // the results.
    exit->ExitLostGame(3, 2, 0.0f);
    EXPECT_TRUE(results->isOpen()) << "no delay: the results show inside the call";
    // The count is taken after the first exit, so that a progression sent by either later call
    // would show.
    const auto events = Progressions().size();
    exit->ExitWonGame(5);
    exit->ExitLostGame(1, 0, 1.0f);
    EXPECT_FALSE(exit->gameWon);
    EXPECT_EQ(profile->victoriesTotal(), 0);
    EXPECT_EQ(Progressions().size(), events);
}

TEST_F(MatchTest, TheRevivedPlayerWinsWhenEveryBotFellDuringTheAd) {
    Build(2);
    loop->Run();
    Fall(*user, bots[0]);
    revive->Revive();
    // No time has passed since Revive, so both bots fall while the ad is still running. The win
    // has to wait for the player's return, which 2.0 s covers.
    Fall(*bots[0], bots[1]);
    Fall(*bots[1]);
    EXPECT_FALSE(exit->activated());
    Seconds(2.0f);
    EXPECT_TRUE(exit->activated());
    EXPECT_TRUE(exit->gameWon);
}

}  // namespace
