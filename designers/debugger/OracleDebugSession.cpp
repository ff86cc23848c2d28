/*
 * Runs a PL/SQL block under debug control over two connections: the target session executes the
 * block, and the controller session attaches to it by its session id and sends steps, breakpoint
 * changes and variable reads. runTarget() prepares both sessions and then blocks in the target's
 * statement, while the serial worker carries out the controller's work in the order it was posted.
 * Each stop goes from doStep() to the listener, which names the variables to read next.
 * stopDebug() marks the controller as done, and that lets runTarget() finish and the end be told.
 * m_lock guards the state shared between these threads and is not held during listener calls,
 * since breakPointState() and currentInfo() take the same non-recursive mutex.
 */
#include "designers/debugger/OracleDebugSession.h"

#include "access/BindSQL.h"
#include "access/CopyConnectionConfig.h"
#include "access/RowReader.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "platform/Localized.h"

#include <chrono>
#include <utility>

using namespace OracleDebugStatements;

namespace {

constexpr int kValueBindLength = 2004;
constexpr int kStackBindLength = 32767;

// "Breakpoint 1 added." and its kin, one line of the debug log.
QString BreakPointLogLine(const char *key, int64_t number)
{
    return LocalizedWithArguments(QString::fromLatin1(key), {QString::number(number)}) + QLatin1Char('\n');
}

} // namespace

// Both connections get the source's settings but are sessions of their own. They are opened in
// runTarget(), not here.
OracleDebugSession::OracleDebugSession(SQLConnection *source, OracleDebugSessionListener *listener)
    : m_listener(listener), m_worker(std::make_unique<SerialWorker>())
{
    for (auto *connection : {&m_target, &m_controller}) {
        *connection = std::make_unique<SQLConnection>(source->serverType());
        CopyConnectionConfig(connection->get(), source);
        // The target blocks in its block for as long as the user debugs: no ping may come between.
        (*connection)->setSuspendPing(true);
    }
}

// Ends a run that may still be connecting, stepping or waiting at a line. The order matters: ask
// for the Terminate, drop the worker, then disconnect the controller and join the target's run.
OracleDebugSession::~OracleDebugSession()
{
    // Behind a step that runs: by then the target waits at a line again, or has ended.
    {
        // The lock makes this atomic with the check in runTarget(). Either that sees m_closing and
        // leaves the block unrun, or it has already set m_run and posted the synchronisation, and
        // the Terminate queues behind it.
        std::lock_guard<std::mutex> lock(m_lock);
        m_closing = true;
        m_terminateAsked = true;
        postTerminate(m_run);
    }
    // m_worker is null from here on. The m_closing flag is what keeps runTarget() from posting to
    // it.
    m_worker.reset();
    // A target that still waits at a line runs on once its controller is gone.
    if (m_targetRun.isRunning())
        m_controller->disconnect();
    // The stop request also ends runTarget()'s wait for the controller, which tests the ticket on
    // every turn.
    m_targetRun.stopAndJoin();
}

// Resets what the previous run left and starts the target. Returns false without touching anything
// while a run is in progress.
bool OracleDebugSession::start(const QString &block, const QList<KRVBreakPointPtr> &breakPoints)
{
    if (debugging())
        return false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Only the enabled flags outlive a run: the server's numbers were the old run's.
        for (OracleBreakPointState &state : m_states)
            state = {-1, -1, state.enabled};
        // The emptied stack and the depth of -1 make the first stop fetch a full backtrace instead
        // of updating a cached one.
        m_currentInfo = {-1, {}, {}, {}, 0};
        m_currentStackDepth = -1;
        m_stack.clear();
        m_controllerEnded = m_endedOnTheServer = m_attached = false;
        m_run.reset();
        m_errorsLogged.clear();
    }
    m_terminateAsked = false;
    // Set before the target starts, so that step() already accepts a Terminate while the sessions
    // are still connecting. It is then noted in m_terminateAsked, and runTarget() finds it before
    // it would run the block.
    m_debugging = true;
    return m_targetRun.start<bool>(
        [this, block, breakPoints](const TaskTicket &ticket) {
            return runTarget(block, breakPoints, ticket);
        },
        [this](bool tell) {
            // This is runTarget()'s result: false when the session closed before the block began,
            // in which case the listener hears nothing.
            if (!tell)
                return;
            bool endedOnTheServer = false;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                endedOnTheServer = std::exchange(m_endedOnTheServer, false);
            }
            if (endedOnTheServer)
                m_listener->debugLog(QStringLiteral("Debug Session Ended.\n"));
            m_listener->debugEnded();
        });
}

