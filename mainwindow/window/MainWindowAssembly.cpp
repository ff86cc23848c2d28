/*
 * Assembles the main window in stages: the widgets, their styling and the connection menu, the
 * controller's services and preferences, the menus and the tree, the main tab, and last the final
 * layout and the showing of the window. The stages share m_parts, which holds what has been
 * created, m_main, the controller that the handlers call, and m_steps for work done elsewhere.
 * Each stage dereferences parts made by earlier ones without testing them, so buildNib comes first
 * and awakeFinalLayout last. Many handlers capture this, so the assembly must live as long as
 * their connections.
 */
#include "mainwindow/window/MainWindowAssembly.h"

#include "mainwindow/ConnectionTreeDataSource.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/connectiontree/ConnectionTreeNode.h"

#include "Common/ObjectTypeId.h"
#include "Common/ServerType.h"
#include "access/DBSocketAddress.h"
#include "access/SQLConnection.h"
#include "access/SQLConnectionBase.h"
#include "access/tunnel/TunnelProxy.h"
#include "app/ApplicationFolders.h"
#include "app/MySQLPreferences.h"
#include "app/PlistManager.h"
#include "app/PreferenceDefaults.h"
#include "app/Preferences.h"
#include "app/PreferencesForm.h"
#include "cloud/QCXActivityTableViewController.h"
#include "cloud/QCXCenter.h"
#include "mainwindow/AboutBox.h"
#include "mainwindow/ConnectionDialogHook.h"
#include "mainwindow/ConnectionTreeDragDrop.h"
#include "mainwindow/ConnectionTreeItemDelegate.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/ConnectionTreeSearch.h"
#include "mainwindow/InformationPanes.h"
#include "mainwindow/KorvaneMainColorOutlineView.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/MainWindowRules.h"
#include "mainwindow/SelectionRows.h"
#include "mainwindow/StoredWindowFrame.h"
#include "mainwindow/cloud/MainWindowCloudActivity.h"
#include "mainwindow/objectlist/ObjectCategories.h"
#include "mainwindow/objectlist/ObjectListModel.h"
#include "model/EntityKinds.h"
#include "model/ModelServices.h"
#include "model/TAdmProject.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/ModalSession.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemLog.h"
#include "ui/controls/BorderView.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/controls/KRVViews.h"
#include "ui/controls/MySplitView.h"
#include "ui/controls/OwnIcons.h"
#include "ui/controls/PullDownButton.h"
#include "ui/controls/ThinSplitView.h"
#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

namespace {

// Plain text keeps a name or message that contains markup from being drawn as rich text. The box
// lives on the stack, so it is gone once RunModal returns.
void ShowPlainAlert(QWidget *parent, const QString &title, const QString &message)
{
    QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(Localized(QStringLiteral("ok")));
    RunModal(&box);
}

} // namespace

