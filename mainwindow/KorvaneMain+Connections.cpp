// Opening and closing connections and schemas: the password prompt, the once-only question on
// saving passwords of connections that came from the cloud, the failure sheets, and closes that
// wait while a tab asks its user.

#include "mainwindow/KorvaneMain.h"

#include "access/ConnectionWorker.h"
#include "access/DBSocketAddress.h"
#include "access/SQLConnectionBase.h"
#include "app/CommonWindows.h"
#include "mainwindow/ConnectionFailureSheet.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/InformationPanes.h"
#include "mainwindow/KorvaneMainColorOutlineView.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/commands/MainWindowCommands.h"
#include "model/ModelServices.h"
#include "model/SavedPasswordStore.h"
#include "model/TAdmSchema.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "platform/Task.h"
#include "platform/UserDefaults.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/dialogs/KRVScrollableAlert.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

TAdmServerPtr sharedServer(TAdmServer *server)
{
    return server ? std::static_pointer_cast<TAdmServer>(server->shared_from_this()) : nullptr;
}

// Without a store every password is refused: that is said once, not per password.
void ShowPasswordsNotSaved(QWidget *parent, const QString &reasons)
{
    const bool noStore = dynamic_cast<UnavailableSavedPasswordStore *>(&CurrentSavedPasswordStore());
    QMessageBox box(QMessageBox::Warning, Localized(QStringLiteral("error")),
                    noStore ? Localized(QStringLiteral("savepasswordunavailable")) : reasons, QMessageBox::Ok,
                    parent);
    box.setObjectName(QStringLiteral("passwordsNotSaved"));
    box.setTextFormat(Qt::PlainText);
    RunModal(&box);
}

// A shown connection pane describes the connection as it is now (its version once open).
void RedrawShownConnectionPane(ConnectionInformationView *pane)
{
    if (pane && pane->isShown())
        pane->drawConnectionInformationView();
}

// A session open already is proven on the connection's worker while the window paints; a closed one
// opens through the connect window, which runs its own thread.
bool ActivateOffTheGuiThreadWhenOpen(TAdmServer &target)
{
    std::optional<WorkerWaitScope> scope;
    if (target.sqlConnection()->isConnected())
        scope.emplace();
    return target.Activate();
}

} // namespace

int UnsavedPasswordCount(const TAdmServer &server)
{
    const ServerConnectionOptions &o = server.options;
    int count = 0;
    if (o.useSSHTunnel && !(o.sshParam && o.sshParam->savepwd))
        ++count;
    if (o.httpParam.useauth && !o.httpParam.savepwd)
        ++count;
    if (!server.savepassword)
        ++count;
    return count;
}

QString SaveTypedPasswords(TAdmServer &server)
{
    ServerConnectionOptions &o = server.options;
    bool *const ssh = o.useSSHTunnel && o.sshParam ? &o.sshParam->savepwd : nullptr;
    const struct
    {
        bool *flag;
        TAdmServer::SavedPasswordKind kind;
    } saves[] = {
        {o.useHTTPTunnel ? &o.httpParam.savepwd : nullptr, TAdmServer::HTTPPassword},
        {ssh, TAdmServer::SSHPassword},
        {&server.savepassword, TAdmServer::LoginPassword},
    };
    QList<TAdmServer::SavedPasswordKind> turnedOn;
    for (const auto &save : saves) {
        if (save.flag && !*save.flag) {
            *save.flag = true;
            turnedOn << save.kind;
        }
    }
    // Sealed as the settings will keep them: a password the store did not seal is not saved.
    server.userPreference();
    QStringList notSaved;
    for (const auto &save : saves) {
        const QString reason = server.unsealedPasswordReason(save.kind);
        if (turnedOn.contains(save.kind) && !reason.isEmpty()) {
            *save.flag = false;
            notSaved << reason;
        }
    }
    return notSaved.join(QLatin1Char('\n'));
}

