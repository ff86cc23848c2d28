#pragma once

// The work tables a transfer makes beside a target table (KRV$NEW$n) that a run killed before its end
// left in the schema. The run names them at its end; the transfer window names them as soon as it
// reaches the target, so that a user learns of them before the next run.

#include "access/RowReader.h"

#include <QString>
#include <QStringList>

class SQLConnectionBase;

struct StrayWorkTables
{
    RowsOutcome outcome = RowsOutcome::allRows(0);
    QStringList names; // in name order; only when the read was whole
};

// Reads the schema's tables of a work table's name on the connection (on the caller's thread).
StrayWorkTables ReadStrayWorkTables(SQLConnectionBase &connection, const QString &schema);
// The log's line for one of them; dropName is the name the DROP statement gives it.
QString StrayWorkTableLine(const QString &schema, const QString &name, const QString &dropName);
// The log's line for a read that failed.
QString StrayWorkTablesUnreadLine(const QString &error);
