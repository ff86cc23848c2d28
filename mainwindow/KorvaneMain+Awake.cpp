// Building the main window: the window's parts (what the interface file holds), then the steps of
// awakeFromNib in their order.

#include "mainwindow/KorvaneMain.h"

#include "platform/NotificationCenter.h"

#include "Common/ServerType.h"

#include "access/tunnel/TunnelProxy.h"
#include "app/ApplicationFolders.h"
#include "app/MySQLPreferences.h"
#include "app/PlistManager.h"
#include "cloud/QCXActivityTableViewController.h"
#include "cloud/QCXCenter.h"
#include "mainwindow/ConnectionDialogHook.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/KorvaneMainColorOutlineView.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/MainWindowRules.h"
#include "mainwindow/cloud/MainWindowCloudActivity.h"
#include "model/ModelServices.h"
#include "model/TAdmProject.h"
#include "platform/Localized.h"
#include "platform/SystemLog.h"
#include "ui/controls/BorderView.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/controls/KRVViews.h"
#include "ui/controls/OwnIcons.h"
#include "ui/controls/PullDownButton.h"
#include "ui/controls/ThinSplitView.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

// Builds the main window's widgets in code, then brings them to life in one fixed sequence that
// awakeFromNib drives. buildNib comes first because the later steps use the pointers it leaves in
// m_window without checking them. The controller step then creates m_resources and m_dataSource,
// which the menu, list and final layout steps rely on. The tab step moves the object list into the
// first tab, and the last step shows or hides the side panes from the loaded state before the
// window appears.
void KorvaneMain::buildNib()
{
    m_window.mainsheet = new KorvaneMainWindow(this);
    m_window.mainsheet->setObjectName(QStringLiteral("korvanemain"));
    m_window.mainsheet->resize(1100, 680);

    m_window.splitview = new AdditionalRectOfDividerSplitView;
    // Widgets created here without a parent get one when a layout or splitter takes them in, and
    // from then on Qt's parent and child rules delete them.
    auto *content = new QVBoxLayout(m_window.mainsheet->contentView());
    content->setContentsMargins(0, 0, 0, 0);
    content->addWidget(m_window.splitview);

    // Left pane: the tree above the connection information pane, the button strip below.
    m_window.mainLeftView = new BorderView;
    auto *leftLayout = new QVBoxLayout(m_window.mainLeftView);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    m_window.connectionTreeSearchField = new QLineEdit;
    m_window.connectionTreeSearchField->setPlaceholderText(Localized(QStringLiteral("search")));
    leftLayout->addWidget(m_window.connectionTreeSearchField);
    m_window.leftsplitview = new QSplitter(Qt::Vertical);
    m_window.connectiontree = new ConnectionOutlineView;
    m_window.leftsplitview->addWidget(m_window.connectiontree);
    // The splitter holds only the tree at this point. Stretch 1 gives it all the height left
    // between the search field and the 28 pixel button strip.
    leftLayout->addWidget(m_window.leftsplitview, 1);
    m_window.leftsplitbottomview = new BorderView;
    m_window.leftsplitbottomview->setFixedHeight(28);
    auto *bottomLayout = new QHBoxLayout(m_window.leftsplitbottomview);
    bottomLayout->setContentsMargins(4, 0, 4, 0);
    m_window.connectionSegmentedControl = new K11SegmentedControl;
    // With a single segment, index 0 is the only one in use. The image, tooltip and label calls
    // all name it, and the activation handler opens the menu without asking which segment was
    // pressed.
    m_window.connectionSegmentedControl->setSegmentCount(1);
    m_window.connectionSegmentedControl->setImage(OwnIcon(QStringLiteral("BB_Add")).pixmap(16, 16).toImage(),
                                                  0);
    m_window.connectionSegmentedControl->sizeToFit();
    m_window.toggleConnectionButton = new QToolButton;
    m_window.toggleConnectionButton->setAutoRaise(true);
    m_window.toggleConnectionButton->setIcon(
        QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation));
    m_window.useActiveConnectionButton = new QToolButton;
    m_window.useActiveConnectionButton->setAutoRaise(true);
    m_window.useActiveConnectionButton->setCheckable(true);
    m_window.useActiveConnectionButton->setIcon(
        QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton));
    m_window.leftStatusBar = new QLabel;
    // A QLabel otherwise guesses whether its text is rich text. Plain text makes a name that
    // contains something like <b> appear exactly as typed. The label is not added to this strip;
    // it stays without a parent until awakeFinalLayout puts it in the window's status bar.
    m_window.leftStatusBar->setTextFormat(Qt::PlainText);
    bottomLayout->addWidget(m_window.connectionSegmentedControl);
    bottomLayout->addWidget(m_window.toggleConnectionButton);
    bottomLayout->addWidget(m_window.useActiveConnectionButton);
    bottomLayout->addStretch(1);
    leftLayout->addWidget(m_window.leftsplitbottomview);
    // An explicit size gives the splitter a starting width for this pane, as the 250 does for the
    // activity pane. The saved widths are applied later, once the window is shown.
    m_window.mainLeftView->resize(240, 600);

    // Middle: the main area hosting the tab view, the bottom bar under it.
    m_window.maincustomview = new QWidget;
    // This layout stays empty here. awakeMainTab reaches it through maincustomview->layout() to
    // insert the tab control view, so it has to exist by then.
    auto *middleLayout = new QVBoxLayout(m_window.maincustomview);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    middleLayout->setSpacing(0);
    // Not placed yet: owned by the main area, hidden.
    m_window.bottombarview = new QWidget(m_window.maincustomview);
    m_window.bottombarview->hide();
    // Stacked: the object list above, the information pane below.
    m_window.rightsplitview = new MySplitView(Qt::Vertical);
    m_window.rightsplitview->setDividerThickness(0);
    m_window.m_majoroutlineview = new KorvaneMainColorOutlineView;
    // The splitter is deliberately not placed in maincustomview: it has no parent until
    // awakeMainTab adds it to the content widget of the first tab.
    m_window.rightsplitview->addWidget(m_window.m_majoroutlineview);

    // Right: the cloud activity pane.
    m_window.activitylogview = new KRVColorView;
    // awakeWindowAndPanes adds the activity table through layout(), which returns null on a widget
    // that has no layout, so one is installed now.
    m_window.activitylogview->setLayout(new QVBoxLayout);
    m_window.activitylogview->layout()->setContentsMargins(0, 0, 0, 0);
    m_window.activitylogview->resize(250, 600);

    // The insertion order fixes the pane indexes: 0 is the tree, 1 the main area, 2 the activity
    // pane. dividerDragPosition and positionSplitViewSubViews read the sizes by these numbers, so
    // a reordered or additional pane means changing them too.
    m_window.splitview->addWidget(m_window.mainLeftView);
    m_window.splitview->addWidget(m_window.maincustomview);
    m_window.splitview->addWidget(m_window.activitylogview);
    // Only the main area has a stretch factor, so it takes up changes in window width while the
    // side panes keep theirs: widening from 1100 to 1200 gives the extra 100 to the middle.
    m_window.splitview->setStretchFactor(1, 1);
    // A child of the left pane that belongs to no layout, so nothing here positions it.
    // awakeFinalLayout gives it its line shape and colour and hides it.
    m_window.leftSplitViewDivider = new QFrame(m_window.mainLeftView);
}