// Creates and nests the widgets without connecting signals or reading preferences. Widgets made
// without a parent get one when a layout or splitter takes them in, some of them in a later stage.
void MainWindowAssembly::buildNib()
{
    m_parts.window.mainsheet = new KorvaneMainWindow(&m_main);
    m_parts.window.mainsheet->setObjectName(QStringLiteral("korvanemain"));
    // A starting size, above the minimum of 910 by 480 that awakeWindowAndPanes sets.
    m_parts.window.mainsheet->resize(1100, 680);

    m_parts.window.splitview = new AdditionalRectOfDividerSplitView;
    // The layout belongs to the content view and not to the window, which keeps its status bar
    // outside this area.
    auto *content = new QVBoxLayout(m_parts.window.mainsheet->contentView());
    content->setContentsMargins(0, 0, 0, 0);
    content->addWidget(m_parts.window.splitview);

    // Left pane: the tree above the connection information pane, the button strip below.
    m_parts.window.mainLeftView = new BorderView;
    auto *leftLayout = new QVBoxLayout(m_parts.window.mainLeftView);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    m_parts.window.connectionTreeSearchField = new QLineEdit;
    m_parts.window.connectionTreeSearchField->setObjectName(QStringLiteral("connectionTreeSearchField"));
    m_parts.window.connectionTreeSearchField->setPlaceholderText(Localized(QStringLiteral("search")));
    leftLayout->addWidget(m_parts.window.connectionTreeSearchField);
    m_parts.window.leftsplitview = new QSplitter(Qt::Vertical);
    m_parts.window.connectiontree = new ConnectionOutlineView;
    m_parts.window.leftsplitview->addWidget(m_parts.window.connectiontree);
    // Stretch 1 gives the tree the spare height, while the search field and the strip of 28 pixels
    // keep theirs.
    leftLayout->addWidget(m_parts.window.leftsplitview, 1);
    m_parts.window.leftsplitbottomview = new BorderView;
    m_parts.window.leftsplitbottomview->setFixedHeight(28);
    auto *bottomLayout = new QHBoxLayout(m_parts.window.leftsplitbottomview);
    bottomLayout->setContentsMargins(4, 0, 4, 0);
    m_parts.window.connectionSegmentedControl = new K11SegmentedControl;
    m_parts.window.connectionSegmentedControl->setSegmentCount(1);
    m_parts.window.connectionSegmentedControl->setImage(
        OwnIcon(QStringLiteral("BB_Add")).pixmap(16, 16).toImage(), 0);
    m_parts.window.connectionSegmentedControl->sizeToFit();
    m_parts.window.toggleConnectionButton = new QToolButton;
    m_parts.window.toggleConnectionButton->setObjectName(QStringLiteral("toggleConnectionButton"));
    m_parts.window.toggleConnectionButton->setAutoRaise(true);
    m_parts.window.toggleConnectionButton->setIcon(
        QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation));
    m_parts.window.useActiveConnectionButton = new QToolButton;
    m_parts.window.useActiveConnectionButton->setObjectName(QStringLiteral("useActiveConnectionButton"));
    m_parts.window.useActiveConnectionButton->setAutoRaise(true);
    // Checkable because connectTreeView listens to toggled, and the checked state is what turns
    // the open-connections filter on and off.
    m_parts.window.useActiveConnectionButton->setCheckable(true);
    m_parts.window.useActiveConnectionButton->setIcon(
        QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton));
    // Has no place in this pane: awakeFinalLayout puts the label into the window's status bar and
    // also uses it as tabStatusBar.
    m_parts.window.leftStatusBar = new QLabel;
    m_parts.window.leftStatusBar->setTextFormat(Qt::PlainText);
    bottomLayout->addWidget(m_parts.window.connectionSegmentedControl);
    bottomLayout->addWidget(m_parts.window.toggleConnectionButton);
    bottomLayout->addWidget(m_parts.window.useActiveConnectionButton);
    bottomLayout->addStretch(1);
    leftLayout->addWidget(m_parts.window.leftsplitbottomview);
    // A starting width. The saved widths are applied at the very end, after the window is shown.
    m_parts.window.mainLeftView->resize(240, 600);

    // Middle: the main area hosting the tab view, the bottom bar under it.
    m_parts.window.maincustomview = new QWidget;
    // Left without a main widget here; awakeMainTab adds the tab control view to this layout.
    auto *middleLayout = new QVBoxLayout(m_parts.window.maincustomview);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    middleLayout->setSpacing(0);
    // Not placed yet: owned by the main area, hidden.
    m_parts.window.bottombarview = new QWidget(m_parts.window.maincustomview);
    m_parts.window.bottombarview->hide();
    // Stacked: the object list above, the information pane below.
    m_parts.window.rightsplitview = new MySplitView(Qt::Vertical);
    // This split is in no layout yet. awakeMainTab places it above the bottom bar in the content
    // of the first tab.
    m_parts.window.rightsplitview->setDividerThickness(0);
    m_parts.window.m_majoroutlineview = new KorvaneMainColorOutlineView;
    m_parts.window.rightsplitview->addWidget(m_parts.window.m_majoroutlineview);

    // Right: the cloud activity pane.
    m_parts.window.activitylogview = new KRVColorView;
    // Stays empty until awakeWindowAndPanes adds the view of the activity table, which goes
    // through this layout.
    m_parts.window.activitylogview->setLayout(new QVBoxLayout);
    m_parts.window.activitylogview->layout()->setContentsMargins(0, 0, 0, 0);
    m_parts.window.activitylogview->resize(250, 600);

    // The order of the three calls fixes the splitter indexes: 0 is the tree pane, 1 the main area
    // and 2 the activity pane. The stretch factor below relies on it.
    m_parts.window.splitview->addWidget(m_parts.window.mainLeftView);
    m_parts.window.splitview->addWidget(m_parts.window.maincustomview);
    m_parts.window.splitview->addWidget(m_parts.window.activitylogview);
    // Index 1 is the main area, so when the window grows from 1100 to 1300 pixels the extra 200 go
    // to the middle and the side panes keep their widths.
    m_parts.window.splitview->setStretchFactor(1, 1);
    // A free child of the left pane, outside its layout. It would appear together with its parent,
    // so awakeFinalLayout hides it before the window is shown.
    m_parts.window.leftSplitViewDivider = new QFrame(m_parts.window.mainLeftView);
}

