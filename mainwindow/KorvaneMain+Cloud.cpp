// Cloud projects, the database-level and application commands (Preferences, the version check, the
// cloud account, the settings folder, the Oracle command-line client), and what the window does when
// the cloud centre reports sign-in, sign-out, syncs and push notifications.

#include "mainwindow/ConnectionTreeDataSource.h"
#include "mainwindow/KorvaneMain.h"

#include "Common/ObjectTypeId.h"
#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "app/ApplicationFolders.h"
#include "app/PlistManager.h"
#include "app/Preferences.h"
#include "app/SoftwareUpdater.h"
#include "cloud/QCXActivityTableViewController.h"
#include "cloud/QCXLogin.h"
#include "cloud/QCXWelcomeView.h"
#include "cloud/sync/korvanesync.h"
#include "mainwindow/AddressOpener.h"
#include "mainwindow/AutosaveHooks.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/InformationPanes.h"
#include "mainwindow/KorvaneMainColorOutlineView.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/SQLTextWindowsHook.h"
#include "mainwindow/SelectionRows.h"
#include "mainwindow/cloud/CloudActivityRules.h"
#include "mainwindow/cloud/MainWindowCloudActivity.h"
#include "model/EntityKinds.h"
#include "model/TAdmProject.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/MainBundle.h"
#include "platform/MainThread.h"
#include "platform/ModalSession.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/controls/FreeWindow.h"
#include "ui/controls/KRVViews.h"
#include "ui/controls/ThinSplitView.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QActionGroup>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QUrl>
#include <QWidgetAction>
#include <algorithm>

namespace {

// Asks the cloud for the authors, times and sizes of the holder's queries (a connection's or an object
// space's; nothing for another row), with onlyWhenOpen only while the holder is open.
void FetchCloudInformationOfQueriesOf(const TAdmObjectPtr &holder, bool onlyWhenOpen)
{
    // A null holder fails both casts, so it fetches nothing, as does a row that is neither an
    // object space nor a connection.
    if (auto space = std::dynamic_pointer_cast<TAdmObjectSpace>(holder)) {
        // With onlyWhenOpen false the first half is already true, so a closed holder is asked
        // about as well; with true, Active() decides.
        if (!onlyWhenOpen || space->Active())
            TAdmObjectSpace::FetchCloudInformationOfQueries(space->queries());
    } else if (auto connection = std::dynamic_pointer_cast<TAdmServer>(holder)) {
        if (!onlyWhenOpen || connection->Active())
            TAdmObjectSpace::FetchCloudInformationOfQueries(connection->queries());
    }
}

// A pushed change of a file (object type) that is a model file (file type).
constexpr int kPushObjectFile = 4;
// didReceivePushNotificationWithData tests this pair (object type 4 with file type 1) before any
// routing and hands the push to the cloud models, so PushRouteFor never sees it.
constexpr int kPushFileModel = 1;

// A destructive command's confirmation: only "ok" goes ahead.
bool ConfirmWarning(QWidget *window, const QString &message, const QString &name)
{
    QMessageBox box(QMessageBox::Warning, Localized(QStringLiteral("warning")), message,
                    QMessageBox::NoButton, window);
    box.setObjectName(name);
    // The message carries a project name typed by a user. Plain text keeps Qt from reading
    // characters such as < in it as markup, which its automatic format detection could do.
    box.setTextFormat(Qt::PlainText);
    QPushButton *ok = box.addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    box.addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole);
    // Return therefore confirms; Escape goes to the button with the reject role.
    box.setDefaultButton(ok);
    RunModal(&box);
    // The test is for the ok button itself, so cancelling or closing the box, or any end without a
    // click on ok, counts as a refusal.
    return box.clickedButton() == ok;
}

// Shows a one-button warning on the window and returns at once: open() does not wait for the
// answer, so code after a call runs while the sheet is still up. The name is an object name for
// finding the box, not text the user sees.
void ShowSheet(QWidget *window, const QString &titleKey, const QString &message, const QString &name)
{
    auto *box =
        NewSheet(QMessageBox::Warning, Localized(titleKey), message, QString(), QMessageBox::Ok, window);
    box->setObjectName(name);
    box->button(QMessageBox::Ok)->setText(Localized(QStringLiteral("ok")));
    box->open();
}

void RemoveProjectByUUID(const QString &uuid)
{
    // Takes out every entry with this UUID and does nothing when there is none, so a repeated call
    // for the same project does no harm. It changes the shared list alone; the caller brings the
    // tree's copy into line.
    TAdmProject::projects().removeIf(
        [&uuid](const TAdmProjectPtr &p) { return p->qcxProjectUUID() == uuid; });
}

// The terminal program and the values of ours the command-line client gets.
QMap<QString, QString> ClientEnvironmentOfOurs()
{
    QMap<QString, QString> ours;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A variable that is not set gets no entry, rather than an empty value. With ORACLE_HOME set
    // and the other three missing, the map has exactly one entry.
    for (const char *name : {"ORACLE_HOME", "TNS_ADMIN", "LD_LIBRARY_PATH", "DYLD_LIBRARY_PATH"}) {
        if (environment.contains(QLatin1String(name)))
            ours.insert(QLatin1String(name), environment.value(QLatin1String(name)));
    }
    return ours;
}

QString TerminalProgram()
{
    // A preference that is missing and one stored as an empty text both give an empty string here,
    // and both fall back to the x-terminal-emulator command, which is then looked up on the PATH.
    const QString configured = GetPreferencesDictionary().value(QStringLiteral("TerminalPath")).toString();
    return configured.isEmpty() ? QStringLiteral("x-terminal-emulator") : configured;
}

// A file panel whose choice is kept as the preference: the program chosen starts on the next use.
void AskProgramPath(QWidget *window, const QString &title, const QString &preference, const QString &name)
{
    auto *panel = new QFileDialog(window, FillFormat(QStringLiteral("%@:"), {title}));
    panel->setObjectName(name);
    panel->setFileMode(QFileDialog::ExistingFile);
    // The panel is a child of the window and would otherwise stay allocated until the window
    // itself goes.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    MakeSheet(panel);
    // The dictionary is read when the file is chosen, not when the panel opens, because the whole
    // of it is written back: a copy taken earlier would undo preferences changed in between.
    // Cancelling the panel emits no fileSelected, so the old path stays.
    QObject::connect(panel, &QFileDialog::fileSelected, panel, [preference](const QString &path) {
        QVariantMap stored = GetPreferencesDictionary();
        stored.insert(preference, path);
        SetUserDefaultValue(QStringLiteral("preferences"), stored);
        SynchronizeUserDefault();
    });
    panel->open();
}

