/*
 * Plays the database side of a connection from canned replies. A query's text is looked up in the
 * shared ScriptedServer; the reply sets the socket's error state and result info and, when it has
 * columns and no error, leaves a pending result whose rows are then fetched in portions. Session
 * liveness lives in the server object, not in the socket, so a reply that drops the session is
 * felt by the next statement or ping, and a later connect revives it.
 */
#include "support/access/ScriptedSocket.h"

#include "access/BasicResultInfo.h"
#include "access/QueryLog.h"
#include "access/SQLDatasetField.h"
#include "access/SQLEncoding.h"

#include <chrono>
#include <thread>

namespace korvane::test {

void ScriptedServer::script(const QString &statement, const ScriptedReply &reply)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_replies.insert(statement, reply);
}

ScriptedReply ScriptedServer::replyFor(const QString &statement)
{
    // The statement is recorded even when nothing was scripted for it. The lookup then gives a
    // default reply, which has no error and no columns, so an unknown statement succeeds without a
    // result.
    std::lock_guard<std::mutex> guard(m_lock);
    m_statements << statement;
    return m_replies.value(statement);
}

QStringList ScriptedServer::statements()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_statements;
}

ScriptedResult::ScriptedResult(const ScriptedReply &reply, int32_t serverType)
    : m_reply(reply), m_serverType(serverType)
{
}

uint64_t ScriptedResult::fetchRowsMaxCount(tabu_table *table, uint64_t maxCount)
{
    char error = 0;
    return fetchRowsMaxCountError(table, maxCount, &error);
}

uint64_t ScriptedResult::fetchRowsMaxCountError(tabu_table *table, uint64_t maxCount, char *error)
{
    // An invalidated result, or one whose fetch has failed once, hands out no more rows.
    if (m_invalid || !m_fetchError.isEmpty())
        return 0;
    uint64_t added = 0;
    const auto columns = static_cast<uint32_t>(m_reply.columns.size());
    while (added < maxCount && m_next < m_reply.rows.size()) {
        // Rows before the cut are still delivered. With five rows, cutAfterRows 2 and maxCount 10,
        // rows 0 and 1 are added, the error is raised and 2 is returned; with maxCount 2 the first
        // call ends without an error and the next one fails. A cut equal to the number of rows
        // never fires, because the loop ends first.
        if (m_reply.cutAfterRows >= 0 && m_next >= m_reply.cutAfterRows) {
            m_fetchError = m_reply.fetchError;
            if (error)
                *error = 1;
            break;
        }
        const QList<ScriptedValue> &values = m_reply.rows[m_next];
        tabu_row row;
        if (tabu_row_alloc(&row, columns) == nullptr) {
            *error = 1;
            break;
        }
        // The row is written in two passes: the lengths give the total size of the buffer, then
        // the columns fill it. A row scripted with fewer values than columns is padded with NULL,
        // since value(c) past the end gives nullopt.
        uint64_t total = 0;
        uint64_t *lengths = tabu_row_init_lengths(&row, &total);
        for (uint32_t c = 0; c < columns; ++c) {
            const ScriptedValue &v = values.value(c);
            lengths =
                tabu_row_add_length(lengths, v ? static_cast<uint64_t>(v->size()) : TABU_NULL_LENGTH, &total);
        }
        char *cursor = tabu_row_init_columns(&row, total);
        for (uint32_t c = 0; c < columns; ++c) {
            const ScriptedValue &v = values.value(c);
            cursor = tabu_row_add_column(&row, cursor, c, v ? v->constData() : nullptr);
        }
        if (tabu_table_add_row(table, row) != 0) {
            // A row that the table did not take still belongs to this function.
            tabu_row_free(row);
            *error = 1;
            break;
        }
        ++added;
        // The position moves only once a row is in the table, and it carries over to the next
        // fetch.
        ++m_next;
    }
    return added;
}

QList<SQLDatasetField> ScriptedResult::newFetchFields()
{
    QList<SQLDatasetField> fields;
    for (qsizetype i = 0; i < m_reply.columns.size(); ++i) {
        SQLDatasetField field(m_reply.typeIds.value(i, 1), m_serverType, false);
        field.setPathname(NonFlattenPath(m_reply.columns[i].split(QLatin1Char('.'))));
        fields << field;
    }
    return fields;
}

namespace {
// Holds the outcome of one statement by value, so it stays readable after the socket has gone on
// to another query.
struct AffectedRows : BasicResultInfoProtocol
{
    uint64_t rows = 0;
    bool bad = false;
    QString message;
    bool hasABadState() const override { return bad; }
    uint64_t getAffectedRows() const override { return rows; }
    uint64_t getWarningCount() const override { return 0; }
    QVariant getInsertId() const override { return {}; }
    QString getErrorMessage() const override { return message; }
    QString getQueryInfo() const override { return {}; }
};
} // namespace

