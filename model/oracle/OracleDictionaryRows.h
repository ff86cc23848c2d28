#pragma once

// Reading the rows of the data dictionary, shared by the Oracle schema's loaders and the table's
// readers: SQL NULL, column values as text, and a statement's rows as dictionaries.

#include "access/RowReader.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

class SQLConnectionBase;
class TAdmPhysicalAttributes;

namespace OracleDictionary {

bool isSqlNull(const QVariant &value);
// The column's value, or the empty text for NULL.
QString rowText(const QVariantMap &row, const char *column);
bool rowFlag(const QVariantMap &row, const char *column, const char *expected);
// The batch size of the kinds a schema can hold very many of.
constexpr int kLargeListBatchRows = 10000;
// The rows of a statement as dictionaries, fetched in batches of 100 unless told (connecting first when
// needed). False when the connection reported an error, the rows then left as they were (also when the
// error came part-way through the fetch); with showError the message is shown first (on the main thread).
bool fetchRows(SQLConnectionBase *connection, const QString &statement, bool showError, QVariantList *rows,
               int batchRows = 100);
// The same read answering how it ended: every row (appended to rows), or the statement's or the fetch's
// error. The definition loaders read through this one and answer its outcome.
RowsOutcome readRows(SQLConnectionBase *connection, const QString &statement, bool showError,
                     QVariantList *rows, int batchRows = 100);
// The first column's texts of every row appended to text (the lines of a unit's source), only when
// every row arrived: a failed statement or a cut leaves text as it was, never a part of the source.
RowsOutcome joinedFirstColumn(SQLConnectionBase &connection, const QString &statement, QString *text);
// While a watch lives on a thread, the first dictionary read of that thread (fetchRows) that failed or
// was cut is kept in it, shown or not: a caller that must not take a list its loader emptied or cut for
// the whole one looks at the watch after the loaders it called. Watches nest; each keeps its own first.
class ReadFailureWatch
{
public:
    ReadFailureWatch();
    ~ReadFailureWatch();
    ReadFailureWatch(const ReadFailureWatch &) = delete;
    ReadFailureWatch &operator=(const ReadFailureWatch &) = delete;
    // Empty while every read so far was whole.
    const QString &failure() const { return m_failure; }
    static void note(const QString &failure);

private:
    QString m_failure;
    ReadFailureWatch *m_outer;
};
// A picker's list: the first column of the statement's rows (NULL as the empty text), fetched in large
// batches; none when the statement fails or is empty.
QStringList firstColumnTexts(SQLConnectionBase &connection, const QString &statement);
// The same list from the named column of a statement of several.
QStringList columnTexts(SQLConnectionBase &connection, const QString &statement, const char *column);

// The segment attributes of a row's PCT_FREE ... FREELIST_GROUPS columns, each name behind the prefix
// ("TABLE_", "INDEX_", "OVERFLOW_" or none); PCT_USED only where the segment has one.
void readPhysicalAttributes(TAdmPhysicalAttributes *attributes, const QVariantMap &row, const char *prefix,
                            bool withPctUsed = true);
// A flag as the information panes show it.
QString yesNoText(bool flag);
// The account the connection logs in as, as the dictionary names it.
QString loginAccount(SQLConnectionBase *connection);

} // namespace OracleDictionary