// Runs a statement whose rows do not matter and returns its error text, empty on success. The
// error buffer is cleared first so that an older message is not taken for this statement's.
QString OracleDebugSession::statement(const TaskTicket &, SQLConnection &connection, const QString &sql)
{
    connection._clearErrorBuffer();
    std::unique_ptr<SQLResult> result = connection.queryString(sql);
    if (result)
        result->fetchIsOver();
    return connection.getLastErrorMessage();
}

// Returns true for failed runs too, so that the listener is still told of the end. Everything up
// to the hand-over to the worker uses both connections from this thread; after it the controller
// belongs to the worker.
bool OracleDebugSession::runTarget(const QString &block, const QList<KRVBreakPointPtr> &breakPoints,
                                   const TaskTicket &ticket)
{
    // stopDebug() is needed here although no step ran: it clears m_debugging, without which
    // start() would refuse the next run.
    const auto fail = [this](const QString &error) {
        logError(error);
        stopDebug();
        return true;
    };
    SQLConnection &t = *m_target;
    if (!t.connect(true))
        return fail(t.getLastErrorMessage());
    // Has to come before the block, because DBMS_OUTPUT discards lines written while it is not
    // enabled.
    t.enableDBMSOutput();
    t._clearErrorBuffer();
    QString sessionId;
    {
        std::unique_ptr<SQLResult> result = t.queryString(QString::fromLatin1(kInitialize));
        const QString statementError = t.getLastErrorMessage();
        if (!statementError.isEmpty())
            return fail(statementError);
        // The controller attaches to the id the target's session answered: a read cut before it is no id.
        RowReader reader(std::move(result));
        for (QVariantList row; reader.next(&row);)
            sessionId = row.value(0).toString();
        if (reader.outcome().isCut())
            return fail(reader.outcome().error());
    }
    statement(ticket, t, QString::fromLatin1(kDebugOn));

    SQLConnection &c = *m_controller;
    if (!c.connect(true))
        return fail(c.getLastErrorMessage());
    QString error = statement(ticket, c, QString::fromLatin1(kPlsqlDebug));
    // Each statement runs only if the one before it gave no error, so the first failure is the one
    // reported. The time-out set last is what lets doStep() regain control during a long step.
    if (error.isEmpty())
        error = statement(ticket, c, AttachStatement(sessionId, &c));
    if (error.isEmpty()) {
        c.enableDBMSOutput();
        error = statement(ticket, c, QString::fromLatin1(kSetTimeout));
    }
    if (!error.isEmpty())
        return fail(error);

    bool unrun = false;
    {
        // A session closing before the block started leaves it unrun, and so does a Terminate.
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_closing) {
            m_debugging = false;
            return false;
        }
        unrun = m_terminateAsked.load();
        if (!unrun) {
            m_attached = true;
            m_run = ticket;
            // Posted before the block is executed because the two need each other: the statement
            // below does not return until the block ends, and the block advances only as the
            // controller tells it to.
            m_worker->post([this, breakPoints, ticket] { synchronizeDebugSession(ticket, breakPoints); });
        }
    }
    if (unrun) {
        statement(ticket, t, QString::fromLatin1(kDebugOff));
        stopDebug();
        return true;
    }
    error = statement(ticket, t, block);
    if (!error.isEmpty())
        logError(error);
    statement(ticket, t, QString::fromLatin1(kDebugOff));
    m_listener->debugTargetFinished(t.getDBMSOutput());
    // The run ends when the controller is done too; its end is told after both.
    std::unique_lock<std::mutex> lock(m_lock);
    // stopDebug() signals the condition, but a stop request does not. The 50 ms limit is there so
    // that the request is noticed as well.
    while (!m_controllerEnded && !ticket.stopRequested())
        m_controllerEnd.wait_for(lock, std::chrono::milliseconds(50));
    return true;
}

void OracleDebugSession::synchronizeDebugSession(const TaskTicket &run,
                                                 const QList<KRVBreakPointPtr> &breakPoints)
{
    // The breakpoints are set after the synchronisation and before the first Continue; set any
    // later, the block could run past them.
    statement(run, *m_controller, QString::fromLatin1(kSynchronize));
    for (const KRVBreakPointPtr &breakPoint : breakPoints)
        doSetBreakPoint(breakPoint);
    // Marks a step as running, so that step() turns down further commands until doStep() clears
    // the flag.
    m_continuing = true;
    doStep(run, kContinue);
}

