#include "access/ConnectionWorker.h"

#include "access/RowReader.h"
#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "platform/MainThread.h"
#include "platform/Task.h"

#include <map>

void WithConnectionOnWorker(SQLConnectionBase &connection, const std::function<void()> &work)
{
    const bool main = IsMainThread();
    const bool suspended = connection.isSuspendPing();
    if (main)
        connection.setSuspendPing(true);
    RunOnWorkerAndWait(connection.serialWorker(), [&] {
        // Held pings would skip the one before the first statement: a session the server ended since
        // (lost, then back) would answer that statement ORA-03113 instead of being opened again.
        if (main && !suspended)
            connection.proveSession();
        work();
    });
    if (main)
        connection.setSuspendPing(suspended);
}

void ForCommandOnWorker(const std::shared_ptr<SQLConnectionBase> &connection,
                        const std::function<void()> &reads)
{
    if (!connection)
        return reads();
    const WorkerWaitScope scope;
    WithConnectionOnWorker(*connection, reads);
}

bool ConnectForCommand(SQLConnectionBase &connection)
{
    if (!connection.isConnected())
        return connection.connect(false);
    bool connected = false;
    const WorkerWaitScope scope;
    RunOnWorkerAndWait(connection.serialWorker(), [&] { connected = connection.proveSession(); });
    return connected;
}

void AfterConnectOnWorker(SQLConnectionBase &connection, const std::function<void()> &work)
{
    const WorkerWaitScope scope;
    RunOnWorkerAndWait(connection.serialWorker(), work);
}

bool ProveConnectedOnWorker(SQLConnectionBase &connection)
{
    bool connected = false;
    RunOnWorkerAndWait(connection.serialWorker(), [&] { connected = connection.connect(); });
    return connected;
}

QVariantList RowsOnWorker(SQLConnectionBase &connection, const QString &statement, QString *error,
                          int batchRows)
{
    QVariantList rows;
    QString message;
    WithConnectionOnWorker(connection, [&] {
        std::unique_ptr<SQLResult> result = connection.queryString(statement);
        message = connection.getLastErrorMessage();
        if (!message.isEmpty() || !result)
            return;
        // A read cut part-way hands over none of its rows: a part would pass for the whole list.
        RowReader reader(std::move(result));
        const RowsOutcome read = ReadRows(reader, static_cast<uint64_t>(batchRows), RowForm::Dictionaries,
                                          [&](const QVariantList &batch) {
                                              rows += batch;
                                              return true;
                                          });
        if (!read.isComplete()) {
            message = read.error();
            rows.clear();
        }
    });
    if (error)
        *error = message;
    return rows;
}

SerialWorker &WorkerOfConnection(SQLConnectionBase &connection)
{
    return connection.serialWorker();
}

namespace {
// Per paused connection: the jobs holding the pause and the ping's state before the first (main thread).
struct PingPause
{
    std::weak_ptr<SQLConnectionBase> connection;
    int holders = 0;
    bool suspendedBefore = false;
};
std::map<const SQLConnectionBase *, PingPause> g_pauses;

void endPingPause(const SQLConnectionBase *key)
{
    const auto found = g_pauses.find(key);
    if (found == g_pauses.end() || --found->second.holders > 0)
        return;
    const PingPause pause = found->second;
    g_pauses.erase(found);
    if (const std::shared_ptr<SQLConnectionBase> connection = pause.connection.lock())
        connection->setSuspendPing(pause.suspendedBefore);
}
} // namespace

std::shared_ptr<void> PausePingWhileWorking(const std::shared_ptr<SQLConnectionBase> &connection)
{
    if (!connection || !IsMainThread())
        return nullptr;
    const SQLConnectionBase *key = connection.get();
    PingPause &pause = g_pauses[key];
    if (pause.holders++ == 0 || pause.connection.expired()) {
        pause.connection = connection;
        pause.suspendedBefore = connection->isSuspendPing();
        connection->setSuspendPing(true);
    }
    // The job lets go on the worker; the ping's timer lives on the main thread.
    return std::shared_ptr<void>(nullptr, [key](void *) { RunOnMainThread([key] { endPingPause(key); }); });
}
