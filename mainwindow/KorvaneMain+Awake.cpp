// Building the main window: the window's parts (what the interface file holds), then the steps of
// awakeFromNib in their order.

#include "mainwindow/KorvaneMain.h"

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
#include "model/ModelServices.h"
#include "model/TAdmProject.h"
#include "platform/Localized.h"
#include "platform/SystemLog.h"
#include "ui/controls/BorderView.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/controls/KRVViews.h"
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

void KorvaneMain::buildNib()
{
    mainsheet = new KorvaneMainWindow(this);
    mainsheet->setObjectName(QStringLiteral("korvanemain"));
    mainsheet->resize(1100, 680);

    splitview = new AdditionalRectOfDividerSplitView;
    auto *content = new QVBoxLayout(mainsheet->contentView());
    content->setContentsMargins(0, 0, 0, 0);
    content->addWidget(splitview);

    // Left pane: the tree above the connection information pane, the button strip below.
    mainLeftView = new BorderView;
    auto *leftLayout = new QVBoxLayout(mainLeftView);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    connectionTreeSearchField = new QLineEdit;
    connectionTreeSearchField->setPlaceholderText(Localized(QStringLiteral("search")));
    leftLayout->addWidget(connectionTreeSearchField);
    leftsplitview = new QSplitter(Qt::Vertical);
    connectiontree = new ConnectionOutlineView;
    leftsplitview->addWidget(connectiontree);
    leftLayout->addWidget(leftsplitview, 1);
    leftsplitbottomview = new BorderView;
    leftsplitbottomview->setFixedHeight(28);
    auto *bottomLayout = new QHBoxLayout(leftsplitbottomview);
    bottomLayout->setContentsMargins(4, 0, 4, 0);
    connectionSegmentedControl = new K11SegmentedControl;
    connectionSegmentedControl->setSegmentCount(1);
    connectionSegmentedControl->setImage(
        QIcon::fromTheme(QStringLiteral("list-add"),
                         QApplication::style()->standardIcon(QStyle::SP_FileDialogNewFolder))
            .pixmap(16, 16)
            .toImage(),
        0);
    connectionSegmentedControl->sizeToFit();
    toggleConnectionButton = new QToolButton;
    toggleConnectionButton->setAutoRaise(true);
    toggleConnectionButton->setIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation));
    useActiveConnectionButton = new QToolButton;
    useActiveConnectionButton->setAutoRaise(true);
    useActiveConnectionButton->setCheckable(true);
    useActiveConnectionButton->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton));
    leftStatusBar = new QLabel;
    leftStatusBar->setTextFormat(Qt::PlainText);
    bottomLayout->addWidget(connectionSegmentedControl);
    bottomLayout->addWidget(toggleConnectionButton);
    bottomLayout->addWidget(useActiveConnectionButton);
    bottomLayout->addStretch(1);
    leftLayout->addWidget(leftsplitbottomview);
    mainLeftView->resize(240, 600);

    // Middle: the main area hosting the tab view, the bottom bar under it.
    maincustomview = new QWidget;
    auto *middleLayout = new QVBoxLayout(maincustomview);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    middleLayout->setSpacing(0);
    // Not placed yet: owned by the main area, hidden.
    bottombarview = new QWidget(maincustomview);
    bottombarview->hide();
    // Stacked: the object list above, the information pane below.
    rightsplitview = new MySplitView(Qt::Vertical);
    rightsplitview->setDividerThickness(0);
    m_majoroutlineview = new KorvaneMainColorOutlineView;
    rightsplitview->addWidget(m_majoroutlineview);

    // Right: the cloud activity pane.
    activitylogview = new KRVColorView;
    activitylogview->setLayout(new QVBoxLayout);
    activitylogview->layout()->setContentsMargins(0, 0, 0, 0);
    activitylogview->resize(250, 600);

    splitview->addWidget(mainLeftView);
    splitview->addWidget(maincustomview);
    splitview->addWidget(activitylogview);
    splitview->setStretchFactor(1, 1);
    leftSplitViewDivider = new QFrame(mainLeftView);
}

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
    mainsheet->setMinimumSize(910, 480);
    mainLeftView->setBorder(BorderTop);
    mainLeftView->setBorderColor(QColor(193, 193, 193));
    leftsplitbottomview->setBorder(BorderRight);
    leftsplitbottomview->setBorderColor(QColor(197, 197, 197));
    // 3: the update check keeps only its interval here; Tools and its "SQL*Plus" item come with the
    // main window's actions.
    // 4
    becomeSharedInstance();
    // 5
    activitylogview->setBackgroundColor(QColor::fromRgbF(0.9569f, 0.9569f, 0.9606f));
    _actTableViewController = new QCXActivityTableViewController;
    _actTableViewController->setDataSource(this);
    _actTableViewController->setDelegate(this);
    activitylogview->layout()->addWidget(_actTableViewController->view());
    // 7-8
    connectiontree->setFocusPolicy(Qt::StrongFocus);
    connectiontree->setAttribute(Qt::WA_MacShowFocusRect, false);
    connectiontree->setStyleSheet(QStringLiteral("QTreeView::item { padding: 3px 0px; }"));
    m_majoroutlineview->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_majoroutlineview->setRootIsDecorated(false);
    // 11-12, 14
    auto *connectionMenu = new QMenu(mainsheet);
    QAction *refresh = connectionMenu->addAction(Localized(QStringLiteral("refreshconnection")));
    refresh->setData(106);
    connect(refresh, &QAction::triggered, this,
            [this] { refreshWholeConnectionTreeWithRetrieveDBBySQL(true); });
    if (InstalledConnectionDialog()) {
        QAction *newConnection = connectionMenu->addAction(Localized(QStringLiteral("newconnection")));
        newConnection->setObjectName(QStringLiteral("newconnectionaction"));
        connect(newConnection, &QAction::triggered, this, [this] { NewConnection(); });
        QAction *edit = connectionMenu->addAction(Localized(QStringLiteral("editconnection")));
        edit->setObjectName(QStringLiteral("editconnectionaction"));
        connect(edit, &QAction::triggered, this, [this] {
            if (TAdmServerPtr server = GetSelectedServer())
                realConnectionProperties(server, false, false);
        });
        connect(connectionMenu, &QMenu::aboutToShow, edit,
                [this, edit] { edit->setEnabled(GetSelectedServer() != nullptr); });
    }
    if (InstalledConnectionExchangeWindows().showConnectionInfo) {
        QAction *info = connectionMenu->addAction(Localized(QStringLiteral("connectioninformation")));
        info->setObjectName(QStringLiteral("connectioninformationaction"));
        connect(info, &QAction::triggered, this, [this] { ConnectionInformation(nullptr); });
        connect(connectionMenu, &QMenu::aboutToShow, info,
                [this, info] { info->setEnabled(GetSelectedServer() != nullptr); });
    }
    connect(connectionSegmentedControl, &K11SegmentedControl::segmentActivated, this, [this, connectionMenu] {
        connectionMenu->popup(
            connectionSegmentedControl->mapToGlobal(QPoint(0, connectionSegmentedControl->height())));
    });
    connectionSegmentedControl->setToolTip(Localized(QStringLiteral("connectionbuttontooltip")), 0);
    connectionSegmentedControl->setLabel(QString(), 0);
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
    m_dataSource = std::make_unique<ConnectionTreeDataSource>(m_resources, connSetting);
    // 18
    mypreferences = std::make_unique<MySQLPreferences>();
    // 19
    QCXCenter *center = QCXCenter::defaultCenter();
    center->setMainController(this);
    center->addLogoutDelegate(this);
    center->addQCXConnectionDelegate(this);
    center->addQCXQueryDelegate(this);
    center->addQCXBigSyncDelegate(this);
    center->addQCXPushDelegate(this);
    // 20-21
    m_majoroutlineviewEditConnectiontree = false;
    m_dataSource->showTablesInConnectionsTree = true;
    const QVariantMap preferences = GetPreferencesDictionary();
    m_clickToRefreshObjectList = preferences.value(QStringLiteral("fRefreshObjectList")).toBool();
    TunnelProxy::setChoiceFromPreferences(preferences);
    // 22: the one-time "Model" toolbar item.
    const QString toolbarKey = QStringLiteral("NSToolbar Configuration mainsheettoolbar_oracle");
    const ToolbarMigration migration = MigrateModelToolbarItem(
        GetUserDefaultValue(1, QStringLiteral("modelInToolbar")), GetUserDefaultValue(1, toolbarKey));
    if (migration.runs) {
        if (migration.configuration)
            SetUserDefaultValue(toolbarKey, *migration.configuration);
        SetUserDefaultValue(QStringLiteral("modelInToolbar"), QStringLiteral("1"));
        SynchronizeUserDefault();
    }
    // 23
    RefreshMajorOutlineView();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        mainsheet->move(screen->availableGeometry().center() - mainsheet->rect().center());
    mainLeftView->hide();
    activitylogview->hide();
    // 24
    LoadPreferences();
    restoreFrame();
    mainsheet->setWindowTitle(applicationName());
    // 25-26
    useActiveConnectionButton->setToolTip(Localized(QStringLiteral("showonlyactiveobjects")));
    toggleConnectionButton->setToolTip(Localized(QStringLiteral("connectioninfobuttontooltip")));
    m_useNameFilter = false;
    m_dataSource->trackConnectionTreeNodesExpandedState = true;
    m_cancelActiveConnectionTreeFilter = false;
    m_ignoreCase = true;
    m_searchOption = 0;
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
    m_dataSource->m_cloudProjects = TAdmProject::projects();
    _updateConnectionVGroup();
    // 33
    connectTreeView();
    connectObjectList();
    connectDragAndDrop();
    reloadConnectionTreeItem(nullptr);
    // 34
    connectiontree->setFocus();
    installProgramServices();
}