// Needs the widgets from buildNib. The menu made here stays useful later without further set-up,
// because its items ask the controller for the selection each time.
void MainWindowAssembly::awakeWindowAndPanes()
{
    // 1-2
    m_parts.window.mainsheet->setMinimumSize(910, 480);
    m_parts.window.mainLeftView->setBorder(BorderTop);
    m_parts.window.mainLeftView->setBorderColor(QColor(193, 193, 193));
    m_parts.window.leftsplitbottomview->setBorder(BorderRight);
    m_parts.window.leftsplitbottomview->setBorderColor(QColor(197, 197, 197));
    // 3: the update check keeps only its interval here; Tools and its "SQL*Plus" item come with the
    // main window's actions.
    // 4
    m_steps.becomeSharedInstance();
    // 5
    m_parts.window.activitylogview->setBackgroundColor(QColor::fromRgbF(0.9569f, 0.9569f, 0.9606f));
    m_parts.activityTable = new QCXActivityTableViewController;
    // One controller object is both data source and delegate. The table is given its address, so
    // that object has to outlive the table.
    m_parts.activityTable->setDataSource(&m_main.cloudActivity());
    m_parts.activityTable->setDelegate(&m_main.cloudActivity());
    m_parts.window.activitylogview->layout()->addWidget(m_parts.activityTable->view());
    // 7-8
    m_parts.window.connectiontree->setFocusPolicy(Qt::StrongFocus);
    // Turns off the focus ring macOS draws around a focused view; the attribute has no effect on
    // other platforms.
    m_parts.window.connectiontree->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_parts.window.connectiontree->setStyleSheet(QStringLiteral("QTreeView::item { padding: 3px 0px; }"));
    m_parts.window.m_majoroutlineview->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Leaves out the expand arrows of top-level rows, so the object list reads as a flat list.
    m_parts.window.m_majoroutlineview->setRootIsDecorated(false);
    // 11-12, 14
    auto *connectionMenu = new QMenu(m_parts.window.mainsheet);
    connectionMenu->setObjectName(QStringLiteral("connectionbuttonmenu"));
    struct ConnectionMenuItem
    {
        const char *key;
        bool withEllipsis;
        // A plain function pointer, to which a lambda without captures converts; a capturing one
        // would not fit this constexpr table. The controller is passed in for that reason.
        void (*run)(KorvaneMain &);
        // Stored as the action's data, so an item can be told apart without its localized title.
        int tag;
        // Set for the items that act on an existing connection; they are greyed out while none is
        // selected.
        bool needsConnection;
    };
    static constexpr ConnectionMenuItem kConnectionMenu[] = {
        {"newconnection", true, [](KorvaneMain &m) { MainActions::NewConnection(m); }, kServerTypeOracle,
         false},
        {"editconnection", true, [](KorvaneMain &m) { m.ConnectionProperties(nullptr); }, 105, true},
        {"deleteconnection", true, [](KorvaneMain &m) { m.RemoveConnection(nullptr); }, 104, true},
        {"refreshconnection", false,
         [](KorvaneMain &m) { m.refresh().syncAndRefreshConnectionTree(nullptr); }, 106, false},
    };
    for (const ConnectionMenuItem &entry : kConnectionMenu) {
        const QString title = Localized(QString::fromLatin1(entry.key));
        QAction *item = connectionMenu->addAction(entry.withEllipsis ? title + QStringLiteral("…") : title);
        // The key serves twice, as the localization key and as the start of the object name:
        // newconnection becomes newconnectionaction. Renaming a key changes both.
        item->setObjectName(QString::fromLatin1(entry.key) + QStringLiteral("action"));
        item->setData(entry.tag);
        // The function pointer is copied into the handler, so nothing refers back to the loop
        // variable. With the controller as context, the connection ends when the controller is
        // destroyed.
        QObject::connect(item, &QAction::triggered, &m_main, [this, run = entry.run] { run(m_main); });
        // Worked out each time the menu is about to open, so the item follows the current
        // selection without listening for selection changes.
        if (entry.needsConnection)
            QObject::connect(connectionMenu, &QMenu::aboutToShow, item,
                             [this, item] { item->setEnabled(m_main.GetSelectedServer() != nullptr); });
    }
    QObject::connect(m_parts.window.connectionSegmentedControl, &K11SegmentedControl::segmentActivated,
                     &m_main, [this, connectionMenu] {
                         // The point (0, height) is the lower left corner of the control, so the
                         // menu drops down right below the button.
                         connectionMenu->popup(m_parts.window.connectionSegmentedControl->mapToGlobal(
                             QPoint(0, m_parts.window.connectionSegmentedControl->height())));
                     });
    m_parts.window.connectionSegmentedControl->setToolTip(
        Localized(QStringLiteral("connectionbuttontooltip")), 0);
    // An empty label leaves the segment with its picture alone; the tooltip says what it does.
    m_parts.window.connectionSegmentedControl->setLabel(QString(), 0);
}

