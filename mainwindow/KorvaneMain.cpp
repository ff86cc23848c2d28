/*
 * Holds the life cycle of the main controller, the pointer to its shared instance, and the adapter
 * through which other windows call it. The constructor sets up process-wide services and
 * observers, becomeSharedInstance publishes the controller, and the destructor takes back what
 * this instance had claimed. Flags record those claims, so a controller releases only what it
 * started itself. Calls through the service interfaces go from shared() or of() to ServicesOf,
 * then to the adapter, then to the controller's own method. Notices about lost or ended sessions
 * are queued to the controller rather than handled inside the notification.
 */
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/ConnectionTreeDataSource.h"
#include "mainwindow/commands/MainWindowCommands.h"
#include "model/EntityKinds.h"

#include "access/SQLConnectionBase.h"
#include "access/tunnel/TunnelProxy.h"
#include "app/CloudCenter.h"
#include "app/MySQLPreferences.h"
#include "app/SoftwareUpdater.h"
#include "cloud/QCXActivityTableViewController.h"
#include "cloud/QCXCenter.h"
#include "mainwindow/ConnectionTreeDragDrop.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/ConnectionTreeSearch.h"
#include "mainwindow/KorvaneMainColorOutlineView.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/MainWindowServices+Controller.h"
#include "mainwindow/MainWindowServices+Menus.h"
#include "mainwindow/MainWindowServices+Refresh.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/cloud/MainWindowCloudActivity.h"
#include "model/ModelServices.h"
#include "model/TAdmSchema.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/MainBundle.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemLog.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMessageBox>

namespace {

// Not an owner. It is null until a controller publishes itself in becomeSharedInstance and null
// again once that controller is destroyed, so the lookups below can answer null.
KorvaneMain *g_korvane = nullptr;

} // namespace

KorvaneMain *KorvaneApp::sharedInstance()
{
    return g_korvane;
}

// The services the windows above ask of the controller, each handed on to its method.
class KorvaneMainServices final : public MainWindowServices,
                                  public MainWindowMenuServices,
                                  public MainWindowRefreshServices
{
public:
    // The adapter keeps a plain reference, which stays valid because the controller owns the
    // adapter through m_services.
    explicit KorvaneMainServices(KorvaneMain &main) : m(main) {}

    QWidget *window() override { return m.window(); }
    const KorvaneMainIcons *icons() const override { return m.icons(); }
    void OpenConnection(TAdmServer *server) override { m.OpenConnection(server); }
    TAdmServerPtr GetSelectedServer() const override { return m.GetSelectedServer(); }
    TAdmProjectPtr GetSelectedProject() const override { return m.GetSelectedProject(); }
    TAdmObjectSpacePtr GetSelectedDatabase(bool openOnly, bool promptOnError) const override
    {
        return m.GetSelectedDatabase(openOnly, promptOnError);
    }
    TAdmProjectPtr findProject(const QString &uuid) const override { return m.findProject(uuid); }
    QList<TAdmProjectPtr> cloudProjects() const override { return m.cloudProjects(); }
    void addCloudProject(const TAdmProjectPtr &project) override { m.addCloudProject(project); }

    void setMainMenuSource(QObject *source) override { m.setMainMenuSource(source); }
    void refreshMainMenu() override { m.refreshMainMenu(); }
    void SetupExtraEditMenu(QMenu *menu) override { m.SetupExtraEditMenu(menu); }
    void SetupDebugMenu(QMenu *menu) override { m.SetupDebugMenu(menu); }

    bool RefreshKind(const QString &action) override { return m.RefreshKind(action); }
    void RefreshTable(QObject *sender) override { m.RefreshTable(sender); }
    void RefreshView(QObject *sender) override { m.RefreshView(sender); }
    void RefreshMaterializedView(QObject *sender) override { m.RefreshMaterializedView(sender); }
    void RefreshQuery(QObject *sender) override { m.RefreshQuery(sender); }
    void RefreshQueryLocal(QObject *sender) override { m.RefreshQueryLocal(sender); }
    void RefreshMajorOutlineView() override { m.RefreshMajorOutlineView(); }
    void reloadConnectionTreeItem(const ConnectionTreeItem *item) override
    {
        m.reloadConnectionTreeItem(item);
    }
    void fetchActivitiesOfSavedQuery(const std::shared_ptr<TAdmQuery> &query) override
    {
        m.fetchActivitiesOfSavedQuery(query);
    }
    void setSelectedProfile(const QString &name, bool import) override { m.setSelectedProfile(name, import); }

private:
    KorvaneMain &m;
};

namespace {

// The downcast holds because m_services is a pointer to KorvaneMainServices. Returning that full
// type lets each caller convert it to the interface it needs, since the three interfaces are
// separate bases. A null controller gives null.
KorvaneMainServices *ServicesOf(KorvaneMain *main)
{
    return main ? &static_cast<KorvaneMainServices &>(main->services()) : nullptr;
}

} // namespace

// A const controller still hands out a mutable interface, because the constness of a unique_ptr
// does not extend to what it points to.
MainWindowServices &KorvaneMain::services() const
{
    return *m_services;
}

