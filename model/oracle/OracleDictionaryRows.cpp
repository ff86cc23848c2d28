#include "model/oracle/OracleDictionaryRows.h"

#include "access/ConnectionWorker.h"
#include "access/DBSocketAddress.h"
#include "access/RowReader.h"
#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "model/ModelServices.h"
#include "model/TAdmServer.h"
#include "model/oracle/TAdmPhysicalAttributes.h"
#include "platform/NullValue.h"

namespace OracleDictionary {

bool isSqlNull(const QVariant &value)
{
    return !value.isValid() || IsNullValue(value) || value.isNull();
}
QString rowText(const QVariantMap &row, const char *column)
{
    const QVariant value = row.value(QString::fromLatin1(column));
    return isSqlNull(value) ? QStringLiteral("") : value.toString();
}
bool rowFlag(const QVariantMap &row, const char *column, const char *expected)
{
    return rowText(row, column) == QLatin1String(expected);
}
namespace {
thread_local ReadFailureWatch *tInnermostWatch = nullptr;
}

ReadFailureWatch::ReadFailureWatch() : m_outer(tInnermostWatch)
{
    tInnermostWatch = this;
}

ReadFailureWatch::~ReadFailureWatch()
{
    tInnermostWatch = m_outer;
}

void ReadFailureWatch::note(const QString &failure)
{
    for (ReadFailureWatch *watch = tInnermostWatch; watch; watch = watch->m_outer)
        if (watch->m_failure.isEmpty())
            watch->m_failure = failure;
}

bool fetchRows(SQLConnectionBase *connection, const QString &statement, bool showError, QVariantList *rows,
               int batchRows)
{
    return readRows(connection, statement, showError, rows, batchRows).isComplete();
}

RowsOutcome readRows(SQLConnectionBase *connection, const QString &statement, bool showError,
                     QVariantList *rows, int batchRows)
{
    if (!connection)
        return RowsOutcome::cut(QStringLiteral("There is no connection to read from."), 0);
    QString message;
    uint64_t read = 0;
    WithConnectionOnWorker(*connection, [&] {
        if (!connection->isConnected())
            connection->connect();
        connection->_clearErrorBuffer();
        std::unique_ptr<SQLResult> result = connection->queryString(statement);
        message = connection->getLastErrorMessage();
        if (!message.isEmpty() || !result) {
            if (message.isEmpty())
                message = QStringLiteral("The statement returned no rows to read.");
            return;
        }
        // A fetch that fails part-way hands over nothing: a partial list would pass for the whole one.
        QVariantList fetched;
        RowReader reader(std::move(result));
        const RowsOutcome outcome = ReadRows(reader, uint64_t(batchRows), RowForm::Dictionaries,
                                             [&fetched](const QVariantList &batch) {
                                                 fetched += batch;
                                                 return true;
                                             });
        read = outcome.rows();
        if (outcome.isComplete())
            *rows += fetched;
        else
            message = outcome.error();
    });
    if (message.isEmpty())
        return RowsOutcome::allRows(read);
    ReadFailureWatch::note(message);
    // A session that ended is opened again by the window, or told once by the link-lost box.
    if (showError)
        TAdmServer::queueConnectionError(connection, message);
    return RowsOutcome::cut(message, read);
}

RowsOutcome joinedFirstColumn(SQLConnectionBase &connection, const QString &statement, QString *text)
{
    QString joined;
    const RowsOutcome outcome =
        ReadQueryRows(connection, statement, 100, RowForm::Arrays, [&](const QVariantList &rows) {
            for (const QVariant &row : rows)
                joined += row.toList().value(0).toString();
            return true;
        });
    if (outcome.isComplete())
        *text += joined;
    return outcome;
}

namespace {

// The texts one column of each row gives; none when the statement fails or is empty.
template <class Pick>
QStringList pickedTexts(SQLConnectionBase &connection, const QString &statement, Pick pick)
{
    QStringList items;
    QVariantList rows;
    if (statement.isEmpty() || !connection.connect() ||
        !fetchRows(&connection, statement, false, &rows, kLargeListBatchRows))
        return items;
    items.reserve(rows.size());
    for (const QVariant &row : rows) {
        const QVariant value = pick(row.toMap());
        items << (isSqlNull(value) ? QStringLiteral("") : value.toString());
    }
    return items;
}

} // namespace

QStringList firstColumnTexts(SQLConnectionBase &connection, const QString &statement)
{
    return pickedTexts(connection, statement, [](const QVariantMap &values) {
        return values.isEmpty() ? QVariant() : values.first();
    });
}

QStringList columnTexts(SQLConnectionBase &connection, const QString &statement, const char *column)
{
    return pickedTexts(connection, statement,
                       [column](const QVariantMap &values) { return values.value(QLatin1String(column)); });
}

void readPhysicalAttributes(TAdmPhysicalAttributes *attributes, const QVariantMap &row, const char *prefix,
                            bool withPctUsed)
{
    const auto text = [&](const char *column) {
        return rowText(row, (QByteArray(prefix) + column).constData());
    };
    attributes->setPctFree(text("PCT_FREE"));
    attributes->setPctUsed(withPctUsed ? text("PCT_USED") : QStringLiteral(""));
    attributes->setIniTrans(text("INI_TRANS"));
    attributes->setMaxTrans(text("MAX_TRANS"));
    attributes->setInitialExtent(text("INITIAL_EXTENT"));
    attributes->setNextExtent(text("NEXT_EXTENT"));
    attributes->setMinExtents(text("MIN_EXTENTS"));
    attributes->setMaxExtents(text("MAX_EXTENTS"));
    attributes->setPctIncrease(text("PCT_INCREASE"));
    attributes->setBufferPool(text("BUFFER_POOL"));
    attributes->setFreelists(text("FREELISTS"));
    attributes->setFreelistGroups(text("FREELIST_GROUPS"));
}

QString yesNoText(bool flag)
{
    return flag ? QStringLiteral("YES") : QStringLiteral("NO");
}

QString loginAccount(SQLConnectionBase *connection)
{
    const QString login = connection && connection->address() ? connection->address()->login() : QString();
    if (login.size() > 1 && login.startsWith(u'"') && login.endsWith(u'"'))
        return login.mid(1, login.size() - 2);
    return login.toUpper();
}

} // namespace OracleDictionary