// Where the update server and the cloud service's pages live (settings of the deployment).
QString ServiceHost(const QString &key, const QString &fallback)
{
    // A setting that is absent converts to an empty string, so absent and empty are treated alike
    // and give the fallback.
    const QString host = GetUserDefaultValue(1, key).toString();
    return host.isEmpty() ? fallback : host;
}

} // namespace

// Only a reference is kept: the KorvaneMain has to outlive this object, and the many blocks below
// that capture this depend on the same.
KorvaneMainCloud::KorvaneMainCloud(KorvaneMain &main) : m_main(main) {}

KorvaneMainCloud::~KorvaneMainCloud() = default;

// ---- Projects

void KorvaneMainCloud::NewProject(QObject *)
{
    _newProject();
}

// For callbacks that bring no error number, as in QuitProject: the number is read from the
// centre's sync data, so it has to be called before another request can replace it there.
void KorvaneMainCloud::afterProjectFailure()
{
    afterProjectFailure(qcx_get_data_error_no(QCXCenter::defaultCenter()->korvaneSyncData()));
}

void KorvaneMainCloud::afterProjectFailure(int errorNo)
{
    QCXCenter *center = QCXCenter::defaultCenter();
    // A missing network is looked at before the number, so while the centre is offline the user
    // gets the general network message whatever errorNo says.
    if (!center->networkConnected()) {
        QCXCenter::popupMsgGenericNetworkErr(m_main.mainWindow());
        return;
    }
    // The service refused it: its reason, as the library names it.
    ShowSheet(m_main.mainWindow(), QStringLiteral("error"), QCXGetErrMessage(errorNo),
              QStringLiteral("QCXProjectError"));
}

// Asks for a name, drafts the project and sends it to the service. The project enters the lists in
// addCloudProject once the service has accepted it; a refusal leaves both lists as they were and
// shows the reason.
void KorvaneMainCloud::_newProject()
{
    const std::optional<QString> name = TAdmProject::obtainNewProjectName();
    // No value means no name was obtained, and nothing has been made or sent yet.
    if (!name)
        return;
    QCXCenter *center = QCXCenter::defaultCenter();
    TAdmProjectPtr project = center->draftOwnedProject(*name);
    if (!center->isLogin())
        return;
    // The answer can come after the window has closed. A QPointer turns null when its object is
    // destroyed, where a captured this would be left dangling.
    QPointer<KorvaneMain> self(&m_main);
    center->asyncAddToSyncWithAdmProject(project, [self, project](bool success, int errorNo) {
        // The outcome arrives on the centre's queue; the window hears of it on the main thread.
        QMetaObject::invokeMethod(
            qApp,
            [self, project, success, errorNo] {
                // Tested inside the queued block, not before it: on the main thread the window
                // cannot be destroyed between this test and the calls that follow. The block is
                // posted to qApp, which exists whether or not the window still does.
                if (!self)
                    return;
                if (!success) {
                    self->afterProjectFailure(errorNo);
                    return;
                }
                self->addCloudProject(project);
            },
            Qt::QueuedConnection);
    });
}

void KorvaneMainCloud::ProjectProperties(QObject *)
{
    const TAdmProjectPtr project = m_main.GetSelectedProject();
    // The dialog hands back the project it was opened for together with the new name, so the
    // rename applies to that project even if the selection in the tree has moved on.
    TAdmProject::showProjectPropertiesForProject(project,
                                                 [this](const TAdmProjectPtr &p, const QString &name) {
                                                     okActionForProjectPropertiesWithProject(p, name);
                                                 });
}

// Renames at once and asks the service afterwards, undoing the change if it is refused. Renaming
// Sales to Sales EU sets the name to Sales EU and the old name to Sales; after a refusal the name
// is Sales again.
void KorvaneMainCloud::okActionForProjectPropertiesWithProject(const TAdmProjectPtr &project,
                                                               const QString &newName)
{
    if (!project)
        return;
    // Taken before setName overwrites it. The reply handler holds its own copy, so the rollback
    // does not depend on what the project's old-name field contains by then.
    const QString oldName = project->name();
    project->setName(newName);
    project->setNameOld(oldName);
    QCXCenter *center = QCXCenter::defaultCenter();
    if (!center->isLogin())
        return;
    QPointer<KorvaneMain> self(&m_main);
    center->asyncUpdateToSyncWithAdmProject(project, [self, project, oldName](bool success, int errorNo) {
        if (!self)
            return;
        if (!success) {
            project->setName(oldName);
            self->afterProjectFailure(errorNo);
        }
        // Both outcomes come through here: the tree has to show either the accepted name or the
        // one just put back.
        self->reloadConnectionTreeItem(nullptr);
        // The activity pane names the project it shows: the name it has now.
        if (QCXActivityTableViewController *activity = self->activityTableViewController())
            activity->loadProjectMemberAndActivityLog();
    });
}

void KorvaneMainCloud::DeleteProject(QObject *)
{
    const TAdmProjectPtr project = m_main.GetSelectedProject();
    QCXCenter *center = QCXCenter::defaultCenter();
    // Deleting is for the owner: when the account's UUID is not the project's owner UUID the
    // command ends without a message. Members who do not own the project leave it through
    // QuitProject.
    if (!project || center->uuid() != project->qcxOwnerUserUUID())
        return;
    if (!ConfirmWarning(m_main.mainWindow(),
                        FillFormat(Localized(QStringLiteral("rusuredelproject")), {project->name()}),
                        QStringLiteral("deleteProjectConfirmation")))
        return;
    // Looked at after the question has been answered, so what counts is the sign-in state at the
    // moment of sending, not the one when the box came up.
    if (!center->isLogin())
        return;
    QPointer<KorvaneMain> self(&m_main);
    // The block holds the shared pointer, which keeps the project alive until the reply even if a
    // sync has dropped it from the lists meanwhile.
    center->asyncRemoveFromSyncWithAdmProject(project, [self, project](bool success, int errorNo) {
        if (!self)
            return;
        if (!success) {
            self->afterProjectFailure(errorNo);
            return;
        }
        // Reached on success alone, so a project the service would not delete stays visible in the
        // tree.
        self->removeProjectByUUID(project->qcxProjectUUID());
    });
}

