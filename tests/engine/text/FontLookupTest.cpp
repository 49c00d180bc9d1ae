/*
 * Checks how a font request becomes a usable file: an empty request brings the default candidates
 * in order of preference, while a named one stands alone and leaves a reason when it fails. The
 * default file must also load as an atlas, which ties the lookup to its real use.
 */
#include "engine/text/FontLookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/text/FontAtlas.h"

namespace {

using engine::FontLookup;

TEST(FontLookupTest, TheDefaultIsDejaVuSansFoundThroughFontconfig) {
    const auto candidates = FontLookup::Candidates("");
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0].asked, "DejaVu Sans");
    EXPECT_EQ(std::filesystem::path(candidates[0].file).filename(), "DejaVuSans.ttf");
    EXPECT_EQ(candidates[1].asked, "sans-serif");
    std::string tried;
    const std::string file = FontLookup::FindUsable("", tried);
    EXPECT_EQ(file, candidates[0].file);
    EXPECT_EQ(tried, "");
    EXPECT_NE(engine::FontAtlas::Load(file), nullptr);
}

TEST(FontLookupTest, ANamedFontIsTheOnlyOneTriedAndEachFailureSaysWhy) {
    struct Case {
        const char* requested;
        const char* tried;  // empty: found
    };
    const Case cases[] = {
        {"DejaVu Sans:bold", ""},
        {"monospace", ""},
        {"/no/such/font.ttf", "\"/no/such/font.ttf\" (cannot open font file '/no/such/font.ttf')"},
        {"/", "\"/\" (cannot open font file '/')"},
        {TI_ASSETS_DIR "/resources/GameSettings.json",
         "\"" TI_ASSETS_DIR "/resources/GameSettings.json\" (font file '" TI_ASSETS_DIR
         "/resources/GameSettings.json': not a TrueType font)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        // A fresh string for each case keeps one failure's reason out of the next comparison.
        std::string tried;
        const std::string file = FontLookup::FindUsable(c.requested, tried);
        EXPECT_EQ(tried, c.tried);
        // File and reason exclude each other: "monospace" gives a file and no reason, "/" a reason
        // and no file.
        EXPECT_EQ(file.empty(), *c.tried != '\0') << file;
    }
}

}  // namespace