MainWindowServices *MainWindowServices::shared()
{
    return ServicesOf(g_korvane);
}

MainWindowMenuServices *MainWindowMenuServices::shared()
{
    return ServicesOf(g_korvane);
}

MainWindowRefreshServices *MainWindowRefreshServices::shared()
{
    return ServicesOf(g_korvane);
}

QObject *SharedMainWindowController()
{
    return g_korvane;
}

// The cast gives null for a null object or one that is not a KorvaneMain, and ServicesOf passes
// that null on, so callers have to test the answer.
MainWindowServices *MainWindowServices::of(QObject *controller)
{
    return ServicesOf(qobject_cast<KorvaneMain *>(controller));
}

MainWindowRefreshServices *MainWindowRefreshServices::of(QObject *controller)
{
    return ServicesOf(qobject_cast<KorvaneMain *>(controller));
}

const KorvaneMainIcons *KorvaneMain::icons() const
{
    return m_resources;
}

// Reads straight through m_dataSource, which is null until the window is built, so call it only
// after that.
QList<TAdmProjectPtr> KorvaneMain::cloudProjects() const
{
    return m_dataSource->m_cloudProjects;
}

void KorvaneMain::becomeSharedInstance()
{
    // The first controller keeps the role. A later one is logged and goes on existing, but
    // shared() does not lead to it.
    if (g_korvane) {
        SystemLog(QStringLiteral("Unexpected: Two nib for KorvaneMain had been initialized!"));
        return;
    }
    g_korvane = this;
}

QString KorvaneMain::applicationName()
{
    return MainBundle::displayName();
}

KorvaneMain::KorvaneMain(QObject *parent)
    : QObject(parent), KorvaneMainCloud(*this), KorvaneMainConnections(*this),
      KorvaneMainSecurityActions(*this), KorvaneMainObjectList(*this),
      m_services(std::make_unique<KorvaneMainServices>(*this))
{
    // At most one automatic update check a day; nothing is downloaded or run.
    SoftwareUpdater &updater = SoftwareUpdater::sharedUpdater();
    // Only raises the interval: 3600 becomes 86400, while a longer one such as 604800 stays as it
    // is.
    if (updater.updateCheckInterval() < 86400)
        updater.setUpdateCheckInterval(86400);
    // The tunnel library is shared by the process. Whichever controller finds no manager starts it
    // and notes that in the flag, which later decides who shuts it down.
    if (!sshMgr()) {
        TunnelLibraryStartUp(true, this);
        m_state.m_isSSHMgrInitializer = true;
    }
    m_state.m_SSHTempDisableSetupMenu = m_state.m_tempDisableJumpingToMainTab =
        m_state.m_doesKorvaneMainWithoutGUI = false;
    m_refresh.addObserverForKorvaneNotification();
    // A session the server ended whose connection could not open a new one: the tree shows it
    // closed, and the user is told why; opening it again asks what it needs.
    NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("SQLConnectionLinkLostNotification"), this, [this](const Notification &n) {
            // The connection travels as a number and is only compared, never turned back into a
            // pointer, so it does not matter if the connection is gone when the queued call runs.
            const quintptr lost = n.object.value<quintptr>();
            const QString message = n.userInfo.value(QStringLiteral("message")).toString();
            // Queued, so the work runs in the controller's thread from its event loop, after the
            // sender has returned. Qt drops the call if the controller is destroyed first.
            QMetaObject::invokeMethod(
                this,
                [this, lost, message] {
                    for (const TAdmServerPtr &server : TAdmServer::servers()) {
                        // The state may have changed while the call waited: a server already
                        // closed, or connected again, is left alone.
                        if (reinterpret_cast<quintptr>(server->sqlConnection().get()) != lost ||
                            !server->Active() || server->sqlConnection()->isConnected())
                            continue;
                        server->setActive(false);
                        server->expandedInConnectionTree = false;
                        // No session is left under its schemas either: the list and its buttons
                        // show a closed connection, not rows and commands that can no longer work.
                        for (const TAdmObjectSpacePtr &schema : server->schemas())
                            schema->setActive(false);
                        // The whole tree, as Close Connection reloads it: a reload of the row alone
                        // left the view marking it expanded, and the next open could not expand it.
                        reloadConnectionTreeItem(nullptr);
                        RefreshMajorOutlineView();
                        setupStatusBar(m_window.m_majoroutlineview);
                        // Told over the window the user works in (a wizard of its own stays in front),
                        // the main window when none of the program's is.
                        QWidget *front = QApplication::activeWindow();
                        // An active QDialog is passed over as the parent; the box then belongs to
                        // the main window, just as when no window of the program is active.
                        auto *box = NewSheet(
                            QMessageBox::Warning, Localized(QStringLiteral("error")),
                            LocalizedWithArguments(QStringLiteral("connectionlinklost"), {server->name()}),
                            message, QMessageBox::Ok,
                            front && !qobject_cast<QDialog *>(front) ? front : m_window.mainsheet);
                        box->setObjectName(QStringLiteral("connectionLinkLost"));
                        // open() returns at once, so the loop and the event queue go on while the
                        // box is showing.
                        box->open();
                    }
                },
                Qt::QueuedConnection);
        });
    // A session the server ended (a restart) met by a statement of the window: opened again
    // without a box when the server answers.
    if (!m_countedAsSessionReopener)
        TAdmServer::countSessionReopener(1);
    // Remembers that this controller is in the count, so that exactly one decrement follows,
    // either in initWithoutGUI or in the destructor.
    m_countedAsSessionReopener = true;
    NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("SQLConnectionSessionEndedNotification"), this, [this](const Notification &n) {
            const quintptr ended = n.object.value<quintptr>();
            const QString message = n.userInfo.value(QStringLiteral("message")).toString();
            QMetaObject::invokeMethod(
                this, [this, ended, message] { reopenEndedSession(ended, message); }, Qt::QueuedConnection);
        });
}