void KorvaneMainCloud::QuitProject(QObject *)
{
    const TAdmProjectPtr project = m_main.GetSelectedProject();
    if (!project)
        return;
    if (!ConfirmWarning(m_main.mainWindow(),
                        FillFormat(Localized(QStringLiteral("rusurequitproject")), {project->name()}),
                        QStringLiteral("quitProjectConfirmation")))
        return;
    QCXCenter *center = QCXCenter::defaultCenter();
    // Leaving is done with the request that removes members, and the list sent with it is built
    // from the user's own UUID.
    const QString json = quitProjectJsonFormatFromUserUUID(center->uuid());
    if (!center->isLogin())
        return;
    QPointer<KorvaneMain> self(&m_main);
    // The reply needs nothing but the UUID, so the block copies that string instead of holding the
    // project.
    const QString uuid = project->qcxProjectUUID();
    center->asyncRemoveProjectMembersToSyncWithProjectUUID(uuid, json, true,
                                                           [self, uuid](bool success, const QString &) {
                                                               if (!self)
                                                                   return;
                                                               if (!success) {
                                                                   // The callback's second argument is a text, not a
                                                                   // number, hence the overload that reads the error
                                                                   // number from the centre.
                                                                   self->afterProjectFailure();
                                                                   return;
                                                               }
                                                               self->removeProjectByUUID(uuid);
                                                           });
}

void KorvaneMainCloud::addCloudProject(const TAdmProjectPtr &project)
{
    // The tree lists its own copy of the projects: both change together.
    TAdmProject::projects() << project;
    // The copy is taken after the shared list has changed and before the reload, since the reload
    // draws from the data source: reloading first would show the tree without the new project.
    m_main.treeDataSource().m_cloudProjects = TAdmProject::projects();
    m_main.reloadConnectionTreeItem(nullptr);
}

// Local bookkeeping with no request to the service; DeleteProject and QuitProject ask for it after
// the service has confirmed. The order is shared list, the tree's copy, tree, side panel, each
// step reading what the one before it left.
void KorvaneMainCloud::removeProjectByUUID(const QString &uuid)
{
    RemoveProjectByUUID(uuid);
    m_main.treeDataSource().m_cloudProjects = TAdmProject::projects();
    m_main.reloadConnectionTreeItem(nullptr);
    // Every route that takes a project away (delete, leave from the tree or the members window)
    // leaves the side panel showing what is selected now.
    if (QCXActivityTableViewController *activity = m_main.activityTableViewController())
        activity->loadProjectMemberAndActivityLog();
}

// ---- Databases and SQL files

void KorvaneMainCloud::ExecuteBatchFile(QObject *)
{
    const SQLTextWindowOpener &open = InstalledExecuteSQLFileWindow();
    // The opener is a function installed from elsewhere; calling an empty one would throw, so
    // without it the command does nothing.
    if (!open)
        return;
    // An Oracle schema is its own database; only PostgreSQL names a schema besides its database.
    const TAdmObjectSpacePtr space = m_main.GetSelectedDatabase();
    TAdmServerPtr server = m_main.GetSelectedServer();
    if (!server)
        return;
    // If the result is null or not a named object the cast gives null and the database name stays
    // empty, which is what happens when a connection alone is selected and nothing wraps to a
    // catalog.
    auto *wrapped = dynamic_cast<const TAdmNamedObject *>(WrapToCatalogIfSupported(space.get()));
    const QString database = wrapped ? wrapped->name() : QString();
    // On PostgreSQL a selected schema named public is passed as the schema public, with its
    // database in the other field. On any other server type, or with no schema selected, this
    // stays empty.
    const QString schema = space && server->serverType() == kServerTypePostgreSQL ? space->name() : QString();
    open({server, database, schema, m_main.mainWindow(), {}});
}

void KorvaneMainCloud::DropDatabase(QObject *)
{
    // Oracle connections have schemas, not databases: nothing to drop here.
}

// ---- Application actions

void KorvaneMainCloud::Preferences(QObject *)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // The leading colons are needed: inside this class the plain name Preferences finds the
        // method, not the window class. The visibility test passes over a window that has been
        // closed but whose deferred deletion has not run yet.
        if (auto *open = qobject_cast<::Preferences *>(window); open && open->isVisible()) {
            open->raise();
            open->activateWindow();
            return;
        }
    }
    auto *window = new ::Preferences(m_main.mainWindow());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->mypreferences = m_main.preferences();
    // The window reaches the main window's functions through these callbacks. They and the
    // preferences are set before PrepareShow and createPreferencesWindow, so they are in place
    // when its contents are built.
    window->services.setClickToRefreshObjectList = [this](bool on) {
        m_main.setClickToRefreshObjectList(on);
    };
    window->services.refreshVisibleObject = [this] {
        m_main.refresh().refreshWholeConnectionTreeWithRetrieveDBBySQL(true);
    };
    window->services.setAutosavingDelay = AutosavingDelaySetter();
    window->services.updateShowTabBarInAllTabControlView = [](bool alwaysShow) {
        TabControlViewManager::sharedInstance()->updateShowTabBarInAllTabControlView(alwaysShow);
    };
    window->PrepareShow();
    window->createPreferencesWindow();
    window->show();
}

void KorvaneMainCloud::openPreferencesPane(const QString &pane)
{
    // Either raises the open window or makes and shows a new one. It is not modal, so the call
    // returns with the window visible, and the loop below finds it in both cases.
    Preferences(nullptr);
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *open = qobject_cast<::Preferences *>(window); open && open->isVisible())
            open->selectPrefsPaneName(pane);
}

void KorvaneMainCloud::CheckForUpdates(QObject *)
{
    // Nothing is downloaded: the maker's page tells whether a newer version exists.
    const QString version =
        MainBundle::infoDictionary().value(QStringLiteral("CFBundleShortVersionString")).toString();
    const QUrl address(VersionCheckAddress(Localized(QStringLiteral("checkupdateurl")), version));
    OpenAddressOrSay(address, m_main.mainWindow());
}

// Treats the welcome page and the sign-in window as one: whichever is visible is returned, and
// callers raise it instead of opening a second. Both are recognised by object name, so renaming
// either one breaks this test.
QWidget *KorvaneMainCloud::cloudAccountWindow() const
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        const QString name = window->objectName();
        if (window->isVisible() && (name == "QCXLogin" || name == "QCXWelcomeView"))
            return window;
    }
    return nullptr;
}

