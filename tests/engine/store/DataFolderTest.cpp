/*
 * Runs the folder lookup once per table row, passing the override, the two environment values and
 * the account's home as plain arguments, so no row depends on the machine's own environment. The
 * rows fix the order of precedence: an override is returned as given, then come an absolute XDG
 * folder, the home variable, the account's home and at last a relative folder name.
 */
#include "engine/store/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace engine {
namespace {

struct DataFolderCase {
    const char* name;
    std::filesystem::path overrideFolder;
    // Null stands for a variable that is not set, "" for one set to nothing; the rows expect both
    // to fall through to the next source.
    const char* xdgDataHome;
    const char* home;
    const char* accountHome;  ///< the passwd entry's home folder
    std::filesystem::path expected;
};

class DataFolderTest : public ::testing::TestWithParam<DataFolderCase> {};

TEST_P(DataFolderTest, ResolvesByPrecedence) {
    const DataFolderCase& c = GetParam();
    EXPECT_EQ(ResolveDataFolder(c.overrideFolder, c.xdgDataHome, c.home, c.accountHome), c.expected);
}

// The game's folder name is appended to each source except the override: "/xdg" gives
// "/xdg/tumble-isles", while the override "saves" stays "saves", relative as it is.
INSTANTIATE_TEST_SUITE_P(
    Rules, DataFolderTest,
    ::testing::Values(
        DataFolderCase{"OverrideWinsOverEverything", "/saves/here", "/xdg", "/home/ada", "/home/pw",
                       "/saves/here"},
        DataFolderCase{"RelativeOverrideIsKept", "saves", "/xdg", "/home/ada", "/home/pw", "saves"},
        DataFolderCase{"XdgDataHome", {}, "/xdg", "/home/ada", "/home/pw", "/xdg/tumble-isles"},
        DataFolderCase{"RelativeXdgIsIgnored",
                       {},
                       "xdg",
                       "/home/ada",
                       "/home/pw",
                       "/home/ada/.local/share/tumble-isles"},
        DataFolderCase{
            "EmptyXdgIsIgnored", {}, "", "/home/ada", "/home/pw", "/home/ada/.local/share/tumble-isles"},
        DataFolderCase{
            "HomeWhenNoXdg", {}, nullptr, "/home/ada", "/home/pw", "/home/ada/.local/share/tumble-isles"},
        DataFolderCase{"AccountHomeWhenNoVariable",
                       {},
                       nullptr,
                       nullptr,
                       "/home/pw",
                       "/home/pw/.local/share/tumble-isles"},
        DataFolderCase{
            "AccountHomeWhenHomeIsEmpty", {}, "", "", "/home/pw", "/home/pw/.local/share/tumble-isles"},
        DataFolderCase{"WorkingFolderAsLastResort", {}, nullptr, "", "", "tumble-isles"},
        DataFolderCase{"NothingSetAtAll", {}, nullptr, nullptr, nullptr, "tumble-isles"}),
    [](const ::testing::TestParamInfo<DataFolderCase>& testInfo) {
        return std::string(testInfo.param.name);
    });

}  // namespace
}  // namespace engine
