#include "designers/objects/DirectoryForm.h"

#include "model/format/FormatIdent.h"

int DirectoryChangeStatus(bool modified, const QString &loadedPath, const QString &typedPath)
{
    return modified && loadedPath != typedPath ? 2 : 0;
}

QString DirectoryCreateStatement(const QString &name, const QString &path, const FormatContext *connection)
{
    return QStringLiteral("CREATE OR REPLACE DIRECTORY %1 AS %2")
        .arg(FormatIdent(name, connection), FormatValue(path, connection));
}

QString DirectoryPathQuery(const QString &name, const FormatContext *connection)
{
    return QStringLiteral("SELECT DIRECTORY_PATH FROM SYS.ALL_DIRECTORIES WHERE DIRECTORY_NAME = %1")
        .arg(FormatValue(name, connection));
}

QString DirectoryTitle(const QString &name, const QString &untitled, const QString &serverName)
{
    return QStringLiteral("%1 @%2").arg(name.isEmpty() ? untitled : name,
                                        QStringLiteral(" (%1)").arg(serverName));
}
