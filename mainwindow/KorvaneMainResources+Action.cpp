// The commands behind the resources' items: forwarders to the main window (some under another
// name), the maintenance runners, the recycle bin purge and the actions that do nothing.

#include "mainwindow/KorvaneMainResources.h"

#include "Common/ObjectTypeId.h"
#include "access/ConnectionWorker.h"
#include "access/SQLConnection.h"
#include "mainwindow/EntityActions.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/OpenActions.h"
#include "mainwindow/commands/ResourceActions.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "platform/Task.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <functional>

namespace resources_action_detail {

using WindowCommand = std::function<void(KorvaneMain &, QObject *sender)>;

bool CheckedState(QObject *sender)
{
    const auto *item = qobject_cast<QAction *>(sender);
    return item && item->isChecked();
}

// Commands of the main window that its named-action table does not carry.
const QHash<QString, WindowCommand> &WindowCommands()
{
    using M = KorvaneMain;
    static const QHash<QString, WindowCommand> commands{
        {"ToggleStatusBar:",
         [](M &m, QObject *s) {
             m.showStatusBar(CheckedState(s));
             // The tab windows' own bars follow the main window's.
             TabControlViewManager::sharedInstance()->showStatusBarForAllWindow(m.isShowingStatusBar());
         }},
        {"ToggleActivityLog:", [](M &m, QObject *s) { m.ToggleActivityLog(CheckedState(s)); }},
        {"ToggleConnectionTree:", [](M &m, QObject *s) { m.showHideConnectionTree(CheckedState(s), 0.2); }},
        // The outline item changes no pane: the tree follows its own item.
        {"ToggleOutlineTree:",
         [](M &m, QObject *) {
             m.showHideConnectionTree(m.resources()->mainShowConnectionTree->isChecked(), 0.2);
         }},
        {"ToggleShowDetail:",
         [](M &m, QObject *s) {
             // The command reads the state from before the choice.
             if (auto *item = qobject_cast<QAction *>(s)) {
                 item->setChecked(!item->isChecked());
                 m.ToggleShowDetail(item);
             }
         }},
        // The flatten items are held, in no menu; the tree and the list read their states as they list.
        {"ToggleFlatten:", [](M &, QObject *) {}},
        {"AscendingOrder:", [](M &m, QObject *s) { m.AscendingOrder(qobject_cast<QAction *>(s)); }},
        {"DescendingOrder:", [](M &m, QObject *s) { m.DescendingOrder(qobject_cast<QAction *>(s)); }},
        {"CustomizeColumns:", [](M &m, QObject *) { m.CustomizeColumnsDialog(); }},
        {"ToggleObjectInformation:",
         [](M &m, QObject *s) {
             // The toggle reads the item's state from before the choice.
             if (auto *item = qobject_cast<QAction *>(s))
                 item->setChecked(!item->isChecked());
             m.ToggleObjectInformation(s);
         }},
        {"ToggleConnectionInformation:", [](M &m, QObject *s) { m.ToggleConnectionInformation(s); }},
        {"OpenQueryLog:", [](M &m, QObject *s) { MainActions::OpenQueryLog(m, s); }},
        {"toggleFullScreen:",
         [](M &m, QObject *) {
             QMainWindow *window = m.mainWindow();
             window->setWindowState(window->windowState() ^ Qt::WindowFullScreen);
         }},
        {"performClose:",
         [](M &, QObject *) {
             if (QWidget *window = QApplication::activeWindow())
                 window->close();
         }},
        {"NewConnection:", [](M &m, QObject *) { MainActions::NewConnection(m); }},
        {"CloseAllConnection:", [](M &m, QObject *s) { m.CloseAllConnection(s); }},
        {"ExportConnections:", [](M &m, QObject *s) { MainActions::ExportConnections(m, s); }},
        {"ImportConnections:", [](M &m, QObject *s) { MainActions::ImportConnections(m, s); }},
        {"syncAndRefreshConnectionTree:",
         [](M &m, QObject *s) { m.refresh().syncAndRefreshConnectionTree(s); }},
        {"UseDefaultSorting:", [](M &m, QObject *s) { m.UseDefaultSorting(s); }},
        {"NewProject:", [](M &m, QObject *s) { m.NewProject(s); }},
        {"DeleteProject:", [](M &m, QObject *s) { m.DeleteProject(s); }},
        {"ProjectProperties:", [](M &m, QObject *s) { m.ProjectProperties(s); }},
        {"QuitProject:", [](M &m, QObject *s) { m.QuitProject(s); }},
        {"ProjectMemberProperties:", [](M &m, QObject *s) { m.ProjectMemberProperties(s); }},
        {"OpenConnection:", [](M &m, QObject *) { m.OpenConnection(nullptr); }},
        {"CloseConnection:", [](M &m, QObject *) { m.CloseConnection(nullptr); }},
        {"RenameConnection:", [](M &m, QObject *) { m.renameMajorOutlineView(); }},
        {"ConnectionInformation:", [](M &m, QObject *s) { MainActions::ConnectionInformation(m, s); }},
        {"GoToSettingsSavePath:", [](M &m, QObject *s) { m.GoToSettingsSavePath(s); }},
        {"ExecuteBatchFile:", [](M &m, QObject *s) { m.ExecuteBatchFile(s); }},
        {"OpenDatabase:", [](M &m, QObject *) { m.OpenDatabase(nullptr); }},
        {"CloseDatabase:", [](M &m, QObject *) { m.CloseSchema(nullptr); }},
        {"DumpDatabaseToSQLFile:", [](M &m, QObject *s) { EntityActions::DumpDatabaseToSQLFile(m, s); }},
        {"FindInSchema:", [](M &m, QObject *s) { EntityActions::FindInSchema(m, s); }},
        {"FindInDatabase:", [](M &m, QObject *s) { EntityActions::FindInDatabase(m, s); }},
        {"ServerMonitorButton:", [](M &m, QObject *s) { EntityActions::ServerMonitorButton(m, s); }},
        {"ImportIntoModel:", [](M &m, QObject *s) { EntityActions::ImportIntoModel(m, s); }},
        {"DumpTableSQLFile:", [](M &m, QObject *s) { EntityActions::DumpTableSQLFile(m, s); }},
        {"DeleteTable:", [](M &m, QObject *s) { EntityActions::DeleteTable(m, s); }},
        {"DuplicateTable:", [](M &m, QObject *s) { EntityActions::DuplicateTable(m, s); }},
        {"DuplicateTableStructure:", [](M &m, QObject *s) { EntityActions::DuplicateTableStructure(m, s); }},
        {"EmptyTable:", [](M &m, QObject *s) { EntityActions::EmptyTable(m, s); }},
        {"TruncateTable:", [](M &m, QObject *s) { EntityActions::TruncateTable(m, s); }},
        {"CopyNameToClipboard:", [](M &m, QObject *s) { EntityActions::CopyNameToClipboard(m, s); }},
        {"DuplicateView:", [](M &m, QObject *) { EntityActions::DuplicateByTypeId(m, kTypeIdView); }},
        {"DuplicateStoredProc:",
         [](M &m, QObject *) { EntityActions::DuplicateByTypeId(m, kTypeIdProcedure); }},
        {"DuplicateQuery:", [](M &m, QObject *) { EntityActions::DuplicateByTypeId(m, kTypeIdQuery); }},
        {"DebugStoredProc:", [](M &m, QObject *s) { OpenActions::DebugAbstractFunction(m, s, false); }},
        {"ImportWizardForView:", [](M &m, QObject *s) { OpenActions::ImportWizardForView(m, s); }},
        {"ExportWizardForView:", [](M &m, QObject *s) { OpenActions::ExportWizardForView(m, s); }},
        {"ExportWizardForQuery:", [](M &m, QObject *s) { OpenActions::ExportWizardForQuery(m, s); }},
        {"ExportWizardForMaterializedView:",
         [](M &m, QObject *s) { OpenActions::ExportWizardForMaterializedView(m, s); }},
        {"DebugPackage:", [](M &m, QObject *) { MainActions::RunPackage(m, true); }},
        {"OpenProfile:", [](M &m, QObject *s) { OpenActions::OpenProfile(m, s); }},
        {"DuplicateProfile:", [](M &m, QObject *) { EntityActions::DuplicateEntitiesForTag(m, 3034); }},
        {"RefreshProfile:", [](M &m, QObject *s) { OpenActions::RefreshProfile(m, s); }},
        {"ServerUserButton:", [](M &m, QObject *s) { m.kindButtons().ListKind(kTypeIdServerUser, s); }},
        {"ServerRoleButton:", [](M &m, QObject *s) { m.kindButtons().ListKind(kTypeIdServerRole, s); }},
        {"action_copyConnectionTo:",
         [](M &m, QObject *s) { m.action_copyConnectionTo(qobject_cast<QAction *>(s)); }},
        {"action_moveConnectionTo:",
         [](M &m, QObject *s) { m.action_moveConnectionTo(qobject_cast<QAction *>(s)); }},
    };
    return commands;
}

// The runner's view of the main window: the guard, the focused list's selected rows in row order,
// the list refresh and the redraw of one row.
class WindowMaintenanceHost : public MaintenanceRunnerHost
{
public:
    explicit WindowMaintenanceHost(KorvaneMain &main) : m_main(main) {}
    bool guardAccepts(int typeId) const override
    {
        if (typeId == kTypeIdTable)
            return m_main.selection().GetSelectedTable() != nullptr;
        if (typeId == kTypeIdProcedure)
            return m_main.selection().GetSelectedStoredProc(false) != nullptr;
        return m_main.selection().GetSelectedAdmObjectOfType(typeId) != nullptr;
    }
    QList<std::shared_ptr<TAdmObject>> selectedRowObjects() const override
    {
        return m_main.GetSelectedRowObjects();
    }
    // By the name the window knows it under, as the refresh menu items send it; the rows altered
    // stay selected in the list read again, as a redrawn row does.
    void refresh(const QString &action) override
    {
        const QList<std::shared_ptr<TAdmObject>> selected = m_main.GetSelectedRowObjects();
        m_main.PerformNamedAction(ForwardedCommand(action), nullptr);
        m_main.reselectListedObjects(selected);
    }
    void reloadRow(const std::shared_ptr<TAdmObject> &object) override { m_main.reloadItem(object); }
    // The statement runs on the object's connection's worker while the window paints; a failure's
    // alert comes back to the GUI thread.
    bool alter(TAdmObject &object, const std::function<bool()> &alteration) override
    {
        bool ran = false;
        const auto *node = dynamic_cast<const DEMObject *>(&object);
        ForCommandOnWorker(node ? node->sharedConnection() : nullptr, [&] { ran = alteration(); });
        return ran;
    }

private:
    KorvaneMain &m_main;
};

} // namespace resources_action_detail

