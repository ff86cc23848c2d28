#pragma once

// Statements the main thread sends on a shared connection run on the connection's serial worker; the
// main thread waits with its event loop running (no user input), so the windows keep painting and
// answering while the server works. The keep-alive ping pauses meanwhile: it would talk on the same
// session from the main thread.

#include "platform/Task.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

class SQLConnectionBase;

void WithConnectionOnWorker(SQLConnectionBase &connection, const std::function<void()> &work);

// A window's command reading the model (a designer's open, its reload after a Save): reads run on the
// connection's worker in a wait scope, the windows painting meanwhile; they touch no widget. At once
// without a connection.
void ForCommandOnWorker(const std::shared_ptr<SQLConnectionBase> &connection,
                        const std::function<void()> &reads);

// The session a window's command needs before its job (a designer's open or Save, a wizard's step): an
// open one is proven on the connection's worker (a dead one opened again there), a closed one opened
// through the connect window on a thread of its own; the window paints meanwhile. Whether it is there.
bool ConnectForCommand(SQLConnectionBase &connection);

// The work of a connect past its socket's (the session's version, the after-connect statements) when the
// main thread connects: on the connection's worker, the windows painting meanwhile.
void AfterConnectOnWorker(SQLConnectionBase &connection, const std::function<void()> &work);

// An open session's check before a loader's statements (a ping unless pings are held, a dead session
// opened again without a window), on the connection's worker inside a command's wait scope and at once
// elsewhere. Model code may call it: it opens no scope itself.
bool ProveConnectedOnWorker(SQLConnectionBase &connection);

// The statement's rows as dictionaries, fetched batchRows at a time; the server's message in error
// (empty on success), and no rows when the read was cut.
QVariantList RowsOnWorker(SQLConnectionBase &connection, const QString &statement, QString *error,
                          int batchRows = 100);

// Main thread: pauses the connection's keep-alive ping until the answer is gone (on any thread) and the
// worker has nothing left; a job holds it so that the ping does not wait for the worker's socket.
std::shared_ptr<void> PausePingWhileWorking(const std::shared_ptr<SQLConnectionBase> &connection);

// A run of owner on the connection's worker (RunTask) with the ping paused meanwhile: the job runs
// the statements there, done sees its value on the main thread. The job reaches the connection by a
// plain pointer, never by an owning one: the run keeps it alive.
template <class Result>
uint64_t RunOnConnection(const std::shared_ptr<SQLConnectionBase> &connection, QObject *owner,
                         TaskGeneration &generation, std::function<Result(const TaskTicket &)> job,
                         std::function<void(Result)> done);

SerialWorker &WorkerOfConnection(SQLConnectionBase &connection);

namespace connection_detail {
// start (RunTask or RunTaskBeside) on the connection's worker, the ping paused meanwhile.
template <class Result, class Start>
uint64_t OnConnection(Start start, const std::shared_ptr<SQLConnectionBase> &connection, QObject *owner,
                      TaskGeneration &generation, std::function<Result(const TaskTicket &)> job,
                      std::function<void(Result)> done)
{
    // The done step keeps the connection: its last owner may let go on the main thread only, since
    // the connection's worker cannot end itself.
    return start(
        WorkerOfConnection(*connection), owner, generation,
        [pause = PausePingWhileWorking(connection), job = std::move(job)](const TaskTicket &ticket) {
            return job(ticket);
        },
        [keep = connection, done = std::move(done)](Result result) { done(std::move(result)); });
}
} // namespace connection_detail

template <class Result>
uint64_t RunOnConnection(const std::shared_ptr<SQLConnectionBase> &connection, QObject *owner,
                         TaskGeneration &generation, std::function<Result(const TaskTicket &)> job,
                         std::function<void(Result)> done)
{
    return connection_detail::OnConnection<Result>(&RunTask<Result>, connection, owner, generation,
                                                   std::move(job), std::move(done));
}

// Like RunOnConnection, beside the owner's other runs (RunTaskBeside).
template <class Result>
uint64_t RunOnConnectionBeside(const std::shared_ptr<SQLConnectionBase> &connection, QObject *owner,
                               TaskGeneration &generation, std::function<Result(const TaskTicket &)> job,
                               std::function<void(Result)> done)
{
    return connection_detail::OnConnection<Result>(&RunTaskBeside<Result>, connection, owner, generation,
                                                   std::move(job), std::move(done));
}
