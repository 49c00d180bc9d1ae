#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "HeadlessSession.h"

namespace {

using app_testing::HeadlessSession;
using app_testing::kLevelOrder;
using engine::platform::EventRecord;

#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
constexpr int kMatches = 30;
#else
// Unoptimised and sanitised builds hunt memory faults, which a few matches already exercise; the
// optimised build plays the whole series.
constexpr int kMatches = 4;
#endif

std::string Param(const EventRecord& record, const std::string& name) {
    const auto it = record.parameters.find(name);
    return it == record.parameters.end() ? "<missing " + name + ">" : it->second;
}

/// "00007_CUBE": the level text of the progression events.
std::string LevelText(int levelNumber, const std::string& scene) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%05d", levelNumber);
    return std::string(digits) + "_" + HeadlessSession::LevelName(scene);
}

/// What the saved progress should be after each match, replayed from the outcomes alone.
struct ExpectedProgress {
    int index = 0;
    int maxIndex = 0;
    int completed = 0;
    int victories = 0;
    std::deque<int> recent;
    std::map<std::string, int> wonPerLevel;

    /// A victory on the current level; `nextScene` is where the game went, needed only once the
    /// first pass is over and the next level is drawn.
    void Win(const std::string& nextScene) {
        ++wonPerLevel[HeadlessSession::LevelName(kLevelOrder[static_cast<std::size_t>(index)])];
        ++victories;
        if (maxIndex < static_cast<int>(kLevelOrder.size()) - 1) {
            index = ++maxIndex;
        } else {
            const auto drawn = std::find(kLevelOrder.begin(), kLevelOrder.end(), nextScene);
            ASSERT_NE(drawn, kLevelOrder.end()) << nextScene;
            index = static_cast<int>(drawn - kLevelOrder.begin());
            EXPECT_EQ(std::count(recent.begin(), recent.end(), index), 0) << "a recent level was drawn again";
        }
        recent.push_front(index);
        if (recent.size() > 6)
            recent.pop_back();
        ++completed;
    }
    std::string RecentText() const {
        std::string text;
        for (int level : recent)
            text += (text.empty() ? "" : ",") + std::to_string(level);
        return text;
    }
};

/// Whether `event` is `prefix` then the availability ("success" / "not_available") and the network
/// digit; `available` tells which.
bool IsStartedEvent(const std::string& event, const std::string& prefix, bool& available) {
    if (!event.starts_with(prefix))
        return false;
    const std::string rest = event.substr(prefix.size());
    for (const std::string net : {"0", "1"}) {
        if (rest == "success," + net || rest == "not_available," + net) {
            available = rest.starts_with("success");
            return true;
        }
    }
    return false;
}
bool IsWatchedEvent(const std::string& event, const std::string& prefix) {
    return event == prefix + "0" || event == prefix + "1";
}

/// One letter per analytics A event after a match's "level_start", so that a match's ad funnel reads
/// as a word: a = rewarded availability asked, r/R = rewarded started with / without an ad, w = reward
/// received, f = level_finish, i/I = interstitial started with / without an ad, v = interstitial shown.
/// The interstitial's placement must be the outcome's.
char FunnelLetter(const std::string& event, bool won) {
    const std::string placement = won ? "ads_on_levelend" : "ads_on_replay";
    bool available = false;
    if (event == "video_ads_available")
        return 'a';
    if (event == "level_finish")
        return 'f';
    if (IsStartedEvent(event, "video_ads_started,rewarded,ad_on_replay,", available))
        return available ? 'r' : 'R';
    if (IsWatchedEvent(event, "video_ads_watch,reward,ad_on_replay, watched,"))
        return 'w';
    if (IsStartedEvent(event, "video_ads_started,interstitial," + placement + ",", available))
        return available ? 'i' : 'I';
    if (IsWatchedEvent(event, "video_ads_watch,interstitial," + placement + ", watched,"))
        return 'v';
    return '?';
}