// Ties the controller to the shared services, then loads the preferences. The tree's data source
// is created here, so this stage must come before awakeMenusAndLists, which fills and connects it.
void MainWindowAssembly::awakeControllerState()
{
    // 15
    SetModelMainController(&m_main);
    m_parts.resources = KorvaneMainResources::GetInstanceByContext();
    // Comes before the data source is built, which is handed these same resources.
    m_parts.resources->setKorvaneMain(&m_main);
    // 16-17
    m_parts.windowTitle = m_main.applicationName();
    m_parts.connSetting = MainConnectionTreeSetting::sharedObject(&m_main);
    m_parts.dataSource = std::make_unique<ConnectionTreeDataSource>(m_parts.resources, m_parts.connSetting);
    // 18
    m_parts.preferences = std::make_unique<MySQLPreferences>();
    // 19
    QCXCenter *center = QCXCenter::defaultCenter();
    // Only the claim to be the main controller may be refused. The refusal is logged and the start
    // goes on, so the delegates below are added in either case.
    try {
        center->setMainController(&m_main);
    } catch (const std::logic_error &refused) { // a second main window: the first stays the controller
        SystemLog(QString::fromUtf8(refused.what()));
    }
    // The controller takes six delegate roles at the centre: sign-out, connections, queries, large
    // syncs, pushes and models.
    center->addLogoutDelegate(&m_main);
    center->addQCXConnectionDelegate(&m_main);
    center->addQCXQueryDelegate(&m_main);
    center->addQCXBigSyncDelegate(&m_main);
    center->addQCXPushDelegate(&m_main);
    center->addQCXModelDelegate(&m_main);
    // The account's picture arrives after the sign-in.
    KorvaneMain *main = &m_main;
    NotificationCenter::defaultCenter().addObserver(
        QCXAvatarDidSyncNotification, main, [main](const Notification &) {
            // The item is looked up when the notification arrives: the toolbar is set up in a
            // later stage, and the item may be missing from it, in which case nothing is done.
            if (QAction *item =
                    main->mainToolbar().toolbarItemWithIdentifier(QStringLiteral("qcxToolbarItem")))
                main->setUpToolbarLoginItem(item);
        });
    // Model files are edited outside the program: coming back to it sends the ones changed.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, main,
                     [main](Qt::ApplicationState state) {
                         // The signal also reports the change to inactive or hidden, when there is
                         // nothing to send yet.
                         if (state == Qt::ApplicationActive)
                             main->syncChangedCloudModels();
                     });
    // A sync question answered with Upgrade or Manage Plan.
    NotificationCenter::defaultCenter().addObserver(
        QCXDidRequestManagingPlanNotification, main,
        [main](const Notification &) { main->openQCXManagePlanWindow(); });
    // 20-21
    m_main.treeSelection().m_majoroutlineviewEditConnectiontree = false;
    m_parts.dataSource->showTablesInConnectionsTree = true;
    // One reading of the preferences serves both the refresh option and the tunnel proxy.
    const QVariantMap preferences = GetPreferencesDictionary();
    m_parts.objectList.clickToRefreshObjectList = PreferenceFlag(preferences, "fRefreshObjectList");
    TunnelProxy::setChoiceFromPreferences(preferences);
    // 22: the one-time "Model" toolbar item.
    const QString toolbarKey = QStringLiteral("NSToolbar Configuration mainsheettoolbar_oracle");
    // The rule decides from the two stored values and answers what to do, without writing anything
    // itself; the writing is done below.
    const ToolbarMigration migration = MigrateModelToolbarItem(
        GetUserDefaultValue(1, QStringLiteral("modelInToolbar")), GetUserDefaultValue(1, toolbarKey));
    if (migration.runs) {
        // A configuration is optional: without one the saved toolbar stays untouched, yet the
        // marker is still written after it.
        if (migration.configuration)
            SetUserDefaultValue(toolbarKey, *migration.configuration);
        SetUserDefaultValue(QStringLiteral("modelInToolbar"), QStringLiteral("1"));
        // Writes the marker and the toolbar out together now, without waiting for a later save.
        SynchronizeUserDefault();
    }
    // 23
    m_main.RefreshMajorOutlineView();
    // Centres the window in the area left free by docks and bars. With 1920 by 1080 free at the
    // origin, the centres are (959, 539) and (549, 339), so the window of 1100 by 680 moves to
    // (410, 200).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        m_parts.window.mainsheet->move(screen->availableGeometry().center() -
                                       m_parts.window.mainsheet->rect().center());
    // Both side panes start hidden. awakeFinalLayout decides on each from its menu item, once the
    // menus and the sign-in state are known.
    m_parts.window.mainLeftView->hide();
    m_parts.window.activitylogview->hide();
    // 24
    m_main.LoadPreferences();
    // Comes after the centring above, so that a frame restored here is the one that stays.
    m_steps.restoreFrame();
    m_parts.window.mainsheet->setWindowTitle(m_main.applicationName());
    // 25-26
    m_parts.window.useActiveConnectionButton->setToolTip(Localized(QStringLiteral("showonlyactiveobjects")));
    m_parts.window.toggleConnectionButton->setToolTip(
        Localized(QStringLiteral("connectioninfobuttontooltip")));
    // The search options are set after LoadPreferences, so each start begins with the search field
    // unused, case ignored and option 0.
    m_parts.objectList.useNameFilter = false;
    m_parts.dataSource->trackConnectionTreeNodesExpandedState = true;
    m_main.treeSelection().m_cancelActiveConnectionTreeFilter = false;
    m_parts.objectList.ignoreCase = true;
    m_parts.objectList.searchOption = 0;
}

// Loads the projects and servers before the tree gets its model, connects the views, and reloads
// the tree once at the end, when the handlers it relies on are in place.
void MainWindowAssembly::awakeMenusAndLists()
{
    // 28
    m_main.SetupToolbar();
    m_main.SetupMainMenu();
    // 30
    m_main.TableButton();
    // 31
    TAdmProject::loadProjectsFromPlist();
    TAdmServer::loadServerFromPlist();
    // Filled before connectTreeView, so the model finds the cloud projects from the first time it
    // reads the data source.
    m_parts.dataSource->m_cloudProjects = TAdmProject::projects();
    m_main.refresh()._updateConnectionVGroup();
    // 33
    connectTreeView();
    m_main.listController().connectObjectList();
    connectDragAndDrop();
    // Null stands for the whole tree. This is a direct call; the reloads asked through the data
    // source are queued instead.
    m_main.reloadConnectionTreeItem(nullptr);
    // 34
    m_parts.window.connectiontree->setFocus();
    m_steps.installProgramServices();
}

