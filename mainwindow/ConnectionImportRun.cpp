#include "mainwindow/ConnectionImportRun.h"
#include "cloud/QCXCenter.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/SelectionRows.h"
#include "model/ModelServices.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

// One imported connection added to the project (or, in place of one of its name there, updated);
// refused, it leaves the window's list and the settings as they were.
void sendImportedToProject(KorvaneMain &main, const TAdmServerPtr &server, const TAdmServerPtr &removed,
                           const QString &projectUUID)
{
    QCXCenter *center = QCXCenter::defaultCenter();
    // The reader stored nothing of it: the settings hold it once the project does, and a local
    // connection of that name is left as it was, whatever happens on the way.
    server->setQcxLoginUserUUID(center->uuid());
    server->setQcxProjectUUIDTmp(projectUUID);
    const auto completion = [&main, server, removed](int code) {
        if (code == 0) {
            TellUnlessConnectionsWritten(TAdmServer::saveOneServerToPlist(server.get()));
            return;
        }
        if (code == 5)
            return;
        // Refused: the window and the settings keep what they had before this connection came.
        TAdmServer::servers().removeAll(server);
        if (removed)
            TAdmServer::servers().append(removed);
        QMessageBox box(QMessageBox::Warning, Localized(QStringLiteral("warning")), QString(),
                        QMessageBox::Ok, main.mainWindow());
        // One box per connection: each says which one, as the file wrote its name.
        SetPlainAlertTexts(box, Localized(QStringLiteral("failedtosaveserver")), server->name());
        box.setObjectName(QStringLiteral("failedtosaveserver"));
        box.button(QMessageBox::Ok)->setText(Localized(QStringLiteral("ok")));
        RunModal(&box);
    };
    if (removed) {
        server->setQcxDirtyFlag(true);
        server->setQcxUUID(removed->qcxUUID());
        server->setQcxUUIDTmp(removed->qcxUUIDTmp());
        server->setQcxLastRetrievedHashTmp(removed->qcxLastRetrievedHash());
        server->setQcxSyncTmp(removed->qcxSyncTmp());
        center->updateToSyncAsyncWithAdmServer(*server, removed->name(), completion);
    } else {
        server->setQcxSyncTmp(true);
        center->addToSyncAsyncWithAdmServer(*server, completion);
    }
}

bool closeWaitsOnItsQuestion(const TAdmServer &server)
{
    return TabControlViewManager::sharedInstance()->objectSpacePendingToClose() == &server;
}

} // namespace

int ConnectionImportRun::start(KorvaneMain &main, const TAdmServerList &imported, const QString &projectUUID,
                               const QVariantMap &storedBefore)
{
    auto *run = new ConnectionImportRun(main, imported, projectUUID, storedBefore);
    const QPointer<ConnectionImportRun> alive = run;
    run->placeRest();
    // A finished run goes once the event loop is back, after this.
    return alive ? alive->m_placed : 0;
}

ConnectionImportRun::ConnectionImportRun(KorvaneMain &main, const TAdmServerList &imported,
                                         const QString &projectUUID, const QVariantMap &storedBefore)
    : QObject(&main), m_main(main), m_imported(imported), m_projectUUID(projectUUID),
      m_storedBefore(storedBefore), m_order(main.selection().largestServerOrder()),
      m_unshown(!imported.isEmpty())
{
    for (const TAdmServerPtr &server : std::as_const(TAdmServer::servers()))
        if (server && IsServerOfProject(*server, server->serverType(), m_projectUUID))
            m_present.insert(keyOf(*server), server);
}

QString ConnectionImportRun::keyOf(const TAdmServer &server) const
{
    return server.name().toLower() + QChar(server.serverType());
}