using namespace resources_action_detail;

bool KorvaneMainResources::sendToMainWindow(const QString &action, QObject *sender)
{
    if (!m_korvanemain)
        return false;
    if (const auto found = WindowCommands().find(action); found != WindowCommands().end()) {
        found.value()(*m_korvanemain, sender);
        return true;
    }
    // A command that did not run has told the user why (or had nothing to do): no second message.
    return m_korvanemain->PerformNamedAction(action, sender) || KorvaneMain::HasNamedCommand(action);
}

void KorvaneMainResources_oracle::performAction(const QString &action, QAction *sender)
{
    if (!m_korvanemain || IsEmptyResourceAction(action))
        return;
    if (const MaintenanceItemAction *item = MaintenanceItemOfAction(action)) {
        const QString word = QString::fromLatin1(item->word);
        runMaintenance(QString::fromLatin1(item->runner), word, sender ? sender->text() : word);
        return;
    }
    if (const RecycleBinPurge *purge = RecycleBinPurgeOfAction(action)) {
        PurgeAllRecycleBin(*purge);
        return;
    }
    // A command without a colon takes no argument.
    const QString command = ForwardedCommand(action);
    if (!sendToMainWindow(command, command.endsWith(QLatin1Char(':')) ? sender : nullptr))
        m_korvanemain->showWindowNotAvailable();
}

