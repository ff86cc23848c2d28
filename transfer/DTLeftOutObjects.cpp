/*
 * Asks Oracle's ALL_OBJECTS for what the schema owns outside the kinds a transfer handles, and
 * turns each row into a type and name pair.
 */
#include "transfer/DTLeftOutObjects.h"

#include "access/SQLConnection.h"
#include "model/format/FormatIdent.h"

namespace {

// The kinds a transfer writes, and those written with their table or view.
const char *const kWrittenKinds =
    "'TABLE', 'VIEW', 'PROCEDURE', 'FUNCTION', 'SEQUENCE', 'INDEX', 'LOB', 'TRIGGER'";

// NOT IN compares whole names, so TABLE PARTITION or INDEX SUBPARTITION would pass it; the LIKE
// drops them. BIN$ names belong to dropped objects in the recycle bin.
const QString kObjectsStatement =
    QStringLiteral("SELECT OBJECT_TYPE, OBJECT_NAME FROM ALL_OBJECTS WHERE OWNER = %1 AND OBJECT_TYPE NOT IN "
                   "(%2) AND OBJECT_TYPE NOT LIKE '%PARTITION%' AND OBJECT_NAME NOT LIKE 'BIN$%' "
                   "ORDER BY OBJECT_NAME, OBJECT_TYPE");

} // namespace

QList<DTLeftOutObject> OracleObjectsOfKindsNotTransferred(SQLConnection &connection, const QString &schema,
                                                          RowsOutcome *outcome)
{
    QVariantList rows;
    *outcome = ReadAllRows(
        connection, kObjectsStatement.arg(FormatValue(schema, &connection), QLatin1String(kWrittenKinds)),
        RowForm::Arrays, &rows);
    // Filled whatever the outcome, so an empty list means nothing is left out only if *outcome
    // reports a whole read.
    QList<DTLeftOutObject> objects;
    for (const QVariant &row : rows) {
        const QVariantList values = row.toList();
        objects.append({values.value(0).toString(), values.value(1).toString()});
    }
    return objects;
}
