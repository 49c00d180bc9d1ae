#include <map>
#include <vector>

#include "control/BotsTestWorld.h"

namespace {

using bots_testing::BotsTestWorld;
using characters::BotCharacter;
using characters::Character;

class BotsTargetsProviderTest : public BotsTestWorld {
protected:
    BotsTargetsProviderTest() {
        a = &MakeBot("BotA", {0, 0, 0});
        b = &MakeBot("BotB", {2, 0, 0});
        c = &MakeBot("BotC", {4, 0, 0});
        user = &MakeUser({6, 0, 0});
        provider = &MakeProvider(user);
        Frames(1);
    }

    /// How often each character is drawn for `requester` in many requests.
    std::map<const Character*, int> Draws(const BotCharacter& requester, int count = 600) {
        std::map<const Character*, int> drawn;
        for (int i = 0; i < count; ++i)
            ++drawn[provider->SelectRandomFor(requester.object())];
        return drawn;
    }

    BotCharacter* a = nullptr;
    BotCharacter* b = nullptr;
    BotCharacter* c = nullptr;
    characters::UserCharacter* user = nullptr;
    control::BotsTargetsProvider* provider = nullptr;
};

TEST_F(BotsTargetsProviderTest, TheRequesterIsSkippedByTakingItsNeighbour) {
    ASSERT_EQ(provider->targetsTotal(), 3) << "bots only, in scene order";
    auto drawn = Draws(*a);
    EXPECT_EQ(drawn.count(a), 0u);
    EXPECT_EQ(drawn.count(user), 0u) << "the grace period is not over";
    EXPECT_NEAR(drawn[b] / 600.0, 2.0 / 3.0, 0.07) << "the first requester's own slot gives the second entry";

    drawn = Draws(*c);
    EXPECT_EQ(drawn.count(c), 0u);
    EXPECT_NEAR(drawn[b] / 600.0, 2.0 / 3.0, 0.07)
        << "the entry before the requester is drawn twice as often";
}

TEST_F(BotsTargetsProviderTest, ThePlayerJoinsOnlyAfterTheGracePeriod) {
    // Exact binary values, so the difference is exactly the cool-down.
    world->time().time = 6.0f;
    provider->firstRequestTime = 1.0f;
    EXPECT_EQ(Draws(*a).count(user), 0u) << "exactly the cool-down is not yet over";

    provider->firstRequestTime = 0.75f;
    EXPECT_GT(Draws(*a)[user], 0);

    KnockDown(*user);
    EXPECT_EQ(Draws(*a).count(user), 0u) << "a knocked-down player is not drawn while bots stand";
    KnockDown(*b);
    KnockDown(*c);
    EXPECT_GT(Draws(*a)[user], 0) << "unless at most one bot stands";
}

TEST_F(BotsTargetsProviderTest, TheFirstRequestStampsTheTime) {
    Frames(30);
    provider->SelectRandomFor(a->object());
    EXPECT_FLOAT_EQ(provider->firstRequestTime, world->time().time);
    Frames(30);
    provider->SelectRandomFor(a->object());
    EXPECT_LT(provider->firstRequestTime, world->time().time) << "only the first request stamps";
}

TEST_F(BotsTargetsProviderTest, ALoneStandingBotGetsThePlayerAtOnce) {
    KnockDown(*b);
    KnockDown(*c);
    const auto drawn = Draws(*a, 50);
    EXPECT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn.count(user), 1u);
}

TEST_F(BotsTargetsProviderTest, FallenBotsLeaveTheCountAtOnceAndTheDrawsAtTheNextRequest) {
    Fall(*b);
    // The count is the bots in play now, not what the latest request left: the last bots must not go on
    // with the tuning of a crowd when nobody asked for a target since the others fell.
    EXPECT_EQ(provider->targetsTotal(), 2) << "before any request";
    EXPECT_NE(provider->SelectRandomFor(a->object()), b);
    EXPECT_EQ(provider->targetsTotal(), 2);
    KnockDown(*c);
    EXPECT_EQ(provider->targetsTotal(), 2) << "a knocked-down bot is still in play";
    // A bot removed from the level leaves too.
    c->object().Destroy();
    Frames(1);
    EXPECT_EQ(provider->targetsTotal(), 1);
    provider->SelectRandomFor(a->object());
    EXPECT_EQ(provider->targetsTotal(), 1);
}

TEST_F(BotsTargetsProviderTest, WithNobodyElseTheRequesterGetsItselfBack) {
    Fall(*b);
    Fall(*c);
    Fall(*user);
    EXPECT_EQ(provider->SelectRandomFor(a->object()), a);
    // Knocked-down bots still count when too few stand.
    BotCharacter& d = MakeBot("BotD", {8, 0, 0});
    control::BotsTargetsProvider& second = MakeProvider();
    KnockDown(d);
    EXPECT_EQ(second.SelectRandomFor(a->object()), &d);
}

}  // namespace
