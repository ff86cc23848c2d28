#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class TAdmObject;
class TAdmObjectSpace;
class TAdmServer;

// Process-wide state of the pending-close run: true while no run is in progress or the last one was
// cancelled, false while a run waits or goes on. Documents with a window-modal sheet of their own
// set it when the user cancels.
extern bool g_cancelClosingTab;

// What the run needs of the tab windows. Tabs are the tab items (any QObject in tests).
class TabCloseRunHost
{
public:
    virtual ~TabCloseRunHost() = default;

    // Every registered tab window's tabs: windows in registration order, tabs in tab order.
    virtual QList<QList<QObject *>> tabsByWindow() const = 0;
    // The object a tab shows (its identifier).
    virtual QObject *identifierOfTab(QObject *tab) const = 0;
    virtual bool canCloseTab(QObject *tab) const = 0;
    virtual bool isTabInTabView(QObject *tab) const = 0;

    enum class CloseAnswer {
        Closed,  // the tab went away
        Waiting, // it refused and a sheet is open that will resume or cancel the run
        Refused, // it refused and nothing will call back
    };
    // Closes the tab through its strip, with every check of a user's close.
    virtual CloseAnswer closeTab(QObject *tab) = 0;
    // Makes a fixed tab closable and takes it out; a window left without tabs unregisters.
    virtual void removeFixedTab(QObject *tab) = 0;

    // Resuming a run restarts what started it.
    virtual void resumeQuit() = 0;
    virtual void resumeCloseConnection(TAdmServer *server) = 0;
    virtual void resumeCloseDatabase(TAdmObjectSpace *objectSpace) = 0;
    // A run of a quit, a connection or an object space ended: finished, cancelled or refused.
    virtual void runEnded() {}
};

// Closes tabs one by one, from the right-most tab of the newest window backwards. A tab that refuses
// stops the run; its sheet later resumes it (continueClosingPendingTabs) or ends it
// (cancelClosingPendingTabs). A tab that refuses with no sheet open ends the run at once, so the
// next close starts afresh instead of being taken for a resumption.
class TabCloseRun
{
public:
    explicit TabCloseRun(TabCloseRunHost &host) : m_host(host) {}

    enum class PendingKind { None, Quit, Connection, ObjectSpace };

    // The tabs of the documents open on a connection or object space (documents are the objects'
    // allWindows); false when all could not close now.
    bool closeObjectSpace(TAdmObject *objectSpace, const QList<QObject *> &documents);
    // Every tab of every window, before quitting; true when none is left.
    bool closeKorvane();
    // The given tabs, or the current run when one is in progress.
    bool closeTabs(const QList<QObject *> &tabs);
    // One pass over the pending tabs.
    bool closePendingTabs();
    void removeTabFromTabsPendingToClose(QObject *tab);
    void continueClosingPendingTabs();
    void cancelClosingPendingTabs();

    QList<QObject *> tabsPendingToClose() const;
    PendingKind pendingKind() const { return m_pendingKind; }
    // The connection or object space being closed (null otherwise or when it went away).
    TAdmObject *objectSpacePendingToClose() const { return m_pendingObject.lock().get(); }

private:
    void start(PendingKind kind, TAdmObject *object, const QList<QObject *> &tabs);
    void clearPendingObject();

    TabCloseRunHost &m_host;
    QList<QPointer<QObject>> m_tabsPendingToClose;
    PendingKind m_pendingKind = PendingKind::None;
    std::weak_ptr<TAdmObject> m_pendingObject;
    quint64 m_passSerial = 0;
};
