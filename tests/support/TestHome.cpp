#include "support/TestHome.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>

namespace korvane::test {
namespace {

std::string g_home;

void RemoveHome()
{
    if (!g_home.empty() && std::getenv("KORVANE_KEEP_TEST_HOME") == nullptr) {
        std::error_code ec;
        std::filesystem::remove_all(g_home, ec);
    }
}

std::string MakeFolder(const std::string &path)
{
    std::filesystem::create_directories(path);
    ::chmod(path.c_str(), 0700);
    return path;
}

} // namespace

void IsolateHome()
{
    if (!g_home.empty())
        return;
    std::string pattern = (std::filesystem::temp_directory_path() / "korvane-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary home folder");
    g_home = pattern;
    std::atexit(RemoveHome);
    ::setenv("HOME", g_home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", MakeFolder(g_home + "/.config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", MakeFolder(g_home + "/.local/share").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", MakeFolder(g_home + "/.cache").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", MakeFolder(g_home + "/.run").c_str(), 1);
    // A Secret Service of the real session must not be reached from tests.
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // A test run by hand from the build folder finds its files as under ctest.
    ::setenv("KORVANE_SOURCE_DIR", KORVANE_TEST_SOURCE_DIR, 0);
    ::setenv("KORVANE_BINARY_DIR", KORVANE_TEST_BINARY_DIR, 0);
}

const std::string &TestHomePath()
{
    return g_home;
}

std::string SourceDir()
{
    const char *dir = std::getenv("KORVANE_SOURCE_DIR");
    return dir ? dir : ".";
}

std::string BinaryDir()
{
    const char *dir = std::getenv("KORVANE_BINARY_DIR");
    return dir ? dir : ".";
}

} // namespace korvane::test
