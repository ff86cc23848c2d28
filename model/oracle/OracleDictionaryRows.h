#pragma once

// Reading the rows of the data dictionary, shared by the Oracle schema's loaders and the table's
// readers: SQL NULL, column values as text, and a statement's rows as dictionaries.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

class SQLConnectionBase;

namespace OracleDictionary {

bool isSqlNull(const QVariant &value);
// The column's value, or the empty text for NULL.
QString rowText(const QVariantMap &row, const char *column);
bool rowFlag(const QVariantMap &row, const char *column, const char *expected);
// The rows of a statement as dictionaries, fetched in batches of 100 (connecting first when needed). False
// when the connection reported an error; with showError the message is shown first (on the main thread).
bool fetchRows(SQLConnectionBase *connection, const QString &statement, bool showError, QVariantList *rows);

} // namespace OracleDictionary