// Creates the tab control view and the first tab, connects their signals, and only then adds the
// tab. A selection signalled while the tab is added thus already reaches the status bar and the
// activity panel.
void MainWindowAssembly::awakeMainTab()
{
    // 35-36: the main tab control view in the main area, the manager's main and current one.
    TabControlViewManager *manager = TabControlViewManager::sharedInstance();
    manager->setMainController(&m_main);
    m_parts.window._mainTabControlView = new TabControlView;
    // The manager gets the view before it is told that this is the current and the main one.
    manager->addTabControlView(m_parts.window._mainTabControlView);
    m_parts.window.mainsheet->setTabControlView(m_parts.window._mainTabControlView);
    m_parts.window.maincustomview->layout()->addWidget(m_parts.window._mainTabControlView);
    manager->setCurrentTabControlView(m_parts.window._mainTabControlView);
    manager->setMainTabControlView(m_parts.window._mainTabControlView);
    // The strip has to stay visible with one tab open, since the home button sits in it.
    m_parts.window._mainTabControlView->setCanHideForSingleTab(false);
    // 37: the object list with its bottom bar is the first tab.
    m_parts.mainTab = new KorvaneMainTabViewItem(&m_main, &m_main, &m_main);
    QObject::connect(&m_main, &KorvaneMain::statusStringChanged, m_parts.mainTab,
                     &KorvaneMainTabViewItem::ownerStatusStringDidChange);
    // A plain container, because the tab takes a single content widget while the list and its
    // bottom bar are two.
    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    contentLayout->addWidget(m_parts.window.rightsplitview, 1);
    // The bar belongs to the tab item, so the item has to exist before this content can be put
    // together.
    contentLayout->addWidget(m_parts.mainTab->bottomBar());
    m_parts.mainTab->setTabContentView(content);
    // 39: the home button left of the strip stands for the object-list tab.
    m_parts.window._homeButton = new TabControlMainTabButton;
    QObject::connect(m_parts.window._homeButton, &QAbstractButton::clicked, manager,
                     &TabControlViewManager::selectMainTab);
    // With this policy Qt builds the context menu from the button's own actions, so closeOthers
    // needs no menu of its own.
    m_parts.window._homeButton->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *closeOthers = new QAction(Localized(QStringLiteral("closeothertabs")), m_parts.window._homeButton);
    // Passes the object-list tab as the one that was clicked, so the command is carried out from
    // that tab's point of view, whichever tab is selected.
    QObject::connect(closeOthers, &QAction::triggered, m_parts.window._mainTabControlView, [this] {
        m_parts.window._mainTabControlView->controlClickMenuAction(0, m_parts.mainTab);
    });
    m_parts.window._homeButton->addAction(closeOthers);
    m_parts.window._mainTabControlView->setStripLeadingWidget(m_parts.window._homeButton);
    // 40: the status bar mirrors the selected tab.
    QObject::connect(m_parts.window._mainTabControlView, &TabControlView::didSelectTabViewItem, &m_main,
                     &KorvaneMain::setTabStatusOwner);
    // The cloud activity panel shows the object-list tab's project or the selected query tab, in
    // this window and in every tab window opened later.
    const auto followActivity = [this](TabControlView *view) {
        // The connection ends with either the view or the controller, so a tab window that is
        // closed needs no clean-up here.
        QObject::connect(view, &TabControlView::didSelectTabViewItem, &m_main,
                         [this](KRVTabViewItem *item) { m_main.activityTabDidSelect(item); });
    };
    followActivity(m_parts.window._mainTabControlView);
    QObject::connect(manager, &TabControlViewManager::tabControlViewAdded, &m_main,
                     [this, followActivity](TabControlView *view) {
                         // The main view was connected just above. Without this test, a signal for
                         // it would connect it again, and each selection would be handled twice.
                         if (view != m_parts.window._mainTabControlView)
                             followActivity(view);
                     });
    // From here on the list and the bottom bar are part of the main window; the tab order and the
    // search field below build on that.
    m_parts.window._mainTabControlView->addTab(m_parts.mainTab);
    m_parts.window._mainTabControlView->selectMainTab();
    // Comes after the tab is added, because Qt sets a tab order only between widgets of the same
    // window.
    QWidget::setTabOrder(m_parts.window.connectiontree, m_parts.window.m_majoroutlineview);
    // 38
    const QVariantMap preferences = GetPreferencesDictionary();
    // Without a stored value the button keeps its own default. The cast gives null for a missing
    // button or one of another class, and the setting is then passed over.
    if (preferences.contains(QStringLiteral("showObjectInfo"))) {
        if (auto *more = qobject_cast<QToolButton *>(
                m_parts.mainTab->bottomBarButtonWithKey(QStringLiteral("more info"))))
            more->setChecked(preferences.value(QStringLiteral("showObjectInfo")).toBool());
    }
    m_parts.mainTab->bottomBarButtonPrepare();
    // 41
    m_parts.window.searchField = m_parts.mainTab->outletSearchField();
    m_parts.window.searchField->setToolTip(Localized(QStringLiteral("searchobjectonpage")));
    // The field belongs to the tab's bottom bar and so did not exist when connectObjectList ran;
    // that is why it is connected separately.
    m_main.listController().connectSearchField();
    // 44
    m_main.setupStatusBar(nullptr);
    // The bar starts as the listed kind's rule leaves it with nothing selected: the listing only
    // decides again when a selection changes.
    m_main.kindButtons().setEnableButtons();
}

