/*
 * Plays two headless matches under a seed and keeps what the run left behind as a comparable
 * record. Two runs of seed 1 must agree in summaries, store and events, while seed 2 must give
 * other summaries.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "HeadlessSession.h"

namespace {

using app_testing::HeadlessSession;

// By the end of the second match the level order, the store and the analytics have all moved on.
constexpr int kMatches = 2;

struct RunRecord {
    std::vector<std::string> summaries;
    app_testing::StoreContents store;
    std::vector<std::string> levelEvents;  ///< analytics A's events with their parameters, without times
};

RunRecord Play(std::uint64_t seed) {
    HeadlessSession session(seed);
    RunRecord run;
    // `ADD_FAILURE` stands in for `ASSERT_TRUE`, which cannot be used in a function that returns a
    // value. The caller then gets an empty record.
    if (!session.Start() || !session.PlayMatches(kMatches)) {
        ADD_FAILURE() << "seed " << seed << ": the run did not finish its matches";
        return run;
    }
    // Stopping writes the analytics files, so it precedes both reads; `matches()` still answers
    // from the copy `Stop` keeps.
    session.Stop();
    for (const app::MatchSummary& m : session.matches()) {
        char line[200];
        std::snprintf(line, sizeof line, "%d %s %d place %d victims %d frames %d %.4f s", m.number,
                      m.scene.c_str(), m.won ? 1 : 0, m.place, m.victims, m.frames,
                      static_cast<double>(m.seconds));
        run.summaries.emplace_back(line);
    }
    run.store = session.ReadStore();
    for (const auto& record : session.ReadAnalytics("analytics-a.jsonl")) {
        std::string text = record.event;
        for (const auto& [name, value] : record.parameters)
            text += " " + name + "=" + value;
        run.levelEvents.push_back(text);
    }
    return run;
}

TEST(HeadlessDeterminismTest, TheSeedDecidesTheWholeRun) {
    const RunRecord first = Play(1);
    const RunRecord again = Play(1);
    const RunRecord other = Play(2);
    // Two failed runs would give equal empty records, so the count is checked before the
    // comparisons.
    ASSERT_EQ(first.summaries.size(), static_cast<std::size_t>(kMatches));
    EXPECT_EQ(first.summaries, again.summaries);
    EXPECT_EQ(first.store, again.store);
    EXPECT_EQ(first.levelEvents, again.levelEvents);
    EXPECT_FALSE(first.store.empty());
    EXPECT_NE(first.summaries, other.summaries) << "another seed plays other matches";
}

}  // namespace