/// A match's funnel: the revive offer (availability asked, then the rewarded ad and its reward when
/// taken), "level_finish" exactly when won, then the results screen's interstitial (shown when it had
/// an ad): a+(rw|R)? optional, f when won, (iv|I) optional, nothing else.
bool IsMatchFunnel(std::string_view word, bool won) {
    const auto take = [&](std::string_view part) {
        if (!word.starts_with(part))
            return false;
        word.remove_prefix(part.size());
        return true;
    };
    if (take("a")) {
        while (take("a")) {
        }
        if (!take("rw"))
            take("R");
    }
    if (won != take("f"))
        return false;
    if (!take("iv"))
        take("I");
    return word.empty();
}

TEST(LongHeadlessRunTest, PlaysWholeMatchesAcrossTheLevelOrderAndRecordsWhatTheyImply) {
    HeadlessSession session(1);
    ASSERT_TRUE(session.Start());
    ASSERT_TRUE(session.PlayMatches(kMatches)) << "only " << session.matches().size() << " matches ended";
    session.Stop();
    EXPECT_EQ(session.problems(), std::vector<std::string>{});

    const std::vector<app::MatchSummary> matches = session.matches();
    ASSERT_EQ(static_cast<int>(matches.size()), kMatches);
    const auto wins = std::count_if(matches.begin(), matches.end(), [](const auto& m) { return m.won; });
    if (kMatches >= 30) {
        // The series must take both branches: the seed gives wins and losses.
        EXPECT_GT(wins, 0);
        EXPECT_LT(wins, kMatches);
    }

    // Replay the outcomes: each match is on the level the previous outcomes chose.
    const std::vector<std::string>& loaded = session.loadedScenes();
    ASSERT_EQ(loaded.size(), matches.size() + 2) << "boot, a scene per match and the next match's";
    EXPECT_EQ(loaded.front(), "Boot");
    ExpectedProgress progress;
    std::vector<ExpectedProgress> before;  // the progress as each match began
    for (std::size_t i = 0; i < matches.size(); ++i) {
        SCOPED_TRACE("match " + std::to_string(i + 1));
        before.push_back(progress);
        const app::MatchSummary& match = matches[i];
        EXPECT_EQ(match.number, static_cast<int>(i) + 1);
        ASSERT_EQ(match.scene, kLevelOrder[static_cast<std::size_t>(progress.index)]);
        EXPECT_EQ(loaded[i + 1], match.scene);
        EXPECT_EQ(match.place == 1, match.won);
        EXPECT_GT(match.frames, 0);
        if (match.won)
            progress.Win(loaded[i + 2]);
        EXPECT_EQ(loaded[i + 2], kLevelOrder[static_cast<std::size_t>(progress.index)])
            << (match.won ? "a win moves on" : "a loss replays the level");
    }

    // The store.
    const app_testing::StoreContents store = session.ReadStore();
    const auto stored = [&](std::string_view key) {
        const auto it = store.find(std::string(key));
        return it == store.end() ? std::string("absent") : it->second;
    };
    const auto storedInt = [&](std::string_view key) {
        const std::string value = stored(key);
        return value == "absent" ? std::string("i:0") : value;  // an absent int reads as its default 0
    };
    EXPECT_EQ(storedInt(game::Profile::kVictoriesKey), "i:" + std::to_string(progress.victories));
    EXPECT_EQ(storedInt(game::Profile::kCompletedLevelsKey), "i:" + std::to_string(progress.completed));
    EXPECT_EQ(storedInt(game::Profile::kCurrentLevelKey), "i:" + std::to_string(progress.index));
    EXPECT_EQ(storedInt(game::Profile::kMaxLevelKey), "i:" + std::to_string(progress.maxIndex));
    if (progress.victories > 0) {
        EXPECT_EQ(stored(game::Profile::kLastLevelsKey), "s:" + progress.RecentText());
    }
    EXPECT_EQ(stored(game::Profile::kEnvironmentKey), "s:sky");
    for (const std::string& scene : kLevelOrder) {
        const std::string level = HeadlessSession::LevelName(scene);
        const auto won = progress.wonPerLevel.find(level);
        EXPECT_EQ(storedInt(level + std::string(game::Profile::kLevelTotalSuffix)),
                  "i:" + std::to_string(won == progress.wonPerLevel.end() ? 0 : won->second))
            << level;
    }

    // Analytics A: per match "level_start", the revive offer's funnel, "level_finish" after a win, then
    // the results screen's interstitial; the next match's "level_start" closes the match.
    std::size_t badLines = 0;
    const std::vector<EventRecord> a = session.ReadAnalytics("analytics-a.jsonl", &badLines);
    EXPECT_EQ(badLines, 0u);
    std::vector<std::vector<EventRecord>> perMatch;
    for (const EventRecord& record : a) {
        if (record.event == "level_start")
            perMatch.emplace_back();
        ASSERT_FALSE(perMatch.empty()) << "an event before the first level_start: " << record.event;
        perMatch.back().push_back(record);
    }
    ASSERT_EQ(perMatch.size(), matches.size() + 1);
    before.push_back(progress);
    for (std::size_t i = 0; i < perMatch.size(); ++i) {
        SCOPED_TRACE("analytics A, match " + std::to_string(i + 1));
        const ExpectedProgress& at = before[i];
        const std::string scene = kLevelOrder[static_cast<std::size_t>(at.index)];
        const bool isLast = i == matches.size();
        const bool won = !isLast && matches[i].won;
        std::string word;
        for (const EventRecord& record : perMatch[i]) {
            if (record.event != "level_start" && record.event != "level_finish") {
                word += FunnelLetter(record.event, won);
                continue;
            }
            if (record.event == "level_finish")
                word += 'f';
            // Both level events describe the level being played, with the count before its victory.
            EXPECT_EQ(record.parameters.size(), 3u);
            EXPECT_EQ(Param(record, "level_number"), std::to_string(at.index)) << record.event;
            EXPECT_EQ(Param(record, "level_name"), scene) << record.event;
            EXPECT_EQ(Param(record, "level_count"), std::to_string(at.completed)) << record.event;
        }
        if (isLast)
            continue;  // the next match has only begun
        EXPECT_TRUE(IsMatchFunnel(word, won))
            << "funnel \"" << word << "\" after a " << (won ? "win" : "loss");
    }

    // Analytics B: initialised once, then a start and a complete or fail per match, with the level text
    // of the level played and the victims and place the match ended with.
    const std::vector<EventRecord> b = session.ReadAnalytics("analytics-b.jsonl", &badLines);
    EXPECT_EQ(badLines, 0u);
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(b.front().event, "initialize");
    ASSERT_GE(b.size(), 1 + 2 * matches.size());
    ASSERT_LE(b.size(), 2 + 2 * matches.size()) << "at most the next match's start besides";
    for (std::size_t i = 0; i < matches.size(); ++i) {
        SCOPED_TRACE("analytics B, match " + std::to_string(i + 1));
        const EventRecord& start = b[1 + 2 * i];
        const EventRecord& end = b[2 + 2 * i];
        const std::string level = LevelText(before[i].completed + 1, matches[i].scene);
        EXPECT_EQ(start.event, "progression");
        EXPECT_EQ(Param(start, "status"), "start");
        EXPECT_EQ(Param(start, "progression02"), level);
        EXPECT_EQ(start.parameters.count("score"), 0u);
        EXPECT_EQ(end.event, "progression");
        EXPECT_EQ(Param(end, "status"), matches[i].won ? "complete" : "fail");
        EXPECT_EQ(Param(end, "progression01"), Param(start, "progression01"));
        EXPECT_FALSE(Param(start, "progression01").empty());
        EXPECT_EQ(Param(end, "progression02"), level);
        EXPECT_EQ(Param(end, "progression03"), "Killed_" + std::to_string(matches[i].victims));
        EXPECT_EQ(Param(end, "score"), matches[i].won ? "1" : std::to_string(matches[i].place));
        if (!matches[i].won) {
            EXPECT_GE(matches[i].place, 2);
        }
    }
    if (b.size() == 2 + 2 * matches.size()) {
        EXPECT_EQ(Param(b.back(), "status"), "start");
        EXPECT_EQ(Param(b.back(), "progression02"), LevelText(progress.completed + 1, loaded.back()));
    }
}

}  // namespace
