#include "engine/store/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace engine {
namespace {

struct DataFolderCase {
    const char* name;
    std::filesystem::path overrideFolder;
    const char* xdgDataHome;
    const char* home;
    std::filesystem::path expected;
};

class DataFolderTest : public ::testing::TestWithParam<DataFolderCase> {};

TEST_P(DataFolderTest, ResolvesByPrecedence) {
    const DataFolderCase& c = GetParam();
    EXPECT_EQ(ResolveDataFolder(c.overrideFolder, c.xdgDataHome, c.home), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DataFolderTest,
    ::testing::Values(
        DataFolderCase{"OverrideWinsOverEverything", "/saves/here", "/xdg", "/home/ada", "/saves/here"},
        DataFolderCase{"RelativeOverrideIsKept", "saves", "/xdg", "/home/ada", "saves"},
        DataFolderCase{"XdgDataHome", {}, "/xdg", "/home/ada", "/xdg/tumble-isles"},
        DataFolderCase{"RelativeXdgIsIgnored", {}, "xdg", "/home/ada", "/home/ada/.local/share/tumble-isles"},
        DataFolderCase{"EmptyXdgIsIgnored", {}, "", "/home/ada", "/home/ada/.local/share/tumble-isles"},
        DataFolderCase{"HomeWhenNoXdg", {}, nullptr, "/home/ada", "/home/ada/.local/share/tumble-isles"},
        DataFolderCase{"WorkingFolderAsLastResort", {}, nullptr, "", "tumble-isles"},
        DataFolderCase{"NothingSetAtAll", {}, nullptr, nullptr, "tumble-isles"}),
    [](const ::testing::TestParamInfo<DataFolderCase>& testInfo) {
        return std::string(testInfo.param.name);
    });

}  // namespace
}  // namespace engine
