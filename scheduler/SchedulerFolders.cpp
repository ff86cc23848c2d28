/*
 * Works out the scheduler's folders and the path of the program it starts. The application folder
 * is built on the company folder, so an empty text from a failed step passes through both
 * functions to the caller.
 */
#include "scheduler/SchedulerFolders.h"

#include "app/servertypes/ServerTypes.h"
#include "platform/StandardPaths.h"
#include "scheduler/LogValue.h"

#include <QDir>
#include <QFileInfo>

namespace scheduler {

QString CompanyApplicationSupportFolder(const LogLine &log)
{
    const QString support = UserApplicationSupportFolder();
    if (support.isEmpty())
        return QString();
    const QString company = support + u'/' + QLatin1String(KORVANE_Company_Name);
    if (QFileInfo(company).isDir())
        return company;
    if (!QDir().mkpath(company)) {
        log(QStringLiteral("error when creating path %1: %2")
                .arg(LogValue(company), QStringLiteral("cannot create the folder")));
        return QString();
    }
    return company;
}

QString KorvaneApplicationSupportFolder(const LogLine &log)
{
    const QString company = CompanyApplicationSupportFolder(log);
    return company.isEmpty() ? QString()
                             : company + u'/' + AppFolderNameByServerType(GetServerTypeForCurrentApp());
}

QString LaunchPath(const QString &schedulerBundlePath, const QString &executableName)
{
    // cleanPath drops a trailing slash, which would otherwise count as a component:
    // /P/K.app/Contents/Library/LoginItems/S.app loses three and becomes /P/K.app/Contents, then
    // /MacOS/ and the name follow.
    QStringList parts = QDir::cleanPath(schedulerBundlePath).split(u'/');
    for (int i = 0; i < 3 && !parts.isEmpty(); ++i)
        parts.removeLast();
    return parts.join(u'/') + QStringLiteral("/MacOS/") + executableName;
}

} // namespace scheduler
