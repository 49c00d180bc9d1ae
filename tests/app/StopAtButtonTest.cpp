#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessSession.h"
#include "app/AppOptions.h"
#include "app/GameApp.h"

namespace {

int RunHeadless(std::vector<std::string> args) {
    app_testing::HeadlessSession session(1);
    args.insert(args.end(), {"--headless", "--seed", "1", "--data-dir", session.folder().string()});
    const app::ParseResult parsed = app::ParseAppOptions(args);
    EXPECT_TRUE(parsed.options) << parsed.error;
    return parsed.options ? app::GameApp(*parsed.options).Run() : -1;
}

// The screenshot script relies on both answers: a stop at the home screen's play button, and a clear
// failure when the button never shows within the run's time.
TEST(StopAtButtonTest, StopsWhenTheButtonShowsAndFailsWhenItNeverDoes) {
    EXPECT_EQ(RunHeadless({"--stop-at-button", "Play", "--seconds", "5"}), 0);
    EXPECT_EQ(RunHeadless({"--stop-at-button", "NoSuchButton", "--seconds", "1"}), 3);
}

}  // namespace
