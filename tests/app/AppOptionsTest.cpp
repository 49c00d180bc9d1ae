#include <gtest/gtest.h>

#include "app/AppOptions.h"

namespace {

TEST(AppOptionsTest, ReadsFlagsAndValuesInBothForms) {
    const auto parsed = app::ParseAppOptions(
        {"--headless", "--seed", "42", "--frames=300", "--data-dir", "/tmp/x", "--verbose"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_TRUE(parsed.options->headless);
    EXPECT_TRUE(parsed.options->seedGiven);
    EXPECT_EQ(parsed.options->seed, 42u);
    EXPECT_EQ(parsed.options->frames, 300);
    EXPECT_EQ(parsed.options->dataDir, "/tmp/x");
    EXPECT_TRUE(parsed.options->verbose);
}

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

INSTANTIATE_TEST_SUITE_P(Bad, AppOptionsErrorTest,
                         ::testing::Values(BadCase{{"--fly"}, "unknown option: --fly"},
                                           BadCase{{"--seed"}, "--seed needs a value"},
                                           BadCase{{"--frames", "ten"}, "bad value for --frames: ten"},
                                           BadCase{{"--frames=-3"}, "bad value for --frames: -3"},
                                           BadCase{{"--seconds", "1.5x"}, "bad value for --seconds: 1.5x"},
                                           BadCase{{"--headless=1"}, "unknown option: --headless=1"}));

}  // namespace