// Meant to run once per window object. No step checks whether its widgets already exist, so a
// second call would build another set and overwrite the pointers to the first.
void KorvaneMain::awakeFromNib()
{
    buildNib();
    awakeWindowAndPanes();
    awakeControllerState();
    awakeMenusAndLists();
    awakeMainTab();
    awakeFinalLayout();
}

void KorvaneMain::awakeWindowAndPanes()
{
    // 1-2
    m_window.mainsheet->setMinimumSize(910, 480);
    m_window.mainLeftView->setBorder(BorderTop);
    m_window.mainLeftView->setBorderColor(QColor(193, 193, 193));
    m_window.leftsplitbottomview->setBorder(BorderRight);
    m_window.leftsplitbottomview->setBorderColor(QColor(197, 197, 197));
    // 3: the update check keeps only its interval here; Tools and its "SQL*Plus" item come with the
    // main window's actions.
    // 4
    becomeSharedInstance();
    // 5
    m_window.activitylogview->setBackgroundColor(QColor::fromRgbF(0.9569f, 0.9569f, 0.9606f));
    m_cloud._actTableViewController = new QCXActivityTableViewController;
    // One object serves as both data source and delegate. Its address is handed over, so it has to
    // live as long as the controller uses it.
    m_cloud._actTableViewController->setDataSource(&cloudActivity());
    m_cloud._actTableViewController->setDelegate(&cloudActivity());
    m_window.activitylogview->layout()->addWidget(m_cloud._actTableViewController->view());
    // 7-8
    m_window.connectiontree->setFocusPolicy(Qt::StrongFocus);
    m_window.connectiontree->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_window.connectiontree->setStyleSheet(QStringLiteral("QTreeView::item { padding: 3px 0px; }"));
    m_window.m_majoroutlineview->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_window.m_majoroutlineview->setRootIsDecorated(false);
    // 11-12, 14
    auto *connectionMenu = new QMenu(m_window.mainsheet);
    connectionMenu->setObjectName(QStringLiteral("connectionbuttonmenu"));
    // One row per menu entry. The key serves both as the localization key and as the stem of the
    // action's object name. The command is a plain function pointer, to which a lambda without
    // captures converts, so the whole table can be constexpr.
    struct ConnectionMenuItem
    {
        const char *key;
        bool withEllipsis;
        void (*run)(KorvaneMain &);
        int tag;
        bool needsConnection;
    };
    // The order here is the order in the menu. New and refresh work without a selection; edit and
    // delete need a selected connection.
    static constexpr ConnectionMenuItem kConnectionMenu[] = {
        {"newconnection", true, [](KorvaneMain &m) { m.NewConnection(); }, kServerTypeOracle, false},
        {"editconnection", true, [](KorvaneMain &m) { m.ConnectionProperties(nullptr); }, 105, true},
        {"deleteconnection", true, [](KorvaneMain &m) { m.RemoveConnection(nullptr); }, 104, true},
        {"refreshconnection", false, [](KorvaneMain &m) { m.syncAndRefreshConnectionTree(nullptr); }, 106,
         false},
    };
    for (const ConnectionMenuItem &entry : kConnectionMenu) {
        const QString title = Localized(QString::fromLatin1(entry.key));
        QAction *item = connectionMenu->addAction(entry.withEllipsis ? title + QStringLiteral("…") : title);
        // For the key "editconnection" the action is named "editconnectionaction", while its title
        // is the localized text with an ellipsis appended.
        item->setObjectName(QString::fromLatin1(entry.key) + QStringLiteral("action"));
        item->setData(entry.tag);
        // Copies just the function pointer into the handler, so nothing in it refers to the loop
        // variable.
        connect(item, &QAction::triggered, this, [this, run = entry.run] { run(*this); });
        // The enabled state is worked out each time the menu is about to open, so changes of the
        // tree selection need no handling of their own here.
        if (entry.needsConnection)
            connect(connectionMenu, &QMenu::aboutToShow, item,
                    [this, item] { item->setEnabled(GetSelectedServer() != nullptr); });
    }
    connect(m_window.connectionSegmentedControl, &K11SegmentedControl::segmentActivated, this,
            [this, connectionMenu] {
                // The point (0, height) is the button's lower left corner, so the menu drops down
                // from there. popup() returns at once; the chosen action arrives through its
                // triggered signal.
                connectionMenu->popup(m_window.connectionSegmentedControl->mapToGlobal(
                    QPoint(0, m_window.connectionSegmentedControl->height())));
            });
    m_window.connectionSegmentedControl->setToolTip(Localized(QStringLiteral("connectionbuttontooltip")), 0);
    m_window.connectionSegmentedControl->setLabel(QString(), 0);
}