void KorvaneMainCloud::ShowQCXWindow(QObject *)
{
    // Takes the mark off the cloud item if it is the checked one of the toolbar's group.
    // checkedAction() is null when nothing is checked, hence the test before its name is read.
    if (m_main.mainToolbar().outlets().m_toolbarSelection &&
        m_main.mainToolbar().outlets().m_toolbarSelection->checkedAction() &&
        m_main.mainToolbar().outlets().m_toolbarSelection->checkedAction()->objectName() == "qcxToolbarItem")
        m_main.mainToolbar().outlets().m_toolbarSelection->checkedAction()->setChecked(false);
    // The sign-out item waits while the account window is open.
    if (m_main.qcxMenuItem() &&
        m_main.qcxMenuItem()->text() == Localized(QStringLiteral("korvanecloudsignout")))
        m_main.qcxMenuItem()->setEnabled(false);
    if (QWidget *open = cloudAccountWindow()) {
        open->raise();
        open->activateWindow();
        return;
    }
    // The welcome page comes up while its shown flag is unset and nobody is signed in. A signed-in
    // user goes straight to the account window whatever the flag says.
    if (!GetUserDefaultValue(1, QStringLiteral("didCloudWelcomePageShow")).toBool() &&
        !QCXCenter::defaultCenter()->isLogin()) {
        // openQCXLoginWindow counts a visible welcome page as an open account window and merely
        // raises it, so this callback has to run once the page is hidden; otherwise the sign-in
        // window would not appear.
        auto *welcome = new QCXWelcomeView([this](bool newAccount) { openQCXLoginWindow(newAccount); },
                                           m_main.mainWindow());
        welcome->PrepareShow();
        ShowFreeWindow(welcome, m_main.mainWindow());
        placeUnderCloudButton(welcome); // shown: its frame has its size
        return;
    }
    openQCXLoginWindow();
}

// Under the toolbar's cloud button, its right edge with the button's, inside the screen; without the
// button, centred over the main window. A window manager need not place a new window anywhere useful.
void KorvaneMainCloud::placeUnderCloudButton(QWidget *window) const
{
    // The outer frame's size, title bar and borders included, so that the fitting below applies to
    // all of what the user sees. Its position is filled in later.
    QRect frame(QPoint(), window->frameGeometry().size());
    QWidget *button = nullptr;
    // A button whose widget is missing or not visible, as with a hidden toolbar, is treated as no
    // button at all, since its coordinates would mean nothing on the screen.
    if (auto *item = qobject_cast<QWidgetAction *>(
            m_main.mainToolbar().toolbarItemWithIdentifier(QStringLiteral("qcxToolbarItem"))))
        if (item->defaultWidget() && item->defaultWidget()->isVisible())
            button = item->defaultWidget();
    if (button) {
        // The mapped point lies one pixel beyond the button on both axes, while the right edge of
        // a QRect is its last pixel; hence the step of 1 to the left. A button at (900, 40) of 60
        // by 30 gives (960, 70), and a frame 300 wide then covers 660 to 959, ending on the
        // button's last column.
        const QPoint corner = button->mapToGlobal(QPoint(button->width(), button->height()));
        frame.moveTopRight(corner - QPoint(1, 0));
    } else if (QWidget *main = m_main.mainWindow()) {
        frame.moveCenter(main->frameGeometry().center());
    }
    // The button's own screen is used, so with several monitors the window stays on the one with
    // the toolbar. If no screen is known, the position is left unfitted.
    if (QScreen *screen = button ? button->screen() : QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // On a screen from 0 to 1919 a frame 300 wide may start at 1620 at most, so a left of 1700
        // becomes 1620. A frame 2000 wide would give an upper limit of -80; std::max raises it to
        // 0, because std::clamp is undefined when its upper bound is below the lower one. The left
        // edge then wins.
        frame.moveLeft(std::clamp(frame.left(), available.left(),
                                  std::max(available.left(), available.right() - frame.width() + 1)));
        // The same for the height: a frame taller than the screen is put at its top, which keeps
        // the title bar in reach.
        frame.moveTop(std::clamp(frame.top(), available.top(),
                                 std::max(available.top(), available.bottom() - frame.height() + 1)));
    }
    // For a top-level window move() places the outer frame, matching the frame geometry used
    // above.
    window->move(frame.topLeft());
}

// Runs the account window as a modal session and returns when it closes. Everything the window
// needs from the main window goes through the host's callbacks, which stay valid because this
// object is still inside the call.
void KorvaneMainCloud::openQCXLoginWindow(bool newAccount)
{
    if (QWidget *open = cloudAccountWindow()) {
        open->raise();
        return;
    }
    QCXLoginHost host;
    host.didQcxLogin = [this](int result, int errorNo) {
        didQcxLoginWithCenter(QCXCenter::defaultCenter(), result, errorNo);
    };
    host.updateQCXMenuItem = [this] { m_main.updateQCXMenuItem(); };
    host.showActivityLog = [this] {
        m_main.resources()->mainShowProjectActivityLog->setChecked(true);
        ToggleActivityLog(true);
    };
    host.logout = [this](bool switching) { return QCXLogout(switching); };
    host.openManagePlan = [this] { openQCXManagePlanWindow(); };
    host.avatarDidChange = [this] { setUpToolbarLoginItem(); };
    // Undoes the disabling of the sign-out item in ShowQCXWindow, whether or not the user signed
    // in.
    host.windowWillClose = [this](bool signedInHere) {
        if (m_main.qcxMenuItem())
            m_main.qcxMenuItem()->setEnabled(true);
        // After a sign-in made in this window the activity log entry, which signing out hides, is
        // shown again, and a sync is started to fetch the account's connections and projects.
        if (signedInHere) {
            m_main.resources()->mainShowProjectActivityLog->setVisible(true);
            QCXCenter::defaultCenter()->sync();
            m_main.reloadConnectionTreeItem(nullptr);
        }
    };
    QCXLogin window(host, m_main.mainWindow());
    window.PrepareShow();
    // The sign-up form makes sense for a new account alone; someone already signed in sees the
    // account page even if newAccount was asked for.
    if (newAccount && !QCXCenter::defaultCenter()->isLogin())
        window.showSignUpForm();
    // Points to a local object, so it is valid during the modal session alone and has to be
    // cleared right after it; otherwise it would point into a stack frame that is gone.
    m_cloud.m_qcxLoginWindow = &window;
    RunModal(&window);
    m_cloud.m_qcxLoginWindow = nullptr;
}

// The check for open cloud connections comes first, and a refusal there has already been explained
// to the user. A false result can therefore mean either that refusal or a failure of the centre's
// own sign-out.
bool KorvaneMainCloud::QCXLogout(bool switching)
{
    if (!shouldQCXLogout(switching))
        return false;
    return QCXCenter::defaultCenter()->qcxLogout(switching);
}