bool ConnectionImportRun::placeRest()
{
    for (; m_next < m_imported.size(); ++m_next) {
        const TAdmServerPtr &server = m_imported.at(m_next);
        const TAdmServerPtr removed = m_present.value(keyOf(*server));
        if (removed && removed->hasOpenSession()) {
            m_main.CloseConnection(removed.get());
            if (removed->hasOpenSession() && closeWaitsOnItsQuestion(*removed)) {
                waitForTheClose();
                return false;
            }
        }
        if (removed && removed->hasOpenSession())
            keep(server, removed);
        else
            place(server, removed);
    }
    finish();
    return true;
}

void ConnectionImportRun::waitForTheClose()
{
    // Queued: the close ends its run before it lets the session go.
    m_waiting = connect(TabControlViewManager::sharedInstance(), &TabControlViewManager::closeRunEnded, this,
                        &ConnectionImportRun::closeAnswered, Qt::QueuedConnection);
    // The rows of what was placed so far; the open connections' databases are read again once, when
    // the run ends.
    show(false);
}

void ConnectionImportRun::closeAnswered()
{
    // Ends of other runs posted before this one's are not answers.
    if (!m_waiting)
        return;
    const TAdmServerPtr &server = m_imported.at(m_next);
    const TAdmServerPtr removed = m_present.value(keyOf(*server));
    // A close asked about again (another of its tabs asks in turn) is waited for still.
    if (removed && removed->hasOpenSession() && closeWaitsOnItsQuestion(*removed))
        return;
    disconnect(m_waiting);
    m_waiting = {};
    if (removed && removed->hasOpenSession())
        keep(server, removed);
    else
        place(server, removed);
    ++m_next;
    placeRest();
}

void ConnectionImportRun::place(const TAdmServerPtr &server, const TAdmServerPtr &removed)
{
    const bool intoProject = !m_projectUUID.isEmpty();
    server->order = ++m_order;
    if (removed) {
        TAdmServer::servers().removeAll(removed);
        // The reader gave a local one's view settings to the new name already; those its tabs wrote
        // while they closed follow them.
        if (!intoProject)
            TellUnlessConnectionsWritten(server->takeViewSettingsOf(removed->name()));
    }
    TAdmServer::servers().append(server);
    m_present.insert(keyOf(*server), server);
    ++m_placed;
    m_unshown = true;
    if (intoProject)
        sendImportedToProject(m_main, server, removed, m_projectUUID);
}

void ConnectionImportRun::keep(const TAdmServerPtr &server, const TAdmServerPtr &removed)
{
    // A local one takes back the place the reader gave the imported one in the settings, its entry as
    // it was before the file was read and under its own name, whatever the letter case the file wrote;
    // its view settings come back with it (the reader stores nothing that goes to a project).
    if (m_projectUUID.isEmpty())
        TellUnlessConnectionsWritten(
            removed->restoreStoredEntry(m_storedBefore.value(removed->name()), server->name()));
    m_keptOpen << removed->name();
}

void ConnectionImportRun::show(bool readDatabases)
{
    if (!m_unshown)
        return;
    m_unshown = false;
    // The reader stores no order: the one given here is stored once for what was placed.
    TellUnlessConnectionsWritten(m_main.SaveServerOrder());
    m_main.refresh().refreshWholeConnectionTreeWithRetrieveDBBySQL(readDatabases);
}

void ConnectionImportRun::finish()
{
    show(true);
    deleteLater();
    if (m_keptOpen.isEmpty())
        return;
    // Told once every question of the closes was answered: these stayed open and were not replaced.
    QMessageBox box(QMessageBox::Warning, Localized(QStringLiteral("warning")), QString(), QMessageBox::Ok,
                    m_main.mainWindow());
    SetPlainAlertTexts(box, Localized(QStringLiteral("importkeptopenconnections")), m_keptOpen.join(u'\n'));
    box.setObjectName(QStringLiteral("importkeptopenconnections"));
    box.button(QMessageBox::Ok)->setText(Localized(QStringLiteral("ok")));
    RunModal(&box);
}
