// Editing, duplicating and removing saved connections from the main window.

#include "app/ApplicationFolders.h"
#include "cloud/QCXCenter.h"
#include "cloud/sync/korvanesync.h"
#include "mainwindow/ConnectionTreeDataSource.h"
#include "mainwindow/ConnectionTreeSearch.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/cloud/ConnectionCloudOperations.h"
#include "model/ModelServices.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmProject.h"
#include "model/TAdmQuery.h"
#include "model/TAdmServer.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "ui/controls/ColorOutlineView.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

// Runs the menu commands on the connection selected in the main window and hands saved query files
// to other programs. The action methods find the selected connection, ask the user where needed
// and pass it to the underscore methods, which give up until setConnectionCloudOperations has
// supplied m_connectionCloud. Those check the request, let the cloud operation report a code, and
// after a 0 refresh the tree, select the connection in its new place and write the settings, in
// that order. Other codes go to afterCloudConnectionFailure. TAdmServer::servers() and
// TAdmProject::projects() are the shared lists behind the tree, and new entries join them only
// after success.
void KorvaneMainConnections::ConnectionProperties(QObject *)
{
    if (const TAdmServerPtr server = m_main.GetSelectedServer())
        MainActions::realConnectionProperties(m_main, server, false, false);
}

// Null in gives null out, so DuplicateConnection needs no test of its own for an empty selection:
// its test of the copy covers both cases.
TAdmServerPtr KorvaneMainConnections::duplicateServer(const TAdmServerPtr &server) const
{
    return server ? server->unsavedDuplicate() : nullptr;
}

namespace {

// "ok" of a "warning" question; anything else leaves things as they are.
bool confirmedWarning(QWidget *window, const QString &key)
{
    QMessageBox box(QMessageBox::Warning, Localized(QStringLiteral("warning")), Localized(key),
                    QMessageBox::NoButton, window);
    box.setObjectName(key);
    box.setTextFormat(Qt::PlainText);
    QPushButton *ok = box.addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    box.addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole);
    // The box lives on the stack and its clicked button is read on the next line, so this call has
    // to block until the user has answered.
    RunModal(&box);
    return box.clickedButton() == ok;
}

void refreshQuotaDisplay(bool signedIn)
{
    // Signed out, or without a center, the quota display is left as it is. Callers can therefore
    // pass the signed-in state without testing it first.
    if (QCXCenter *center = QCXCenter::defaultCenter(); signedIn && center)
        center->getOrRefreshQuotaAndThenUpdateAvatar();
}

// The unsaved copy that a cloud copy fills, under the source's own name.
TAdmServerPtr copyUnderSameName(const KorvaneMain &main, const TAdmServerPtr &source)
{
    const TAdmServerPtr duplicate = main.duplicateServer(source);
    // The name checks look for the source's name and the later selection looks for the copy's, so
    // the two must be equal. The null test passes a failed duplication on to the caller.
    if (duplicate)
        duplicate->setName(source->name());
    return duplicate;
}

} // namespace

void KorvaneMainConnections::DuplicateConnection(QObject *)
{
    const TAdmServerPtr server = m_main.GetSelectedServer();
    const TAdmServerPtr copy = duplicateServer(server);
    // Covers both no selection and a connection that gave no copy.
    if (!copy)
        return;
    // The dialog saves the copy into the list and the settings; cancelling leaves nothing behind.
    if (MainActions::realConnectionProperties(m_main, copy, true, true) == 1)
        m_main.selection().selectServerWithName(copy->name(), copy->qcxProjectUUID());
}