// Runs last. It reads the menu items to decide which panes are visible, sets the limits of the
// panes, shows the window, and applies the saved widths after that.
void MainWindowAssembly::awakeFinalLayout()
{
    // 45
    m_parts.window.leftSplitViewDivider->setFrameShape(QFrame::VLine);
    // Hexadecimal c5 is 197, so the line has the same grey as the right border of the button strip
    // below the tree.
    m_parts.window.leftSplitViewDivider->setStyleSheet(QStringLiteral("color: #c5c5c5"));
    m_parts.window.leftSplitViewDivider->hide();
    // 50
    m_main.showStatusBar(m_parts.resources->mainShowStatusItem->isChecked());
    m_main.showHideConnectionTree(m_parts.resources->mainShowConnectionTree->isChecked(), 0.01);
    // 52-54
    m_parts.window.tabStatusBar = m_parts.window.leftStatusBar;
    m_steps.createInformationPanes();
    setupListFonts();
    m_parts.window.statusBarIndicator = new QProgressBar;
    // A range from 0 to 0 makes QProgressBar show a busy animation without a percentage, so it
    // needs no text either.
    m_parts.window.statusBarIndicator->setRange(0, 0);
    m_parts.window.statusBarIndicator->setFixedSize(16, 16);
    m_parts.window.statusBarIndicator->setTextVisible(false);
    // Hidden before it joins the status bar, so the window does not open with a running indicator.
    m_parts.window.statusBarIndicator->hide();
    // The status bar under the panes: the status text at its left, the activity indicator at its right.
    m_parts.window.mainsheet->statusBar()->setFixedHeight(24);
    // Stretch 1 gives the text the width that the indicator leaves. The status bar becomes the
    // parent of both widgets.
    m_parts.window.mainsheet->statusBar()->addWidget(m_parts.window.leftStatusBar, 1);
    // A permanent widget stays visible while the status bar shows a temporary message.
    m_parts.window.mainsheet->statusBar()->addPermanentWidget(m_parts.window.statusBarIndicator);
    // Sets the minimum sizes before the window is shown, so they already hold for the first
    // layout.
    setupChrome();
    // 55: the activity log needs a signed-in cloud user; with the sign-in restored, the panel is
    // shown exactly when its item is checked.
    const bool signedIn = QCXCenter::defaultCenter()->isLogin();
    // Without a signed-in user this is false whatever was chosen before, and the choice is not
    // even read.
    const bool activityShown = signedIn && m_main.activityLogViewIsShown();
    m_parts.resources->mainShowProjectActivityLog->setVisible(signedIn);
    // The menu item and the pane get the same value, so the check mark agrees with what is
    // visible.
    m_parts.resources->mainShowProjectActivityLog->setChecked(activityShown);
    m_main.ToggleActivityLog(activityShown);
    // 56 after the window is shown, when the split has its size.
    m_parts.window.mainsheet->show();
    m_steps.applySavedSplitWidths();
}
// Puts the model between the data source and the tree, then supplies the callbacks of the data
// source, of the tree and of its search. Needs the data source and the resources from
// awakeControllerState.
void MainWindowAssembly::connectTreeView()
{
    m_parts.treeModel = new ConnectionTreeModel(*m_parts.dataSource, &m_main);
    m_parts.window.connectiontree->setModel(m_parts.treeModel);
    m_parts.treeModel->setView(m_parts.window.connectiontree);
    // No click or key starts an edit in the view by itself; a rename goes through the delegate's
    // editTableColumn below.
    m_parts.window.connectiontree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A view does not take ownership of its delegate, so the delegate is given the view as parent
    // and is deleted with it.
    m_parts.window.connectiontree->setItemDelegate(
        new ConnectionTreeItemDelegate(m_parts.window.connectiontree));
    // A double click is the tree's own action (opening a connection expands it); the view must not
    // toggle the row as well.
    m_parts.window.connectiontree->setExpandsOnDoubleClick(false);

    ConnectionTreeDataSource &ds = *m_parts.dataSource;
    // Reloads asked from inside the view's own signals wait for the event loop.
    ds.reloadConnectionTreeItem = [this](const ConnectionTreeItem *item) {
        // The item pointed to may be gone when the queued call runs, so its value is copied. An
        // empty optional carries the null that stands for the whole tree.
        const std::optional<ConnectionTreeItem> copy = item ? std::optional(*item) : std::nullopt;
        QMetaObject::invokeMethod(
            &m_main, [this, copy] { m_main.reloadConnectionTreeItem(copy ? &*copy : nullptr); },
            Qt::QueuedConnection);
    };
    ds.RefreshByEntityId = [this](int typeId) {
        QMetaObject::invokeMethod(
            &m_main, [this, typeId] { m_main.refresh().RefreshByEntityId(typeId); }, Qt::QueuedConnection);
    };
    ds.refreshWholeConnectionTree = [this](bool bySQL) {
        QMetaObject::invokeMethod(
            &m_main, [this, bySQL] { m_main.refresh().refreshWholeConnectionTreeWithRetrieveDBBySQL(bySQL); },
            Qt::QueuedConnection);
    };
    // Runs at once and not through the event loop, so the caller goes on only after the message
    // has been dismissed.
    ds.alert = [this](const QString &title, const QString &message) {
        ShowPlainAlert(m_parts.window.mainsheet, title, message);
    };
    ds.selectedServer = [this] { return m_main.GetSelectedServer(); };
    // Works from the current row and covers objects alone: headings and groups carry no object and
    // give null here, while menuForRow below has menus for them.
    ds.menuForSelectedRow = [this]() -> QMenu * {
        const ConnectionTreeItem item =
            m_parts.treeModel->itemForIndex(m_parts.window.connectiontree->currentIndex());
        if (!item.object)
            return nullptr;
        return m_parts.resources->GetEntityMenuByContext(
            GetContextForEntity(item.object.get()), GetTypeIdForEntity(item.object.get()), item.object.get());
    };

    // Focus moving from the tree into the object list clears the list's old selection first. Each view
    // asks as it takes the focus, before the application reports the change, so the widget last reported
    // focused is the one the focus comes from.
    auto focused = std::make_shared<QPointer<QWidget>>();
    // The QPointer turns null when its widget is deleted, so an old address cannot match by
    // chance. The shared pointer keeps the one slot alive for this handler and both views after
    // the method has returned.
    QObject::connect(qApp, &QApplication::focusChanged, &m_main,
                     [focused](QWidget *, QWidget *now) { *focused = now; });
    // Clears the list only when the focus comes straight from the tree. Coming from the search
    // field or another widget, the list keeps its selection.
    const auto removeSelectionOnObjectList = [this, focused] {
        if (focused->data() == m_parts.window.connectiontree && m_parts.window.m_majoroutlineview)
            m_parts.window.m_majoroutlineview->clearSelection();
    };
    m_parts.window.m_majoroutlineview->colorDelegate().removeSelectionOnObjectList =
        removeSelectionOnObjectList;

    ColorOutlineViewDelegate &delegate = m_parts.window.connectiontree->colorDelegate();
    delegate.removeSelectionOnObjectList = removeSelectionOnObjectList;
    delegate.menuForRow = [this](ColorOutlineView *view, int row) -> QMenu * {
        const ConnectionTreeItem item = m_parts.treeModel->itemForIndex(view->indexForRow(row));
        // Headings are told apart by their text, so the tree must build the cloud heading from the
        // same localized key; any other heading is taken as the local one.
        const bool localHeading = item.kind == ConnectionTreeItem::Heading &&
                                  item.heading != Localized(QStringLiteral("korvanecloud"));
        if (item.kind == ConnectionTreeItem::None || localHeading) {
            // The empty area and the local heading: the general connection menu.
            QMenu *menu = m_parts.resources->GetEntityMenuByContext(nullptr, kTypeIdConnection, nullptr);
            // The resources may have no menu to give. One that exists has its items validated for
            // the present selection before it opens.
            if (menu)
                m_main.validateMenuItems(menu);
            return menu;
        }
        // The local heading has already returned above, so what arrives here is the cloud heading.
        if (item.kind == ConnectionTreeItem::Heading) {
            // The cloud heading: New Project and the cloud's own commands.
            QMenu *menu = m_parts.resources->collaborationMenu();
            if (menu)
                m_main.validateMenuItems(menu);
            return menu;
        }
        if (item.kind == ConnectionTreeItem::Node && item.node) {
            // An object group: the menu of its kind on the selected connection.
            const TAdmServerPtr server = m_main.GetSelectedServer();
            // Without a selected connection the menu is still asked for by kind, with a null
            // context.
            return m_parts.resources->GetEntityMenuByContext(server ? server->sqlConnection() : nullptr,
                                                             item.node->type(), nullptr);
        }
        if (!item.object)
            return nullptr;
        return m_parts.resources->GetEntityMenuByContext(
            GetContextForEntity(item.object.get()), GetTypeIdForEntity(item.object.get()), item.object.get());
    };
    // Whether a row can be renamed depends on its item, so the index is translated and the data
    // source decides.
    delegate.shouldEditTableColumn = [this](ColorOutlineView *, int, const QModelIndex &index) {
        return m_parts.dataSource->shouldEditItem(m_parts.treeModel->itemForIndex(index));
    };
    // The row and index are not passed on; the controller finds what to rename by itself.
    delegate.editTableColumn = [this](ColorOutlineView *, int, const QModelIndex &) {
        m_main.renameMajorOutlineView();
    };
    delegate.colorForRow = [this](ColorOutlineView *, int row) { return m_main.connectionColorForRow(row); };
    m_parts.window.connectiontree->setDoubleAction([this] { m_main.OnDoubleClickConnectionTree(); });
    m_parts.window.connectiontree->colorDataSource().DeleteOutlineView = [this](ColorOutlineView *view) {
        m_main.DeleteOutlineView(view);
    };
    // The search field narrows the tree and expands it; the open-connections switch filters it.
    m_parts.treeSearch = std::make_unique<ConnectionTreeSearch>(
        *m_parts.window.connectiontree, *m_parts.treeModel, ds, m_main.treeSelection().m_isFiltering);
    m_parts.treeSearch->reloadWholeTree = [this] { m_main.reloadConnectionTreeItem(nullptr); };
    m_parts.treeSearch->findProject = [this](const QString &uuid) { return m_main.findProject(uuid); };
    // Asked through a function each time, because the switch connected below changes the value
    // while the search object lives on.
    m_parts.treeSearch->cancelActiveConnectionTreeFilter = [this] {
        return m_main.treeSelection().m_cancelActiveConnectionTreeFilter;
    };
    QObject::connect(m_parts.window.connectionTreeSearchField, &QLineEdit::textChanged, &m_main,
                     [this](const QString &text) { m_parts.treeSearch->searchConnectionTree(text); });
    QObject::connect(m_parts.window.useActiveConnectionButton, &QToolButton::toggled, &m_main,
                     [this](bool checked) {
                         // What a search's restore reads: the switch was just turned off.
                         m_main.treeSelection().m_cancelActiveConnectionTreeFilter =
                             m_parts.dataSource->useActiveConnectionInFilter;
                         // The old value must be saved before this line replaces it. Switching
                         // from on to off leaves the cancel flag true and the filter false;
                         // switching on leaves the cancel flag false and the filter true.
                         m_parts.dataSource->useActiveConnectionInFilter = checked;
                         // Raised just around the reload, to mark it as a change of filter. The
                         // reload is called directly for this reason: a queued one would run after
                         // the flag had been lowered again.
                         m_main.treeSelection().m_isFiltering = true;
                         m_main.reloadConnectionTreeItem(nullptr);
                         m_main.treeSelection().m_isFiltering = false;
                         ConnectionOutlineView *tree = m_parts.window.connectiontree;
                         // The row that was current may have been filtered out, and then there is
                         // nothing to scroll to.
                         if (tree->currentIndex().isValid())
                             tree->scrollTo(tree->currentIndex());
                     });
    QObject::connect(m_parts.window.connectiontree, &QTreeView::expanded, &m_main,
                     [this](const QModelIndex &index) {
                         // The view speaks in model indexes and the data source in items, so the
                         // index is translated first.
                         m_parts.dataSource->itemDidExpand(m_parts.treeModel->itemForIndex(index));
                     });
    QObject::connect(m_parts.window.connectiontree, &QTreeView::collapsed, &m_main,
                     [this](const QModelIndex &index) {
                         m_parts.dataSource->itemDidCollapse(m_parts.treeModel->itemForIndex(index));
                     });
}

