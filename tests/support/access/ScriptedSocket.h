#pragma once

// A driver socket that answers from a script instead of a server: rows, errors, delays, dropped
// sessions, failed connects. One ScriptedServer stands for the server side and outlives the sockets
// a connection builds (every reconnect makes a new socket).

#include "access/DBSocketBase.h"
#include "access/SQLConnectionBase.h"

#include <QHash>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <optional>

namespace korvane::test {

using ScriptedValue = std::optional<QByteArray>; // std::nullopt = SQL NULL

struct ScriptedReply
{
    QStringList columns;     // field paths, "." separated ("EMP.ID" names table EMP)
    QList<uint32_t> typeIds; // native Oracle type ids per column; VARCHAR2 (1) when missing
    QList<QList<ScriptedValue>> rows;
    int32_t errorNo = 0;
    QString errorMessage;
    uint64_t affectedRows = 0;
    int delayMs = 0;
    bool dropsSession = false; // the session dies after this statement
    uint64_t sourceTables = 0;
    // The fetch that would hand out row cutAfterRows (0-based) fails with fetchError instead; -1: none.
    int64_t cutAfterRows = -1;
    QString fetchError = QStringLiteral("ORA-03113: end-of-file on communication channel");
};

class ScriptedServer
{
public:
    void script(const QString &statement, const ScriptedReply &reply);
    ScriptedReply replyFor(const QString &statement);
    QStringList statements();

    std::atomic<int> connectDelayMs{0};
    std::atomic<bool> connectFails{false};
    std::atomic<bool> sessionAlive{true};
    std::atomic<int> connects{0};
    std::atomic<int> pings{0};
    std::atomic<int> closes{0};
    std::atomic<uint32_t> nextSessionId{41};
    std::atomic<int> serverVersion{121020};
    QString replacedPassword;               // set before a connect: the driver changes an expired password
    QHash<QString, QByteArray> serverFiles; // "DIRECTORY/file name" -> content, read through getFileData

private:
    std::mutex m_lock;
    QHash<QString, ScriptedReply> m_replies;
    QStringList m_statements;
};

class ScriptedResult : public DBResult
{
public:
    ScriptedResult(const ScriptedReply &reply, int32_t serverType);
    bool hasABadState() const override { return false; }
    uint64_t getAffectedRows() const override { return m_reply.affectedRows; }
    uint64_t getWarningCount() const override { return 0; }
    QVariant getInsertId() const override { return {}; }
    QString getErrorMessage() const override { return {}; }
    QString getQueryInfo() const override { return {}; }
    uint64_t encoding() const override { return 4; }
    bool hasTableBody() const override { return !m_reply.columns.isEmpty(); }
    void setRecoversSourceTablesOfFields(bool) override {}
    bool supportDoNotFetchBLOB() const override { return false; }
    void setDoNotFetchBLOB() override {}
    bool supportCursor() const override { return false; }
    void setCursorOffset(uint64_t, uint64_t) override {}
    uint64_t numberOfColumns() const override { return static_cast<uint64_t>(m_reply.columns.size()); }
    uint64_t numberOfRowsInTotal() const override { return m_next; }
    uint64_t fetchRowsMaxCount(tabu_table *table, uint64_t maxCount) override;
    uint64_t fetchRowsMaxCountError(tabu_table *table, uint64_t maxCount, char *error) override;
    QList<SQLDatasetField> newFetchFields() override;
    uint64_t fetchNumberOfSourceTables() override { return m_reply.sourceTables; }
    void invalidateThisResult() override { m_invalid = true; }
    QString fetchErrorMessage() const override { return m_fetchError; }
    bool isInvalidated() const { return m_invalid; }

private:
    ScriptedReply m_reply;
    int32_t m_serverType;
    qsizetype m_next = 0;
    bool m_invalid = false;
    QString m_fetchError;
};

class ScriptedSocket : public DBSocketBase, public DBSocket
{
public:
    explicit ScriptedSocket(std::shared_ptr<ScriptedServer> server) : m_server(std::move(server)) {}

    bool connect() override;
    void close() override;
    int32_t errorNo() override { return m_errorNo; }
    bool hasPersistentConnection() override { return true; }
    bool isSwitchDBAfterConnect() override { return false; }
    bool ping() override;
    int32_t runQuery(const char *query, uint64_t length) override;
    std::shared_ptr<DBResult> grabPendingDbResult() override { return std::exchange(m_pending, nullptr); }
    bool hasMoreResult() override { return false; }
    bool readNextResult() override { return false; }
    QVariant lookupBackendPid() override { return QVariant(m_sessionId); }
    QString getLastErrorMessage() override { return m_lastMessage; }
    QVariant getServerVersion() override { return QVariant(m_server->serverVersion.load()); }
    bool getFileData(const QString &fileName, const QString &directory, bool *outExists,
                     QByteArray *outData) override;
    std::shared_ptr<BasicResultInfoProtocol> _retainInfoProxyOfLastResult() override { return m_info; }
    void _clearLastResult() override;

private:
    std::shared_ptr<ScriptedServer> m_server;
    std::shared_ptr<DBResult> m_pending;
    std::shared_ptr<BasicResultInfoProtocol> m_info;
    int32_t m_errorNo = 0;
    QString m_lastMessage{""};
    uint32_t m_sessionId = 0;
};

// A connection on the scripted server that behaves as the Oracle connection does around statements:
// a liveness check before each, and query-log entries (statement, then "Error: ..." on failure).
class ScriptedConnection : public SQLConnectionBase
{
public:
    explicit ScriptedConnection(std::shared_ptr<ScriptedServer> server, int32_t serverType = 3);
    ~ScriptedConnection() override { disconnect(); }

    bool fLogsQuery = true;
    std::atomic<int> socketsMade{0};

protected:
    std::shared_ptr<DBSocketBase> _allocSocket() override;
    void _beforeQuery(const QString &query) override;
    void _afterQuery() override;

private:
    std::shared_ptr<ScriptedServer> m_server;
};

} // namespace korvane::test