void KorvaneMainCloud::removeKorvaneMainSyncObjects()
{
    // Local connections are kept, and so are null entries, since the test requires a server before
    // asking whether it is synced.
    const auto dropSynced = [](TAdmServerList &list) {
        list.removeIf([](const TAdmServerPtr &server) { return server && server->qcxSync(); });
    };
    dropSynced(TAdmServer::servers());
    dropSynced(TAdmServer::serversRemained());
    // Clears the tree's copy but not TAdmProject::projects(); didQcxLogoutWithCenter clears that
    // itself after a successful sign-out.
    m_main.treeDataSource().m_cloudProjects.clear();
}

void KorvaneMainCloud::GoToSettingsSavePath(QObject *)
{
    // A folder not made yet is said to be missing rather than nothing happening.
    if (const TAdmServerPtr server = m_main.GetSelectedServer())
        OpenAddressOrSay(QUrl::fromLocalFile(server->savepath()), m_main.mainWindow());
}

// Builds the launch of the terminal with the client in it, then starts it detached. A false result
// means nothing was started: no usable connection, a start already under way, a path still to be
// chosen, a refusal by BuildClientLaunch, or a terminal that would not run. A path chosen in a
// panel is used by the next call.
bool KorvaneMainCloud::runSQLPlus(const std::shared_ptr<SQLConnectionBase> &connection)
{
    if (!connection || !connection->address() || m_cloud.m_threadRunningScript)
        return false;
    QVariantMap preferences = GetPreferencesDictionary();
    const QString client = preferences.value(QStringLiteral("SQLPlusPath")).toString();
    ClientLaunch launch =
        BuildClientLaunch(TerminalProgram(), client, *connection->address(), ClientEnvironmentOfOurs());
    // The problem text doubles as the signal that the client's path is needed, and as the panel's
    // title. BuildClientLaunch has to report that case with the same localized key, or the user
    // would get a plain error sheet instead of the panel.
    if (launch.problem == Localized(QStringLiteral("sqlpluspath"))) {
        AskProgramPath(m_main.mainWindow(), launch.problem, QStringLiteral("SQLPlusPath"),
                       QStringLiteral("sqlplusPanel"));
        return false;
    }
    if (!launch.problem.isEmpty()) {
        ShowSheet(m_main.mainWindow(), QStringLiteral("error"), launch.problem,
                  QStringLiteral("sqlplusRefused"));
        return false;
    }
    // Covers the start alone, not the client's running time: it is cleared as soon as
    // startDetached returns, so several clients can be open one after another.
    m_cloud.m_threadRunningScript = true;
    QProcess process;
    process.setProgram(launch.program);
    process.setArguments(launch.arguments);
    // The launch's variables are laid over the complete system environment. Passing them alone
    // would leave the terminal without such things as PATH and its display settings.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (auto it = launch.environment.cbegin(); it != launch.environment.cend(); ++it)
        environment.insert(it.key(), it.value());
    process.setProcessEnvironment(environment);
    // The process is independent of this one: it goes on after the QProcess object and even the
    // program are gone. True says that the terminal started, not that the client connected.
    const bool started = process.startDetached();
    m_cloud.m_threadRunningScript = false;
    if (!started) {
        // No setting of the window names the terminal: the sheet is where another one is chosen.
        QWidget *window = m_main.mainWindow();
        auto *box = NewSheet(QMessageBox::Warning, Localized(QStringLiteral("error")),
                             FillFormat(Localized(QStringLiteral("sqlplusnotstarted")), {launch.program}),
                             Localized(QStringLiteral("terminalchooseinfo")), QMessageBox::NoButton, window);
        box->setObjectName(QStringLiteral("sqlplusFailed"));
        QPushButton *choose =
            box->addButton(Localized(QStringLiteral("terminalchoose")), QMessageBox::AcceptRole);
        box->setDefaultButton(choose);
        box->addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole);
        // The window is the connection's context, so nothing is called once it has been destroyed.
        // The panel opens after the sheet has finished, so the two do not stand on the window
        // together.
        QObject::connect(box, &QMessageBox::finished, window, [box, choose, window] {
            if (box->clickedButton() == choose)
                AskProgramPath(window, Localized(QStringLiteral("terminalpath")),
                               QStringLiteral("TerminalPath"), QStringLiteral("terminalPanel"));
        });
        box->open();
    }
    return started;
}

// ---- Cloud events

void KorvaneMainCloud::didQcxLoginWithCenter(QCXCenter *, int result, int)
{
    // Zero is success. Any other result changes nothing here.
    if (result != 0)
        return;
    // These reports can arrive on the centre's own queue, and widgets may be touched on the main
    // thread alone.
    runOnMainQueue([this] {
        if (m_main.connectionInformationPane() &&
            m_main.resources()->mainViewConnectionInformationItem->isChecked())
            m_main.redrawInformationPanes(m_main.connectionTree());
        m_main.setCloseAllConnectionsItemHidden(false);
        m_main.updateQCXMenuItem();
        setUpToolbarLoginItem();
    });
}

void KorvaneMainCloud::willPerformBigSyncWithCenter(QCXCenter *)
{
    runOnMainQueue([this] {
        // Cleared at the start of each full sync. Left set from an earlier one, it could keep a
        // failure of this sync from being told.
        m_cloud.m_loginExpiryToldInSync = false;
        m_main.setMaintenanceImageViewHidden(true);
        m_main.startCloudProgressIndicator();
    });
}

// Whatever the outcome, the tree shows what the sync left and the connections are saved; a failure
// is told once (maintenance has its own sign in the window, and a sign-in the service ended during
// the sync has had its own message).
void KorvaneMainCloud::didPerformBigSyncWithCenter(QCXCenter *center, bool success)
{
    runOnMainQueue([this, center, success] {
        m_main.stopCloudProgressIndicator();
        m_main.setMaintenanceImageViewHidden(!center->isUnderMaintenance());
        // Both halves are needed. The flag says that the message was shown during this sync;
        // isLoginExpired() says that it still holds. If the user has signed in again meanwhile, a
        // failure now is a new one and is told.
        const bool expiryTold = m_cloud.m_loginExpiryToldInSync && center->isLoginExpired();
        if (!success && !center->isUnderMaintenance() && !expiryTold)
            center->tellFailure(m_main.mainWindow(), Localized(QStringLiteral("cloudsyncfailed")), QString(),
                                center->lastSyncErrorNo());
        // The sync may have added, renamed or removed projects.
        m_main.treeDataSource().m_cloudProjects = TAdmProject::projects();
        m_main.refresh().refreshWholeConnectionTreeWithRetrieveDBBySQL(true);
        TAdmServer::saveAllServersToPlist();
        TAdmServer::saveAllDeletedServersToPlist();
        // Comes after the tree refresh because it works from the selected row, and the refresh is
        // what brings that row up to date.
        refreshListedCloudQueries();
        // A service under maintenance is left alone until the next full sync.
        if (!center->isUnderMaintenance())
            m_cloudModels->syncAllProjects(*center);
    });
}

