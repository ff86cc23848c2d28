/*
 * Finds the user's folders from environment variables, read afresh at each call; the config, data
 * and cache folders share one lookup with a fallback below HOME.
 */
#include "platform/StandardPaths.h"

#include <QFile>
#include <cstdlib>

namespace {

QString FromEnvironment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? QFile::decodeName(value) : QString();
}

// XDG: a relative value is invalid and must be ignored.
QString XdgFolder(const char *variable, const char *fallbackBelowHome)
{
    const QString value = FromEnvironment(variable);
    // With XDG_CACHE_HOME "cache" and HOME "/home/u", the relative value is passed over and the
    // answer is "/home/u/.cache".
    if (value.startsWith(u'/'))
        return value;
    const QString home = UserHomeFolder();
    return home.isEmpty() ? QString() : home + u'/' + QLatin1String(fallbackBelowHome);
}

} // namespace

QString UserHomeFolder()
{
    return FromEnvironment("HOME");
}

QString UserConfigFolder()
{
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

QString UserApplicationSupportFolder()
{
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

QString UserCachesFolder()
{
    return XdgFolder("XDG_CACHE_HOME", ".cache");
}
