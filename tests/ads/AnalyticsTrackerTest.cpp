/*
 * Drives the static tracking calls of AnalyticsTracker and reads back what analytics service B
 * recorded. The static calls reach the service through the one live instance, so each test first
 * builds a world and then makes a tracker in it. Without an instance a call leaves no event
 * behind.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads/AdsTestWorld.h"
#include "ads/AnalyticsTracker.h"
#include "engine/platform/LocalAnalyticsB.h"

namespace Ads {
namespace {

using engine::platform::ProgressionEvent;
using engine::platform::ProgressionStatus;

class AnalyticsTrackerTest : public ads_testing::AdsTestWorld {
protected:
    const std::vector<ProgressionEvent>& progressions() const {
        return services->localAnalyticsB()->progressions();
    }
};

TEST(AnalyticsTrackerFormatTest, LevelNumbersArePaddedToFiveDigits) {
    // The padding goes by the size of the number, not by the length of the text. So -1 gets the
    // four zeros of a one-digit number in front of its sign, six characters in all, and 123456 is
    // not cut.
    const std::pair<int, const char*> cases[] = {
        {1, "00001"},   {9, "00009"},    {10, "00010"},     {99, "00099"},    {100, "00100"},
        {999, "00999"}, {1000, "01000"}, {9999, "09999"},   {10000, "10000"}, {12345, "12345"},
        {0, "00000"},   {-1, "0000-1"},  {123456, "123456"}};
    for (const auto& [number, text] : cases)
        EXPECT_EQ(AnalyticsTracker::FormatLevelNumber(number), text) << number;
}

TEST_F(AnalyticsTrackerTest, ReportsStartCompleteAndFailWithTheLevelText) {
    MakeWorld();
    AnalyticsTracker::TrackLevelStart(1, "Early");  // no tracker yet: dropped
    Make<AnalyticsTracker>("Analytics", [](AnalyticsTracker&) {});
    ASSERT_NE(AnalyticsTracker::instance(), nullptr);
    EXPECT_EQ(services->localAnalyticsB()->initializeCount(), 1);

    AnalyticsTracker::TrackLevelStart(1, "N");
    AnalyticsTracker::TrackLevelCompleted(12345, "N", 3);
    AnalyticsTracker::TrackLevelFailed(0, "N", 3, 4);
    AnalyticsTracker::TrackLevelFailed(-1, "Level05_EIGHT", 0, 7);
    const std::string version = services->deviceInfo().appVersion();
    ASSERT_FALSE(version.empty());
    // A completion carries the fixed value 1 and puts its count in the text, so 3 becomes
    // "Killed_3". A failure also passes its last argument on as the value, here 4 and 7.
    const std::vector<ProgressionEvent> expected{
        {ProgressionStatus::Start, version, "00001_N", "", std::nullopt},
        {ProgressionStatus::Complete, version, "12345_N", "Killed_3", 1},
        {ProgressionStatus::Fail, version, "00000_N", "Killed_3", 4},
        {ProgressionStatus::Fail, version, "0000-1_Level05_EIGHT", "Killed_0", 7},
    };
    EXPECT_EQ(progressions(), expected);
}

TEST_F(AnalyticsTrackerTest, LaterTrackerDestroysItselfWithoutInitialisingAgain) {
    MakeWorld();
    auto& first = Make<AnalyticsTracker>("Analytics", [](AnalyticsTracker&) {});
    Run(0.05f);
    auto& second = Make<AnalyticsTracker>("Analytics again", [](AnalyticsTracker&) {});
    EXPECT_TRUE(second.object().destroyRequested());
    EXPECT_EQ(AnalyticsTracker::instance(), &first);
    EXPECT_EQ(&first.object().scene(), &world->scenes().kept());
    Run(0.05f);
    EXPECT_EQ(services->localAnalyticsB()->initializeCount(), 1);
    AnalyticsTracker::TrackLevelCompleted(2, "B", 5);
    EXPECT_EQ(progressions().size(), 1u);

    // The world owns the services, so `services` and `progressions()` must not be used past this
    // point.
    world.reset();
    EXPECT_EQ(AnalyticsTracker::instance(), nullptr);
    AnalyticsTracker::TrackLevelStart(3, "C");  // after the tracker is gone: nothing, no crash
}

}  // namespace
}  // namespace Ads