void KorvaneMainCloud::didQcxLogoutWithCenter(QCXCenter *, int result)
{
    runOnMainQueue([this, result] {
        // A non-zero result removes the synced connections and the tree's projects, keeps the
        // result and stops; the stored account entries and the sign-in data are cleared on the
        // zero path below.
        if (result != 0) {
            m_cloud.m_syncSucceed = result;
            removeKorvaneMainSyncObjects();
            m_main.setCloseAllConnectionsItemHidden(true);
            return;
        }
        m_main.stopCloudProgressIndicator();
        m_main.updateQCXMenuItem();
        if (m_main.connectionInformationPane() &&
            m_main.resources()->mainViewConnectionInformationItem->isChecked())
            m_main.redrawInformationPanes(m_main.connectionTree());
        m_cloud.m_syncSucceed = 0;
        // The selection is remembered before anything is removed, because the rows are renumbered
        // when the tree is reloaded. The item is looked up again afterwards by itself, not by its
        // row number.
        ConnectionTreeItem remembered;
        if (m_main.connectionTreeModel()) {
            const std::unique_ptr<VisibleRows> rows = m_main.selection().rowsOf(m_main.connectionTree());
            remembered = rows->item(rows->lastSelectedRow());
        }
        removeKorvaneMainSyncObjects();
        // Emptied before the cloud models reload, which would otherwise still find the account's
        // projects.
        TAdmProject::projects().clear();
        m_cloudModels->reload(); // the account's projects are gone, and their models with them
        // The user's entries go first: the sign-in data is what says whose they are.
        RemoveKeyFromPreferenceForCurrentUserForAllServerType(QStringLiteral("cloudprojectservers"));
        RemoveKeyFromPreferenceForCurrentUserForAllServerType(
            QStringLiteral("cloudprojectserverspreferences"));
        RemoveKeyFromPreferenceForCurrentUserByProductType(3, QStringLiteral("projectsCloud"));
        SynchronizeSettings();
        PlistManager::defaultManager().cleanLoginData();
        PlistManager::defaultManager().savePlistSetting();
        m_main.reloadConnectionTreeItem(nullptr);
        const QModelIndex index =
            remembered.isValid() ? m_main.connectionTreeModel()->indexForItem(remembered) : QModelIndex();
        // The index is invalid when the remembered row went away with the account, a synced
        // connection for example. The tree then has no selection and starts from the top; a local
        // connection is selected again and scrolled into view.
        if (index.isValid()) {
            m_main.connectionTree()->selectRowAlone(m_main.connectionTree()->rowForIndex(index));
            m_main.connectionTree()->scrollTo(index);
        } else {
            m_main.connectionTree()->clearSelection();
            m_main.connectionTree()->scrollToTop();
        }
        m_main.setActivityLogViewShown(false);
        if (m_main.activityLogView())
            m_main.splitView()->collapseSubview(m_main.activityLogView(), true);
        // Unchecked as well as hidden, so that the entry does not claim an open pane when the next
        // sign-in makes it visible again.
        m_main.resources()->mainShowProjectActivityLog->setChecked(false);
        m_main.resources()->mainShowProjectActivityLog->setVisible(false);
        setUpToolbarLoginItem();
        m_main.setCloseAllConnectionsItemHidden(true);
    });
}

void KorvaneMainCloud::setUpToolbarLoginItem()
{
    // Nothing happens when the toolbar has no cloud item.
    if (QAction *item = m_main.mainToolbar().toolbarItemWithIdentifier(QStringLiteral("qcxToolbarItem")))
        m_main.setUpToolbarLoginItem(item);
}

// Refuses signing out, or switching accounts, while a synced connection has a session open, since
// signing out removes those connections from the lists. Local connections do not stand in the way.
bool KorvaneMainCloud::shouldQCXLogout(bool switching)
{
    // Named in the refusal: what the user has to close is not always in sight (a window of its own
    // on the connection keeps it open).
    QStringList open;
    for (const TAdmServerPtr &server : TAdmServer::servers()) {
        if (!server->qcxSync() || !server->hasOpenSession())
            continue;
        const TAdmProjectPtr project = TAdmProject::findProject(server->qcxProjectUUID());
        // A connection HR in the project Payroll is listed as HR (Payroll); if its project cannot
        // be found, as HR alone.
        open << (project ? QStringLiteral("%1 (%2)").arg(server->name(), project->name()) : server->name());
    }
    if (!open.isEmpty()) {
        // The request may come from the account window, which is modal over the main window. The
        // sheet goes on the active window so that it can be seen and answered there.
        ShowSheet(QApplication::activeWindow() ? QApplication::activeWindow() : m_main.mainWindow(),
                  QStringLiteral("error"),
                  Localized(switching ? QStringLiteral("syncsigninanotheraccounterror")
                                      : QStringLiteral("synclogouterror")) +
                      QStringLiteral("\n\n") +
                      LocalizedWithArguments(QStringLiteral("cloudconnectionsstillopen"), {open.join(", ")}),
                  QStringLiteral("qcxLogoutRefused"));
        return false;
    }
    // No window opens the cloud model files, so no tabs of them need closing.
    return true;
}

// Belongs to the account window: with neither the sign-in window nor the welcome page visible,
// nothing is shown.
void KorvaneMainCloud::popSendEmailAgainMessage()
{
    QWidget *window = cloudAccountWindow();
    if (!window)
        return;
    auto *box = NewSheet(QMessageBox::Warning, Localized(QStringLiteral("error")),
                         Localized(QStringLiteral("qcxMsgAccountEmailNotVerifiedErr")), QString(),
                         QMessageBox::NoButton, window);
    QPushButton *again = box->addButton(Localized(QStringLiteral("sendagain")), QMessageBox::AcceptRole);
    box->addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole);
    QObject::connect(box, &QMessageBox::finished, &m_main, [this, box, again] {
        if (box->clickedButton() != again)
            return;
        QCXCenter::defaultCenter()->resendVerifyEmail([this](int errorNo) {
            // Looked up again because the reply comes later, and the window that showed the
            // question may have been closed by then.
            QWidget *account = cloudAccountWindow();
            if (errorNo != 0)
                ShowSheet(account, QStringLiteral("error"), QCXCenter::errorMessageWithErrorNumber(errorNo),
                          QStringLiteral("resendFailed"));
            else
                ShowSheet(account, QStringLiteral("resendverificationemail"),
                          Localized(QStringLiteral("resendemailsuccessfully")), QStringLiteral("resendDone"));
        });
    });
    box->open();
}

