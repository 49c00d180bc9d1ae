/*
 * Checks how levels are chosen, loaded and reported as the player wins or replays. SelectNextLevel
 * records a win and picks the next index, and LoadCurrentLevel requests the scene, which the
 * loader sees on a later tick. The selector, the profile and the test share the key-value store,
 * so tests can also plant damaged progress in it. Scene loads and analytics calls are only
 * recorded, in order, which lets the tests compare whole sequences.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameTestWorld.h"
#include "engine/platform/AnalyticsA.h"
#include "engine/platform/PlatformServices.h"
#include "game/GameSettings.h"
#include "game/LevelSelector.h"
#include "game/Profile.h"
#include "game/Startup.h"

using game::GameSettings;
using game::LevelSelector;
using game::Profile;

namespace {

/// Analytics service A that keeps what it was asked, in order.
class RecordingAnalytics : public engine::platform::AnalyticsA {
public:
    struct Call {
        std::string what;  // "send" or the event's name
        engine::platform::EventParameters parameters;
    };
    // The name arrives as a view, so it is copied into the record to stay readable after the call
    // returns.
    void ReportEvent(std::string_view name) override { calls.push_back({std::string(name), {}}); }
    void ReportEvent(std::string_view name, const engine::platform::EventParameters& parameters) override {
        calls.push_back({std::string(name), parameters});
    }
    // Kept in the same list as the events, so a test can see whether the buffer was sent before or
    // after an event.
    void SendEvents() override { calls.push_back({"send", {}}); }

    std::vector<Call> calls;
};

// Indexes count from 0 and the numbers in the names from 1, so index 4 is "Level05_EIGHT" and the
// last index is 13.
const std::vector<std::string> kLevels = {
    "Level01_ARENA",   "Level02_BRIDGE", "Level03_CUBE",         "Level04_CUBEPLUS", "Level05_EIGHT",
    "Level06_PLUS",    "Level07_S",      "Level08_SPINNER",      "Level09_TRIANGLE", "Level10_TRIPLET",
    "Level11_CITY_01", "Level12_BEACH",  "Level13_MOVING_FENCE", "Level14_BOWTIE"};

class LevelSelectorTest : public game_testing::GameTestWorld {
protected:
    LevelSelectorTest() {
        // A debug level left in the shared settings would override the level that progress
        // selects, so each test starts and ends without an instance.
        GameSettings::ResetInstance();
        auto& services = world->Own(std::make_unique<engine::platform::PlatformServices>());
        auto recorder = std::make_unique<RecordingAnalytics>();
        // The raw pointer is taken before the move below empties the unique_ptr. The services own
        // the recorder and the world owns the services, so it stays valid as long as the world
        // lives.
        analytics = recorder.get();
        services.Replace(std::move(recorder));
        // Reports success without building a scene, so `loaded` lists the scenes asked for and the
        // test's own objects remain.
        world->scenes().SetLoader([this](engine::Scene&, std::string_view name, std::string&) {
            loaded.emplace_back(name);
            return true;
        });
        // The selector and its profile live in the kept scene here, so loads do not take them away.
        engine::Object& holder = Make("levels");
        profile = holder.AddComponent<Profile>();
        selector = holder.AddComponent<LevelSelector>();
        selector->levelsNames = kLevels;
        selector->profile = profile;
        world->scenes().KeepOnLoad(holder);
    }
    ~LevelSelectorTest() override { GameSettings::ResetInstance(); }

    // Returns a copy in the original order with the "send" entries removed, so positions count
    // level events only.
    std::vector<RecordingAnalytics::Call> Events() const {
        std::vector<RecordingAnalytics::Call> events;
        std::copy_if(analytics->calls.begin(), analytics->calls.end(), std::back_inserter(events),
                     [](const auto& call) { return call.what != "send"; });
        return events;
    }
    // Event parameters are text, including the two numbers.
    static engine::platform::EventParameters Parameters(const char* number, const char* name,
                                                        const char* count) {
        return {{"level_number", number}, {"level_name", name}, {"level_count", count}};
    }
    // Calls the selection alone, without loading: n calls add n "level_finish" events and leave
    // `loaded` as it was.
    void WinLevels(int count) {
        for (int i = 0; i < count; ++i)
            selector->SelectNextLevel();
    }

    RecordingAnalytics* analytics = nullptr;
    Profile* profile = nullptr;
    LevelSelector* selector = nullptr;
    std::vector<std::string> loaded;
};

TEST_F(LevelSelectorTest, FreshInstallStartsTheFirstLevelAndTheFirstWinMovesOn) {
    profile->SetActiveEnvironment("water");
    selector->LoadCurrentLevel();
    EXPECT_EQ(profile->activeEnvironment(), "sky");  // written with the load request
    // The load is only a request until the world ticks, so `loaded` is checked after this line.
    world->Tick(0.02f);
    EXPECT_EQ(loaded, std::vector<std::string>{"Level01_ARENA"});
    ASSERT_EQ(analytics->calls.size(), 2u);
    EXPECT_EQ(analytics->calls[0].what, "send");  // the buffer goes before each level event
    EXPECT_EQ(analytics->calls[1].what, "level_start");
    EXPECT_EQ(analytics->calls[1].parameters, Parameters("0", "Level01_ARENA", "0"));

    selector->SelectNextLevel();
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[1].what, "level_finish");
    // The finish event describes the level just won: it still carries number 0 and the first
    // level, although the profile already points to index 1.
    EXPECT_EQ(Events()[1].parameters, Parameters("0", "Level01_ARENA", "0"));
    EXPECT_EQ(profile->currentLevelIndex(), 1);
    EXPECT_EQ(profile->maxLevelIndex(), 1);
    EXPECT_EQ(profile->completedLevelsTotal(), 1);
    EXPECT_EQ(profile->GetLastLevels(), std::deque<int>{1});
    EXPECT_EQ(profile->GetLevelsTotalAt("ARENA"), 1);
    EXPECT_EQ(selector->currentLevelNumber(), 2);
    EXPECT_EQ(selector->currentLevelName(), "BRIDGE");
}

TEST_F(LevelSelectorTest, ADefeatReplaysTheSameLevelWithTheSameCount) {
    WinLevels(3);
    selector->LoadCurrentLevel();
    selector->LoadCurrentLevel();
    // Three wins give events 0 to 2, so the two loads are events 3 and 4. Index 3 is the fourth
    // level, and a load does not raise the count.
    const auto events = Events();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[3].parameters, Parameters("3", "Level04_CUBEPLUS", "3"));
    EXPECT_EQ(events[4].parameters, events[3].parameters);
}

TEST_F(LevelSelectorTest, FirstPassInListOrderThenTheRefilledPool) {
    std::vector<int> order;
    for (int i = 0; i < 13; ++i) {
        selector->SelectNextLevel();
        order.push_back(profile->currentLevelIndex());
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(profile->levelsPool(), "");
    EXPECT_EQ(profile->arenasLoop(), 1);
    // Newest first and cut to six entries: index 0 at the start and 1 to 7 have dropped out.
    EXPECT_EQ(profile->GetLastLevels(), (std::deque<int>{13, 12, 11, 10, 9, 8}));

    profile->SetActiveEnvironment("water");
    selector->SelectNextLevel();  // the win on the last index starts the random phase
    const int drawn = profile->currentLevelIndex();
    EXPECT_GE(drawn, 0);
    // The recent list holds 8 to 13, which leaves only 0 to 7 for the draw.
    EXPECT_LT(drawn, 8);
    EXPECT_EQ(profile->arenasLoop(), 2);
    EXPECT_EQ(profile->activeEnvironment(), "sky");
    const std::string pool = profile->levelsPool();
    // The names are separated by commas, so names are commas plus one. The refill puts in 14 and
    // the draw takes one out, leaving 13.
    EXPECT_EQ(std::count(pool.begin(), pool.end(), ',') + 1, 13);
    EXPECT_EQ(pool.find(kLevels[static_cast<std::size_t>(drawn)]), std::string::npos);
    EXPECT_EQ(profile->GetLastLevels(), (std::deque<int>{drawn, 13, 12, 11, 10, 9}));
    EXPECT_EQ(profile->maxLevelIndex(), 13);
}

TEST_F(LevelSelectorTest, EveryLoopPlaysEachLevelOnceAndNeverARecentOne) {
    WinLevels(13);
    std::deque<int> recent = profile->GetLastLevels();
    std::set<std::string> environmentsAfterLoopTwo;
    for (int loop = 2; loop <= 8; ++loop) {
        std::set<int> played;
        // A loop can always finish without a recent level. Before draw k the pool holds 14 - k
        // names; for k below 6 at most 6 - k of them are recent, which leaves at least 8. From k =
        // 6 on, the recent ones were all drawn in this loop and are no longer in the pool.
        for (std::size_t draw = 0; draw < kLevels.size(); ++draw) {
            selector->SelectNextLevel();
            const int level = profile->currentLevelIndex();
            // Compared with the list as it stood before this draw, since afterwards the new level
            // is itself the first entry. `recent` is therefore refreshed only at the end of the
            // pass.
            ASSERT_EQ(std::find(recent.begin(), recent.end(), level), recent.end()) << "loop " << loop;
            ASSERT_EQ(profile->arenasLoop(), loop);
            if (loop == 2)
                EXPECT_EQ(profile->activeEnvironment(), "sky");
            else
                environmentsAfterLoopTwo.insert(profile->activeEnvironment());
            played.insert(level);
            recent = profile->GetLastLevels();
            ASSERT_LE(recent.size(), 6u);
        }
        EXPECT_EQ(played.size(), kLevels.size()) << "loop " << loop;
        EXPECT_EQ(profile->levelsPool(), "");
    }
    EXPECT_EQ(environmentsAfterLoopTwo, (std::set<std::string>{"sky", "water"}));
    // 13 wins of the first pass and 7 loops of 14 draws make 111.
    EXPECT_EQ(profile->completedLevelsTotal(), 13 + 7 * 14);
}

TEST_F(LevelSelectorTest, LevelNameIsTheTextAfterTheFirstUnderscore) {
    struct Case {
        const char* scene;
        const char* name;
    };
    // Only the first underscore splits, so "Level11_CITY_01" keeps its second one and gives
    // "CITY_01". Text without an underscore is used whole.
    for (const Case& c : {Case{"Level05_EIGHT", "EIGHT"}, Case{"Plain", "Plain"},
                          Case{"Level11_CITY_01", "CITY_01"}, Case{"_Lead", "Lead"}, Case{"Trail_", ""}}) {
        // Nothing has been won here, so the current index is 0 and reads the single entry of this
        // list.
        selector->levelsNames = {c.scene};
        EXPECT_EQ(selector->currentLevelName(), c.name) << c.scene;
    }
    selector->levelsNames.clear();
    EXPECT_EQ(selector->currentLevelName(), "");
}

TEST_F(LevelSelectorTest, DebugLevelLoadsByNameAndLeavesTheEnvironment) {
    ASSERT_NE(GameSettings::instance(), nullptr);
    GameSettings::instance()->levelName = GameSettings::LevelName::Level05_EIGHT;
    WinLevels(2);
    profile->SetActiveEnvironment("water");
    selector->LoadCurrentLevel();
    world->Tick(0.02f);
    EXPECT_EQ(loaded, std::vector<std::string>{"Level05_EIGHT"});
    EXPECT_EQ(profile->activeEnvironment(), "water");
    EXPECT_EQ(Events().back().what, "level_start");
    // The debug setting changes only the scene that is loaded. The event still follows progress:
    // two wins mean index 2, "Level03_CUBE".
    EXPECT_EQ(Events().back().parameters, Parameters("2", "Level03_CUBE", "2"));
}

TEST_F(LevelSelectorTest, TargetLevelMatchesBySubstringOrLoadsNothing) {
    // Both "Level03_CUBE" and "Level04_CUBEPLUS" contain the text, and the earlier one in the list
    // is taken.
    selector->LoadTargetLevel("CUBE");
    world->Tick(0.02f);
    selector->LoadTargetLevel("Level99");
    world->Tick(0.02f);
    EXPECT_EQ(loaded, std::vector<std::string>{"Level03_CUBE"});
}

TEST_F(LevelSelectorTest, DamagedProgressStillGivesAValidLevel) {
    // Written straight to the store, past the profile. 99 lies outside 0..13, so the load falls
    // back to index 0 and the profile reports 0 afterwards.
    store->SetInt("CUR_LEVEL", 99);
    selector->LoadCurrentLevel();
    world->Tick(0.02f);
    EXPECT_EQ(loaded, std::vector<std::string>{"Level01_ARENA"});
    EXPECT_EQ(profile->currentLevelIndex(), 0);
    EXPECT_EQ(Events().back().parameters, Parameters("0", "Level01_ARENA", "0"));

    struct Case {
        const char* pool;
        const char* recent;
        int maxLevel;
        int expected;  // -1: any level but the recent index 1
    };
    // Maximum levels 13 and 20 are at or past the last index, so those rows draw from a pool. Its
    // names are unknown or only the recent level 1, yet another valid level must come out. With -5
    // the first pass is still under way and index 1 follows. The rows share one profile, so the
    // current index carries over from row to row.
    for (const Case& c : {Case{"Nowhere,Gone", "1", 13, -1}, Case{"Level02_BRIDGE", "1", 13, -1},
                          Case{"Level02_BRIDGE,Nowhere", "x,1,,7", 20, -1}, Case{"", "junk", -5, 1}}) {
        SCOPED_TRACE(c.pool);
        store->SetString("LEVELS_POOL", c.pool);
        store->SetString("LAST_LEVELS", c.recent);
        store->SetInt("MAX_LEVEL", c.maxLevel);
        selector->SelectNextLevel();
        const int level = profile->currentLevelIndex();
        if (c.expected >= 0) {
            EXPECT_EQ(level, c.expected);
        } else {
            EXPECT_GE(level, 0);
            EXPECT_LT(level, static_cast<int>(kLevels.size()));
            EXPECT_NE(level, 1);
            EXPECT_EQ(profile->levelsPool().find("Nowhere"), std::string::npos);
        }
    }
}

TEST_F(LevelSelectorTest, AShortListNeverDrawsForEver) {
    selector->levelsNames = {"Level01_ARENA", "Level02_BRIDGE", "Level03_CUBE"};
    // Up to six recent entries cover all three levels, so a draw that merely skipped recent ones
    // would run out of candidates. After two wins in list order, the other 18 go through the draw.
    for (int i = 0; i < 20; ++i) {
        selector->SelectNextLevel();
        const int level = profile->currentLevelIndex();
        ASSERT_GE(level, 0);
        ASSERT_LT(level, 3);
    }
    // Wholly recent: the level selected longest ago comes back, so levels take turns.
    const std::deque<int> recent = profile->GetLastLevels();
    EXPECT_NE(recent[0], recent[1]);
    EXPECT_NE(recent[1], recent[2]);
    EXPECT_NE(recent[0], recent[2]);
}

TEST_F(LevelSelectorTest, BootSilencesTheLogAndLoadsTheCurrentLevel) {
    WinLevels(4);
    auto* startup = Make("boot").AddComponent<game::Startup>();
    EXPECT_FALSE(world->log().enabled());  // on creation, before the first frame
    // Assigned after the component was added but before the first tick, which is when Startup uses
    // it to load. Four wins make that index 4.
    startup->selector = selector;
    world->Tick(0.02f);
    EXPECT_EQ(loaded, std::vector<std::string>{"Level05_EIGHT"});
    EXPECT_EQ(Events().back().what, "level_start");
}

// Counters that reached the largest int stay there on the next win instead of wrapping to a negative
// count (and a negative level number in the events): the choice of the next level goes on as usual.
TEST_F(LevelSelectorTest, CountersAtTheirMaximumStayThere) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Counter {
        std::string key;
        std::int32_t start;
    };
    const Counter counters[] = {{std::string(Profile::kCompletedLevelsKey), kMax},
                                {std::string(Profile::kArenasLoopKey), kMax},
                                {"BOWTIE" + std::string(Profile::kLevelTotalSuffix), kMax}};
    // Placing progress on the last index makes the next win a win on BOWTIE that also starts a new
    // loop, so a single win raises all three counters.
    store->SetInt(Profile::kCurrentLevelKey, 13);
    store->SetInt(Profile::kMaxLevelKey, 13);
    for (const Counter& counter : counters)
        store->SetInt(counter.key, counter.start);
    WinLevels(2);  // the first win refills the pool: the loop counter is bumped then
    for (const Counter& counter : counters)
        EXPECT_EQ(store->GetInt(counter.key, 0), kMax) << counter.key;
    EXPECT_GE(profile->currentLevelIndex(), 0);
    EXPECT_LT(profile->currentLevelIndex(), 14);
    EXPECT_EQ(selector->currentLevelNumber(), kMax) << "the number shown stays positive";
    EXPECT_EQ(Events().back().parameters.at("level_count"), std::to_string(kMax));
}

// Everything one win changes lands in one commit: a kill can leave all of it or none.
TEST_F(LevelSelectorTest, AWinIsOneCommit) {
    WinLevels(13);  // the next win refills the pool: the most keys at once
    const int before = store->commitCount();
    // The store's commit counter shows the grouping: separate commits per key would raise it by
    // more than one.
    selector->SelectNextLevel();
    EXPECT_EQ(store->commitCount(), before + 1);
}

TEST_F(LevelSelectorTest, LeavingHandsTheAnalyticsBufferOver) {
    // Drops whatever setup recorded, so the single call expected below can only come from
    // destroying the selector.
    analytics->calls.clear();
    selector->object().Destroy();
    // The destruction is carried through by this tick, so the calls are counted after it. No level
    // event may accompany the send.
    world->Tick(0.02f);
    ASSERT_EQ(analytics->calls.size(), 1u);
    EXPECT_EQ(analytics->calls[0].what, "send");
}

}  // namespace
