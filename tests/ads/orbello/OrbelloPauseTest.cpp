#include <gtest/gtest.h>

#include <chrono>

#include "ads/orbello/OrbelloFixture.h"

namespace orbello_testing {
namespace {

class OrbelloPauseTest : public OrbelloFixture {};

// The runtime's own pause and resume, as a minimised window or a phone's background makes them: a
// session of an earlier UTC day is renewed on the way back, not on the way out, and not while away.
TEST_F(OrbelloPauseTest, ResumingTheWorldRenewsASessionOfAnEarlierUtcDay) {
    using namespace std::chrono;
    auto now = sys_days{2026y / January / 5d} + 23h + 59min;
    Sdk& sdk = MakeSdk();
    sdk.SetClock([&now] { return now; });
    ASSERT_TRUE(RunUntil([&] { return sdk.IsSessionCurrent() && !sdk.IsInitializing(); }));
    ASSERT_EQ(Count("/api/StartSession"), 1u);

    world->SetPaused(true);
    world->SetPaused(false);  // the same day: nothing to renew
    Advance(2.0f);
    EXPECT_EQ(Count("/api/StartSession"), 1u);

    world->SetPaused(true);
    now += 2min;  // midnight passes while the app is away
    EXPECT_FALSE(sdk.IsInitializing()) << "going away starts nothing";
    Advance(2.0f);
    EXPECT_EQ(Count("/api/StartSession"), 1u);

    world->SetPaused(false);
    ASSERT_TRUE(RunUntil([&] { return Count("/api/StartSession") == 2u && sdk.IsSessionCurrent(); }));
    EXPECT_EQ(Sdk::UtcDateText(sdk.sessionStartUtc), "2026-1-6");
    EXPECT_EQ(Requests("/api/StartSession")[1].Header("new-user"), "false");
}

}  // namespace
}  // namespace orbello_testing