void KorvaneMainCloud::popLoginExpired()
{
    QCXCenter *center = QCXCenter::defaultCenter();
    // Both have to hold: there is a sign-in, and the service has ended it. Someone who is signed
    // out gets no message.
    if (!center->isLogin() || !center->isLoginExpired())
        return;
    runOnMainQueue([this] {
        auto *box = NewSheet(QMessageBox::Warning, Localized(QStringLiteral("error")),
                             Localized(QStringLiteral("loginexpiredpleaseloginagain")), QString(),
                             QMessageBox::Ok | QMessageBox::Cancel, m_main.mainWindow());
        box->setObjectName(QStringLiteral("qcxLoginExpired"));
        QObject::connect(box, &QMessageBox::accepted, &m_main, [this] { ShowQCXWindow(nullptr); });
        box->open();
        // open() returns without waiting, so the flag is set while the message is still on the
        // screen. didPerformBigSyncWithCenter reads it to avoid a second message about the same
        // sync.
        m_cloud.m_loginExpiryToldInSync = true;
    });
}

void KorvaneMainCloud::willSyncModelWithCenter()
{
    // The indicator is started and stopped by name. didSyncModelWithCenter has to pass the same
    // ModelSync, or the indicator would go on running.
    m_main.showStatusBarIndicator(true, QStringLiteral("ModelSync"));
}

void KorvaneMainCloud::didSyncModelWithCenter(bool success, const QString &projectUUID)
{
    // A failed sync leaves the project's loaded mark as it was, and a project no longer listed is
    // passed over; the indicator stops in either case.
    if (success) {
        if (const TAdmProjectPtr project = m_main.findProject(projectUUID))
            project->setDidLoadModel(true);
    }
    m_main.showStatusBarIndicator(false, QStringLiteral("ModelSync"));
}

void KorvaneMainCloud::willSyncModelWithCenter(QCXCenter *, const QCXCenterSyncData &)
{
    willSyncModelWithCenter();
}

void KorvaneMainCloud::didSyncModelWithCenter(QCXCenter *, bool success, bool, const QCXCenterSyncData &data)
{
    // The library gives a C string that may be null; it becomes an empty UUID.
    didSyncModelWithCenter(success, data.projectUUID() ? QString::fromUtf8(data.projectUUID()) : QString());
}

void KorvaneMainCloud::syncChangedCloudModels()
{
    QCXCenter *center = QCXCenter::defaultCenter();
    if (center->isLogin())
        m_cloudModels->syncChangedModels(*center);
}

void KorvaneMainCloud::willSyncQueryWithCenter()
{
    m_main.showStatusBarIndicator(true, QStringLiteral("QuerySync"));
}

void KorvaneMainCloud::didSyncQueryWithCenter(bool, const TAdmObjectPtr &queryHolder)
{
    // The local queries are read before the list and the tree are redrawn, so that both show what
    // the sync has just written. The result of the sync is not looked at: a partly done one is
    // shown too.
    runOnMainQueue([this, queryHolder] {
        m_main.RefreshQueryLocal(&m_main);
        m_main.RefreshMajorOutlineView();
        const ConnectionTreeItem item = ConnectionTreeItem::forObject(queryHolder);
        // The address of the local item is good for the duration of this call. Without a holder
        // there is no single row to name, so null asks for the whole tree.
        m_main.reloadConnectionTreeItem(queryHolder ? &item : nullptr);
    });
    m_main.showStatusBarIndicator(false, QStringLiteral("QuerySync"));
}

// Adding, deleting and renaming end alike: the list is drawn again whatever the outcome, so it
// shows the state that was actually reached.
void KorvaneMainCloud::didAddOrUpdateCloudQueryWithCenter(QCXCenter *, bool)
{
    m_main.RefreshMajorOutlineView();
}

void KorvaneMainCloud::didDeleteCloudQueryWithCenter(QCXCenter *, bool)
{
    m_main.RefreshMajorOutlineView();
}

void KorvaneMainCloud::didRenameCloudQueryWithCenter(QCXCenter *, bool)
{
    m_main.RefreshMajorOutlineView();
}

void KorvaneMainCloud::didSyncConnectionWithCenter(QCXCenter *, bool, bool clientSideChanged)
{
    // When the sync changed nothing on this side, the tree is already right and keeps its state.
    if (!clientSideChanged)
        return;
    runOnMainQueue([this] {
        // The project sync run before it may have brought the projects of the new connections.
        m_main.treeDataSource().m_cloudProjects = TAdmProject::projects();
        m_main.refresh().refreshWholeConnectionTreeWithRetrieveDBBySQL(false);
    });
}

void KorvaneMainCloud::reloadQueryHolderTreeItem(const std::shared_ptr<TAdmObject> &holder)
{
    const ConnectionTreeItem item = ConnectionTreeItem::forObject(holder);
    m_main.reloadConnectionTreeItem(&item);
    m_main.RefreshMajorOutlineView();
}

void KorvaneMainCloud::willSyncVGroupWithCenter(const VGroupSyncData *data)
{
    // The indicator's name is made from five fields of the data. didSyncVGroupWithCenter builds it
    // from the same five, so syncs of different groups can run side by side and each stops its own
    // indicator.
    if (data)
        m_main.showStatusBarIndicator(true, VGroupSyncActionName(data->vgroupTypeId, data->serverName,
                                                                 data->catalogName, data->schemaName,
                                                                 data->projectUUID));
}

void KorvaneMainCloud::didSyncVGroupWithCenter(bool, const VGroupSyncData *data)
{
    if (data) {
        runOnMainQueue([this] { m_main.RefreshMajorOutlineView(); });
        m_main.showStatusBarIndicator(false, VGroupSyncActionName(data->vgroupTypeId, data->serverName,
                                                                  data->catalogName, data->schemaName,
                                                                  data->projectUUID));
    }
    // Done with or without data: the status bar and the tree are brought up to date even when
    // there is no indicator to stop.
    runOnMainQueue([this] { m_main.setupStatusBar(nullptr); });
    m_main.reloadConnectionTreeItem(nullptr);
}

void KorvaneMainCloud::didUpdateSyncVGroupDirtyFlag(int typeId, bool result)
{
    // After a successful sync of the connection groups the second list becomes a copy of the
    // present one. A failure or another type leaves the earlier copy untouched.
    if (typeId == kTypeIdConnection && result)
        TAdmServer::serversRemained() = TAdmServer::servers();
}