// Returns true only when the service answered with code 0, and then leaves the server marked as a
// cloud connection again for the caller to drop. The offline flag is written only from the
// callback, so the caller has to initialise it. The caller also checks the sign-in first, because
// the center is used here without a null test.
bool KorvaneMainConnections::removedFromCloud(TAdmServer &server, bool *offline)
{
    // Both identifiers are read before the request because they are put back on the server after
    // it, whatever the removal did to these fields.
    const QString project = server.qcxProjectUUID(), uuid = server.qcxUUID();
    // Starting at -1 makes a callback that has not run when the call returns count as a failure.
    // The lambda writes to locals by reference, so it must not run after this method has returned.
    int result = -1;
    QCXCenter::defaultCenter()->removeFromSyncAsyncWithAdmServer(server, [&](int code, bool wasOffline) {
        result = code;
        *offline = wasOffline;
    });
    if (result != 0) {
        QMessageBox box(QMessageBox::Warning, Localized(QStringLiteral("warning")),
                        QCXCenter::errorMessageWithErrorNumber(
                            int(qcx_get_data_error_no(QCXCenter::defaultCenter()->korvaneSyncData()))),
                        QMessageBox::Ok, m_main.mainWindow());
        box.setObjectName(QStringLiteral("cloudremovefailed"));
        RunModal(&box);
        return false;
    }
    // Dropped below as the cloud connection it was, not as a local one of the same name.
    server.setQcxSyncTmp(true);
    server.setQcxUUIDTmp(uuid);
    server.setQcxProjectUUIDTmp(project);
    // The commit comes last so that it takes over the cloud mark and both identifiers together.
    server.qcxCommitTmp();
    return true;
}

// Order matters here: confirm, close, remove at the service, then drop locally. Each early return
// leaves the connection in the list, so a refused close or a failed cloud removal loses nothing.
// The local pointer keeps the object alive after the lists have let go of it, which the deleted
// list and the drop calls depend on.
void KorvaneMainConnections::RemoveConnection(QObject *)
{
    const TAdmServerPtr server = m_main.GetSelectedServer();
    if (!server)
        return;
    if (!confirmedWarning(m_main.mainWindow(), QStringLiteral("rusureremoveconn")))
        return;
    if (server->Active())
        m_main.CloseConnection(server.get());
    // A tab that kept the connection open keeps the connection too.
    if (server->Active())
        return;
    if (server->qcxSync()) {
        // A cloud connection goes at the service first (signed out it stays).
        bool removedOffline = false;
        // The sign-in test stands first, so a signed-out user never reaches the service call.
        if (!m_main.selection().isSignedIn() || !removedFromCloud(*server, &removedOffline))
            return;
        // The flag gathers the outcome of up to three writes. Later saves stand to the left of the
        // && so that they run even after a failure: if this drop gives false, the full save is
        // still tried, the flag stays false and the user is told once.
        bool written = TAdmServer::dropOneServerFromPlist(server.get());
        TAdmServer::servers().removeAll(server);
        TAdmServer::serversRemained().removeAll(server);
        // The service's answers during the removal save every connection, this one among them with
        // its fields as they stood then (local, for one moved in from My Connections): the settings
        // are written again from the list it has left.
        written = TAdmServer::saveAllServersToPlist() && written;
        if (removedOffline) {
            // The next sync deletes it there.
            TAdmServer::deletedServers().append(server);
            written = TAdmServer::saveAllDeletedServersToPlist() && written;
        }
        TellUnlessConnectionsWritten(written);
    } else if (!TAdmServer::dropServer(server)) {
        // A local connection that could not be dropped is still in place, so the search, tree and
        // toolbar are left alone.
        return;
    }
    // A search must not reselect the removed connection when it is cleared.
    if (m_main.treeSearch())
        m_main.treeSearch()->selectedItem = ConnectionTreeItem();
    m_main.refresh().refreshWholeConnectionTreeWithRetrieveDBBySQL(false);
    refreshQuotaDisplay(m_main.selection().isSignedIn());
    m_main.SetupToolbar();
}

void KorvaneMainConnections::setConnectionCloudOperations(
    std::shared_ptr<ConnectionCloudOperations> operations)
{
    // Until this is set, the copy and move methods return false without a message, and
    // afterCloudConnectionFailure stays silent too.
    m_connectionCloud = std::move(operations);
}