bool AskPasswordBeforeConnect(TAdmServer &target, const std::optional<QString> &typed)
{
    const std::shared_ptr<SQLConnectionBase> connection = target.sqlConnection();
    if (!connection || connection->isConnected() || !target.ShouldAskPasswordBeforeConnect())
        return true;
    connection->setIsConnecting(true);
    DBSocketAddress *address = connection->address();
    const QString login = address ? address->login() : QString();
    if (typed && address) {
        address->setPassword(*typed);
        return true;
    }
    if (!login.isEmpty()) {
        // A connection by net service name has no host: the service is where it connects.
        const QString where = address->host().isEmpty() ? address->serviceName() : address->host();
        const std::optional<QString> password = InputPasswordBox(
            where,
            QStringLiteral("%1 %2@%3:").arg(Localized(QStringLiteral("enterpasswordfor")), login, where));
        if (!password) {
            connection->setIsConnecting(false);
            return false;
        }
        address->setPassword(*password);
    }
    return true;
}

void KorvaneMainConnections::OpenConnection(TAdmServer *server, const std::optional<QString> &typedPassword)
{
    const TAdmServerPtr target = server ? sharedServer(server) : m_main.GetSelectedServer();
    if (!target)
        return;
    const std::shared_ptr<SQLConnectionBase> connection = target->sqlConnection();
    if (!connection)
        return;
    if (!AskPasswordBeforeConnect(*target, typedPassword))
        return;
    if (!ActivateOffTheGuiThreadWhenOpen(*target)) {
        connection->setIsConnecting(false);
        showConnectionFailure(*connection);
        return;
    }
    if (!target->shouldasksavepassword || UnsavedPasswordCount(*target) == 0) {
        continueOpenConnection(target);
        return;
    }
    auto *sheet = NewSheet(QMessageBox::Question, Localized(QStringLiteral("savepassword")),
                           Localized(QStringLiteral("savepassword")),
                           QStringLiteral("%1\n(%2)")
                               .arg(Localized(QStringLiteral("savepasswordwarning1")),
                                    Localized(QStringLiteral("savepasswordwarning2"))),
                           QMessageBox::NoButton, m_main.mainWindow());
    sheet->setObjectName(QStringLiteral("savePasswordSheet"));
    QPushButton *save = sheet->addButton(Localized(QStringLiteral("save")), QMessageBox::AcceptRole);
    sheet->addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole);
    sheet->setDefaultButton(save);
    QObject::connect(sheet, &QMessageBox::finished, &m_main, [this, sheet, save, target] {
        alertDidDismissWindowStop(sheet->clickedButton() == save ? 1 : 0, target);
    });
    sheet->open();
}

KorvaneMainConnections::PasswordSaveFlags
KorvaneMainConnections::PasswordSaveFlags::of(const TAdmServer &server)
{
    const ServerConnectionOptions &o = server.options;
    return {o.httpParam.savepwd, o.sshParam && o.sshParam->savepwd, server.savepassword};
}

void KorvaneMainConnections::PasswordSaveFlags::putBack(TAdmServer &server) const
{
    ServerConnectionOptions &o = server.options;
    o.httpParam.savepwd = http;
    if (o.sshParam)
        o.sshParam->savepwd = ssh;
    server.savepassword = login;
}

void KorvaneMainConnections::alertDidDismissWindowStop(int returnCode, const TAdmServerPtr &server)
{
    const PasswordSaveFlags before = PasswordSaveFlags::of(*server);
    if (returnCode == 1) {
        // A password is saved only as the store's blob: what the store did not seal stays unsaved,
        // and the user is told.
        const QString notSaved = SaveTypedPasswords(*server);
        if (!notSaved.isEmpty())
            ShowPasswordsNotSaved(m_main.mainWindow(), notSaved);
    }
    continueOpenConnection(server, before);
}

void KorvaneMainConnections::showConnectionFailure(SQLConnectionBase &connection)
{
    ShowConnectionFailureSheet(m_main.mainWindow(), connection);
}

void KorvaneMainConnections::BeginAlertSheetWithAttributedMessage(const QString &title,
                                                                  const QString &defaultButton,
                                                                  const QString &richMessage)
{
    BeginLinkedAlertSheet(m_main.mainWindow(), title, defaultButton, richMessage);
}

