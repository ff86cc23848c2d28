/*
 * Checks how the data, cache and config folders follow from HOME and the XDG variables, while
 * guards put the process environment back for later tests.
 */
#include "platform/StandardPaths.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Restores an environment variable when the scope ends.
class EnvGuard
{
public:
    explicit EnvGuard(const char *name) : m_name(name)
    {
        if (const char *v = std::getenv(name))
            m_old = v, m_had = true;
    }
    ~EnvGuard()
    {
        if (m_had)
            ::setenv(m_name, m_old.c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // Kept as a pointer, not copied, so the name must outlive the guard, as string literals do.
    const char *m_name;
    std::string m_old;
    // Tells an unset variable from one set to an empty string, which m_old alone cannot.
    bool m_had = false;
};

TEST(StandardPaths, FollowXdgRules)
{
    EnvGuard home("HOME"), data("XDG_DATA_HOME"), cache("XDG_CACHE_HOME"), config("XDG_CONFIG_HOME");
    ::setenv("HOME", "/h", 1);
    ::setenv("XDG_DATA_HOME", "/d", 1);
    ::setenv("XDG_CACHE_HOME", "relative/is/ignored", 1);
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(UserApplicationSupportFolder(), QString("/d"));
    EXPECT_EQ(UserCachesFolder(), QString("/h/.cache"));
    EXPECT_EQ(UserConfigFolder(), QString("/h/.config"));

    ::unsetenv("HOME");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(UserApplicationSupportFolder(), QString());
}

} // namespace