void KorvaneMain::awakeControllerState()
{
    // 15
    SetModelMainController(this);
    m_resources = KorvaneMainResources::GetInstanceByContext();
    m_resources->setKorvaneMain(this);
    // 16-17
    m_windowTitle = applicationName();
    connSetting = MainConnectionTreeSetting::sharedObject(this);
    // The constructor receives m_resources and connSetting as they are now, so both must be
    // assigned before this line.
    m_dataSource = std::make_unique<ConnectionTreeDataSource>(m_resources, connSetting);
    // 18
    mypreferences = std::make_unique<MySQLPreferences>();
    // 19
    QCXCenter *center = QCXCenter::defaultCenter();
    try {
        center->setMainController(this);
    } catch (const std::logic_error &refused) { // a second main window: the first stays the controller
        SystemLog(QString::fromUtf8(refused.what()));
    }
    // These registrations also run after a refused setMainController(), because the exception is
    // caught and only logged. A second window therefore still signs up as a delegate.
    center->addLogoutDelegate(this);
    center->addQCXConnectionDelegate(this);
    center->addQCXQueryDelegate(this);
    center->addQCXBigSyncDelegate(this);
    center->addQCXPushDelegate(this);
    // The account's picture arrives after the sign-in.
    NotificationCenter::defaultCenter().addObserver(
        QCXAvatarDidSyncNotification, this, [this](const Notification &) {
            // The item is looked up on each notification and not stored, because the toolbar is
            // only set up in the next step. When the lookup finds nothing, the notification has no
            // effect.
            if (QAction *item = m_toolbar.toolbarItemWithIdentifier(QStringLiteral("qcxToolbarItem")))
                setUpToolbarLoginItem(item);
        });
    // 20-21
    m_treeSelection.m_majoroutlineviewEditConnectiontree = false;
    m_dataSource->showTablesInConnectionsTree = true;
    const QVariantMap preferences = GetPreferencesDictionary();
    // A missing key gives an invalid QVariant, whose toBool() is false, so the option is off until
    // it has been saved as on.
    m_objectList.clickToRefreshObjectList = preferences.value(QStringLiteral("fRefreshObjectList")).toBool();
    TunnelProxy::setChoiceFromPreferences(preferences);
    // 22: the one-time "Model" toolbar item.
    const QString toolbarKey = QStringLiteral("NSToolbar Configuration mainsheettoolbar_oracle");
    const ToolbarMigration migration = MigrateModelToolbarItem(
        GetUserDefaultValue(1, QStringLiteral("modelInToolbar")), GetUserDefaultValue(1, toolbarKey));
    // The migration can run without a new configuration: then the stored toolbar stays as it is
    // and just the flag is set to "1". The flag is written after the configuration, so a run cut
    // short between the two leaves the flag unset. All this precedes SetupToolbar() in the next
    // step.
    if (migration.runs) {
        if (migration.configuration)
            SetUserDefaultValue(toolbarKey, *migration.configuration);
        SetUserDefaultValue(QStringLiteral("modelInToolbar"), QStringLiteral("1"));
        SynchronizeUserDefault();
    }
    // 23
    RefreshMajorOutlineView();
    // Centres the window on the usable screen area. For an area of 1440 by 900 at the origin the
    // centre is (719, 449), a window of 1100 by 680 has its own centre at (549, 339), and so it
    // moves to (170, 110). restoreFrame() runs later, so a frame it sets wins. Without a primary
    // screen the window is not moved.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        m_window.mainsheet->move(screen->availableGeometry().center() - m_window.mainsheet->rect().center());
    // Both side panes start hidden. awakeFinalLayout decides on the tree from its menu item and on
    // the activity pane from the sign-in and the saved state.
    m_window.mainLeftView->hide();
    m_window.activitylogview->hide();
    // 24
    LoadPreferences();
    restoreFrame();
    m_window.mainsheet->setWindowTitle(applicationName());
    // 25-26
    m_window.useActiveConnectionButton->setToolTip(Localized(QStringLiteral("showonlyactiveobjects")));
    m_window.toggleConnectionButton->setToolTip(Localized(QStringLiteral("connectioninfobuttontooltip")));
    m_objectList.useNameFilter = false;
    m_dataSource->trackConnectionTreeNodesExpandedState = true;
    m_treeSelection.m_cancelActiveConnectionTreeFilter = false;
    m_objectList.ignoreCase = true;
    m_objectList.searchOption = 0;
}

