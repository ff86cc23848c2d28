/*
 * Reads and writes the user defaults and works out the program's folders, creating them on first
 * use. The folders for the server types and the data shaper lie below the company folder, whose
 * lookup also moves an older folder to the current name and narrows its permissions. A folder
 * getter therefore touches the disk, and failures are logged while the path is still returned.
 */
#include "app/ApplicationFolders.h"

#include "app/PlistManager.h"
#include "platform/MainBundle.h"
#include "platform/StandardPaths.h"
#include "platform/SystemLog.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

QString EnsureFolder(const QString &path)
{
    if (!QFileInfo::exists(path))
        CreateDirectories(path);
    return path;
}

} // namespace

// The first argument is ignored.
QVariant GetUserDefaultValue(int, const QString &key)
{
    return UserDefaults::standard().value(key);
}

void SetUserDefaultValue(const QString &key, const QVariant &value)
{
    UserDefaults::standard().setValue(key, value);
}

// A failed write is only logged, so callers cannot tell that their change did not reach the disk.
void SynchronizeUserDefault()
{
    if (!UserDefaults::standard().synchronize())
        SystemLog(
            QStringLiteral("cannot write the user defaults %1").arg(UserDefaults::standard().filePath()));
}

QVariantMap GetPreferencesDictionary()
{
    return GetUserDefaultValue(0, QStringLiteral("preferences")).toMap();
}

// Replaces the whole dictionary and writes it out at once. To change one entry, start from
// GetPreferencesDictionary, or the other entries are lost.
void StorePreferencesDictionary(const QVariantMap &preferences)
{
    SetUserDefaultValue(QStringLiteral("preferences"), preferences);
    SynchronizeUserDefault();
}

// A value in this program's own preferences wins and is returned whatever its type. Only the
// fallback, the defaults domain of the server type's application, is filtered by kind: 1 a map or
// list, 2 text, 3 a list. A value of another type gives an invalid QVariant.
QVariant GetUserDefaultValueByServerType(int serverType, int kind, const QString &key)
{
    const QVariant stored = GetUserDefaultValueFromPreferenceByServerType(serverType, key);
    if (stored.isValid())
        return stored;
    const QString appId = AppIDByServerType(serverType);
    if (appId.isNull())
        return {};
    const QVariant value = UserDefaults::persistentDomain(appId).value(key);
    const int type = value.typeId();
    switch (kind) {
    case 1:
        return type == QMetaType::QVariantMap || type == QMetaType::QVariantList ? value : QVariant();
    case 2:
        if (type == QMetaType::QString)
            return value;
        // Tested before the numbers because QVariant would turn a bool into "true" or "false";
        // here true gives "1", while the number 42 gives "42".
        if (type == QMetaType::Bool)
            return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        if (type == QMetaType::LongLong || type == QMetaType::Double || type == QMetaType::Int)
            return value.toString();
        return {};
    case 3:
        return type == QMetaType::QVariantList ? value : QVariant();
    default:
        return {};
    }
}

QString CompanyApplicationSupportFolder()
{
    const QString support = UserApplicationSupportFolder();
    if (support.isEmpty())
        return {};
    // Created first with default permissions, so that the rename below has its parent and the 0700
    // further down applies to the company folder alone.
    CreateDirectories(support);
    const QString company = support + u'/' + QLatin1String(KORVANE_Company_Name);
    const QString old = support + QStringLiteral("/Korvane");
    // Must run before the company folder is created, since the old one is moved only while the new
    // name is free.
    if (!QFileInfo::exists(company) && QFileInfo(old).isDir()) {
        if (::rename(QFile::encodeName(old).constData(), QFile::encodeName(company).constData()) != 0) {
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            SystemLog(QStringLiteral("error when migrating ~/Library/Application Support/Korvane to "
                                     "~/Library/Application Support/%1: %2")
                          .arg(QLatin1String(KORVANE_Company_Name), reason));
        }
    }
    // The folder holds the settings with their password blobs: its owner's alone, also when an
    // earlier version made it readable by others.
    if (!QFileInfo::exists(company))
        CreateDirectories(company, 0700);
    struct stat st
    {
    };
    const QByteArray native = QFile::encodeName(company);
    // Mode 0755 has 055 set for group and others, so it becomes 0700; 0700 itself is left alone.
    // lstat does not follow links, so a symbolic link in this place is not changed.
    if (::lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 077) != 0)
        ::chmod(native.constData(), st.st_mode & 0700);
    return company;
}

QString KorvaneApplicationSupportFolder()
{
    return KorvaneApplicationSupportFolderByServerType(kServerTypeOracle);
}

QString KorvaneApplicationSupportFolderByServerType(int serverType)
{
    return EnsureFolder(CompanyApplicationSupportFolder() + u'/' + AppFolderNameByServerType(serverType));
}

QString KorvaneDataShaperApplicationSupportFolder()
{
    return EnsureFolder(CompanyApplicationSupportFolder() + QStringLiteral("/Korvane Data Shaper"));
}

QString KorvaneCachesFolder()
{
    const QString caches = UserCachesFolder();
    return EnsureFolder((caches.isEmpty() ? QString() : caches + u'/') + MainBundle::identifier());
}

// Creates the missing folders of a path from the top: "/a/b/c" is tried as "/a", "/a/b", "/a/b/c".
// Existing parts keep their permissions. The first failure is logged and ends the walk, leaving
// the folders made so far; an empty path returns true.
bool CreateDirectories(const QString &path, int permissions)
{
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    QString current = path.startsWith(u'/') ? QStringLiteral("/") : QString();
    for (const QString &part : parts) {
        current += part;
        const QByteArray native = QFile::encodeName(current);
        struct stat st
        {
        };
        if (::lstat(native.constData(), &st) != 0) {
            const mode_t mode = permissions >= 0 ? mode_t(permissions) : 0777;
            if (::mkdir(native.constData(), mode) != 0) {
                SystemLog(QStringLiteral("create directory error: %1: %2")
                              .arg(current, QString::fromLocal8Bit(strerror(errno))));
                return false;
            }
            // mkdir reduces the mode by the umask, so explicit permissions are set again exactly.
            // With a negative value the 0777 less the umask stays.
            if (permissions >= 0)
                ::chmod(native.constData(), mode);
        }
        current += u'/';
    }
    return true;
}