// True means that the command was queued or, before the controller attached, that a Terminate was
// noted. A Terminate given during a running step returns false even though it is taken up.
bool OracleDebugSession::step(int command)
{
    if (!m_debugging.load() || command < kContinue || command > kTerminate)
        return false;
    std::optional<TaskTicket> run;
    {
        // Before the controller attached there is no step to send: a Terminate leaves the block unrun.
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_attached || !m_run) {
            if (command == kTerminate)
                m_terminateAsked = true;
            return command == kTerminate;
        }
        run = m_run;
    }
    bool idle = false;
    // Test and set in one operation: of two commands given at once just one finds the flag false
    // and is posted.
    if (!m_continuing.compare_exchange_strong(idle, true)) {
        // A Terminate during a step is taken up when that step waits again, or right after it.
        if (command == kTerminate) {
            // The flag reaches a step that keeps timing out, the posted task one that stops by
            // itself. If the flag has already ended the run, the task finds m_debugging false and
            // does nothing.
            m_terminateAsked = true;
            postTerminate(run);
        }
        return false;
    }
    m_worker->post([this, command, run = *run] { doStep(run, command); });
    return true;
}

// Must not take m_lock, because the destructor calls it with the lock held.
void OracleDebugSession::postTerminate(const std::optional<TaskTicket> &run)
{
    // Without an attached run there is nothing on the server to terminate.
    if (!run)
        return;
    m_worker->post([this, run = *run] {
        if (m_debugging.load()) {
            m_continuing = true;
            doStep(run, kTerminate);
        }
    });
}

// Runs a statement on the controller with one output buffer per length and returns the buffers as
// texts, numbers included. The list has an entry for each length even after a failure, so callers
// check the error first.
QStringList OracleDebugSession::outputs(const QString &sql, const QList<int> &lengths, QString *error)
{
    std::vector<std::unique_ptr<BindOutputObject>> buffers;
    QVariantList values;
    QList<int> types;
    QList<bool> nchars;
    for (int length : lengths) {
        buffers.push_back(std::make_unique<BindOutputObject>(uint64_t(length)));
        // The bound values are raw pointers; the buffers vector owns the objects and has to
        // outlive the query.
        values << QVariant::fromValue(buffers.back().get());
        types << 5;
        nchars << false;
    }
    SQLConnection &c = *m_controller;
    c._clearErrorBuffer();
    BindSQL bind(sql, values, types, nchars);
    std::unique_ptr<SQLResult> ignored = c.queryBindSQL(&bind);
    *error = c.getLastErrorMessage();
    QStringList texts;
    // Reads up to the first zero byte or the buffer's length, so a buffer filled to the end
    // without a terminator is not overrun.
    for (const auto &buffer : buffers)
        texts << c.stringWithCString(buffer->pointer(), qstrnlen(buffer->pointer(), uint(buffer->length())));
    return texts;
}

// Sends one command, waits until the target stops or ends, and reports the result. It runs on the
// worker with m_continuing already true, and clears that flag on every way out.
void OracleDebugSession::doStep(const TaskTicket &run, int command)
{
    QString error;
    Stop stop = ReadStop(outputs(ContinueStatement(command), ContinueBindLengths(), &error));
    // A step longer than the time-out: wait again until the target stops or ends, unless the user
    // asked to terminate meanwhile.
    while (error.isEmpty() && stop.status == kErrorTimeout && m_debugging.load()) {
        // The request is consumed as it is read, so a step that times out sends Terminate once. If
        // that times out too, the next turns only wait for it, using the repeated form of the
        // statement below.
        if (m_terminateAsked.exchange(false) && command != kTerminate) {
            command = kTerminate;
            stop = ReadStop(outputs(ContinueStatement(command), ContinueBindLengths(), &error));
            continue;
        }
        stop = ReadStop(outputs(ContinueStatement(command, true), ContinueBindLengths(), &error));
    }
    // Any status but success ends the run here, as does an error. That includes a time-out left
    // over when the loop ended because m_debugging went false.
    if (!error.isEmpty() || stop.status != kSuccess) {
        if (error.isEmpty())
            m_listener->debugLog(stop.statusText + QLatin1Char('\n'));
        else
            logError(error);
        m_continuing = false;
        stopDebug();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_currentInfo = stop.position;
    }
    if (stop.terminated) {
        {
            // Told with the run's end, right before it.
            std::lock_guard<std::mutex> lock(m_lock);
            // Has to be set before stopDebug(), which releases runTarget() and so leads to the
            // callback that reads this flag.
            m_endedOnTheServer = true;
        }
        if (command == kTerminate)
            statement(run, *m_controller, QString::fromLatin1(kFinalRelease));
        m_continuing = false;
        stopDebug();
        return;
    }
    QList<OracleExecutionLineInfo> stack;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (stop.stackDepth == m_currentStackDepth && !m_stack.isEmpty())
            m_stack.last().lineNumber = stop.position.lineNumber;
        stack = m_stack;
    }
    // An empty stack is fetched again even at the same depth, so a backtrace that failed at one
    // stop is retried at the next.
    if (stack.isEmpty() || stop.stackDepth != m_currentStackDepth)
        stack = getCallStack();
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stack = stack;
        m_currentStackDepth = stop.stackDepth;
    }
    // The variables are read while m_continuing is still true, so no step is accepted in between.
    // The flag is cleared before the values are handed over, and the listener may then step at
    // once.
    const QList<QPair<QString, QString>> values = readVariables(m_listener->debugStopped(stop, stack));
    m_continuing = false;
    m_listener->debugValuesRead(values);
}

