/*
 * Plays one bot's brain among three other bots and checks when it wanders, pursues, looks around
 * and finds somebody to kick. The input component switches between the two moving behaviours,
 * while the kick component keeps its own timers and touched target. Tests set probabilities to 0
 * or 1 before Clear, which makes the random choices predictable. Cool-downs are passed by playing
 * frames or by writing the timers directly.
 */
#include <set>
#include <vector>

#include "characters/CharacterKickTarget.h"
#include "control/BotsTestWorld.h"
#include "engine/physics/Collision.h"

namespace {

using bots_testing::BotsTestWorld;
using engine::Vec3;

/// Bot A with a brain at the origin, looking along -z, and three more bots far from it.
class BotBrainTest : public BotsTestWorld {
protected:
    BotBrainTest() {
        a = &MakeBot("BotA", {0, 0, 0}, true);
        b = &MakeBot("BotB", {5, 0, 5});
        c = &MakeBot("BotC", {-5, 0, 5});
        d = &MakeBot("BotD", {5, 0, -5});
        provider = &MakeProvider();
        input = a->GetComponent<control::BotCharacterInput>();
        kick = a->GetComponent<control::BotCharacterKick>();
        Frames(1);
    }

    void Move(characters::Character& who, const Vec3& to) {
        who.transform().SetPosition(to);
        Frames(1);
    }
    /// Plays frames up to `seconds` of game time, asking the brain every frame as the move state does.
    void Steer(float seconds) {
        // `seconds` is a reading of the world's clock, not a duration: Steer(4.5f) called at 2 s
        // plays about 2.5 s.
        while (world->time().time < seconds) {
            Frames(1);
            input->movingDirection();
        }
    }
    static engine::Collision Touch(characters::Character& who) {
        engine::Collision touch;
        touch.object = &who.object();
        return touch;
    }

