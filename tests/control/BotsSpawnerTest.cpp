/*
 * Checks how flags are dealt to bots and how the spawner colours, names, places and releases them.
 * FlagsProviderTest draws from a provider on its own, while BotsSpawnerTest builds a small level
 * by hand and links the spawner to its config, profile, flags and player. Its tests put down spawn
 * points first, then call Build, and then drive the spawner through SpawnBots and LetBotsMove or
 * call its helpers directly. Quotas are random, so those tests check ranges, while colours and
 * places are compared exactly.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "control/BotsSpawner.h"
#include "control/BotsTestWorld.h"
#include "control/FlagsProvider.h"
#include "control/SpawnPoint.h"
#include "engine/render/MeshRenderer.h"
#include "game/Config.h"
#include "game/Profile.h"

namespace {

using bots_testing::BotsTestWorld;
using characters::Activity;
using characters::BotCharacter;
using engine::Vec3;

// Flags 1 to 33. Flag 0 is missing because it is dealt under the USA's own quota; with a total of
// 104 that leaves 104 - 1 - 33 = 70 other flags, 34 to 103.
const std::vector<int> kDeveloped = [] {
    std::vector<int> indices;
    for (int i = 1; i <= 33; ++i)
        indices.push_back(i);
    return indices;
}();

class FlagsProviderTest : public BotsTestWorld {
protected:
    // Both fields are filled in before EndCreation, and the first test expects otherFlagIndices to
    // be worked out from them as soon as this returns.
    control::FlagsProvider& MakeFlags(std::vector<int> developed = kDeveloped, int total = 104) {
        world->BeginCreation();
        auto* flags = Make("Flags").AddComponent<control::FlagsProvider>();
        flags->developedCountriesFlagIndices = std::move(developed);
        flags->flagsTotal = total;
        world->EndCreation();
        return *flags;
    }
};

TEST_F(FlagsProviderTest, DealsUsaThenDevelopedThenOtherFlags) {
    std::set<int> usaCounts;
    // Each round takes a fresh provider, since the quotas are drawn anew for each and one provider
    // shows only one outcome.
    for (int round = 0; round < 30; ++round) {
        control::FlagsProvider& flags = MakeFlags();
        ASSERT_EQ(flags.otherFlagIndices.size(), 70u);
        ASSERT_TRUE(std::ranges::is_sorted(flags.otherFlagIndices));
        ASSERT_EQ(flags.otherFlagIndices.front(), 34);

        std::vector<int> dealt;
        // Ten deals cover the largest quotas, 6 + 4. In that case no other flag is dealt and the
        // last loop of the round has nothing to check.
        for (int bot = 0; bot < 10; ++bot)
            dealt.push_back(flags.GetNextUnusedFlag());
        // Counts the leading zeros, and the next search goes on from there. For 0 0 0 0 0 7 12 3
        // 50 81, usa is 5 and developed is 8, so 8 - 5 = 3 developed flags were dealt.
        const auto usa = std::ranges::find_if(dealt, [](int f) { return f != 0; }) - dealt.begin();
        const auto developed =
            std::find_if(dealt.begin() + usa, dealt.end(), [](int f) { return f < 1 || f > 33; }) -
            dealt.begin();
        usaCounts.insert(static_cast<int>(usa));
        EXPECT_GE(usa, 4);
        EXPECT_LE(usa, 6);
        EXPECT_GE(developed - usa, 3);
        EXPECT_LE(developed - usa, 4);
        for (auto it = dealt.begin() + developed; it != dealt.end(); ++it)
            EXPECT_GE(*it, 34) << "the rest are other flags";
    }
    // If the three counts were equally likely, 30 rounds would miss one of them only about once in
    // 60,000 runs.
    EXPECT_EQ(usaCounts, (std::set<int>{4, 5, 6})) << "both ends of the quota are drawn";
}

TEST_F(FlagsProviderTest, EmptyListsEndTheirQuotaInsteadOfFailing) {
    // With a total of 1, flag 0 is the only one there is, so it must keep coming after the USA
    // quota has run out.
    control::FlagsProvider& onlyUsa = MakeFlags({}, 1);
    for (int bot = 0; bot < 12; ++bot)
        EXPECT_EQ(onlyUsa.GetNextUnusedFlag(), 0);
    control::FlagsProvider& noDeveloped = MakeFlags({}, 104);
    std::vector<int> dealt;
    for (int bot = 0; bot < 12; ++bot)
        dealt.push_back(noDeveloped.GetNextUnusedFlag());
    // The USA quota ends after 4 to 6 flags, so only from the seventh on is a non-zero flag
    // certain.
    EXPECT_TRUE(std::all_of(dealt.begin() + 6, dealt.end(), [](int f) { return f > 0 && f < 104; }));
}

/// A level with a player at the origin, `botCount` bots coloured through their head, five colours, a
/// profile, the flags, the nickname pool and spawn points on a circle of radius 4.
class BotsSpawnerTest : public BotsTestWorld {
protected:
    // The spawner's links are set before EndCreation, and the player's colour before the first
    // tick. Tests add their spawn points before calling this, so the points are already in the
    // level when the spawner is created.
    void Build(int botCount, int playerColor = 0,
               std::vector<std::string> names = {"Ace", "Bolt", "Comet", "Dash", "Echo", "Fizz", "Gale",
                                                 "Hex"}) {
        user = &MakeUser({0, 0, 0});
        for (int i = 0; i < botCount; ++i) {
            // Bots start at z = 20, away from the spawn points used here, so a bot found on a
            // point was put there by the spawner. They are made without a brain, so nothing steers
            // them.
            BotCharacter& bot = MakeBot("Bot" + std::to_string(i), {0, 0, 20});
            bot.head = bot.object().AddComponent<engine::MeshRenderer>();
            bots.push_back(&bot);
        }
        world->BeginCreation();
        engine::Object& level = Make("Level");
        config = level.AddComponent<game::Config>();
        // The red channel rises by 0.1 per entry, which makes each material different; ColorOf
        // relies on that to turn a material back into its index.
        for (int i = 0; i < 5; ++i)
            config->characterSkyColors.push_back(
                engine::Material{"", engine::Vec4(0.1f * i, 0, 0, 1), "", false});
        config->characterColors = config->characterSkyColors;
        profile = level.AddComponent<game::Profile>();
        profile->config = config;
        flags = level.AddComponent<control::FlagsProvider>();
        flags->developedCountriesFlagIndices = kDeveloped;
        spawner = level.AddComponent<control::BotsSpawner>();
        spawner->flagsProvider = flags;
        spawner->botNames = std::move(names);
        spawner->config = config;
        spawner->profile = profile;
        spawner->userCharacter = user;
        world->EndCreation();
        profile->SetPlayerColor(playerColor);
        Frames(1);
    }
    void AddSpawnPoint(const Vec3& at) {
        world->BeginCreation();
        Make("Spawn").AddComponent<control::SpawnPoint>()->transform().SetPosition(at);
        world->EndCreation();
    }
    void AddCircleOfSpawnPoints(int count) {
        for (int i = 0; i < count; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
            AddSpawnPoint({4.0f * std::cos(angle), 0.0f, 4.0f * std::sin(angle)});
        }
    }
    // Gives the index of the bot's head material in the sky colour table, or -1 if it is not
    // there. The head must already have a material, so call it after SpawnBots.
    int ColorOf(const BotCharacter& bot) const {
        const auto& table = config->characterSkyColors;
        const auto it = std::ranges::find(table, bot.head->materials[0]);
        return it == table.end() ? -1 : static_cast<int>(it - table.begin());
    }
    int ActiveBots() const {
        return static_cast<int>(
            std::ranges::count_if(bots, [](BotCharacter* b) { return b->object().activeSelf(); }));
    }

    // These stay null, and bots empty, until Build has run.
    characters::UserCharacter* user = nullptr;
    std::vector<BotCharacter*> bots;
    game::Config* config = nullptr;
    game::Profile* profile = nullptr;
    control::FlagsProvider* flags = nullptr;
    control::BotsSpawner* spawner = nullptr;
};

// The length of colors also sets how many bots are built.
struct ColourCase {
    int playerColor;
    std::vector<int> colors;
};

class BotsSpawnerColoursTest : public BotsSpawnerTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(BotsSpawnerColoursTest, BotsTakeTheColoursInTurnSkippingThePlayers) {
    AddCircleOfSpawnPoints(8);
    Build(static_cast<int>(GetParam().colors.size()), GetParam().playerColor);
    spawner->SpawnBots();
    std::vector<int> colors;
    for (BotCharacter* bot : bots)
        colors.push_back(ColorOf(*bot));
    EXPECT_EQ(colors, GetParam().colors);
}

// Seven bots share four free colours, so the turn must wrap. With player colour 2 it runs 0, 1, 3,
// 4 and starts over; with 4 the skipped entry is the last one, so 3 is followed by 0.
INSTANTIATE_TEST_SUITE_P(FiveColours, BotsSpawnerColoursTest,
                         ::testing::Values(ColourCase{2, {0, 1, 3, 4, 0, 1, 3}},
                                           ColourCase{4, {0, 1, 2, 3, 0, 1, 2}}));

TEST_F(BotsSpawnerTest, NamesCarryAFlagAndNeverRepeat) {
    EXPECT_EQ(control::BotsSpawner::FormatName(7, "Name"), "<sprite=\"flags\" index=7> Name");
    AddCircleOfSpawnPoints(8);
    Build(6, 0, {"Ace", "Bolt", "Comet"});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(spawner->MakeBotName().rfind("<sprite=\"flags\" index=0> ", 0), 0u)
            << "the first bots are from the USA";
    }
    // The fourth and fifth names go beyond the pool of three.
    spawner->MakeBotName();
    spawner->MakeBotName();
    const std::set<std::string> distinct(spawner->usedNames.begin(), spawner->usedNames.end());
    EXPECT_EQ(distinct.size(), 5u) << "a used-up pool still gives new names";
    EXPECT_TRUE(distinct.contains("Ace") && distinct.contains("Bolt") && distinct.contains("Comet"));
}

TEST_F(BotsSpawnerTest, SpawnPointsAreNotSharedAndKeepClearOfThePlayer) {
    const float safe = Settings().userCharacterSafeRadius;
    // The player stands at the origin, so these points lie exactly on the safe radius, just inside
    // it and well outside. The first counts as far enough, which leaves two points for two bots.
    AddSpawnPoint({safe, 0, 0});
    AddSpawnPoint({safe - 0.1f, 0, 0});
    AddSpawnPoint({0, 0, safe + 1.0f});
    Build(2);
    EXPECT_TRUE(std::ranges::none_of(bots, [](BotCharacter* b) { return b->object().activeSelf(); }))
        << "bots are hidden at start";
    spawner->SpawnBots();
    std::set<std::pair<float, float>> places;
    for (BotCharacter* bot : bots)
        places.emplace(bot->transform().position().x, bot->transform().position().z);
    // As a set, this does not care which bot took which point, yet two bots on one point would
    // leave a single entry. No tick follows SpawnBots, so the floats can be compared exactly.
    EXPECT_EQ(places, (std::set<std::pair<float, float>>{{safe, 0.0f}, {0.0f, safe + 1.0f}}));
    // Out of far places: the free one left beats stacking bots on a taken one.
    EXPECT_EQ(spawner->PickSpawnPosition(), Vec3(safe - 0.1f, 0, 0));
    EXPECT_EQ(spawner->PickSpawnPosition(), Vec3(0, 0, safe + 1.0f)) << "then the farthest, shared";
}

TEST_F(BotsSpawnerTest, BotsComeInOneByOneAndMoveOnlyOnceAllowed) {
    AddCircleOfSpawnPoints(8);
    Build(4);
    spawner->SpawnBots();
    std::vector<float> arrivals;
    int active = 0;
    // The settings' cool-downs must let all four bots in before the world clock reaches one
    // second.
    while (world->time().time < 1.0f) {
        Frames(1);
        const int now = ActiveBots();
        ASSERT_LE(now - active, 1) << "one at a time";
        if (now > active)
            arrivals.push_back(world->time().time);
        active = now;
    }
    ASSERT_EQ(arrivals.size(), 4u);
    EXPECT_GE(arrivals[0], Settings().minBotsSpawnCooldown - 1e-3f) << "the first bot waits too";
    // Arrivals are seen only at the end of a frame, so the gaps are given one frame of slack.
    for (std::size_t i = 1; i < arrivals.size(); ++i)
        EXPECT_GE(arrivals[i] - arrivals[i - 1], Settings().minBotsSpawnCooldown - kFrame);
    for (BotCharacter* bot : bots)
        EXPECT_EQ(bot->characterPhysics->activity(), Activity::Idle) << "not before LetBotsMove";
    EXPECT_EQ(spawner->activeBots.size(), 4u);

    // No tick follows, so the activity must change within the call itself.
    spawner->LetBotsMove();
    for (BotCharacter* bot : bots)
        EXPECT_EQ(bot->characterPhysics->activity(), Activity::Move);
}

TEST_F(BotsSpawnerTest, BotsComingInAfterLetBotsMoveMoveAtOnce) {
    AddCircleOfSpawnPoints(8);
    Build(3);
    spawner->SpawnBots();
    // Called while the first bot is still waiting to come in, so the permission has to be
    // remembered for later arrivals.
    spawner->LetBotsMove();
    while (world->time().time < 1.0f) {
        Frames(1);
        for (BotCharacter* bot : bots) {
            if (bot->object().activeSelf()) {
                EXPECT_EQ(bot->characterPhysics->activity(), Activity::Move);
            }
        }
    }
    // Without this the loop above would also pass if no bot ever came in.
    EXPECT_EQ(ActiveBots(), 3);
}

}  // namespace
