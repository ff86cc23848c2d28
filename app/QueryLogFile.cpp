#include "app/QueryLogFile.h"

#include "app/ApplicationFolders.h"
#include "app/PreferenceDefaults.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FILE *g_hQueryLogFile = nullptr;
bool g_logQuery = false;

namespace {

// "QueryLogClearsOnLaunch" as read at the start; only the first program that opens a window acts on it.
bool s_clearOnLaunch = false;

// An existing file opened for appending: every write lands at the file's end as it is then, also after
// another program (or the user) emptied it. nullptr for a missing or forbidden file.
FILE *OpenForAppending(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    FILE *file = ::fdopen(fd, "a");
    if (!file)
        ::close(fd);
    return file;
}

// The text form of a stored value, as its description would print it.
QString TextForm(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}

} // namespace

QString DefaultQueryLogPath()
{
    return KorvaneApplicationSupportFolder() + QStringLiteral("/QueryExec.log");
}

QString DefaultCommandLineLogPath()
{
    return KorvaneApplicationSupportFolder() + QStringLiteral("/CmdLineJob.log");
}

void OpenQueryLog()
{
    QVariantMap preferences = GetPreferencesDictionary();
    const QVariant storedPath = preferences.value(QStringLiteral("QueryLogPath"));
    const QString path = storedPath.isValid() ? storedPath.toString() : DefaultQueryLogPath();

    const QVariant clearValue = preferences.value(QStringLiteral("QueryLogClearsOnLaunch"));
    bool clear = clearValue.isValid() && TextForm(clearValue) == QLatin1String("1");
    const QVariant logValue = preferences.value(QStringLiteral("LogQueries"));
    g_logQuery = logValue.isValid() ? TextForm(logValue) == QLatin1String("1")
                                    : PreferenceFlag(preferences, "LogQueries");

    if (g_logQuery && !QFileInfo::exists(path)) {
        if (CreateDirectories(QFileInfo(path).absolutePath())) {
            QFile created(path);
            if (created.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                !clearValue.isValid())
                clear = true;
        }
    }

    const auto storeDefault = [&preferences](const QString &key, qint64 value) {
        preferences.insert(key, value);
        StorePreferencesDictionary(preferences);
    };
    if (!clearValue.isValid())
        storeDefault(QStringLiteral("QueryLogClearsOnLaunch"), clear ? 1 : 0);
    if (!logValue.isValid())
        storeDefault(QStringLiteral("LogQueries"), g_logQuery ? 1 : 0);
    if (!preferences.contains(QStringLiteral("LogBatchJob")))
        storeDefault(QStringLiteral("LogBatchJob"), PreferenceFlag(preferences, "LogBatchJob") ? 1 : 0);

    FILE *file = OpenForAppending(path);
    if (!file)
        file = std::fopen("/dev/null", "w");
    g_hQueryLogFile = file;
    if (!file)
        return;
    // The log holds every statement run: its owner's alone, also a file an earlier version made.
    struct stat st
    {
    };
    if (::fstat(::fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        (st.st_mode & 077) != 0)
        ::fchmod(::fileno(file), st.st_mode & 0700);
    s_clearOnLaunch = clear;
}

void ClearQueryLogOnLaunch()
{
    if (!s_clearOnLaunch || !g_hQueryLogFile)
        return;
    s_clearOnLaunch = false;
    struct stat st
    {
    };
    if (::fstat(::fileno(g_hQueryLogFile), &st) == 0 && S_ISREG(st.st_mode))
        (void)::ftruncate(::fileno(g_hQueryLogFile), 0);
}

void CloseQueryLog()
{
    if (!g_hQueryLogFile)
        return;
    std::fputc('\n', g_hQueryLogFile);
    std::fclose(g_hQueryLogFile);
    g_hQueryLogFile = nullptr;
}
