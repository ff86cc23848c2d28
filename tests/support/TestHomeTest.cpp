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

} // namespace