QList<OracleExecutionLineInfo> OracleDebugSession::getCallStack()
{
    QString error;
    const QStringList texts = outputs(QString::fromLatin1(kBacktrace), {kStackBindLength}, &error);
    return error.isEmpty() ? ReadBacktrace(texts.value(0)) : QList<OracleExecutionLineInfo>();
}

// The first output is the status, the second the value. The text is "NULL" for everything but
// success, so only the status, -1 for a failed call, tells a null value from an unreadable one.
QString OracleDebugSession::getValue(const QString &name, int *status)
{
    QString error;
    const QStringList texts =
        outputs(GetValueStatement(name, m_controller.get()), {kNumberBindLength, kValueBindLength}, &error);
    *status = error.isEmpty() ? texts.value(0).toInt() : -1;
    return *status == kSuccess ? texts.value(1) : QStringLiteral("NULL");
}

// Sets the breakpoint on the server and records the outcome. A number above 0 is the server's and
// 0 means it was not set, while start() writes -1 for one not yet sent in this run. The status
// becomes 3 when set, 4 when set but disabled, and 2 on failure.
void OracleDebugSession::doSetBreakPoint(const KRVBreakPointPtr &breakPoint)
{
    QString error;
    const bool body = breakPoint->objectType == QLatin1String("TAdmPackageBody");
    const QStringList texts =
        outputs(SetBreakPointStatement(breakPoint->schemaName, breakPoint->objectName, body,
                                       breakPoint->lineNumber, m_controller.get()),
                {kNumberBindLength, kNumberBindLength}, &error);
    OracleBreakPointState state;
    state.number = error.isEmpty() ? texts.value(1).toLongLong() : 0;
    state.status = state.number > 0 ? 3 : 2;
    const bool ok = state.number > 0 && texts.value(0).toInt() == 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // A breakpoint not yet in m_states counts as enabled; otherwise the user's earlier choice
        // is kept.
        state.enabled = !m_states.contains(breakPoint.get()) || m_states[breakPoint.get()].enabled;
    }
    // The server enables what it sets: a breakpoint disabled before the run is disabled again.
    if (ok && !state.enabled) {
        outputs(BreakPointStatement(QStringLiteral("DISABLE_BREAKPOINT"), state.number), {kNumberBindLength},
                &error);
        state.status = 4;
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_states[breakPoint.get()] = state;
    }
    m_listener->debugLog(ok ? BreakPointLogLine("breakpointadded", state.number)
                            : QStringLiteral("Error: add breakpoint failed!\n"));
    m_listener->debugBreakPointChanged(breakPoint);
}

// Outside a run nothing is sent, as start() receives the breakpoints to set. During a step the
// request waits in the worker's queue until that step returns.
void OracleDebugSession::setBreakPoint(const KRVBreakPointPtr &breakPoint)
{
    if (breakPoint && m_debugging.load())
        m_worker->post([this, breakPoint] { doSetBreakPoint(breakPoint); });
}

void OracleDebugSession::unsetBreakPoint(const KRVBreakPointPtr &breakPoint)
{
    if (!breakPoint || !m_debugging.load())
        return;
    m_worker->post([this, breakPoint] {
        // Looked up inside the task rather than when posting, because a setBreakPoint() queued
        // just before may only now have obtained the number.
        const int64_t number = breakPointState(breakPoint.get()).number;
        if (number <= 0)
            return;
        QString error;
        const QStringList texts = outputs(BreakPointStatement(QStringLiteral("DELETE_BREAKPOINT"), number),
                                          {kNumberBindLength}, &error);
        const bool ok = error.isEmpty() && texts.value(0).toInt() == 0;
        // The state is dropped only when the server confirms; after a failure the breakpoint keeps
        // its number and can be removed later.
        if (ok) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_states.remove(breakPoint.get());
        }
        m_listener->debugLog(ok ? BreakPointLogLine("breakpointremoved", number)
                                : QStringLiteral("Error: remove breakpoint failed!\n"));
        m_listener->debugBreakPointChanged(breakPoint);
    });
}

