/*
 * Checks how command line arguments become options, and the exact message given when they are
 * refused. A parse yields either options or an error text, so the tests look at the options first
 * and print the error if they are absent. Refusals are table cases run through one parameterized
 * test, which serves both single bad arguments and combinations that do not fit together.
 */
#include <gtest/gtest.h>

#include "app/AppOptions.h"

namespace {

TEST(AppOptionsTest, ReadsFlagsAndValuesInBothForms) {
    const auto parsed = app::ParseAppOptions(
        {"--headless", "--seed", "42", "--frames=300", "--data-dir", "/tmp/x", "--verbose"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_TRUE(parsed.options->headless);
    // Recorded apart from the value, so a seed given by the user can be told from a default one.
    EXPECT_TRUE(parsed.options->seedGiven);
    EXPECT_EQ(parsed.options->seed, 42u);
    EXPECT_EQ(parsed.options->frames, 300);
    EXPECT_EQ(parsed.options->dataDir, "/tmp/x");
    EXPECT_TRUE(parsed.options->verbose);
}

TEST(AppOptionsTest, KeepsGameAndDeviceOptionsForLaterChecks) {
    const auto parsed =
        app::ParseAppOptions({"--level", "Level05_EIGHT", "--ads-fill=0", "--platform", "android",
                              "--autopilot", "--nav-debug", "--stop-at-button", "Continue"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->level, "Level05_EIGHT");
    EXPECT_TRUE(parsed.options->autopilot);
    EXPECT_TRUE(parsed.options->navDebug);
    EXPECT_EQ(parsed.options->stopAtButton, "Continue");
    // The device services check these values themselves, in the order given.
    using Option = std::pair<std::string, std::string>;
    // Both spellings end up as the same kind of pair: "--ads-fill=0" is split at the equals sign.
    // The whole list is compared, so the order counts and no game option may slip in.
    EXPECT_EQ(parsed.options->platformOptions,
              (std::vector<Option>{{"--ads-fill", "0"}, {"--platform", "android"}}));
}

// The error is compared as a whole, so changing a message's wording means changing its case here.
struct BadCase {
    std::vector<std::string> args;
    std::string error;
};

class AppOptionsErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(AppOptionsErrorTest, RefusesWithAReason) {
    const auto parsed = app::ParseAppOptions(GetParam().args);
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.error, GetParam().error);
}

// A number must use up its whole text, which rules out "1.5x". A flag takes no value, so
// "--headless=1" is unknown as a whole.
INSTANTIATE_TEST_SUITE_P(Bad, AppOptionsErrorTest,
                         ::testing::Values(BadCase{{"--fly"}, "unknown option: --fly"},
                                           BadCase{{"--seed"}, "--seed needs a value"},
                                           BadCase{{"--frames", "ten"}, "bad value for --frames: ten"},
                                           BadCase{{"--frames=-3"}, "bad value for --frames: -3"},
                                           BadCase{{"--seconds", "1.5x"}, "bad value for --seconds: 1.5x"},
                                           BadCase{{"--headless=1"}, "unknown option: --headless=1"}));

// A screenshot is a window's last frame: a headless run has none, a run without a stop never ends.
INSTANTIATE_TEST_SUITE_P(
    Screenshot, AppOptionsErrorTest,
    ::testing::Values(
        BadCase{{"--headless", "--frames", "5", "--screenshot", "a.png"},
                "--screenshot needs a window: it cannot be used with --headless (draw off screen "
                "with SDL_VIDEODRIVER=offscreen instead)"},
        BadCase{{"--screenshot", "a.png"},
                "--screenshot needs a stop: add --frames N, --seconds S or --stop-at-button NAME"},
        BadCase{{"--screenshot=a.png", "--autopilot", "--matches", "1"},
                "--screenshot needs a stop: add --frames N, --seconds S or --stop-at-button NAME"}));

TEST(AppOptionsTest, AScreenshotWithAStopAndAFontAreTaken) {
    // Each entry is one way to end a run, and any of the three is enough for a screenshot.
    for (const auto& stop : std::vector<std::vector<std::string>>{
             {"--frames", "3"}, {"--seconds", "1"}, {"--autopilot", "--stop-at-button", "Continue"}}) {
        std::vector<std::string> args{"--screenshot", "a.png", "--font", "DejaVu Sans"};
        // The stop comes after --screenshot, so the parser can judge the combination only once it
        // has read all arguments.
        args.insert(args.end(), stop.begin(), stop.end());
        const auto parsed = app::ParseAppOptions(args);
        ASSERT_TRUE(parsed.options) << parsed.error;
        EXPECT_EQ(parsed.options->font, "DejaVu Sans");
    }
}

}  // namespace
