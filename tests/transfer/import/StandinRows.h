#pragma once

// A table's rows read back through a connection, ordered by the first column: each row's values
// joined with "|", null as "<null>"; the server's message when the query fails.

#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "platform/NullValue.h"

#include <QStringList>
#include <string>
#include <vector>

inline std::vector<std::string> StandinRows(SQLConnectionBase &c, const QString &table,
                                            const QString &columns)
{
    std::vector<std::string> found;
    std::unique_ptr<SQLResult> r = c.queryString("SELECT " + columns + " FROM " + table + " ORDER BY 1");
    if (!r)
        return {"<error: " + c.getLastErrorMessage().toStdString() + ">"};
    for (QVariant row = r->fetchRowAsArray(); row.isValid(); row = r->fetchRowAsArray()) {
        QStringList values;
        for (const QVariant &v : row.toList())
            values.append(IsNullValue(v) ? QStringLiteral("<null>") : v.toString());
        found.push_back(values.join('|').toStdString());
    }
    r->fetchIsOver();
    return found;
}
