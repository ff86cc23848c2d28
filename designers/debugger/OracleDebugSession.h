#pragma once

// The Oracle debugging session: a target session runs one PL/SQL block in debug mode while a
// controller session attaches to it and drives it with DBMS_DEBUG. Both are copies of the caller's
// connection. The block runs as a job the session owns (RunningJob); every controller statement runs
// on the controller's serial worker, one after another, so a breakpoint change during a long step
// waits for it. What happens is told to a listener, on those threads; the run's end is told last, on
// the main thread, once both sessions are done, and until then the session is debugging: a run
// started as soon as the session is idle never hears the last run's end.

#include "designers/debugger/OracleDebugStatements.h"
#include "model/KRVBreakPoint.h"
#include "model/TAdmServerInterfaces.h"
#include "platform/Task.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class SQLConnection;

// What the server did with a breakpoint: its number (-1 while not placed), the marker status (-1 new,
// 2 refused, 3 enabled, 4 disabled) and whether it is enabled.
struct OracleBreakPointState
{
    int64_t number = -1;
    int status = -1;
    bool enabled = true;
};

class OracleDebugSessionListener
{
public:
    virtual ~OracleDebugSessionListener() = default;
    virtual void debugLog(const QString &text) = 0;
    // A stop, with the call stack (outermost first); answers the names whose values to read.
    virtual QStringList debugStopped(const OracleDebugStatements::Stop &stop,
                                     const QList<OracleExecutionLineInfo> &stack) = 0;
    // The values of those names that are variables of the frame ("NULL" for a null one), in order.
    virtual void debugValuesRead(const QList<QPair<QString, QString>> &values) = 0;
    // A breakpoint's state changed on the server.
    virtual void debugBreakPointChanged(const KRVBreakPointPtr &breakPoint) = 0;
    // The run ended: no more steps. Told on the main thread, after the target finished.
    virtual void debugEnded() = 0;
    // The block returned (after the end); its DBMS output, maybe empty.
    virtual void debugTargetFinished(const QString &output) = 0;
};

class OracleDebugSession
{
public:
    OracleDebugSession(SQLConnection *source, OracleDebugSessionListener *listener);
    // Terminates a run first and waits for its threads; the end of a run it cuts short is not told.
    ~OracleDebugSession();
    OracleDebugSession(const OracleDebugSession &) = delete;
    OracleDebugSession &operator=(const OracleDebugSession &) = delete;

    // Main thread. Starts the block with the breakpoints to set; false while a run is on its way.
    bool start(const QString &block, const QList<KRVBreakPointPtr> &breakPoints);
    // One step command (OracleDebugStatements::StepCommand); false while one runs or no run is active.
    bool step(int command);
    bool debugging() const { return m_debugging.load() || m_targetRun.isRunning(); }
    bool isRunActive() const { return m_debugging.load(); }
    bool continuing() const { return m_continuing.load(); }

    // Controller work while a run is active, queued behind a running step; done (on the worker)
    // gets the answer.
    void setBreakPoint(const KRVBreakPointPtr &breakPoint);
    void unsetBreakPoint(const KRVBreakPointPtr &breakPoint);
    void alterBreakPoint(const KRVBreakPointPtr &breakPoint, bool enable);
    void setVariable(const QString &name, const QString &value, std::function<void(bool, QString)> done);
    void readValues(const QStringList &names, std::function<void(QList<QPair<QString, QString>>)> done);

    OracleBreakPointState breakPointState(const KRVBreakPoint *breakPoint) const;
    // The current stop; line -1 before the first.
    OracleExecutionLineInfo currentInfo() const;
    SQLConnection *controllerConnection() const { return m_controller.get(); }

    // The value's text and DBMS_DEBUG's status (0 or 32 for a variable), on the controller's thread.
    QString getValue(const QString &name, int *status);

private:
    // The target's part of a run; whether the run's end is to be told.
    bool runTarget(const QString &block, const QList<KRVBreakPointPtr> &breakPoints,
                   const TaskTicket &ticket);
    // The controller's jobs serve the attached run: they carry its ticket.
    void synchronizeDebugSession(const TaskTicket &run, const QList<KRVBreakPointPtr> &breakPoints);
    void doStep(const TaskTicket &run, int command);
    // Terminate behind the controller's queued work, while the run is still active then.
    void postTerminate(const std::optional<TaskTicket> &run);
    void doSetBreakPoint(const KRVBreakPointPtr &breakPoint);
    void stopDebug();
    // "Error: " and the server's message, once a run: a server lost answers both sessions alike.
    void logError(const QString &error);
    QList<OracleExecutionLineInfo> getCallStack();
    // The names that are variables of the frame, with their values.
    QList<QPair<QString, QString>> readVariables(const QStringList &names);
    // Runs a controller statement with output binds of these lengths; their texts, or the error.
    QStringList outputs(const QString &sql, const QList<int> &lengths, QString *error);
    // Job code, on the target's job or the controller's worker.
    QString statement(const TaskTicket &run, SQLConnection &connection, const QString &sql);

    OracleDebugSessionListener *m_listener;
    std::unique_ptr<SQLConnection> m_target, m_controller;
    std::atomic<bool> m_debugging{false}, m_continuing{false};
    std::atomic<bool> m_terminateAsked{false};
    mutable std::mutex m_lock; // the breakpoint states, the current stop and the run's flags below
    bool m_closing = false;
    bool m_controllerEnded = false;  // the target's job waits for it before the run ends
    bool m_endedOnTheServer = false; // the run ended by the server's word, not an error
    bool m_attached = false;         // the controller attached and the block about to run
    std::optional<TaskTicket> m_run; // the attached run's
    QStringList m_errorsLogged;      // this run's
    std::condition_variable m_controllerEnd;
    QHash<const KRVBreakPoint *, OracleBreakPointState> m_states;
    OracleExecutionLineInfo m_currentInfo{-1, {}, {}, {}, 0};
    int64_t m_currentStackDepth = -1;
    QList<OracleExecutionLineInfo> m_stack;
    std::unique_ptr<SerialWorker> m_worker; // the controller's statements
    QObject m_owner;                        // what the target's runs hand their end to
    RunningJob m_targetRun{&m_owner};
};
