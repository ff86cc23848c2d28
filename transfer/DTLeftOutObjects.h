#pragma once

// The objects of an Oracle schema that a transfer of the whole schema leaves out because it writes
// no statements for their kind (packages, object types, synonyms, ...). Parts that come with an
// object the transfer writes (indexes, large-object segments, triggers, partitions) are not listed.

#include "access/RowReader.h"

#include <QList>
#include <QString>

class SQLConnection;

struct DTLeftOutObject
{
    QString type; // as the dictionary names it: "PACKAGE", "TYPE BODY", ...
    QString name;
};

// Read on the connection; *outcome tells whether the list is whole.
QList<DTLeftOutObject> OracleObjectsOfKindsNotTransferred(SQLConnection &connection, const QString &schema,
                                                          RowsOutcome *outcome);
