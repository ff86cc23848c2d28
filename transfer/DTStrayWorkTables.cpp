/*
 * Finds the work tables of interrupted runs in a schema and words the log lines about them.
 */
#include "transfer/DTStrayWorkTables.h"

#include "access/SQLConnectionBase.h"

#include <QRegularExpression>

// When the read is not complete the names stay empty, so the caller has to look at the outcome
// before taking an empty list as "none left".
StrayWorkTables ReadStrayWorkTables(SQLConnectionBase &connection, const QString &schema)
{
    StrayWorkTables read;
    QVariantList rows;
    read.outcome = ReadAllRows(
        connection,
        QStringLiteral("SELECT TABLE_NAME FROM ALL_TABLES WHERE OWNER = '%1' AND TABLE_NAME LIKE 'KRV$NEW$%' "
                       "ORDER BY TABLE_NAME")
            .arg(connection.EscStr(schema)),
        RowForm::Arrays, &rows);
    if (!read.outcome.isComplete())
        return read;
    // LIKE takes "_" and "%" loosely: only the names a run gives count.
    static const QRegularExpression workName(QStringLiteral("^KRV\\$NEW\\$[0-9]+$"));
    for (const QVariant &row : rows)
        if (const QString name = row.toList().value(0).toString(); workName.match(name).hasMatch())
            read.names << name;
    return read;
}

// The three texts go in by one arg call, so a percent sign within a name is not taken for a place
// marker.
QString StrayWorkTableLine(const QString &schema, const QString &name, const QString &dropName)
{
    return QStringLiteral("Left on the target in schema %1 by an earlier run that did not end: "
                          "new table %2; drop it there with DROP TABLE %3 PURGE")
        .arg(schema, name, dropName);
}

// Takes the error's text as it is given.
QString StrayWorkTablesUnreadLine(const QString &error)
{
    return QStringLiteral("Whether an earlier run left work tables on the target could not be read: %1")
        .arg(error);
}
