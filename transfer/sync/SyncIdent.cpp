#include "transfer/sync/SyncIdent.h"

#include "Common/ServerType.h"
#include "model/format/FormatIdent.h"
#include "model/format/NonFlattenPath.h"

QString SyncIdent(const QString &name, const FormatContext *connection)
{
    const int type = connection ? connection->serverType() : 0;
    if (IsMySQLFamily(type))
        return QLatin1Char('`') + QString(name).replace(QLatin1String("`"), QLatin1String("``")) +
               QLatin1Char('`');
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
    QString line;
    line.reserve(name.size());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u == u'\n')
            line += QLatin1String("\\n");
        else if (u == u'\r')
            line += QLatin1String("\\r");
        else if (u == u'\t')
            line += QLatin1String("\\t");
        else if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029)
            line += QStringLiteral("\\u%1").arg(unsigned(u), 4, 16, QLatin1Char('0'));
        else
            line += c;
    }
    return line;
}
