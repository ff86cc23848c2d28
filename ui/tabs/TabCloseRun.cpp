/*
 * Closes a set of tabs on behalf of a quit, a connection or schema being closed, or a plain tab
 * close, and can pause while a tab waits for its user. start() records the reason and the tabs,
 * and closePendingTabs() asks them one by one through the host. A waiting tab leaves the run open
 * until continueClosingPendingTabs() takes it up or cancelClosingPendingTabs() ends it. Closing a
 * window can start a nested pass on the same pending list, so the outer pass checks a serial
 * number before it goes on.
 */
#include "ui/tabs/TabCloseRun.h"

#include "model/TAdmObjectSpace.h"
#include "model/TAdmServer.h"

// False while a run is open. closeTabs() then joins that run instead of starting one; a cancel, a
// refusal or the end of the run sets it back.
bool g_cancelClosingTab = true;

namespace {

// A tab of the run asked its user: once the last tab has closed, the close of the connection or schema
// is resumed by the answer's continueClosingPendingTabs, so the run must not end first.
bool g_resumeAfterWait = false;

} // namespace

void TabCloseRun::start(PendingKind kind, TAdmObject *object, const QList<QObject *> &tabs)
{
    g_cancelClosingTab = false;
    g_resumeAfterWait = false;
    m_pendingKind = kind;
    // Held weakly: the run does not keep the object alive, and continueClosingPendingTabs() copes
    // if it has gone.
    m_pendingObject = object ? object->weak_from_this() : std::weak_ptr<TAdmObject>();
    m_tabsPendingToClose.clear();
    for (QObject *tab : tabs)
        m_tabsPendingToClose.append(tab);
}

// The state is reset before runEnded(), so the host already finds no pending run there.
void TabCloseRun::clearPendingObject()
{
    const bool ended = m_pendingKind != PendingKind::None;
    m_pendingKind = PendingKind::None;
    m_pendingObject.reset();
    if (ended)
        m_host.runEnded();
}

bool TabCloseRun::closeObjectSpace(TAdmObject *objectSpace, const QList<QObject *> &documents)
{
    PendingKind kind;
    if (dynamic_cast<TAdmServer *>(objectSpace))
        kind = PendingKind::Connection;
    else if (dynamic_cast<TAdmObjectSpace *>(objectSpace))
        kind = PendingKind::ObjectSpace;
    else
        return false;
    QList<QObject *> tabs;
    const QList<QList<QObject *>> windows = m_host.tabsByWindow();
    for (QObject *document : documents) {
        // The break below leaves one window's tabs, so a document open in two windows adds two
        // tabs.
        for (const QList<QObject *> &window : windows) {
            for (QObject *tab : window) {
                if (m_host.identifierOfTab(tab) == document) {
                    tabs.append(tab);
                    break;
                }
            }
        }
    }
    start(kind, objectSpace, tabs);
    return closePendingTabs();
}

bool TabCloseRun::closeKorvane()
{
    QList<QObject *> tabs;
    for (const QList<QObject *> &window : m_host.tabsByWindow())
        tabs += window;
    start(PendingKind::Quit, nullptr, tabs);
    if (!closePendingTabs())
        return false;
    return m_host.tabsByWindow().isEmpty();
}

bool TabCloseRun::closeTabs(const QList<QObject *> &tabs)
{
    if (g_cancelClosingTab)
        start(PendingKind::None, nullptr, tabs);
    return closePendingTabs();
}

QList<QObject *> TabCloseRun::tabsPendingToClose() const
{
    QList<QObject *> out;
    for (const QPointer<QObject> &tab : m_tabsPendingToClose) {
        if (tab)
            out.append(tab.data());
    }
    return out;
}