void KorvaneMain::awakeMainTab()
{
    // 35-36: the main tab control view in the main area, the manager's main and current one.
    TabControlViewManager *manager = TabControlViewManager::sharedInstance();
    manager->setMainController(this);
    _mainTabControlView = new TabControlView;
    manager->addTabControlView(_mainTabControlView);
    mainsheet->setTabControlView(_mainTabControlView);
    maincustomview->layout()->addWidget(_mainTabControlView);
    manager->setCurrentTabControlView(_mainTabControlView);
    manager->setMainTabControlView(_mainTabControlView);
    _mainTabControlView->setCanHideForSingleTab(false);
    // 37: the object list with its bottom bar is the first tab.
    m_mainTab = new KorvaneMainTabViewItem(this, this, this);
    connect(this, &KorvaneMain::statusStringChanged, m_mainTab,
            &KorvaneMainTabViewItem::ownerStatusStringDidChange);
    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    contentLayout->addWidget(rightsplitview, 1);
    contentLayout->addWidget(m_mainTab->bottomBar());
    m_mainTab->setTabContentView(content);
    // 39: the home button left of the strip stands for the object-list tab.
    _homeButton = new TabControlMainTabButton;
    connect(_homeButton, &QAbstractButton::clicked, manager, &TabControlViewManager::selectMainTab);
    _homeButton->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *closeOthers = new QAction(Localized(QStringLiteral("closeothertabs")), _homeButton);
    connect(closeOthers, &QAction::triggered, _mainTabControlView,
            [this] { _mainTabControlView->controlClickMenuAction(0, m_mainTab); });
    _homeButton->addAction(closeOthers);
    _mainTabControlView->setStripLeadingWidget(_homeButton);
    // 40: the status bar mirrors the selected tab.
    connect(_mainTabControlView, &TabControlView::didSelectTabViewItem, this,
            &KorvaneMain::setTabStatusOwner);
    _mainTabControlView->addTab(m_mainTab);
    _mainTabControlView->selectMainTab();
    QWidget::setTabOrder(connectiontree, m_majoroutlineview);
    // 38
    const QVariantMap preferences = GetPreferencesDictionary();
    if (preferences.contains(QStringLiteral("showObjectInfo"))) {
        if (auto *more =
                qobject_cast<QToolButton *>(m_mainTab->bottomBarButtonWithKey(QStringLiteral("more info"))))
            more->setChecked(preferences.value(QStringLiteral("showObjectInfo")).toBool());
    }
    m_mainTab->bottomBarButtonPrepare();
    // 41
    searchField = m_mainTab->outletSearchField();
    searchField->setToolTip(Localized(QStringLiteral("searchobjectonpage")));
    connectSearchField();
    // 44
    setupStatusBar(nullptr);
}