// Returns true when the project already has a connection of the same name and type, after telling
// the user. The lookup takes all three values: a "db1" of another type, or one in another project,
// does not block the request.
bool KorvaneMainConnections::refusedByNameInProject(const TAdmServer &source, const TAdmProject &target,
                                                    bool copying)
{
    if (!m_main.selection().findServer(source.name(), source.serverType(), target.qcxProjectUUID()))
        return false;
    QMessageBox box(QMessageBox::Critical, Localized(QStringLiteral("error")),
                    LocalizedFormat(QStringLiteral("connectionnameexist"), source.name()),
                    QMessageBox::NoButton, m_main.mainWindow());
    box.setObjectName(QStringLiteral("connectionnameexist"));
    box.setTextFormat(Qt::PlainText);
    box.addButton(copying ? QStringLiteral("OK") : Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    RunModal(&box);
    // Even a refusal writes the connections and refreshes the tree, which refusedByLocalName does
    // not do. Callers should not count on the tree being untouched after a true result.
    TellUnlessConnectionsWritten(TAdmServer::saveAllServersToPlist());
    m_main.refresh().refreshWholeConnectionTreeWithRetrieveDBBySQL(false);
    return true;
}

// The local counterpart of refusedByNameInProject: a null project identifier makes the lookup
// search outside the cloud projects. It has to run before the cloud operation, since nothing after
// that checks the name again.
bool KorvaneMainConnections::refusedByLocalName(const TAdmServer &source)
{
    // Saved connections hold one entry per name: a local one of that name is never overwritten.
    if (!m_main.selection().findServer(source.name(), source.serverType(), QString()))
        return false;
    QMessageBox box(QMessageBox::Critical, Localized(QStringLiteral("error")),
                    LocalizedFormat(QStringLiteral("connectionnameexist"), source.name()), QMessageBox::Ok,
                    m_main.mainWindow());
    box.setObjectName(QStringLiteral("connectionnameexist"));
    box.setTextFormat(Qt::PlainText);
    RunModal(&box);
    return true;
}

void KorvaneMainConnections::afterCloudConnectionFailure(int result, const QString &connectionName)
{
    QCXCenter *center = QCXCenter::defaultCenter();
    // The null test must come before the center is used below, both for the network state and for
    // the error number.
    if (!m_connectionCloud || !center)
        return;
    // A refusal of a taken name was said before the call; offline even a refusal gets the network text.
    if (result == QCX_REFUSED && center->networkConnected())
        return;
    center->tellFailure(m_main.mainWindow(), Localized(QStringLiteral("failedtosaveserver")), connectionName,
                        qcx_get_data_error_no(center->korvaneSyncData()));
}

// A null target means My Connections, which only a cloud connection can be copied to. Returns true
// once the copy is in the list; a failed write of the settings is told to the user but does not
// change the result.
bool KorvaneMainConnections::_copyConnection(const TAdmServerPtr &source, const TAdmProjectPtr &target)
{
    if (!source || !m_connectionCloud)
        return false;
    const TAdmServerPtr duplicate = copyUnderSameName(m_main, source);
    if (!duplicate)
        return false;
    // The code is read straight after the operation returns, and the lambda holds it by reference,
    // so the operation has to report before returning. An operation that reports nothing counts as
    // success, unlike in removedFromCloud, where the start value is -1.
    int code = 0;
    if (target) {
        if (refusedByNameInProject(*source, *target, true) ||
            (source->qcxSync() && source->qcxProjectUUID() == target->qcxProjectUUID()))
            return false;
        // The copy must know its project before the operation runs, because the target itself is
        // not passed on.
        duplicate->setQcxProjectUUIDTmp(target->qcxProjectUUID());
        m_connectionCloud->copyToProject(*source, *duplicate, [&code](int result) { code = result; });
    } else {
        if (!source->qcxSync() || refusedByLocalName(*source))
            return false;
        m_connectionCloud->copyToLocal(*source, *duplicate, [&code](int result) { code = result; });
        if (code == 0) {
            // The duplicate was made from a cloud connection, so its cloud mark, identifiers and
            // account are cleared before it joins the list as a local one.
            duplicate->setQcxSyncTmp(false);
            duplicate->setQcxUUIDTmp(QString());
            duplicate->setQcxProjectUUIDTmp(QString());
            duplicate->setQcxLoginUserUUID(QString());
            // With this flag off, OpenConnection goes straight on without asking whether to save
            // the passwords.
            duplicate->shouldasksavepassword = false;
            duplicate->qcxCommitTmp();
        }
    }
    // Done before the code is tested, so the toolbar is brought up to date after a failure as
    // well.
    m_main.SetupToolbar();
    if (code != 0) {
        afterCloudConnectionFailure(code, source->name());
        return false;
    }
    // Only now does the copy become visible. On the earlier returns the duplicate is simply
    // released with its last pointer. The refresh has to follow this line and precede the
    // selection, which needs the new row.
    TAdmServer::servers().append(duplicate);
    m_main.refresh().refreshWholeConnectionTreeWithRetrieveDBBySQL(false);
    m_main.selection().selectServerWithName(duplicate->name(), target ? target->qcxProjectUUID() : QString());
    TellUnlessConnectionsWritten(TAdmServer::saveAllServersToPlist());
    return true;
}

// Works on the source object itself, which is already in the list, so nothing is appended after
// success. As in _copyConnection, a null target means My Connections.
bool KorvaneMainConnections::_moveConnection(const TAdmServerPtr &source, const TAdmProjectPtr &target)
{
    if (!source || !m_connectionCloud)
        return false;
    int code = 0;
    if (target) {
        // The same-project test comes first here, so a move to where the connection already is
        // ends quietly. Asked first, the name check could find the source itself and report its
        // own name as taken.
        if ((source->qcxSync() && source->qcxProjectUUID() == target->qcxProjectUUID()) ||
            refusedByNameInProject(*source, *target, false))
            return false;
        source->setQcxProjectUUIDTmp(target->qcxProjectUUID());
        m_connectionCloud->moveToProject(*source, [&code](int result) { code = result; });
    } else {
        if (!source->qcxSync() || refusedByLocalName(*source))
            return false;
        m_connectionCloud->moveToLocal(*source, [&code](int result) { code = result; });
    }
    m_main.SetupToolbar();
    if (code != 0) {
        afterCloudConnectionFailure(code, source->name());
        return false;
    }
    m_main.refresh().refreshWholeConnectionTreeWithRetrieveDBBySQL(false);
    m_main.selection().selectServerWithName(source->name(), target ? target->qcxProjectUUID() : QString());
    TellUnlessConnectionsWritten(TAdmServer::saveAllServersToPlist());
    return true;
}

namespace {

// The new project of the signed-in account, named by the user; none while signed out.
TAdmProjectPtr newProjectOfAccount(const QString &name, bool signedIn)
{
    QCXCenter *center = QCXCenter::defaultCenter();
    // A null project makes both callers return false before any cloud operation starts.
    if (!signedIn || !center)
        return nullptr;
    // The object exists only in memory and gets no project identifier here. The callers add it to
    // the project list after the operation has succeeded.
    TAdmProjectPtr project = TAdmProject::initWithAdmObject();
    project->setName(name);
    project->setQcxOwnerUserUUID(center->uuid());
    project->setQcxOwnerKorvaneID(center->korvaneID());
    return project;
}

} // namespace

// Follows _copyConnection, but with a project made on the spot. There is no name check, since a
// new project holds no connection that could clash.
bool KorvaneMainConnections::_copyConnectionToNewProjectWithName(const TAdmServerPtr &source,
                                                                 const QString &name)
{
    if (!source || !m_connectionCloud)
        return false;
    const TAdmServerPtr duplicate = copyUnderSameName(m_main, source);
    if (!duplicate)
        return false;
    const TAdmProjectPtr project = newProjectOfAccount(name, m_main.selection().isSignedIn());
    if (!project)
        return false;
    int code = 0;
    m_connectionCloud->copyToNewProject(*source, *duplicate, *project,
                                        [&code](int result) { code = result; });
    m_main.SetupToolbar();
    if (code != 0) {
        afterCloudConnectionFailure(code, source->name());
        return false;
    }
    TAdmProject::projects().append(project);
    // The tree's data source has its own project list, so it is assigned again after the append
    // and before the refresh. Otherwise the tree would be rebuilt without the new project, and the
    // copy would have no row to select.
    m_main.treeDataSource().m_cloudProjects = TAdmProject::projects();
    TAdmServer::servers().append(duplicate);
    m_main.refresh().refreshWholeConnectionTreeWithRetrieveDBBySQL(false);
    refreshQuotaDisplay(m_main.selection().isSignedIn());
    // The identifier is read from the project only now, after the operation, because
    // newProjectOfAccount did not set one.
    m_main.selection().selectServerWithName(duplicate->name(), project->qcxProjectUUID());
    TellUnlessConnectionsWritten(TAdmServer::saveAllServersToPlist());
    return true;
}

bool KorvaneMainConnections::_moveConnectionToNewProjectWithName(const TAdmServerPtr &source,
                                                                 const QString &name)
{
    if (!source || !m_connectionCloud)
        return false;
    const TAdmProjectPtr project = newProjectOfAccount(name, m_main.selection().isSignedIn());
    if (!project)
        return false;
    int code = 0;
    // No duplicate is involved: the source itself changes place, so only the project is appended
    // below.
    m_connectionCloud->moveToNewProject(*source, *project, [&code](int result) { code = result; });
    m_main.SetupToolbar();
    if (code != 0) {
        afterCloudConnectionFailure(code, source->name());
        return false;
    }
    TAdmProject::projects().append(project);
    m_main.treeDataSource().m_cloudProjects = TAdmProject::projects();
    m_main.refresh().refreshWholeConnectionTreeWithRetrieveDBBySQL(false);
    m_main.selection().selectServerWithName(source->name(), project->qcxProjectUUID());
    TellUnlessConnectionsWritten(TAdmServer::saveAllServersToPlist());
    return true;
}

namespace {

TAdmProjectPtr projectOfItem(const QAction *item)
{
    if (!item)
        return nullptr;
    // The menu item carries its project's identifier; "myconnections" carries none.
    const QString uuid = item->property("representedObject").toString();
    for (const TAdmProjectPtr &project : TAdmProject::projects()) {
        // The test for an empty identifier keeps the "myconnections" item from matching a project
        // that has no identifier yet. The null it gets instead is what the copy and move methods
        // take as My Connections.
        if (!uuid.isEmpty() && project->qcxProjectUUID() == uuid)
            return project;
    }
    return nullptr;
}

} // namespace

void KorvaneMainConnections::action_copyConnectionTo(QAction *item)
{
    if (const TAdmServerPtr server = m_main.GetSelectedServer())
        _copyConnection(server, projectOfItem(item));
}

void KorvaneMainConnections::action_moveConnectionTo(QAction *item)
{
    const TAdmServerPtr server = m_main.GetSelectedServer();
    // A move takes the connection away from its present place, so it is confirmed first;
    // action_copyConnectionTo asks nothing.
    if (server && confirmedWarning(m_main.mainWindow(), QStringLiteral("rusuremoveconn")))
        _moveConnection(server, projectOfItem(item));
}

void KorvaneMainConnections::action_copyConnectionToNewProject(QObject *)
{
    const TAdmServerPtr server = m_main.GetSelectedServer();
    if (!server)
        return;
    if (const std::optional<QString> name = TAdmProject::obtainNewProjectName())
        _copyConnectionToNewProjectWithName(server, *name);
}

void KorvaneMainConnections::action_moveConnectionToNewProject(QObject *)
{
    const TAdmServerPtr server = m_main.GetSelectedServer();
    if (!server || !confirmedWarning(m_main.mainWindow(), QStringLiteral("rusuremoveconn")))
        return;
    // The name is asked only after the confirmation. No value means no name was obtained, and
    // nothing is moved.
    if (const std::optional<QString> name = TAdmProject::obtainNewProjectName())
        _moveConnectionToNewProjectWithName(server, *name);
}

void KorvaneMainConnections::RenameConnection(QObject *)
{
    if (!m_main.GetSelectedServer())
        return;
    // The rename call is given no item, so the focus is put on the tree beforehand.
    m_main.connectionTree()->setFocus();
    m_main.renameMajorOutlineView();
}

namespace {

// The saved-query files among the items.
QStringList savedQueryFiles(const QList<TAdmObjectPtr> &items)
{
    QStringList files;
    for (const TAdmObjectPtr &item : items) {
        // Objects of other kinds, and null entries, fail the cast and are skipped. Queries without
        // a path are left out as well, so the callers never open an empty file name.
        if (auto *query = dynamic_cast<TAdmQuery *>(item.get()); query && !query->path().isEmpty())
            files << query->path();
    }
    return files;
}

} // namespace

void KorvaneMainConnections::OpenWithExternalEditor(QObject *)
{
    const QString editor = GetPreferencesDictionary().value(QStringLiteral("ExternalEditorPath")).toString();
    // Decided once for all files. An unset path, a missing file or a directory counts as no
    // editor, and the system's default application is used instead.
    const bool useEditor = !editor.isEmpty() && QFileInfo(editor).isFile();
    const QStringList files =
        savedQueryFiles(m_main.selection().selectedObjects([](const TAdmObject &) { return true; }));
    for (const QString &file : files) {
        // The editor gets the path as its one argument: no shell reads it.
        const bool opened = useEditor ? QProcess::startDetached(editor, {file})
                                      : QDesktopServices::openUrl(QUrl::fromLocalFile(file));
        // A file that fails to open does not stop the rest: each failure gets its own sheet and
        // the loop goes on.
        if (opened)
            continue;
        const QString key =
            useEditor ? QStringLiteral("openqueryfailuserperf") : QStringLiteral("openqueryfaildefault");
        // The sheet is opened without waiting, so it has to outlive this pass of the loop and
        // cannot be a local box like the modal ones above.
        auto *sheet = NewSheet(QMessageBox::Critical, Localized(QStringLiteral("error")), Localized(key),
                               QString(), QMessageBox::Ok, m_main.mainWindow());
        sheet->setObjectName(key);
        sheet->open();
    }
}

// The notice offers no way to cancel: the files are opened however it is closed, and also when it
// is suppressed.
void KorvaneMainConnections::OpenDialogBeforeExternalEditor(QObject *sender)
{
    if (!GetUserDefaultValue(0, QStringLiteral("ExternalEditorAlertSuppress")).toBool()) {
        QMessageBox box(QMessageBox::Warning, Localized(QStringLiteral("changeswontsync")),
                        Localized(QStringLiteral("refreshtosyncchange")), QMessageBox::Ok,
                        m_main.mainWindow());
        box.setObjectName(QStringLiteral("changeswontsync"));
        box.setTextFormat(Qt::PlainText);
        auto *suppress = new QCheckBox(Localized(QStringLiteral("donotshowagain")), &box);
        box.setCheckBox(suppress);
        RunModal(&box);
        // The check box belongs to the message box, so it is read while the box still exists. The
        // setting is written only when ticked; otherwise the notice appears again next time.
        if (suppress->isChecked())
            SetUserDefaultValue(QStringLiteral("ExternalEditorAlertSuppress"), true);
    }
    OpenWithExternalEditor(sender);
}

void KorvaneMainConnections::OpenInFinder(QObject *)
{
    // The file manager shows each folder holding selected files once.
    QStringList folders;
    for (const QString &file :
         savedQueryFiles(m_main.selection().selectedObjects([](const TAdmObject &) { return true; }))) {
        // The path without the file name. For /q/a.sql, /q/b.sql and /r/c.sql the list becomes /q,
        // /r: the second file finds its folder already there, and the order of the selection is
        // kept.
        const QString folder = QFileInfo(file).absolutePath();
        if (!folders.contains(folder))
            folders << folder;
    }
    for (const QString &folder : std::as_const(folders))
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}
