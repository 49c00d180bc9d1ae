/*
 * Checks that ParseAppOptions refuses sizes and run lengths outside their range with an exact
 * message, and accepts values that lie on the bounds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace app {
namespace {

TEST(AppOptionsBoundsTest, SizesAndRunLengthsBeyondTheirBoundsAreRefusedWithTheBound) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The first bad option is the one reported, so only the width is named when both sizes are too
    // large. Numbers are printed back from their parsed value: "1e30" becomes 1e+30. A value below
    // the minimum gets no bound in its message.
    const Case cases[] = {
        {{"--width", "16383", "--height", "16383"}, "bad value for --width: 16383 (at most 4096)"},
        {{"--height=4097"}, "bad value for --height: 4097 (at most 4096)"},
        {{"--seconds", "inf"}, "bad value for --seconds: inf (not a finite number)"},
        {{"--seconds", "nan"}, "bad value for --seconds: nan"},
        {{"--seconds", "1e30"}, "bad value for --seconds: 1e+30 (at most 86400)"},
        {{"--frames", "2000000000"}, "bad value for --frames: 2000000000 (at most 5184000)"},
        {{"--width", "63"}, "bad value for --width: 63"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const ParseResult parsed = ParseAppOptions(c.args);
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.error, c.error);
    }
    const ParseResult edge =
        ParseAppOptions({"--width", "4096", "--height", "64", "--seconds", "86400", "--frames", "5184000"});
    ASSERT_TRUE(edge.options) << edge.error;
    EXPECT_EQ(edge.options->width, 4096);
    // Ties the constant to the 5184000 named in the refusal above.
    EXPECT_EQ(edge.options->frames, AppOptions::kMaxFrames);
}

}  // namespace
}  // namespace app