void KorvaneMainConnections::continueOpenConnection(const TAdmServerPtr &server,
                                                    const std::optional<PasswordSaveFlags> &beforeQuestion)
{
    // The lists of an opened connection are read on its worker; the window paints meanwhile.
    const WorkerWaitScope scope;
    server->GetDatabases(true);
    server->GetDBAUser(false);
    server->GetSelectedTypeOfObjects(m_main.selectedType(), false);
    // The session works in its current schema: it opens with the connection and lists its objects,
    // with the queries and profiles saved in its folder.
    if (auto current = std::dynamic_pointer_cast<TAdmSchema>(server->currentSchema());
        current && !current->Active() && current->Activate())
        current->LoadSavedFiles();
    const ConnectionTreeItem row = ConnectionTreeItem::forObject(server);
    m_main.reloadConnectionTreeItem(&row);
    if (m_main.connectionTreeModel()) {
        const QModelIndex index = m_main.connectionTreeModel()->indexForItem(row);
        if (index.isValid()) {
            m_main.connectionTree()->collapse(index);
            m_main.connectionTree()->expand(index);
        }
    }
    m_main.setupStatusBar(m_main.connectionTree());
    // The Add menu's items depend on the server's version, known from now on.
    m_main.kindButtons().setupObjectLeftSegmentedControl();
    m_main.RefreshMajorOutlineView();
    RedrawShownConnectionPane(m_main.connectionInformationPane());
    if (server->shouldasksavepassword) {
        // Asked once: the connection is saved whichever button was pressed.
        server->shouldasksavepassword = false;
        if (!TAdmServer::saveOneServerToPlist(server.get())) {
            // The file keeps the flags it had: so do the connection and the store in memory, as when
            // the password store refused to seal, so that no later write saves a password the user
            // was told is not saved.
            if (beforeQuestion) {
                beforeQuestion->putBack(*server);
                (void)TAdmServer::saveOneServerToPlist(server.get());
            }
            ModelTellSettingsNotWritten(QStringLiteral("settingsnotwritten"));
        }
    }
}

void KorvaneMain::CloseConnection(TAdmServer *server)
{
    const TAdmServerPtr target = server ? sharedServer(server) : GetSelectedServer();
    if (!target)
        return;
    // The schemas stay alive while the close runs.
    const QList<TAdmObjectSpacePtr> schemas = target->schemas();
    if (target->Close()) {
        target->expandedInConnectionTree = false;
        RefreshMajorOutlineView();
        setupStatusBar(m_window.m_majoroutlineview);
        m_kindButtons.setupObjectLeftSegmentedControl();
    }
    const ConnectionTreeItem row = ConnectionTreeItem::forObject(target);
    reloadConnectionTreeItem(nullptr);
    if (m_treeModel && m_window.connectiontree->selectionModel()->hasSelection()) {
        const QModelIndex index = m_treeModel->indexForItem(row);
        if (index.isValid())
            m_window.connectiontree->selectRowAlone(m_window.connectiontree->rowForIndex(index));
    }
    RedrawShownConnectionPane(m_window.connectionInformationView);
}

void KorvaneMainConnections::CloseAllConnection(QObject *)
{
    if (!m_main.connectionTreeModel())
        return;
    const QModelIndex current = m_main.connectionTree()->currentIndex();
    const ConnectionTreeItem group = m_main.connectionTreeModel()->itemForIndex(current);
    if (group.kind != ConnectionTreeItem::Heading)
        return;
    const bool cloud = group.heading == Localized(QStringLiteral("korvanecloud"));
    if (!cloud && group.heading != Localized(QStringLiteral("myconnections")))
        return;
    const TAdmServerList servers = TAdmServer::servers();
    for (const TAdmServerPtr &server : servers) {
        // A session reopened on its own since counts as open too: the sign-out asks for them closed.
        if (server->qcxSync() == cloud && server->hasOpenSession())
            m_main.CloseConnection(server.get());
    }
    const QModelIndex again = m_main.connectionTreeModel()->indexForItem(group);
    if (again.isValid())
        m_main.connectionTree()->selectRowAlone(m_main.connectionTree()->rowForIndex(again));
}

