#pragma once

// The Oracle debugger window: runs the block under DBMS_DEBUG through an OracleDebugSession and shows
// its stops. The session's reports come on its threads; every window change is made on the main
// thread.

#include "designers/debugger/KRVDebugger.h"
#include "designers/debugger/OracleDebugSession.h"

class TAdmServer;
class TAdmNamedObject;

class OracleDebugger : public KRVDebugger, public OracleDebugSessionListener
{
    Q_OBJECT
public:
    explicit OracleDebugger(QWidget *parent = nullptr);
    ~OracleDebugger() override;

    void setSQLConnection(const std::shared_ptr<SQLConnectionBase> &connection) override;
    // While the sessions run, and until the window has shown the end: a new run waits for both.
    bool debugging() const override { return m_runShown || (m_session && m_session->debugging()); }
    // A step is under way until the window shows the stop's values; a step asked meanwhile is
    // refused.
    bool stepping() const { return m_valuesPending || (m_session && m_session->continuing()); }
    OracleDebugSession *session() const { return m_session.get(); }
    // The current stop; line -1 before the first.
    OracleExecutionLineInfo currentInfo() const { return m_currentInfo; }

    // The help page of the debugger for the run's server (the main window's Help asks the window in
    // front).
    Q_INVOKABLE QString getDocumentURL() const;

    // The one debugger window, made on first use; current() answers it or null.
    static OracleDebugger *shared();
    static OracleDebugger *current();

protected:
    void startTarget(const QString &block) override;
    void step(int command) override;
    void addBreakPointAtLine(int64_t line) override;
    void deleteBreakPointAtLine(int64_t line) override;
    void setVariable(const QString &name, const QString &value) override;
    // "SCHEMA.OBJECT" of the current stop.
    QString variableInputBoxTitle() const override;
    QString runKindWord() const override;
    void alterBreakPoint(bool enable, int row) override;
    void EditorObjectChanged() override;
    void StackTableViewDoubleClick(int row) override;
    void BreakPointTableViewDoubleClick(int row) override;
    void deleteBreakPointOfRow(int row) override;
    int numberOfBreakPoints() const override;
    void fillBreakPointTable() override;

    // OracleDebugSessionListener, on the session's threads.
    void debugLog(const QString &text) override;
    QStringList debugStopped(const OracleDebugStatements::Stop &stop,
                             const QList<OracleExecutionLineInfo> &stack) override;
    void debugValuesRead(const QList<QPair<QString, QString>> &values) override;
    void debugBreakPointChanged(const KRVBreakPointPtr &breakPoint) override;
    void debugEnded() override;
    void debugTargetFinished(const QString &output) override;

private:
    TAdmServer *server() const;
    void finishClose();
    // The program quits: the run ends first, then the session's threads.
    void endRunForQuit();
    // The unit of the unit menu's selected entry, when it has source.
    TAdmNamedObject *shownUnit() const;
    void showCodeForCurrentObject();
    // The target unit (a package's body) in the editor as the run starts.
    void showTargetUnit();
    // The unit of a stop and its source, read on the server's connection worker.
    TAdmObjectPtr readUnitOnWorker(const OracleExecutionLineInfo &position);
    // Shows the unit of the menu's entry: its text, its breakpoint markers, the stop's line.
    void showUnit(int index);
    void markBreakPoints(const QString &schema, const QString &object);
    QString title(const QString &schema, const QString &object) const;
    TAdmObjectPtr findUnit(const OracleExecutionLineInfo &position);
    // The breakpoint of the table's row.
    KRVBreakPointPtr breakPointOfRow(int row) const;
    bool showsUnitOf(const KRVBreakPoint &breakPoint) const;
    void markInOpenDesigners(const KRVBreakPointPtr &breakPoint, bool marked);
    // The open source designers are read-only while a run is active: the run executes what the
    // server holds, and an edit made meanwhile would be debugged as if it were saved.
    void lockSourceDesigners(bool locked);

    std::shared_ptr<SQLConnectionBase> m_connection;
    std::unique_ptr<OracleDebugSession> m_session;
    OracleExecutionLineInfo m_currentInfo{-1, {}, {}, {}, 0};
    QList<std::weak_ptr<KRVBreakPoint>> m_disabledBreakPoints;
    std::atomic<bool> m_quitting{false};
    // A stop shown whose values are still on their way (main thread).
    bool m_valuesPending = false;
    bool m_designersLocked = false;
    static constexpr int kQuitWaitMilliseconds = 30000;
};

// Where a top-level window of that size goes over the owner's frame: centred on it, moved inside the
// screen's available area where it would leave it (an invalid area leaves it as centred).
QRect PlacedOver(const QSize &window, const QRect &owner, const QRect &available);
// Moves the window there, over the owner's frame in the owner's screen.
void PlaceOver(QWidget *window, const QWidget *owner);

// Fills the debugger starter of the main window's openers with the Oracle debugger.
void InstallDebugger();