void KorvaneMain::awakeMenusAndLists()
{
    // 28
    SetupToolbar();
    SetupMainMenu();
    // 30
    TableButton();
    // 31
    TAdmProject::loadProjectsFromPlist();
    TAdmServer::loadServerFromPlist();
    // Projects and connections are loaded before this point, and the tree is reloaded further
    // down, after its groups are updated. Reloading earlier would fill the tree before the lists
    // are there.
    m_dataSource->m_cloudProjects = TAdmProject::projects();
    _updateConnectionVGroup();
    // 33
    connectTreeView();
    connectObjectList();
    connectDragAndDrop();
    reloadConnectionTreeItem(nullptr);
    // 34
    m_window.connectiontree->setFocus();
    installProgramServices();
}

void KorvaneMain::awakeMainTab()
{
    // 35-36: the main tab control view in the main area, the manager's main and current one.
    TabControlViewManager *manager = TabControlViewManager::sharedInstance();
    manager->setMainController(this);
    m_window._mainTabControlView = new TabControlView;
    // The manager learns of the view before the view is made its current and main one.
    manager->addTabControlView(m_window._mainTabControlView);
    m_window.mainsheet->setTabControlView(m_window._mainTabControlView);
    m_window.maincustomview->layout()->addWidget(m_window._mainTabControlView);
    manager->setCurrentTabControlView(m_window._mainTabControlView);
    manager->setMainTabControlView(m_window._mainTabControlView);
    // The strip also carries the home button, so it has to remain when the object list is the only
    // tab.
    m_window._mainTabControlView->setCanHideForSingleTab(false);
    // 37: the object list with its bottom bar is the first tab.
    m_mainTab = new KorvaneMainTabViewItem(this, this, this);
    // Connected before setupStatusBar() at the end of this step, so that the first status text can
    // already reach the tab.
    connect(this, &KorvaneMain::statusStringChanged, m_mainTab,
            &KorvaneMainTabViewItem::ownerStatusStringDidChange);
    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    // Here the object list's splitter finally gets a parent. Stretch 1 leaves the bottom bar at
    // its own height and gives the list the rest.
    contentLayout->addWidget(m_window.rightsplitview, 1);
    contentLayout->addWidget(m_mainTab->bottomBar());
    m_mainTab->setTabContentView(content);
    // 39: the home button left of the strip stands for the object-list tab.
    m_window._homeButton = new TabControlMainTabButton;
    connect(m_window._homeButton, &QAbstractButton::clicked, manager, &TabControlViewManager::selectMainTab);
    m_window._homeButton->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *closeOthers = new QAction(Localized(QStringLiteral("closeothertabs")), m_window._homeButton);
    // The handler captures the window object and reads m_mainTab when the action is triggered;
    // that tab is the one passed along with the command.
    connect(closeOthers, &QAction::triggered, m_window._mainTabControlView,
            [this] { m_window._mainTabControlView->controlClickMenuAction(0, m_mainTab); });
    m_window._homeButton->addAction(closeOthers);
    m_window._mainTabControlView->setStripLeadingWidget(m_window._homeButton);
    // 40: the status bar mirrors the selected tab.
    connect(m_window._mainTabControlView, &TabControlView::didSelectTabViewItem, this,
            &KorvaneMain::setTabStatusOwner);
    // Added and selected only after the selection signal is connected, so that this first
    // selection can reach setTabStatusOwner.
    m_window._mainTabControlView->addTab(m_mainTab);
    m_window._mainTabControlView->selectMainTab();
    QWidget::setTabOrder(m_window.connectiontree, m_window.m_majoroutlineview);
    // 38
    const QVariantMap preferences = GetPreferencesDictionary();
    // An absent preference is treated differently from a stored false: without the key the button
    // keeps the state it was made with. The cast also covers a missing button, since qobject_cast
    // of null is null.
    if (preferences.contains(QStringLiteral("showObjectInfo"))) {
        if (auto *more =
                qobject_cast<QToolButton *>(m_mainTab->bottomBarButtonWithKey(QStringLiteral("more info"))))
            more->setChecked(preferences.value(QStringLiteral("showObjectInfo")).toBool());
    }
    m_mainTab->bottomBarButtonPrepare();
    // 41
    m_window.searchField = m_mainTab->outletSearchField();
    m_window.searchField->setToolTip(Localized(QStringLiteral("searchobjectonpage")));
    // Needs m_window.searchField, which is set just above to the tab's own field; buildNib creates
    // no field for it.
    connectSearchField();
    // 44
    setupStatusBar(nullptr);
}

