/*
 * Quotes names for the statements of synchronisation by the server type of the connection, and
 * prepares names for log lines.
 */
#include "transfer/sync/SyncIdent.h"

#include "Common/ServerType.h"
#include "model/format/FormatIdent.h"
#include "model/format/NonFlattenPath.h"
#include "platform/StringEncoding.h"

QString SyncIdent(const QString &name, const FormatContext *connection)
{
    const int type = connection ? connection->serverType() : 0;
    // The name a`b becomes `a``b`, so the inner backtick does not end the identifier.
    if (IsMySQLFamily(type))
        return QLatin1Char('`') + QString(name).replace(QLatin1String("`"), QLatin1String("``")) +
               QLatin1Char('`');
    // Only the closing bracket ends such a name, so a]b becomes [a]]b].
    if (type == kServerTypeSQLServer)
        return QLatin1Char('[') + QString(name).replace(QLatin1String("]"), QLatin1String("]]")) +
               QLatin1Char(']');
    return FormatIdent(name, connection);
}

QString SyncIdent2(const NonFlattenPath &path, const FormatContext *connection)
{
    QStringList quoted;
    for (const QString &component : path.pathComponents())
        quoted.append(SyncIdent(component, connection));
    return quoted.join(QLatin1Char('.'));
}

QString OneLineName(const QString &name)
{
    return EscapedControlCharacters(name);
}
