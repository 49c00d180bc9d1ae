#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "HeadlessSession.h"
#include "app/MatchWatchdog.h"

namespace {

using app_testing::HeadlessSession;
using app_testing::kLevelOrder;

/// Real matches last well under two minutes of game time; one that goes on this long is stuck, with
/// nobody able to reach the last one standing or a winner that never fights on.
constexpr float kGenerousMatchSeconds = 600.0f;
/// A few seeds, each with its own falls, revives and paths; every one must end its match.
constexpr std::uint64_t kSeeds[] = {3, 11, 29};

class EveryMatchEndsTest : public testing::TestWithParam<std::string> {};

TEST_P(EveryMatchEndsTest, WithinAGenerousBoundOfGameTime) {
    const std::string& level = GetParam();
    for (std::uint64_t seed : kSeeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        HeadlessSession session(seed);
        ASSERT_TRUE(session.Start(level));
        const int limit = static_cast<int>(kGenerousMatchSeconds / HeadlessSession::kFrameSeconds);
        int frame = 0;
        for (; frame < limit && session.matches().empty(); ++frame)
            session.Frame();
        ASSERT_FALSE(session.matches().empty())
            << level << ": no end after " << kGenerousMatchSeconds << " s of game time\n"
            << app::MatchWatchdog::DescribeCharacters(session.world());
        EXPECT_EQ(session.matches().front().scene, level);
        EXPECT_TRUE(session.problems().empty()) << session.problems().front();
    }
}

std::string SceneName(const testing::TestParamInfo<std::string>& param) {
    return param.param;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, EveryMatchEndsTest, testing::ValuesIn(kLevelOrder), SceneName);

}  // namespace