void KorvaneMainConnections::OpenDatabase(TAdmObjectSpace *space)
{
    TAdmObjectSpacePtr target =
        space ? std::static_pointer_cast<TAdmObjectSpace>(space->shared_from_this()) : nullptr;
    if (!target) {
        const TAdmServerPtr server = m_main.GetSelectedServer();
        if (!server || !server->Active())
            return;
        target = m_main.GetSelectedDatabase();
        if (!target) {
            const std::optional<QString> name =
                InputBox(Localized(QStringLiteral("opendatabase")),
                         QStringLiteral("%1 :").arg(Localized(QStringLiteral("databasename"))), QString());
            if (!name || name->isEmpty())
                return;
            target = server->FindDatabase(*name);
            if (!target) {
                target = server->AddTmpDatabase(*name);
                if (!target)
                    return;
                m_main.reloadConnectionTreeItem(nullptr);
                const QModelIndex serverRow =
                    m_main.connectionTreeModel()->indexForItem(ConnectionTreeItem::forObject(server));
                if (serverRow.isValid())
                    m_main.connectionTree()->expand(serverRow);
            }
            const QModelIndex row =
                m_main.connectionTreeModel()->indexForItem(ConnectionTreeItem::forObject(target));
            if (row.isValid())
                m_main.connectionTree()->selectRowAlone(m_main.connectionTree()->rowForIndex(row));
        }
    }
    // The schema's session is proven and its lists read on its worker; the window paints meanwhile.
    const WorkerWaitScope scope;
    if (auto schema = std::dynamic_pointer_cast<TAdmSchema>(target))
        schema->OpenSchema(m_main.resources() && m_main.resources()->mainViewDetailItem->isChecked(),
                           m_main.selectedType());
    // The list caches no fields and shows no tool tips of its rows: its reload is all the opened
    // schema's rows need.
    m_main.RefreshMajorOutlineView();
    m_main.reloadConnectionTreeItem(nullptr);
    if (m_main.connectionTreeModel()) {
        const QModelIndex row =
            m_main.connectionTreeModel()->indexForItem(ConnectionTreeItem::forObject(target));
        if (row.isValid()) {
            m_main.connectionTree()->collapse(row);
            m_main.connectionTree()->expand(row);
        }
    }
    m_main.setupStatusBar(m_main.connectionTree());
}

void KorvaneMainConnections::CloseObjectSpace(TAdmObjectSpace *space)
{
    const TAdmObjectSpacePtr target =
        space ? std::static_pointer_cast<TAdmObjectSpace>(space->shared_from_this())
              : m_main.GetSelectedDatabase();
    if (!target)
        return;
    if (target->Close()) {
        // No tool tips of the closed schema's rows to take down: the list shows none.
        m_main.RefreshMajorOutlineView();
        m_main.setupStatusBar(m_main.majoroutlineview());
    }
    const TAdmServerPtr server = target->sharedServer();
    const ConnectionTreeItem row = ConnectionTreeItem::forObject(server);
    m_main.reloadConnectionTreeItem(server ? &row : nullptr);
}

void KorvaneMain::CloseDatabase(TAdmObjectSpace *objectSpace)
{
    CloseObjectSpace(objectSpace);
}

void KorvaneMainConnections::CloseSchema(TAdmObjectSpace *objectSpace)
{
    CloseObjectSpace(objectSpace);
}

// A session the server ended, met by a statement of the window: the session is opened again as the
// connection opens, and its lists read again.
void KorvaneMain::reopenEndedSession(quintptr ended, const QString &message)
{
    for (const TAdmServerPtr &server : TAdmServer::servers()) {
        const std::shared_ptr<SQLConnectionBase> connection = server->sqlConnection();
        if (reinterpret_cast<quintptr>(connection.get()) != ended || !server->Active())
            continue;
        if (m_sessionsBeingReopened.contains(ended)) {
            // The new session ended too: said once, with the connection's name.
            auto *box = NewSheet(QMessageBox::Warning, Localized(QStringLiteral("error")),
                                 LocalizedWithArguments(QStringLiteral("sessionended"), {server->name()}),
                                 message, QMessageBox::Ok, m_window.mainsheet);
            box->setObjectName(QStringLiteral("sessionEnded"));
            box->open();
            return;
        }
        m_sessionsBeingReopened.insert(ended);
        // The window waits for these reads as for any command's (the tree and the list need them).
        const WorkerWaitScope scope;
        bool reopened = false;
        ForCommandOnWorker(connection, [&] { reopened = connection->proveSession(); });
        // A session that could not be opened again was told by the link-lost box.
        if (reopened) {
            server->GetDatabases(true);
            const ConnectionTreeItem row = ConnectionTreeItem::forObject(server);
            reloadConnectionTreeItem(&row);
            if (GetSelectedServer() == server)
                ObjectRefreshSegmentedControlAction(nullptr);
        }
        // What the reading again meets is queued before this: it finds the connection still being
        // reopened.
        QTimer::singleShot(0, this, [this, ended] { m_sessionsBeingReopened.remove(ended); });
        return;
    }
}