bool ScriptedSocket::connect()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(m_server->connectDelayMs.load()));
    // Counted before the failure check, so refused attempts are included.
    ++m_server->connects;
    if (m_server->connectFails.load()) {
        m_errorNo = 12541;
        m_lastMessage = QStringLiteral("ORA-12541: TNS:no listener");
        return false;
    }
    m_errorNo = 0;
    m_lastMessage = QString("");
    // Each successful connect takes a fresh number: 41 for the first, 42 for the next.
    m_sessionId = m_server->nextSessionId++;
    // Written into the address object itself, so that whoever holds that address sees the new
    // password.
    if (!m_server->replacedPassword.isEmpty() && m_destAddress)
        m_destAddress->setPassword(m_server->replacedPassword);
    m_server->sessionAlive = true;
    setConnected(true);
    return true;
}

void ScriptedSocket::close()
{
    ++m_server->closes;
    _clearLastResult();
    setConnected(false);
}

bool ScriptedSocket::ping()
{
    ++m_server->pings;
    return isConnected() && m_server->sessionAlive.load();
}

bool ScriptedSocket::getFileData(const QString &fileName, const QString &directory, bool *outExists,
                                 QByteArray *outData)
{
    if (!isConnected()) {
        m_errorNo = 3114;
        m_lastMessage = QStringLiteral("ORA-03114: not connected to ORACLE");
        return false;
    }
    const QString key = directory + QLatin1Char('/') + fileName;
    m_errorNo = 0;
    m_lastMessage = QString("");
    *outExists = m_server->serverFiles.contains(key);
    *outData = m_server->serverFiles.value(key);
    return true;
}

void ScriptedSocket::_clearLastResult()
{
    // Results are shared, so a caller may still hold one after the socket lets go of it. Marking
    // it invalid first makes its further fetches return no rows.
    if (m_lastResult)
        m_lastResult->invalidateThisResult();
    if (m_pending)
        m_pending->invalidateThisResult();
    m_pending.reset();
    setLastDbResult(nullptr);
}

int32_t ScriptedSocket::runQuery(const char *query, uint64_t length)
{
    _clearLastResult();
    const QString text = stringFromCString(query, length, m_ourEncoding);
    lockSocket();
    // The reply is looked up before the connection is checked, so a statement sent on a dead
    // session is recorded too. The socket stays locked for the scripted delay, as during a real
    // round trip.
    const ScriptedReply reply = m_server->replyFor(text);
    std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
    unlockSocket();
    auto info = std::make_shared<AffectedRows>();
    if (!isConnected() || !m_server->sessionAlive.load()) {
        m_errorNo = 3113;
        m_lastMessage = QStringLiteral("ORA-03113: end-of-file on communication channel");
    } else {
        m_errorNo = reply.errorNo;
        m_lastMessage = reply.errorNo ? reply.errorMessage : QString("");
        if (reply.errorNo == 0 && !reply.columns.isEmpty())
            m_pending = std::make_shared<ScriptedResult>(reply, 3);
        info->rows = reply.affectedRows;
    }
    info->bad = m_errorNo != 0;
    info->message = m_lastMessage;
    m_info = info;
    // Done after the outcome is settled: the statement that drops the session still gets its own
    // reply, and the next one gets ORA-03113.
    if (reply.dropsSession)
        m_server->sessionAlive = false;
    _updateLatestResultInfo();
    return m_errorNo == 0 ? 0 : -1;
}

ScriptedConnection::ScriptedConnection(std::shared_ptr<ScriptedServer> server, int32_t serverType)
    : m_server(std::move(server))
{
    setServerType(serverType);
    setEncoding(4);
}

std::shared_ptr<DBSocketBase> ScriptedConnection::_allocSocket()
{
    ++socketsMade;
    return std::make_shared<ScriptedSocket>(m_server);
}

void ScriptedConnection::_beforeQuery(const QString &query)
{
    // Only a connection that counts as connected is checked; one that is down is not opened here.
    if (isConnected())
        connect();
    if (fLogsQuery)
        MyLogQuery(this, query);
}

void ScriptedConnection::_afterQuery()
{
    DBSocket *s = dbSocket();
    if (fLogsQuery && s && s->errorNo() != 0)
        MyLogQuery(this, QStringLiteral("Error: %1").arg(s->getLastErrorMessage()));
}

} // namespace korvane::test