void KorvaneMain::awakeFinalLayout()
{
    // 45
    leftSplitViewDivider->setFrameShape(QFrame::VLine);
    leftSplitViewDivider->setStyleSheet(QStringLiteral("color: #c5c5c5"));
    leftSplitViewDivider->hide();
    // 50
    showStatusBar(m_resources->mainShowStatusItem->isChecked());
    showHideConnectionTree(m_resources->mainShowConnectionTree->isChecked(), 0.01);
    // 52-54
    tabStatusBar = leftStatusBar;
    createInformationPanes();
    setupListFonts();
    statusBarIndicator = new QProgressBar;
    statusBarIndicator->setRange(0, 0);
    statusBarIndicator->setFixedSize(16, 16);
    statusBarIndicator->setTextVisible(false);
    statusBarIndicator->hide();
    // The status bar under the panes: the status text at its left, the activity indicator at its right.
    mainsheet->statusBar()->setFixedHeight(24);
    mainsheet->statusBar()->addWidget(leftStatusBar, 1);
    mainsheet->statusBar()->addPermanentWidget(statusBarIndicator);
    setupChrome();
    // 55: the activity log needs a signed-in cloud user.
    QCXCenter *center = QCXCenter::defaultCenter();
    if (center->isLogin()) {
        m_resources->mainShowProjectActivityLog->setVisible(true);
        m_resources->mainShowProjectActivityLog->setChecked(m_activityLogViewIsShown);
        activitylogview->setVisible(m_activityLogViewIsShown);
    } else {
        m_activityLogViewIsShown = false;
        m_resources->mainShowProjectActivityLog->setVisible(false);
        m_resources->mainShowProjectActivityLog->setChecked(false);
    }
    // 56 after the window is shown, when the split has its size.
    mainsheet->show();
    applySavedSplitWidths();
}
