#include "support/TestHome.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(TestHome, EveryUserFolderLivesInTheTemporaryHome)
{
    const std::string home = korvane::test::TestHomePath();
    ASSERT_FALSE(home.empty());
    EXPECT_EQ(std::string(std::getenv("HOME")), home);
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const char *value = std::getenv(name);
        ASSERT_NE(value, nullptr) << name;
        EXPECT_EQ(std::string(value).rfind(home, 0), 0u) << name << " = " << value;
        EXPECT_TRUE(std::filesystem::is_directory(value)) << name;
    }
}

TEST(TestHome, SourceAndBuildFoldersAreKnown)
{
    EXPECT_TRUE(std::filesystem::is_regular_file(korvane::test::SourceDir() + "/tests/support/TestHome.cpp"))
        << korvane::test::SourceDir();
    EXPECT_TRUE(std::filesystem::is_regular_file(korvane::test::BinaryDir() + "/CMakeCache.txt"))
        << korvane::test::BinaryDir();
}

// Run by hand from elsewhere, without the variables ctest sets, a test finds the same folders.
TEST(TestHome, ARunByHandFindsTheFoldersItself)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "cd / && env -u KORVANE_SOURCE_DIR -u KORVANE_BINARY_DIR '" + self +
                                "' --gtest_filter=TestHome.SourceAndBuildFoldersAreKnown >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

} // namespace