void KorvaneMain::awakeFinalLayout()
{
    // 45
    m_window.leftSplitViewDivider->setFrameShape(QFrame::VLine);
    m_window.leftSplitViewDivider->setStyleSheet(QStringLiteral("color: #c5c5c5"));
    m_window.leftSplitViewDivider->hide();
    // 50
    showStatusBar(m_resources->mainShowStatusItem->isChecked());
    // The menu items' check marks in m_resources decide whether the status bar and the tree are
    // visible, so they must hold the wanted state before this step.
    showHideConnectionTree(m_resources->mainShowConnectionTree->isChecked(), 0.01);
    // 52-54
    m_window.tabStatusBar = m_window.leftStatusBar;
    createInformationPanes();
    setupListFonts();
    m_window.statusBarIndicator = new QProgressBar;
    // Equal minimum and maximum turn a QProgressBar into a busy indicator with no percentage. It
    // stays hidden until showStatusBarIndicator() shows it.
    m_window.statusBarIndicator->setRange(0, 0);
    m_window.statusBarIndicator->setFixedSize(16, 16);
    m_window.statusBarIndicator->setTextVisible(false);
    m_window.statusBarIndicator->hide();
    // The status bar under the panes: the status text at its left, the activity indicator at its right.
    m_window.mainsheet->statusBar()->setFixedHeight(24);
    // The label takes the free width and gets its parent here. The indicator is added as a
    // permanent widget, which keeps it at the right and clear of temporary messages.
    m_window.mainsheet->statusBar()->addWidget(m_window.leftStatusBar, 1);
    m_window.mainsheet->statusBar()->addPermanentWidget(m_window.statusBarIndicator);
    setupChrome();
    // 55: the activity log needs a signed-in cloud user.
    QCXCenter *center = QCXCenter::defaultCenter();
    if (center->isLogin()) {
        m_resources->mainShowProjectActivityLog->setVisible(true);
        m_resources->mainShowProjectActivityLog->setChecked(m_state.m_activityLogViewIsShown);
        m_window.activitylogview->setVisible(m_state.m_activityLogViewIsShown);
    } else {
        // The flag is cleared along with the menu item because positionSplitViewSubViews reads it
        // too when it decides whether to give the activity pane any width.
        m_state.m_activityLogViewIsShown = false;
        m_resources->mainShowProjectActivityLog->setVisible(false);
        m_resources->mainShowProjectActivityLog->setChecked(false);
    }
    // 56 after the window is shown, when the split has its size.
    m_window.mainsheet->show();
    applySavedSplitWidths();
}