// One drag-and-drop object serves both the tree and the object list; the view passed along with
// most calls tells it where a drag or drop takes place.
void MainWindowAssembly::connectDragAndDrop()
{
    m_parts.dragDrop = std::make_unique<ConnectionTreeDragDrop>(m_main);
    // The handlers below keep this reference, so the object held in m_parts.dragDrop must not be
    // replaced while the views are in use.
    ConnectionTreeDragDrop &dd = *m_parts.dragDrop;
    dd.isLogin = [this] { return m_main.selection().isSignedIn(); };
    dd.treeItemAt = [this](const QModelIndex &index) {
        // A drag or drop may name any cell; going to column 0 makes all cells of a row stand for
        // the same item.
        return m_parts.treeModel->itemForIndex(index.siblingAtColumn(0));
    };
    dd.objectAt = [this](ColorOutlineView *view, const QModelIndex &index) -> TAdmObjectPtr {
        // The tree is recognised by its address, and any other view is treated as the object list.
        if (view == m_parts.window.connectiontree)
            return m_parts.treeModel->itemForIndex(index.siblingAtColumn(0)).object;
        // Only the list's top-level rows are objects of the listed kind.
        return m_parts.objectList.model && !index.parent().isValid()
                   ? m_parts.objectList.model->objectAt(index.row())
                   : nullptr;
    };
    // The cast gives both entries the same pointer type, which the braced list needs to be used in
    // the loop.
    for (ColorOutlineView *view :
         {static_cast<ColorOutlineView *>(m_parts.window.connectiontree), m_main.majoroutlineview()}) {
        // The object list may be absent, and the tree is then still set up.
        if (!view)
            continue;
        ColorOutlineViewDataSource &source = view->colorDataSource();
        source.writeItems = [&dd](ColorOutlineView *v, const QModelIndexList &rows) {
            return dd.writeItems(v, rows);
        };
        source.validateDrop = [&dd](ColorOutlineView *v, const QMimeData *data, const QModelIndex &target,
                                    int childIndex) { return dd.validateDrop(v, data, target, childIndex); };
        source.acceptDrop = [&dd](ColorOutlineView *v, const QMimeData *data, const QModelIndex &target,
                                  int childIndex, const QPoint &at) {
            return dd.acceptDrop(v, data, target, childIndex, at);
        };
        // Copy and paste are not told which view asked, unlike the drag calls above.
        source.copy = [&dd] { dd.copy(); };
        source.paste = [&dd] { dd.paste(); };
        view->setDragEnabled(true);
        view->setAcceptDrops(true);
        // An item view receives its drops on the viewport, so the viewport has to accept them as
        // well as the view.
        view->viewport()->setAcceptDrops(true);
        view->setDragDropMode(QAbstractItemView::DragDrop);
    }
}
// Must run before the window is shown and the saved widths are applied, so that both respect the
// limits.
void MainWindowAssembly::setupChrome()
{
    // The panes' limits, for the window's resizes and for the dividers' drags (which snap near the
    // tree's minimum).
    m_parts.window.mainLeftView->setMinimumWidth(kTreePaneMinimum);
    m_parts.window.maincustomview->setMinimumWidth(kObjectAreaMinimum);
    m_parts.window.activitylogview->setMinimumWidth(kActivityPaneMinimum);
    // A height and not a width, because this split stacks its panes one above the other, while the
    // three panes above stand side by side.
    m_parts.window.rightsplitview->setMinimumHeight(kPaneHeightMinimum);
    // The split passes a divider and the position the drag proposes, and the answer is the
    // position to use. The decision lies with the step, which can thus snap or limit the drag.
    m_parts.window.splitview->setPositionConstraint(
        [this](int handle, int proposed) { return m_steps.dividerDragPosition(handle, proposed); });
}

// Sets the fonts once for the start and then listens, so that a change in the preferences reaches
// the open window.
void MainWindowAssembly::setupListFonts()
{
    m_main.DrawConnectionView();
    m_main.SetupMajorViewFont();
    // The name is written out here as text, so it has to match the sender's spelling exactly; a
    // difference would go unnoticed by the compiler.
    NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("PreferencesObjectListFontDidChangeNotification"), &m_main,
        [this](const Notification &) { m_main.PreferencesObjectListFontDidChange(); });
    // Rows already listed below a schema would stay until Refresh.
    NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(kShowTablesInConnectionsTreeDidChangeNotification), &m_main,
        [this](const Notification &) { m_main.reloadConnectionTreeItem(nullptr); });
}