void OracleDebugSession::alterBreakPoint(const KRVBreakPointPtr &breakPoint, bool enable)
{
    if (!breakPoint)
        return;
    // With nothing on the server to change, only the flag is stored. Disabled before a run, a
    // breakpoint keeps enabled = false through start(), and doSetBreakPoint() then sets it, sends
    // DISABLE_BREAKPOINT and records status 4.
    if (breakPointState(breakPoint.get()).number == -1 || !m_debugging.load()) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_states[breakPoint.get()].enabled = enable;
        }
        m_listener->debugBreakPointChanged(breakPoint);
        return;
    }
    m_worker->post([this, breakPoint, enable] {
        const int64_t number = breakPointState(breakPoint.get()).number;
        QString error;
        const QStringList texts = outputs(BreakPointStatement(enable ? QStringLiteral("ENABLE_BREAKPOINT")
                                                                     : QStringLiteral("DISABLE_BREAKPOINT"),
                                                              number),
                                          {kNumberBindLength}, &error);
        const bool ok = error.isEmpty() && texts.value(0).toInt() == 0;
        if (ok) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_states[breakPoint.get()].enabled = enable;
            m_states[breakPoint.get()].status = enable ? 3 : 4;
        }
        m_listener->debugLog(
            ok ? BreakPointLogLine(enable ? "breakpointenabled" : "breakpointdisabled", number)
               : QStringLiteral("Error: %1 breakpoint failed!\n")
                     .arg(enable ? QStringLiteral("enable") : QStringLiteral("disable")));
        m_listener->debugBreakPointChanged(breakPoint);
    });
}

// The callback runs inside the queued task, not in the caller. On success it gets the value read
// back from the server, which may differ from the typed one after conversion; on failure it gets
// false and an empty text.
void OracleDebugSession::setVariable(const QString &name, const QString &value,
                                     std::function<void(bool, QString)> done)
{
    m_worker->post([this, name, value, done] {
        QString error;
        const QStringList texts =
            outputs(SetValueStatement(name, value, m_controller.get()), {kNumberBindLength}, &error);
        const bool ok = error.isEmpty() && texts.value(0).toInt() == kSuccess;
        int status = 0;
        done(ok, ok ? getValue(name, &status) : QString());
    });
}

QList<QPair<QString, QString>> OracleDebugSession::readVariables(const QStringList &names)
{
    QList<QPair<QString, QString>> values;
    for (const QString &name : names) {
        int status = 0;
        const QString value = getValue(name, &status);
        // Null variables are kept with the text "NULL", and names the server cannot read are left
        // out. The result can therefore be shorter than the names and is matched by name, not by
        // position.
        if (status == kSuccess || status == kNullValue)
            values.append({name, value});
    }
    return values;
}

// Goes through the worker like a step, so the answer comes only after a step that is still
// running.
void OracleDebugSession::readValues(const QStringList &names,
                                    std::function<void(QList<QPair<QString, QString>>)> done)
{
    m_worker->post([this, names, done] { done(readVariables(names)); });
}

// Called from the worker and from runTarget() alike, and harmless when repeated. m_controllerEnded
// changes under the lock that the waiting run holds while testing it, so the wake-up cannot be
// missed. The last position in m_currentInfo stays until the next start().
void OracleDebugSession::stopDebug()
{
    m_debugging = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stack.clear();
        m_currentStackDepth = -1;
        m_controllerEnded = true;
    }
    m_controllerEnd.notify_all();
}

// Logs each distinct text once per run, so a failure that both the target and the controller
// report appears a single time. start() empties the list.
void OracleDebugSession::logError(const QString &error)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_errorsLogged.contains(error))
            return;
        m_errorsLogged << error;
    }
    m_listener->debugLog(QStringLiteral("Error: %1").arg(error));
}

// Returns a copy, and a default state for a breakpoint that is not known; the lookup does not add
// an entry.
OracleBreakPointState OracleDebugSession::breakPointState(const KRVBreakPoint *breakPoint) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_states.value(breakPoint);
}

OracleExecutionLineInfo OracleDebugSession::currentInfo() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_currentInfo;
}