// Runs the normal constructor, then undoes the parts that need a user: the observers, the place in
// the reopener count and the prompting tunnel library. The controller is not published here, so
// shared() does not find it through this path.
std::unique_ptr<KorvaneMain> KorvaneMain::initWithoutGUI()
{
    auto controller = std::unique_ptr<KorvaneMain>(new KorvaneMain);
    NotificationCenter::defaultCenter().removeObservers(controller.get());
    if (controller->m_countedAsSessionReopener) {
        TAdmServer::countSessionReopener(-1);
        // Cleared so the destructor does not subtract a second time.
        controller->m_countedAsSessionReopener = false;
    }
    controller->mypreferences = std::make_unique<MySQLPreferences>();
    TAdmServer::loadServerFromPlist();
    // A library that was already running before this controller keeps its mode; only one started
    // by the constructor is restarted without prompts.
    if (controller->m_state.m_isSSHMgrInitializer) {
        // Without a user interface the library reports errors only: no prompts.
        TunnelLibraryShutDown();
        TunnelLibraryStartUp(false, nullptr);
    }
    // Also tells the destructor to switch the cloud setting back.
    controller->m_state.m_doesKorvaneMainWithoutGUI = true;
    SetCloudRunsWithoutUserInterface(true);
    return controller;
}

KorvaneMain::~KorvaneMain()
{
    // Comes first, so no notification can call into a controller that is already being taken
    // apart.
    NotificationCenter::defaultCenter().removeObservers(this);
    if (m_countedAsSessionReopener)
        TAdmServer::countSessionReopener(-1);
    removeProgramServices();
    if (m_state.m_isSSHMgrInitializer) {
        TunnelLibraryShutDown();
        m_state.m_isSSHMgrInitializer = false;
    }
    if (QCXCenter *center = QCXCenter::defaultCenter())
        center->removeFromAllDelegates(this);
    // A controller that never became the shared one must leave the pointer to the one that did.
    if (g_korvane == this)
        g_korvane = nullptr;
    if (m_state.m_doesKorvaneMainWithoutGUI)
        SetCloudRunsWithoutUserInterface(false);
    TabControlViewManager *manager = TabControlViewManager::sharedInstance();
    // The manager may already point to another controller, which has to stay registered.
    if (manager->mainController() == this)
        manager->setMainController(nullptr);
    // These raw pointers are deleted by hand. Members such as m_dataSource and m_services are
    // destroyed only after this body ends, so they still exist while the window goes down.
    delete m_cloud._actTableViewController;
    delete m_window.mainsheet;
    delete m_resources;
}

void KorvaneMain::showListReading(bool reading)
{
    // Start and end must pass the same action name, because the indicator spins until the last
    // action that started it has ended.
    const QString action = QStringLiteral("RefreshList");
    showStatusBarIndicator(reading, action);
    if (reading)
        setStatusString(Localized(QStringLiteral("readinglist")));
}

bool KorvaneMain::listShowsDetails() const
{
    // Without resources there is no menu item to ask, and the answer is false.
    return m_resources && m_resources->mainViewDetailItem->isChecked();
}

ColorOutlineView *KorvaneMain::majoroutlineview() const
{
    return m_window.m_majoroutlineview;
}

int KorvaneMain::selectedServerType() const
{
    const TAdmServerPtr server = GetSelectedServer();
    // 0 stands for no selected connection.
    return server ? server->serverType() : 0;
}

void KorvaneMain::setStatusString(const QString &status)
{
    // An unchanged text emits nothing, so setting the same status repeatedly does not wake the
    // listeners.
    if (status == m_statusString)
        return;
    // Stored before the signal, so a slot that reads statusString() already gets the new text.
    m_statusString = status;
    emit statusStringChanged();
}

QAbstractButton *KorvaneMain::homeButton()
{
    return m_window._homeButton;
}

void KorvaneMain::focusMaincustomview()
{
    if (m_window.m_majoroutlineview)
        m_window.m_majoroutlineview->setFocus();
}

void KorvaneMain::showMainSheet()
{
    if (!m_window.mainsheet)
        return;
    // Showing comes first, since a hidden window cannot be activated; raising and activating then
    // bring it in front and give it the keyboard.
    m_window.mainsheet->show();
    m_window.mainsheet->raise();
    m_window.mainsheet->activateWindow();
}