bool TabCloseRun::closePendingTabs()
{
    const quint64 pass = ++m_passSerial;
    // Windows and tabs are taken from the last to the first, so [a, b], [c, d] is asked as d, c,
    // b, a. The copy uses guarded pointers because closing one tab can delete others.
    QList<QPointer<QObject>> passOrder;
    const QList<QList<QObject *>> windows = m_host.tabsByWindow();
    for (auto window = windows.crbegin(); window != windows.crend(); ++window) {
        for (auto tab = window->crbegin(); tab != window->crend(); ++tab) {
            if (m_tabsPendingToClose.contains(*tab))
                passOrder.append(*tab);
        }
    }
    QList<QPointer<QObject>> fixedTabs;
    for (const QPointer<QObject> &tab : passOrder) {
        if (!tab || !m_tabsPendingToClose.contains(tab))
            continue; // closed or set aside by a nested pass
        if (!m_host.canCloseTab(tab)) {
            fixedTabs.append(tab);
            // Set aside, so that a fixed tab does not keep the run from finishing.
            removeTabFromTabsPendingToClose(tab);
            continue;
        }
        if (!m_host.isTabInTabView(tab))
            continue;
        const TabCloseRunHost::CloseAnswer answer = m_host.closeTab(tab);
        if (answer == TabCloseRunHost::CloseAnswer::Refused) {
            // Nothing will resume this run: end it so that the next close starts a new one.
            g_cancelClosingTab = true;
            clearPendingObject();
            return false;
        }
        if (answer == TabCloseRunHost::CloseAnswer::Waiting) {
            g_resumeAfterWait =
                m_pendingKind == PendingKind::Connection || m_pendingKind == PendingKind::ObjectSpace;
            break;
        }
        removeTabFromTabsPendingToClose(tab);
        // Closing that tab closed its window, whose close ran a pass of its own over the rest; asking
        // the tabs again here would ask a waiting tab twice.
        if (m_passSerial != pass)
            break;
    }
    m_tabsPendingToClose.removeIf([](const QPointer<QObject> &tab) { return !tab; });
    if (m_passSerial != pass)
        return m_tabsPendingToClose.isEmpty(); // the nested pass finished the run or left it waiting
    if (!m_tabsPendingToClose.isEmpty())
        return false;

    // Fixed tabs go just when nothing else is left: one fixed tab among three remaining stays, one
    // fixed tab as the sole remaining tab is removed.
    qsizetype remaining = 0;
    for (const QList<QObject *> &window : m_host.tabsByWindow())
        remaining += window.size();
    if (remaining == fixedTabs.size()) {
        for (const QPointer<QObject> &tab : fixedTabs) {
            if (tab)
                m_host.removeFixedTab(tab);
        }
    }
    if (g_resumeAfterWait)
        return true; // continueClosingPendingTabs comes next and resumes the close
    g_cancelClosingTab = true;
    clearPendingObject();
    return true;
}

void TabCloseRun::removeTabFromTabsPendingToClose(QObject *tab)
{
    m_tabsPendingToClose.removeAll(tab);
}

void TabCloseRun::continueClosingPendingTabs()
{
    if (g_cancelClosingTab) {
        clearPendingObject();
        return;
    }
    const std::shared_ptr<TAdmObject> object = m_pendingObject.lock();
    switch (m_pendingKind) {
    case PendingKind::Quit:
        m_host.resumeQuit();
        return;
    case PendingKind::Connection:
        if (auto server = std::dynamic_pointer_cast<TAdmServer>(object)) {
            m_host.resumeCloseConnection(server.get());
            return;
        }
        break;
    case PendingKind::ObjectSpace:
        if (auto space = std::dynamic_pointer_cast<TAdmObjectSpace>(object)) {
            m_host.resumeCloseDatabase(space.get());
            return;
        }
        break;
    case PendingKind::None:
        break;
    }
    // Reached for a plain tab close, or when the connection or schema was deleted during the wait:
    // the remaining tabs are still worked through.
    closePendingTabs();
}

void TabCloseRun::cancelClosingPendingTabs()
{
    // With the flag set first, the continue call just clears the pending object instead of
    // resuming.
    g_cancelClosingTab = true;
    continueClosingPendingTabs();
}