void KorvaneMainResources_oracle::runMaintenance(const QString &runner, const QString &word,
                                                 const QString &itemTitle)
{
    const MaintenanceRunner *row = MaintenanceRunnerNamed(runner);
    if (!row || !m_korvanemain)
        return;
    WindowMaintenanceHost host(*m_korvanemain);
    QStringList altered;
    // A failure has shown the server's error; what ran is said on the status line, after the
    // refresh has redrawn it.
    if (RunMaintenance(*row, word, host, &altered) > 0)
        m_korvanemain->setStatusString(MaintenanceDoneText(itemTitle, altered));
}

void KorvaneMainResources_oracle::PurgeAllRecycleBin(const RecycleBinPurge &purge)
{
    if (!m_korvanemain)
        return;
    const auto schema = std::dynamic_pointer_cast<TAdmSchema>(m_korvanemain->GetSelectedDatabase(true, true));
    if (!schema)
        return;
    QWidget *parent = m_korvanemain->mainWindow();
    // The user's own bin is the login user's: for another schema it would empty the wrong one.
    const TAdmServerPtr server = m_korvanemain->GetSelectedServer();
    const TAdmObjectSpacePtr own = server ? server->currentSchema() : nullptr;
    if (!PurgeRunsForSchema(purge, schema->name(), own ? own->name() : QString())) {
        QMessageBox refused(QMessageBox::Warning, Localized(QStringLiteral("warning")),
                            Localized(QStringLiteral("purgeownrecyclebinonly")), QMessageBox::Ok, parent);
        refused.setObjectName(QStringLiteral("purgeRefused"));
        refused.setTextFormat(Qt::PlainText);
        RunModal(&refused);
        return;
    }
    QMessageBox ask(QMessageBox::Warning, Localized(QStringLiteral("warning")),
                    Localized(QString::fromLatin1(purge.confirmationKey)), QMessageBox::NoButton, parent);
    ask.setObjectName(QStringLiteral("purgeConfirmation"));
    ask.setTextFormat(Qt::PlainText);
    QPushButton *ok = ask.addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    ask.addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole);
    ask.setDefaultButton(ok);
    RunModal(&ask);
    if (ask.clickedButton() != ok)
        return;
    const std::shared_ptr<SQLConnectionBase> connection = schema->sqlConnection();
    if (!connection)
        return;
    QString error;
    const WorkerWaitScope scope;
    WithConnectionOnWorker(*connection, [&] {
        if (auto session = std::dynamic_pointer_cast<SQLConnection>(connection))
            session->selectDB(schema->name());
        connection->queryString(QString::fromLatin1(purge.statement));
        error = connection->getLastErrorMessage();
    });
    if (error.isEmpty()) {
        sendToMainWindow(QStringLiteral("RefreshRecycleBin:"), this);
        return;
    }
    QMessageBox failed(QMessageBox::Critical, Localized(QStringLiteral("error")), error, QMessageBox::Ok,
                       parent);
    failed.setObjectName(QStringLiteral("purgeFailure"));
    failed.setTextFormat(Qt::PlainText);
    failed.button(QMessageBox::Ok)->setText(Localized(QStringLiteral("ok")));
    RunModal(&failed);
}