void KorvaneMainCloud::refreshListedCloudQueries()
{
    // Only a list of a cloud connection's queries shows what the sync may have changed.
    const TAdmServerPtr server = m_main.GetSelectedServer();
    if (m_main.selectedType() != kTypeIdQuery || !server || !server->qcxSync())
        return;
    if (m_main.connectionTreeModel()) {
        const std::unique_ptr<VisibleRows> rows = m_main.selection().rowsOf(m_main.connectionTree());
        // With true, a connection or object space that is closed is not asked about.
        FetchCloudInformationOfQueriesOf(rows->item(rows->lastSelectedRow()).object, true);
    }
    m_main.majoroutlineview()->reset();
    m_main.RefreshMajorOutlineView();
}

// Acts on a push in stages: model files go to the cloud models, then the route picks a project
// reload, nothing, or the work on queries and groups, which needs the connection and perhaps a
// schema found first. A connection or schema not known here ends it quietly.
void KorvaneMainCloud::didReceivePushNotificationWithData(const PushData *data)
{
    if (!data)
        return;
    if (data->affectedObjType == kPushObjectFile && data->affectedObjFileType == kPushFileModel) {
        // Copied out for the block, since the data belongs to the caller; the overload below
        // passes the address of a local variable.
        const QString project = data->affectedProjectId;
        runOnMainQueue([this, project] { m_cloudModels->syncProject(*QCXCenter::defaultCenter(), project); });
        return;
    }
    switch (PushRouteFor(data->affectedObjType, data->affectedObjFileType)) {
    case PushRoute::ReloadProject: {
        // A project that is not listed has no row to reload, so null is passed and the tree is
        // reloaded as a whole.
        const TAdmProjectPtr project = m_main.findProject(data->affectedProjectId);
        const ConnectionTreeItem item = ConnectionTreeItem::forObject(project);
        m_main.reloadConnectionTreeItem(project ? &item : nullptr);
        return;
    }
    case PushRoute::Nothing:
        return;
    case PushRoute::RefreshQueries:
    case PushRoute::SyncVGroup:
        break;
    }
    const std::optional<int> vgroup = PushVGroupTypeId(data->affectedObjVGroupType);
    // For type 5 an unknown group type ends the work. Group type 0 concerns the connection groups,
    // which belong to no single connection, so it is dealt with before a server is looked up.
    if (data->affectedObjType == 5) {
        if (!vgroup)
            return;
        if (data->affectedObjVGroupType == 0) {
            syncVGroupWithType(kTypeIdConnection);
            return;
        }
    }
    // The holder: the connection, or its object space of the schema name given.
    const TAdmServerPtr server = m_main.selection().FindServerWithQCXUUID(data->affectedConnId);
    if (!server)
        return;
    // Starts as the connection and is narrowed when the push names a schema. An empty name keeps
    // the connection, HR gives the object space HR, and a name that is not found stops here
    // instead of refreshing the wrong holder.
    TAdmObjectPtr holder = server;
    if (!data->affectedSchemaName.isEmpty()) {
        const TAdmObjectSpacePtr space = server->FindDatabase(data->affectedSchemaName);
        if (!space)
            return;
        holder = space;
    }
    if (data->affectedObjType == 5) {
        // Connections, databases and schemas have no group synchronisation of their own yet.
        return;
    }
    // The order matters: the local queries are read again first, because the cloud is asked about
    // the queries in that list; the row and the query list are redrawn last. The block holds the
    // holder's shared pointer, so it stays alive until then.
    runOnMainQueue([this, holder] {
        if (auto space = std::dynamic_pointer_cast<TAdmObjectSpace>(holder))
            space->GetQueriesLocalAndReloadCategories(true);
        else if (auto connection = std::dynamic_pointer_cast<TAdmServer>(holder))
            connection->GetQueriesLocalAndReloadCategories(true);
        FetchCloudInformationOfQueriesOf(holder, false);
        const ConnectionTreeItem item = ConnectionTreeItem::forObject(holder);
        m_main.reloadConnectionTreeItem(&item);
        m_main.RefreshMajorOutlineView();
    });
}

// The centre's push data in the window's own terms; what the push brought is kept for the next start.
void KorvaneMainCloud::didReceivePushNotificationWithData(const QCXCenterPushNotificationData *data)
{
    if (!data)
        return;
    // Filled by position, so the order has to follow the fields of PushData. Several neighbours
    // have the same type, and a swap would compile without a word.
    const PushData mine{data->affected_obj_type,        data->affected_obj_file_type,
                        data->affected_obj_vgroup_type, data->affected_project_id,
                        data->affected_conn_id,         data->affected_catalog_name,
                        data->affected_schema_name};
    bool projectsChanged = false;
    // The block writes to a local variable by reference and the test after it reads that variable,
    // so this depends on runOnMainQueue returning after the block has run. A version that merely
    // queued it would read false and later write to a dead variable.
    runOnMainQueue([this, &projectsChanged] {
        TAdmServer::saveAllServersToPlist();
        projectsChanged = m_main.treeDataSource().m_cloudProjects != TAdmProject::projects();
        if (projectsChanged) {
            // A project came or went: the tree is made again around it.
            m_main.treeDataSource().m_cloudProjects = TAdmProject::projects();
            m_main.reloadConnectionTreeItem(nullptr);
        }
    });
    // When the projects changed, the tree has just been remade as a whole, so the narrower
    // handling is left out.
    if (!projectsChanged)
        didReceivePushNotificationWithData(&mine);
}

void KorvaneMainCloud::openQCXManagePlanWindow()
{
    // Built from parts so that the setting supplies the host alone: the scheme stays https and the
    // path stays fixed, whatever the setting contains.
    QUrl page;
    page.setScheme(QStringLiteral("https"));
    page.setHost(ServiceHost(QStringLiteral("QCXServiceHost"), QStringLiteral("cloud.korvane.example")));
    page.setPath(QStringLiteral("/manage-plan"));
    QDesktopServices::openUrl(page);
}

void KorvaneMainCloud::popUpAlertWindowForRemovedObject(int kind)
{
    // An empty key marks a kind of object whose removal has no message, and then nothing is shown.
    const QString key = CloudActivityRemovedMessageKey(kind);
    if (key.isEmpty())
        return;
    // Captures by reference, the key included, so it too needs runOnMainQueue to finish the block
    // before returning.
    runOnMainQueue([&] {
        ShowSheet(m_main.mainWindow(), QStringLiteral("warning"), Localized(key),
                  QStringLiteral("removedObjectAlert"));
    });
}
