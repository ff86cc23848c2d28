/*
 * Answers the cloud activity panel's questions from plain values, with no window involved. Labels
 * and message keys come from small constant tables. A query's path is put together from names that
 * are checked one by one, and the result is then compared with the save folder after links are
 * resolved, so that neither a name nor a link can lead outside it.
 */
#include "mainwindow/cloud/CloudActivityRules.h"

#include "Common/ServerType.h"
#include "model/TAdmProject.h"

#include <QDir>
#include <QFileInfo>

namespace {

struct CloudActivityTypeLabel
{
    int serverType;
    const char *label;
};

// Matched by the serverType value and not by position, so the order of entries is free.
const CloudActivityTypeLabel kCloudActivityTypeLabels[] = {
    {1, "MySQL Connection"},  {2, "PostgreSQL Connection"}, {3, "Oracle Connection"},
    {4, "SQLite Connection"}, {5, "SQL Server Connection"}, {6, "MariaDB Connection"},
};

// Indexed by CloudActivityRemovedKind, so the order must follow that enum. Kinds start at 1, which
// leaves slot 0 null; the range check in CloudActivityRemovedMessageKey keeps it from being read.
const char *const kCloudActivityRemovedKeys[] = {nullptr, "queryremoved", "modelremoved",
                                                 "connectionremoved"};

// The path with symbolic links resolved as far as the path exists.
QString CloudActivityResolvedPath(const QString &path)
{
    QString existing = QDir::cleanPath(path);
    QString rest;
    // Moves missing trailing parts into rest until something exists. For /save/a/q.sql with only
    // /save present, existing ends as /save and rest as /a/q.sql; if /save links to /data the
    // result is /data/a/q.sql.
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(u'/');
        // No parent is left to try, so the path is only cleaned.
        if (slash <= 0)
            return QDir::cleanPath(path);
        rest = existing.mid(slash) + rest;
        existing = existing.left(slash);
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return QDir::cleanPath((canonical.isEmpty() ? existing : canonical) + rest);
}

} // namespace

QString CloudActivityServerTypeLabel(int serverType)
{
    for (const CloudActivityTypeLabel &entry : kCloudActivityTypeLabels)
        if (entry.serverType == serverType)
            return QString::fromLatin1(entry.label);
    return QStringLiteral("(Removed)");
}

QString CloudActivityRemovedMessageKey(int kind)
{
    if (kind < 1 || kind > 3)
        return QString();
    return QString::fromLatin1(kCloudActivityRemovedKeys[kind]);
}

bool IsCloudActivityPathName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           isValidCloudObjectName(name) && !name.contains(QChar(0));
}

bool CloudActivityTypeHasCatalogs(int serverType)
{
    return serverType == kServerTypePostgreSQL || serverType == kServerTypeSQLServer;
}

std::optional<QString> CloudActivityQueryPath(const QString &savepath, int serverType,
                                              const QString &catalogName, const QString &schemaName,
                                              const QString &queryName)
{
    if (savepath.isEmpty() || !IsCloudActivityPathName(queryName))
        return std::nullopt;
    QString path = savepath;
    // For server types without catalogs a catalog name is ignored, not refused.
    if (!catalogName.isEmpty() && CloudActivityTypeHasCatalogs(serverType)) {
        if (!IsCloudActivityPathName(catalogName))
            return std::nullopt;
        path += u'/' + catalogName;
    }
    if (!schemaName.isEmpty()) {
        if (!IsCloudActivityPathName(schemaName))
            return std::nullopt;
        path += u'/' + schemaName;
    }
    path += u'/' + queryName + QStringLiteral(".sql");
    // Both sides are resolved, so a save folder that is itself a link still matches. The added
    // slash keeps /save2 from passing as inside /save. The path returned is the unresolved one.
    const QString folder = CloudActivityResolvedPath(savepath);
    if (!CloudActivityResolvedPath(path).startsWith(folder + u'/'))
        return std::nullopt;
    return path;
}
