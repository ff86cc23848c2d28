#include "support/TestHome.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>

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

// Stands still when its parent asks, so the hang report can be seen.
TEST(HangReport, StandsStillWhenAsked)
{
    if (std::getenv("KORVANE_STAND_STILL") == nullptr)
        GTEST_SKIP() << "run by HangReport.NamesTheRunningTestAndPrintsTheStacks";
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

// A program still running at its deadline names the test and shows where each thread stands, and
// fails, before ctest would kill it with nothing but "Timeout".
TEST(HangReport, NamesTheRunningTestAndPrintsTheStacks)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "KORVANE_STAND_STILL=1 KORVANE_TEST_DEADLINE=1 '" + self +
                                "' --gtest_filter=HangReport.StandsStillWhenAsked 2>&1; echo \"status $?\"";
    FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), n);
    pclose(pipe);
    EXPECT_NE(output.find("hang report: the program is still running at its deadline, in "
                          "HangReport.StandsStillWhenAsked"),
              std::string::npos)
        << output;
    // The stacks: the standing test's own frame among them, with its file (g++ at -g1 names the
    // frame only "TestBody", clang in full).
    size_t frame = output.find("StandsStillWhenAsked_Test::TestBody");
    if (frame == std::string::npos)
        frame = output.find("TestBody () at ");
    ASSERT_NE(frame, std::string::npos) << output;
    EXPECT_NE(output.find("TestHomeTest.cpp:", frame), std::string::npos) << output;
    EXPECT_NE(output.find("status 1"), std::string::npos) << output;
}

} // namespace
