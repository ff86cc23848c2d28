#pragma once

// Reading the rows of a dictionary statement the way the Oracle object classes do: a NULL column
// reads as the empty text, a flag is one exact text, and a statement's rows come as dictionaries.

#include <QString>
#include <QVariantList>
#include <QVariantMap>

class SQLConnectionBase;
class TAdmPhysicalAttributes;

bool DictionaryIsNull(const QVariant &value);
// The column's text; the empty text for NULL or a missing column.
QString DictionaryText(const QVariantMap &row, const char *column);
bool DictionaryFlag(const QVariantMap &row, const char *column, const char *expected);

// The segment attributes of a row's PCT_FREE ... FREELIST_GROUPS columns, each name behind the prefix
// ("TABLE_", "INDEX_" or none); NULL reads as the empty text (a NULL buffer pool as DEFAULT).
void FillPhysicalAttributes(TAdmPhysicalAttributes *attributes, const QVariantMap &row, const char *prefix);

// A flag as the information panes show it.
QString YesNoText(bool flag);

// Runs the statement on the connection (connecting it first when it is not) and appends its rows
// as dictionaries. NO when the connection reported an error; nothing is shown.
bool DictionaryRows(SQLConnectionBase *connection, const QString &statement, QVariantList *rows);