    characters::BotCharacter* a = nullptr;
    characters::BotCharacter* b = nullptr;
    characters::BotCharacter* c = nullptr;
    characters::BotCharacter* d = nullptr;
    control::BotsTargetsProvider* provider = nullptr;
    control::BotCharacterInput* input = nullptr;
    control::BotCharacterKick* kick = nullptr;
};

TEST_F(BotBrainTest, TurnsAggressiveWhenFewBotsAreLeft) {
    EXPECT_FALSE(input->extraSituation()) << "4 bots left, 3 extra opponents";
    EXPECT_FLOAT_EQ(input->pursueProbability(), 0.15f);
    EXPECT_FLOAT_EQ(input->lookAroundCooldown(), 2.0f);
    EXPECT_FLOAT_EQ(input->lookAroundProbability(), 0.5f);
    // Leaves 3 bots, no longer more than the 3 extra opponents, so the second set of values takes
    // over.
    Fall(*d);
    provider->SelectRandomFor(a->object());
    EXPECT_TRUE(input->extraSituation());
    EXPECT_FLOAT_EQ(input->pursueProbability(), 0.35f);
    EXPECT_FLOAT_EQ(input->lookAroundCooldown(), 1.0f);
    EXPECT_FLOAT_EQ(input->lookAroundProbability(), 0.75f);
}

TEST_F(BotBrainTest, LooksAroundAtMostOncePerCooldownEvenWhenTheDrawFails) {
    Settings().botOrdinaryPursueProbability = 0.0f;
    Settings().botOrdinaryLookAroundProbability = 0.0f;
    // Clear chooses the behaviour anew, so the probabilities have to be in place before it; a
    // pursuit chance of 0 leaves wandering.
    input->Clear();
    ASSERT_EQ(input->currentBehavior.get(), a->GetComponent<control::BotWanderingBehavior>());
    std::vector<float> stamps;
    while (world->time().time < 5.0f) {
        Frames(1);
        input->movingDirection();
        // The stamp is compared exactly, so the list grows by one entry each time the brain
        // restamps it, however many frames lie between.
        if (stamps.empty() || stamps.back() != input->lastLookAroundTime)
            stamps.push_back(input->lastLookAroundTime);
    }
    // Every draw fails here, so a brain that stamped successful draws alone would leave just the
    // first 0 in the list. The look-around after 4 s would come at about 6 s, past the end of the
    // loop.
    ASSERT_EQ(stamps.size(), 3u) << "0, then about 2 and 4 s";
    EXPECT_NEAR(stamps[1], 2.0f, 0.02f);
    EXPECT_GE(stamps[2] - stamps[1], 2.0f);
    EXPECT_EQ(input->currentBehavior.get(), a->GetComponent<control::BotWanderingBehavior>());
}

TEST_F(BotBrainTest, ACharacterSeenAroundIsChasedAtOnce) {
    Settings().botOrdinaryPursueProbability = 0.0f;
    Settings().botOrdinaryLookAroundProbability = 1.0f;
    input->Clear();
    Move(*b, {0, 0, 0.8f});  // behind: a look-around has no field of view
    // Stops just short of the 2 s cool-down, when no look-around is due yet.
    Steer(1.9f);
    ASSERT_EQ(input->currentBehavior.get(), a->GetComponent<control::BotWanderingBehavior>());
    // This loop does not ask for a direction, so the call after it makes the look-around and
    // returns the steering of the same call that switches to pursuit.
    while (world->time().time < 2.0f)
        Frames(1);
    const Vec3 steer = input->movingDirection();
    auto* pursue = a->GetComponent<control::BotPursueBehavior>();
    EXPECT_EQ(input->currentBehavior.get(), pursue);
    EXPECT_EQ(pursue->target.get(), b);
    EXPECT_TRUE(a->GetComponent<engine::NavPathFinder>()->pending()) << "a path to it is on its way";
    EXPECT_NEAR(steer.z, -1.0f, 1e-4f) << "heads straight for it meanwhile (steering points back to the bot)";

    // A pursuing bot never looks around.
    const float stamp = input->lastLookAroundTime;
    // 2.5 s after the stamp at about 2 s, a wandering bot would have looked around again.
    Steer(4.5f);
    EXPECT_EQ(input->lastLookAroundTime, stamp);
}

TEST_F(BotBrainTest, APursuitWithNobodyToChaseFallsBackToWanderingInsideClear) {
    // Both chances are raised because the three falls leave the bot in the extra situation, where
    // the second one counts.
    Settings().botOrdinaryPursueProbability = 1.0f;
    Settings().botExtraPursueProbability = 1.0f;
    for (characters::BotCharacter* other : {b, c, d})
        Fall(*other);
    input->Clear();
    // No frame is played after Clear, so the failed pursuit and the switch to wandering both
    // happen within that call.
    EXPECT_EQ(input->currentBehavior.get(), a->GetComponent<control::BotWanderingBehavior>());
    EXPECT_TRUE(a->GetComponent<engine::NavPathFinder>()->pending()) << "the wandering started";
}

TEST_F(BotBrainTest, KicksAStandingCharacterInViewOnACooldown) {
    Move(*b, {0, 0, -0.8f});
    const auto first = kick->FindTarget();
    ASSERT_NE(first, nullptr) << "the first kick can come on the first Move frame";
    EXPECT_TRUE(first->IsObject(b->object()));
    EXPECT_FALSE(first->IsKnockedDown());

    // Finding the first target restarted the wait, and this counts the frames to the next one; the
    // limit of 100 ends the loop if none comes.
    int frames = 0;
    while (frames < 100) {
        ++frames;
        Frames(1);
        if (kick->FindTarget())
            break;
    }
    EXPECT_GE(frames, 60) << "waits more than kickCooldown of Move frames";
    EXPECT_LE(frames, 61);
}

TEST_F(BotBrainTest, AKnockedDownCharacterInViewIsNotKicked) {
    Move(*b, {0, 0, -0.8f});
    KnockDown(*b);
    EXPECT_EQ(kick->FindTarget(), nullptr);
    // Finding nobody must not restart the timer, or a character standing up in view would get a
    // full cool-down of grace.
    EXPECT_GT(kick->kickTimer, Settings().kickCooldown) << "the timer keeps running";
}

TEST_F(BotBrainTest, ATouchedKnockedDownCharacterIsKickedWhenTheBottomKickAllows) {
    Move(*b, {0, 0, 0.6f});
    KnockDown(*b);
    kick->CheckBottomKickContact(Touch(*b));
    EXPECT_EQ(kick->contactTarget, nullptr) << "the bottom-kick timer starts at the cool-down, not above it";

    // This call lets the bottom-kick timer run past its cool-down. The ordinary timer is then
    // zeroed, so the target found further down can come from the touch alone.
    kick->FindTarget();
    kick->kickTimer = 0.0f;
    KnockDown(*a);
    kick->CheckBottomKickContact(Touch(*b));
    EXPECT_EQ(kick->contactTarget, nullptr) << "not while lying itself";
    KnockDown(*a, false);

    kick->CheckBottomKickContact(Touch(*b));
    ASSERT_NE(kick->contactTarget, nullptr);
    static_cast<engine::Component&>(*kick).OnCollisionExit(Touch(*c));
    ASSERT_NE(kick->contactTarget, nullptr) << "another contact ending changes nothing";
    const auto bottom = kick->FindTarget();
    ASSERT_NE(bottom, nullptr) << "even though the kick timer is not ready";
    EXPECT_TRUE(bottom->IsKnockedDown());
    // Taking the bottom kick restarts its timer and uses up the contact, so one touch gives one
    // kick.
    EXPECT_FLOAT_EQ(kick->bottomKickTimer, 0.0f);
    EXPECT_EQ(kick->contactTarget, nullptr);

    // Walking away before the next frame forgets it.
    kick->bottomKickTimer = 1.0f;
    kick->CheckBottomKickContact(Touch(*b));
    static_cast<engine::Component&>(*kick).OnCollisionExit(Touch(*b));
    EXPECT_EQ(kick->contactTarget, nullptr);
}

}  // namespace
