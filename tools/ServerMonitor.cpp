/*
 * Builds and runs the server monitor tab: a tree of connections on the left and one grid on the
 * right that shows the process list, the variables or the status values. loadView creates the
 * widgets, menus, toolbar and find bar, and from then on m_listtype tells the commands, buttons
 * and status line which page they act on. A page button greys the working controls, switches
 * m_listtype and starts the read; setBottomBarItemsAction later brings the controls back in line
 * with the state. Menu commands pass through validateAction by name, both when a menu opens and
 * when an entry fires. Settings are read in the constructor and written back in tabWillClose.
 */
#include "tools/ServerMonitor.h"

#include "Common/ServerType.h"
#include "access/SQLConnection.h"
#include "app/ApplicationFolders.h"
#include "app/CommonWindows.h"
#include "app/PlistManager.h"
#include "app/Preferences.h"
#include "app/servertypes/ServerTypes.h"
#include "cloud/QCXCenterDelegates.h"
#include "grid/SearchBarController.h"
#include "grid/SearchProtocol.h"
#include "grid/TableViewRules.h"
#include "mainwindow/ObjectIcons.h"
#include "mainwindow/ToolWindowOpeners.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "tools/ServerMonitorGridModel.h"
#include "tools/ServerMonitorShared.h"
#include "tools/ServerMonitorSplitView.h"
#include "tools/ServerMonitorToolbar.h"
#include "tools/ServerMonitorValueCell.h"
#include "ui/controls/CustomViewWithSearchField.h"
#include "ui/controls/ToolbarView.h"
#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Gives the localization key of a page's name, used for the tab title. A value other than the two
// tested here counts as the process list.
QString PageKey(int listtype)
{
    return listtype == ServerMonitor::kVariables ? QStringLiteral("variables")
           : listtype == ServerMonitor::kStatus  ? QStringLiteral("status")
                                                 : QStringLiteral("processlist");
}

// The bar becomes the button's parent and so deletes it. The object name is a fixed Latin-1
// string, independent of the translated title.
QPushButton *BarButton(QWidget *bar, const char *name, const QString &title)
{
    auto *button = new QPushButton(title, bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setFlat(true);
    return button;
}

} // namespace

namespace {

// The monitor as the find bar sees it; the monitor keeps the search itself.
class ServerMonitorSearch final : public SearchProtocol
{
public:
    explicit ServerMonitorSearch(ServerMonitor &monitor) : m_monitor(monitor) {}

    bool Find(const QString &text, int mode, bool matchcase) override
    {
        return m_monitor.Find(text, mode, matchcase);
    }
    bool FindColumn(const QString &text, int mode, bool matchcase) override
    {
        return m_monitor.FindColumn(text, mode, matchcase);
    }
    void highlightStringInCellWithRange(int64_t start, int64_t length, int64_t row, int column) override
    {
        m_monitor.highlightStringInCellWithRange(start, length, row, column);
    }
    void unhighlightStringInLastCell() override { m_monitor.unhighlightStringInLastCell(); }
    void highlightAllMatchedCells(const QString &text, bool matchcase) override
    {
        m_monitor.highlightAllMatchedCells(text, matchcase);
    }
    void highlightAllMatchedColumnCells(const QString &text, bool matchcase) override
    {
        m_monitor.highlightAllMatchedColumnCells(text, matchcase);
    }
    void unhighlightAllCells() override { m_monitor.unhighlightAllCells(); }
    ParentKind searchParentKind() const override { return ParentKind::ServerMonitor; }

private:
    // The monitor holds this object in m_search, so the reference points back at the owner.
    ServerMonitor &m_monitor;
};

} // namespace

// Sets up state and the timer but no widgets; those come with loadView. Until then the grid,
// toolbar and button pointers cannot be relied on, which is why several methods test them first.
ServerMonitor::ServerMonitor(int serverType) : m_serverType(serverType), m_shared(std::make_shared<Shared>())
{
    m_myConnectionImage = ObjectImage(QStringLiteral("OV_MyConnection"));
    m_cloudImage = ObjectImage(QStringLiteral("OV_KorvaneCloud"));
    m_settings = ServerMonitorSettings::Read(GetServerMonitorSettingsByServerType(serverType).toMap());
    // The three values are copied into members that change while the tab is open. writeSettings
    // copies them back, so a setting added here needs its counterpart there.
    m_fieldwidth = m_settings.fieldwidth;
    m_isAutoRefresh = m_settings.isAutoRefresh;
    m_autoRefreshRate = m_settings.autoRefreshRate;
    m_timer = new QTimer(this);
    // Each timeout refreshes the process list whatever page is showing, so the other pages have to
    // stop the timer when they open, as showVariablesPage does.
    connect(m_timer, &QTimer::timeout, this, &ServerMonitor::RefreshProcessList);
}

ServerMonitor::~ServerMonitor()
{
    // Outstanding results are disowned before the members go away, so that a late one is not
    // delivered to a destroyed monitor.
    m_generation.dropAll();
    if (m_timer)
        m_timer->stop();
    // The observers registered in loadView capture this, so they must be gone before the object
    // is.
    NotificationCenter::defaultCenter().removeObservers(this);
    // The main menu bar shows these menus without owning them.
    delete m_fileMenu.data();
    // The menus and the toolbar are created without a parent, so no widget tree deletes them.
    // Before loadView has run there is nothing to delete, and deleting null does nothing.
    delete m_editMenu.data();
    delete m_toolbar.data();
}

QMenu *ServerMonitor::fileMenu()
{
    return m_fileMenu;
}

QToolBar *ServerMonitor::toolbar() const
{
    return m_toolbar;
}

QMenu *ServerMonitor::editMenu(bool *appendDefaultItems)
{
    // The caller may pass null when it does not care whether the default entries are to be added.
    if (appendDefaultItems)
        *appendDefaultItems = true;
    return m_editMenu;
}

QString ServerMonitor::tabTitle() const
{
    return QStringLiteral("%1 - %2").arg(Localized(PageKey(m_listtype)),
                                         PreferenceKeyNameByServerType(m_serverType));
}

QIcon ServerMonitor::tabIcon() const
{
    return ObjectImage(QStringLiteral("OV_ServerMonitor"));
}

// Creates the whole view once and returns its root, which owns the splitter and the two context
// menus. The find bar, notifications and main menus come after the grid because they refer to it
// or to commands that use it.
QWidget *ServerMonitor::loadView()
{
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("servermonitor"));
    m_splitview = new ServerMonitorSplitView(root);
    m_splitview->setObjectName(QStringLiteral("splitview"));

    m_customView = new CustomViewWithSearchField(m_splitview);
    m_customView->setObjectName(QStringLiteral("customView"));
    m_customView->setUsingTableView(false);
    m_serverConnectionTree = m_customView->outlineView();
    m_serverConnectionTree->setObjectName(QStringLiteral("serverConnectionTree"));
    m_searchField = m_customView->searchField();
    m_outlineModel = new QStandardItemModel(this);
    m_serverConnectionTree->setModel(m_outlineModel);
    m_serverConnectionTree->setHeaderHidden(true);
    m_serverConnectionTree->setContextMenuPolicy(Qt::CustomContextMenu);
    // itemChanged is emitted for changes made by code as well as by a click, so setting a check
    // state on the model also reaches checkBoxDidClicked unless signals are blocked.
    connect(m_outlineModel, &QStandardItemModel::itemChanged, this, &ServerMonitor::checkBoxDidClicked);
    connect(m_searchField, &QLineEdit::textChanged, this, [this] { rebuildOutline(); });
    // Expanding and collapsing share one handler, told apart by the flag.
    connect(m_serverConnectionTree, &QTreeView::expanded, this,
            [this](const QModelIndex &index) { projectExpansionChanged(index, true); });
    connect(m_serverConnectionTree, &QTreeView::collapsed, this,
            [this](const QModelIndex &index) { projectExpansionChanged(index, false); });

    m_rightview = new QWidget(m_splitview);
    m_rightview->setObjectName(QStringLiteral("rightview"));
    auto *right = new QVBoxLayout(m_rightview);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    m_dbgrid = new QTableView(m_rightview);
    m_dbgrid->setObjectName(QStringLiteral("dbgrid"));
    m_gridModel = new ServerMonitorGridModel(this);
    m_gridModel->setConnectionIcons(ObjectImage(ConnectionIconName({false, false, false, false, true})),
                                    ObjectImage(ConnectionIconName({true, false, false, true, true})));
    m_dbgrid->setModel(m_gridModel);
    // Cells are selected one by one rather than as rows. The sort commands rely on this, since
    // they take their column from the selected columns or the current cell.
    m_dbgrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_dbgrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_dbgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_dbgrid->verticalHeader()->hide();
    m_dbgrid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_dbgrid->horizontalHeader()->setSectionsClickable(true);
    // The header is watched for the mouse entering and leaving, the grid for key presses;
    // eventFilter tells the two apart by the watched object.
    m_dbgrid->horizontalHeader()->installEventFilter(this);
    m_dbgrid->installEventFilter(this);
    right->addWidget(m_dbgrid, 1);
    // sectionResized also fires when code changes a width, not just when the user drags a header
    // edge.
    connect(m_dbgrid->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { storeColumnWidths(); });
    // A header click selects its column and, on the process list, sorts by it (again: the other way);
    // the indicator stays with the sort keys.
    connect(m_dbgrid->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this] { showSortIndicator(); });
    connect(m_dbgrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (m_listtype == kProcessList)
            sortByHeader(column);
    });
    // A parameter's value changes through the button at the end of its cell.
    auto *valueCell = new ServerMonitorValueCell(
        [this](const QModelIndex &index) { return m_listtype == kVariables && index.column() > 0; },
        m_dbgrid);
    // A view does not take ownership of its delegate, so the delegate was given the grid as
    // parent. Its predicate limits the value button to the variables page and to columns after the
    // first.
    m_dbgrid->setItemDelegate(valueCell);
    connect(valueCell, &ServerMonitorValueCell::valueButtonClicked, this,
            [this](const QModelIndex &index) { updateVariables(index.row(), index.column()); });
    m_splitview->addWidget(m_customView);
    m_splitview->addWidget(m_rightview);
    // The right pane, index 1, takes the extra width when the window grows, while the tree keeps
    // roughly the 200 pixels it starts with.
    m_splitview->setStretchFactor(1, 1);
    m_splitview->setSizes({200, 700});
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The tab shows the bottom bar; a second row of the same buttons above the grid would only repeat it.
    layout->addWidget(m_splitview, 1);

    // The grid's context menu on the process page; the outline's.
    m_processMenu = new QMenu(root);
    m_processMenu->setObjectName(QStringLiteral("processMenu"));
    // Binds the menu so that the list below reads as key, command name and slot. The command name
    // must match the spelling in validateAction, otherwise the entry counts as permitted on each
    // page.
    const auto item = [this](const char *key, const char *action, void (ServerMonitor::*slot)()) {
        return addMenuItem(m_processMenu, key, action, slot);
    };
    item("endprocess", "EndProcess:", &ServerMonitor::EndProcessButton);
    m_processMenu->addSeparator();
    item("autorefresh", "AutoRefresh:", &ServerMonitor::AutoRefreshButton);
    item("refreshrate", "SetRefreshRate:", &ServerMonitor::SetRefreshRate);
    item("refresh", "Refresh:", &ServerMonitor::RefreshButton);
    m_processMenu->addSeparator();
    item("alwaysontop", "AlwaysOnTop:", &ServerMonitor::AlwaysOnTop);
    item("cancelalwaysontop", "CancelAlwaysOnTop:", &ServerMonitor::CancelAlwaysOnTop);
    item("cancelallalwaysontop", "CancelAllAlwaysOnTop:", &ServerMonitor::CancelAllAlwaysOnTop);
    m_processMenu->addSeparator();
    item("ascendingorder", "Ascending:", &ServerMonitor::Ascending);
    item("descendingorder", "Descending:", &ServerMonitor::Descending);
    item("removesorting", "RemoveSorting:", &ServerMonitor::RemoveSorting);
    item("customsort", "CustomSort:", &ServerMonitor::CustomSort);
    m_processMenu->addSeparator();
    QAction *find = item("find", "Find:", &ServerMonitor::FindCommand);
    find->setText(QStringLiteral("Find"));
    // Entries are checked each time the menu opens, because the page, the selection and the
    // auto-refresh state may have changed since.
    connect(m_processMenu, &QMenu::aboutToShow, this, [this] { validateMenu(m_processMenu); });
    // The position arrives in viewport coordinates, so it is mapped through the viewport and not
    // the grid, whose header would shift the menu. The other pages get no menu.
    connect(m_dbgrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (m_listtype == kProcessList)
            m_processMenu->popup(m_dbgrid->viewport()->mapToGlobal(at));
    });
    m_serverMenu = new QMenu(root);
    m_serverMenu->setObjectName(QStringLiteral("serverMenu"));
    connect(m_serverMenu->addAction(Localized(QStringLiteral("selectall"))), &QAction::triggered, this,
            &ServerMonitor::SelectAll);
    connect(m_serverMenu->addAction(Localized(QStringLiteral("deselectall"))), &QAction::triggered, this,
            &ServerMonitor::DeselectAll);
    connect(m_serverConnectionTree, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        m_serverMenu->popup(m_serverConnectionTree->viewport()->mapToGlobal(at));
    });

    // The bar receives a bare pointer to the search adapter, so the adapter is created first and
    // must stay alive as long as the bar uses it.
    m_search = std::make_unique<ServerMonitorSearch>(*this);
    m_searchBar = std::make_unique<SearchBarController>(m_search.get(), m_rightview);
    // Called once by hand because the notification below comes with a change of font, not with the
    // first one.
    PreferencesObjectListFontDidChange();
    NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("PreferencesObjectListFontDidChangeNotification"), this,
        [this](const Notification &) { PreferencesObjectListFontDidChange(); });
    // A full sync brings the cloud projects' connections; a sign-out takes them away.
    NotificationCenter::defaultCenter().addObserver(QString::fromLatin1(QCXDidBigSyncNotification), this,
                                                    [this](const Notification &) { cloudDidLogout(true); });
    NotificationCenter::defaultCenter().addObserver(QString::fromLatin1(QCXDidLogoutNotification), this,
                                                    [this](const Notification &) { cloudDidLogout(false); });
    buildMainMenus();
    SetupToolbar();
    // Auto-refresh saved as on resumes with the view. Find is greyed at once to match
    // validateAction, which refuses it on the process page while auto-refresh is on.
    if (m_isAutoRefresh) {
        find->setEnabled(false);
        startTimer();
    }
    return root;
}

// Adds an entry whose object name is the command's name. That name is what validateMenu and the
// trigger handler hand to validateAction, so the translated text plays no part in deciding whether
// a command may run.
QAction *ServerMonitor::addMenuItem(QMenu *menu, const char *key, const char *action,
                                    void (ServerMonitor::*slot)())
{
    QAction *entry = menu->addAction(Localized(QString::fromLatin1(key)));
    entry->setObjectName(QString::fromLatin1(action));
    // A shortcut reaches the command without the menu's validation.
    connect(entry, &QAction::triggered, this, [this, slot, name = entry->objectName()] {
        if (validateAction(name))
            (this->*slot)();
    });
    return entry;
}

// Greys or enables the entries by their command names. Separators and entries without a name are
// skipped. The auto-refresh entry also switches between its start and stop text, following the
// setting rather than the timer.
void ServerMonitor::validateMenu(QMenu *menu) const
{
    for (QAction *entry : menu->actions())
        if (!entry->isSeparator() && !entry->objectName().isEmpty()) {
            entry->setEnabled(validateAction(entry->objectName()));
            if (entry->objectName() == QLatin1String("AutoRefresh:"))
                entry->setText(Localized(m_isAutoRefresh ? QStringLiteral("stopautorefresh")
                                                         : QStringLiteral("autorefresh")));
        }
}

// Fills the two menus that the main menu bar shows for this tab. They get no parent, so the
// destructor deletes them.
void ServerMonitor::buildMainMenus()
{
    m_fileMenu = new QMenu(Localized(QStringLiteral("file")));
    m_fileMenu->setObjectName(QStringLiteral("serverMonitorFileMenu"));
    addMenuItem(m_fileMenu, "endprocess", "EndProcess:", &ServerMonitor::EndProcessButton);
    addMenuItem(m_fileMenu, "autorefresh", "AutoRefresh:", &ServerMonitor::AutoRefreshButton);
    addMenuItem(m_fileMenu, "refreshrate", "SetRefreshRate:", &ServerMonitor::SetRefreshRate);
    addMenuItem(m_fileMenu, "refresh", "Refresh:", &ServerMonitor::RefreshButton);
    m_fileMenu->addSeparator();
    addMenuItem(m_fileMenu, "close", "CloseButton:", &ServerMonitor::CloseButton);
    connect(m_fileMenu, &QMenu::aboutToShow, this, [this] { validateMenu(m_fileMenu); });

    m_editMenu = new QMenu(Localized(QStringLiteral("edit")));
    m_editMenu->setObjectName(QStringLiteral("serverMonitorEditMenu"));
    addMenuItem(m_editMenu, "find", "Find:", &ServerMonitor::FindCommand);
    addMenuItem(m_editMenu, "findnext", "FindNext:", &ServerMonitor::FindNextCommand);
    addMenuItem(m_editMenu, "findprevious", "FindPrevious:", &ServerMonitor::FindPreviousCommand);
    m_editMenu->addSeparator();
    addMenuItem(m_editMenu, "alwaysontop", "AlwaysOnTop:", &ServerMonitor::AlwaysOnTop);
    addMenuItem(m_editMenu, "cancelalwaysontop", "CancelAlwaysOnTop:", &ServerMonitor::CancelAlwaysOnTop);
    addMenuItem(m_editMenu, "cancelallalwaysontop",
                "CancelAllAlwaysOnTop:", &ServerMonitor::CancelAllAlwaysOnTop);
    m_editMenu->addSeparator();
    // A header click only chooses its column: the sort commands sit here and in the grid's menu.
    addMenuItem(m_editMenu, "ascendingorder", "Ascending:", &ServerMonitor::Ascending);
    addMenuItem(m_editMenu, "descendingorder", "Descending:", &ServerMonitor::Descending);
    addMenuItem(m_editMenu, "removesorting", "RemoveSorting:", &ServerMonitor::RemoveSorting);
    addMenuItem(m_editMenu, "customsort", "CustomSort:", &ServerMonitor::CustomSort);
    m_editMenu->addSeparator();
    addMenuItem(m_editMenu, "selectall", "SelectAll:", &ServerMonitor::SelectAll);
    addMenuItem(m_editMenu, "deselectall", "DeselectAll:", &ServerMonitor::DeselectAll);
    connect(m_editMenu, &QMenu::aboutToShow, this, [this] { validateMenu(m_editMenu); });
}

// Builds a new toolbar from the user's saved arrangement, limited by what the page and server type
// allow, and swaps it for the old one. It runs again whenever setBottomBarItemsAction does, so a
// pointer from toolbar() must be fetched anew afterwards.
void ServerMonitor::SetupToolbar()
{
    using namespace ServerMonitorToolbar;
    const QString identifier = QString::fromLatin1(kIdentifier);
    const QStringList shown = TableToolbarItems(
        GetUserDefaultValue(1, QStringLiteral("NSToolbar Configuration %1").arg(identifier)),
        AllowedItems(m_listtype, m_serverType), DefaultItems(m_listtype, m_serverType));
    // The keys are the item identifiers used in the toolbar configuration. An item that can be
    // shown needs an entry here to have a slot to call.
    const QHash<QString, void (ServerMonitor::*)()> actions = {
        {QStringLiteral("ProcessList"), &ServerMonitor::ProcessListButton},
        {QStringLiteral("Variables"), &ServerMonitor::VariablesButton},
        {QStringLiteral("Status"), &ServerMonitor::StatusButton},
        {QStringLiteral("EndProcess"), &ServerMonitor::EndProcessButton},
        {QStringLiteral("AutoRefresh"), &ServerMonitor::AutoRefreshButton},
        {QStringLiteral("Refresh"), &ServerMonitor::RefreshButton},
        {QStringLiteral("sort-custom"), &ServerMonitor::CustomSort},
    };
    auto *toolbar = new QToolBar;
    toolbar->setObjectName(identifier);
    toolbar->setProperty("selectedItemIdentifier", SelectedItem(m_listtype));
    for (const QString &name : shown) {
        if (name == QLatin1String("separator")) {
            toolbar->addSeparator();
            continue;
        }
        if (name == QLatin1String("flexible-space")) {
            AddToolbarSpace(toolbar, true);
            continue;
        }
        // A name in the saved arrangement that matches no known item is passed over.
        const Item *item = FindItem(name);
        if (!item)
            continue;
        // The label depends on whether the timer is running at this moment, so the timer has to be
        // started or stopped before the toolbar is rebuilt.
        QAction *action = toolbar->addAction(ObjectImage(QString::fromLatin1(item->image)),
                                             Localized(LabelKey(*item, isTimerRunning())));
        // setWorking finds the actions to grey by this name.
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, actions.value(name));
    }
    // The member points to the new toolbar before the old one is deleted, so it does not refer to
    // a deleted object in between. On the first call the old pointer is null.
    QToolBar *old = m_toolbar;
    m_toolbar = toolbar;
    delete old;
}

void ServerMonitor::PreferencesObjectListFontDidChange()
{
    // Rows are a line of the list font with the cell spacing above and below.
    const QFont font = Preferences::getSyntaxObjectListFont(GetPreferencesDictionary());
    // A line height of 16 gives rows of 16 + 2 * 2 = 20 pixels. A fractional height is cut off, so
    // 16.8 also gives 20.
    const int rowHeight = static_cast<int>(DefaultLineHeightForFont(font)) + 2 * 2;
    m_serverConnectionTree->setFont(font);
    // The tree has no setting for a default row height, so a style sheet sets it. The grid gets
    // the same number through its vertical header, which works although that header is hidden.
    m_serverConnectionTree->setStyleSheet(
        QStringLiteral("QTreeView { background: #e6e6e6; } QTreeView::item { height: %1px; }")
            .arg(rowHeight));
    m_serverConnectionTree->doItemsLayout();
    m_dbgrid->setFont(font);
    m_dbgrid->verticalHeader()->setDefaultSectionSize(rowHeight);
    m_dbgrid->viewport()->update();
}

// Creates the bar on the first call and returns the same widget afterwards.
QWidget *ServerMonitor::bottomBarView()
{
    if (m_bottomBarView)
        return m_bottomBarView;
    // Called for its effect: the buttons below lead to slots that use the grid model and the find
    // bar, which loadView creates.
    view();
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("bottomBarView"));
    m_processListButton = BarButton(bar, "processListButton", Localized(QStringLiteral("processlist")));
    m_variablesButton = BarButton(bar, "variablesButton", Localized(QStringLiteral("variables")));
    m_statusButton = BarButton(bar, "statusButton", Localized(QStringLiteral("status")));
    m_endProcessButton = BarButton(bar, "endProcessButton", Localized(QStringLiteral("endprocess")));
    m_autoRefreshButton = BarButton(bar, "autoRefreshButton", Localized(QStringLiteral("autorefresh")));
    // Start and stop are two buttons on the same slot, which flips the setting.
    // setBottomBarItemsAction shows the one that applies.
    m_stopAutoRefreshButton =
        BarButton(bar, "stopAutoRefreshButton", Localized(QStringLiteral("stopautorefresh")));
    m_refreshButton = BarButton(bar, "refreshButton", Localized(QStringLiteral("refresh")));
    m_customSortButton = BarButton(bar, "customSortButton", Localized(QStringLiteral("customsort")));
    // setChecked has no effect on a button that is not checkable, and the checked state is what
    // marks the open page.
    for (QPushButton *page : {m_processListButton, m_variablesButton, m_statusButton})
        page->setCheckable(true);
    connect(m_processListButton, &QPushButton::clicked, this, &ServerMonitor::ProcessListButton);
    connect(m_variablesButton, &QPushButton::clicked, this, &ServerMonitor::VariablesButton);
    connect(m_statusButton, &QPushButton::clicked, this, &ServerMonitor::StatusButton);
    connect(m_endProcessButton, &QPushButton::clicked, this, &ServerMonitor::EndProcessButton);
    connect(m_autoRefreshButton, &QPushButton::clicked, this, &ServerMonitor::AutoRefreshButton);
    connect(m_stopAutoRefreshButton, &QPushButton::clicked, this, &ServerMonitor::AutoRefreshButton);
    connect(m_refreshButton, &QPushButton::clicked, this, &ServerMonitor::RefreshButton);
    connect(m_customSortButton, &QPushButton::clicked, this, &ServerMonitor::CustomSort);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 0, 4, 0);
    for (QPushButton *button : {m_processListButton, m_variablesButton, m_statusButton, m_endProcessButton,
                                m_autoRefreshButton, m_stopAutoRefreshButton, m_refreshButton})
        layout->addWidget(button);
    layout->addStretch(1);
    layout->addWidget(m_customSortButton);
    // Has to be stored before the next call, which returns early while this member is null and
    // would leave the buttons in their initial state.
    m_bottomBarView = bar;
    setBottomBarItemsAction();
    return bar;
}

// Readies the monitor before it is put into a tab: the view first, then the title, the connections
// and the status line, which counts the selected connections.
void ServerMonitor::PrepareShow()
{
    view();
    SetupTitle();
    GetConnections(true);
    // The tab shows this monitor's own line from the start; a window without one would keep the
    // text of whatever tab it showed before until the first page is in.
    setupStatusBar();
}

void ServerMonitor::SetupTitle()
{
    emit tabTitleChanged();
    emit tabIconChanged();
}

bool ServerMonitor::eventFilter(QObject *watched, QEvent *event)
{
    // While the mouse is over the header of the process list, the status line shows the sort order
    // instead of the process count. The event itself is passed on.
    if (m_dbgrid && watched == m_dbgrid->horizontalHeader() && m_listtype == kProcessList &&
        (event->type() == QEvent::Enter || event->type() == QEvent::Leave))
        setShowSortSeq(event->type() == QEvent::Enter);
    if (m_dbgrid && watched == m_dbgrid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            DeleteRow();
            // Returning true swallows the key, so the grid does not handle Delete or Backspace as
            // well.
            return true;
        }
    }
    return KRVViewController::eventFilter(watched, event);
}

bool ServerMonitor::isTimerRunning() const
{
    return m_timer && m_timer->isActive();
}

void ServerMonitor::startTimer()
{
    // A running timer is left alone and keeps its old interval, so a new rate takes effect after a
    // stop and a start. The rate is in seconds: 5 becomes 5000 milliseconds.
    if (!isTimerRunning())
        m_timer->start(m_autoRefreshRate * 1000);
}

void ServerMonitor::stopTimer()
{
    m_timer->stop();
}

int ServerMonitor::numOfServerSelected() const
{
    return static_cast<int>(std::count_if(m_sourceconnections.begin(), m_sourceconnections.end(),
                                          [](const SourceConnection &source) { return source.selected; }));
}

void ServerMonitor::setShowSortSeq(bool shown)
{
    m_showSortSeq = shown;
    setupStatusBar();
}

// Puts the line together from the number of selected servers, the process page's details and one
// note for each refused connection. It reads members and stores nothing but the text, so it can be
// called after any change of state.
void ServerMonitor::setupStatusBar()
{
    const int selected = numOfServerSelected();
    QString status = LocalizedWithArguments(selected == 1 ? QStringLiteral("serverselected")
                                                          : QStringLiteral("serversselected"),
                                            {QString::number(selected)});
    if (m_listtype == kProcessList) {
        status += QStringLiteral(", ");
        // With the mouse on the header the sort keys are shown, or the note that the default order
        // applies. Otherwise come the number of processes and the auto-refresh rate.
        if (m_showSortSeq) {
            status += m_plSortDescriptor.isEmpty()
                          ? Localized(QStringLiteral("defaultsorting"))
                          : QStringLiteral("%1: %2").arg(Localized(QStringLiteral("sortingseq")),
                                                         seqPlSortDescriptor());
        } else {
            const int rows = static_cast<int>(m_rows.size());
            status += LocalizedWithArguments(rows == 1 ? QStringLiteral("numofprocess")
                                                       : QStringLiteral("numofprocesses"),
                                             {QString::number(rows)});
            status += QStringLiteral(", ");
            // Follows the timer and not the setting, so auto-refresh that is switched on but not
            // running shows as off.
            status += isTimerRunning() ? QStringLiteral("%1 %2")
                                             .arg(Localized(QStringLiteral("autorefreshrate")))
                                             .arg(m_autoRefreshRate)
                                       : Localized(QStringLiteral("noautorefresh"));
        }
    }
    // Why a checked connection shows nothing: the server's answer, or the rights it lacks on the views
    // the page reads.
    static const char *const kNoRightsKeys[] = {"monitornorights", "monitornorightsvariables",
                                                "monitornorightsstatus"};
    // The page number is the index into the table above, so the keys must stay in page order.
    // Clamping to 0..2 keeps an unexpected page number inside the table.
    const QString noRights = QLatin1String(kNoRightsKeys[std::clamp(m_listtype, 0, 2)]);
    for (const ServerMonitorFetch::ConnectFailure &refused : m_refused) {
        // ORA-00942 says that a table or view does not exist, which Oracle also reports when the
        // user may not see it; ORA-01031 means insufficient privileges. Both are therefore shown
        // as missing rights.
        const bool rights = refused.message.startsWith(QLatin1String("ORA-00942")) ||
                            refused.message.startsWith(QLatin1String("ORA-01031"));
        // The error code is enough for missing rights; the whole text would push the rest off the bar.
        const QString line = refused.message.section(QLatin1Char('\n'), 0, 0);
        // For missing rights the text is cut at the first colon, so "ORA-00942: table or view does
        // not exist" becomes "ORA-00942". Other refusals show the first line of the message.
        status +=
            QStringLiteral(" \u2014 ") +
            (rights ? LocalizedWithArguments(noRights, {refused.name, line.section(QLatin1Char(':'), 0, 0)})
                    : LocalizedWithArguments(QStringLiteral("monitorrefused"), {refused.name, line}));
    }
    // The signal goes out when the text differs, so a timed refresh that changes nothing does not
    // make listeners redraw.
    if (status != m_statusString) {
        m_statusString = status;
        emit statusStringChanged();
    }
}

// Greys or restores the controls that would start another statement. Auto-refresh and custom sort
// are left out and stay usable. The buttons are null until bottomBarView has run, hence the test
// in the loop.
void ServerMonitor::setWorking(bool working)
{
    // Page, end-process and refresh buttons are greyed while statements run.
    for (QPushButton *button :
         {m_processListButton, m_variablesButton, m_statusButton, m_endProcessButton, m_refreshButton})
        if (button)
            button->setEnabled(!working);
    // These are the toolbar's counterparts of the buttons above, matched by object name, so the
    // two lists have to be kept in step.
    static const QStringList workingItems{QStringLiteral("ProcessList"), QStringLiteral("Variables"),
                                          QStringLiteral("Status"), QStringLiteral("EndProcess"),
                                          QStringLiteral("Refresh")};
    if (m_toolbar)
        for (QAction *action : m_toolbar->actions())
            if (workingItems.contains(action->objectName()))
                action->setEnabled(!working);
}

// Brings the toolbar and the bottom bar in line with the page and the auto-refresh setting. The
// toolbar is rebuilt even when the bottom bar does not exist yet.
void ServerMonitor::setBottomBarItemsAction()
{
    // The bar is built anew after every update, which gives the working items back.
    SetupToolbar();
    if (!m_bottomBarView)
        return;
    setWorking(false);
    // A click toggles a checkable button by itself, so clicking the open page's button would
    // uncheck it. Setting all three from m_listtype puts that right.
    m_processListButton->setChecked(m_listtype == kProcessList);
    m_variablesButton->setChecked(m_listtype == kVariables);
    m_statusButton->setChecked(m_listtype == kStatus);
    const bool processPage = m_listtype == kProcessList;
    m_endProcessButton->setVisible(processPage);
    // On the process page exactly one of the two auto-refresh buttons is visible; on the other
    // pages both are hidden.
    m_autoRefreshButton->setVisible(processPage && !m_isAutoRefresh);
    m_stopAutoRefreshButton->setVisible(processPage && m_isAutoRefresh);
    m_customSortButton->setVisible(processPage);
    // Server type 5 offers the process page alone.
    m_variablesButton->setVisible(m_serverType != kServerTypeSQLServer);
    m_statusButton->setVisible(m_serverType != kServerTypeSQLServer);
}

// Opens the process page, or reads it again if it is already open. In that case the old rows stay
// visible until new ones arrive.
void ServerMonitor::ProcessListButton()
{
    setWorking(true);
    // The comparison needs the previous page, so m_listtype is assigned after it. Rows of another
    // page have different columns and are removed at once.
    if (m_listtype != kProcessList) {
        m_rows.clear();
        m_gridModel->clearRows();
        m_columnsDrawn = false;
    }
    m_listtype = kProcessList;
    // The other pages stop the timer but keep the setting, so auto-refresh picks up again on
    // return. The find bar is hidden because Find is refused here while the list refreshes itself.
    if (!isTimerRunning() && m_isAutoRefresh) {
        m_searchBar->HideSearchBar();
        startTimer();
    }
    ProcessList(true);
}

void ServerMonitor::VariablesButton()
{
    showVariablesPage(kVariables);
}

void ServerMonitor::StatusButton()
{
    showVariablesPage(kStatus);
}

// Shared by the variables and status pages, which differ in the page number alone. Choosing the
// page that is already open keeps its rows while it is read again.
void ServerMonitor::showVariablesPage(int page)
{
    setWorking(true);
    if (m_listtype != page) {
        m_gridModel->clearRows();
        m_columnsDrawn = false;
    }
    m_listtype = page;
    // The sort keys belong to the process list, so they are dropped here and returning to that
    // page starts without them.
    m_plSortDescriptor.clear();
    showSortIndicator();
    // Stops the ticking but leaves m_isAutoRefresh as it is, which lets ProcessListButton resume
    // later.
    stopTimer();
    VariablesList(true);
}

void ServerMonitor::RefreshButton()
{
    if (m_listtype == kProcessList)
        RefreshProcessList();
    else
        RefreshVariablesList();
}

void ServerMonitor::AutoRefreshButton()
{
    // The setting is flipped first, then the timer follows it, and the controls come last because
    // the toolbar label and the status text both ask whether the timer is running.
    m_isAutoRefresh = !m_isAutoRefresh;
    if (!m_isAutoRefresh) {
        stopTimer();
    } else {
        m_searchBar->HideSearchBar();
        startTimer();
    }
    setBottomBarItemsAction();
    setupStatusBar();
}

void ServerMonitor::SetRefreshRate()
{
    if (m_listtype != kProcessList)
        return;
    // Asks again after an unusable answer and ends with a valid rate or a cancel. Cancelling
    // leaves the old rate in place.
    for (;;) {
        const std::optional<QString> answer =
            InputBox(Localized(QStringLiteral("autorefresh")),
                     QStringLiteral("%1:").arg(Localized(QStringLiteral("refreshrate"))),
                     QString::number(m_autoRefreshRate));
        if (!answer)
            return;
        // A result of 0 or less counts as unusable input, so the stored rate stays positive when
        // it is set here.
        const int rate = ServerMonitorSettings::ParseRefreshRate(*answer);
        if (rate > 0) {
            m_autoRefreshRate = rate;
            break;
        }
        RunAlert(QMessageBox::Warning, Localized(QStringLiteral("error")), Localized(QStringLiteral("error")),
                 QString(), {{Localized(QStringLiteral("ok")), QMessageBox::AcceptRole}});
    }
    // The timer is stopped first because startTimer ignores one that is already running. If it is
    // not running, the new rate waits for the next start.
    if (isTimerRunning() && m_isAutoRefresh) {
        stopTimer();
        startTimer();
        setupStatusBar();
    }
}

void ServerMonitor::FindCommand()
{
    // The check is repeated here because the command can also be called without going through a
    // menu entry.
    if (validateAction(QStringLiteral("Find:")))
        m_searchBar->ShowSearchBar();
}

void ServerMonitor::FindNextCommand()
{
    if (validateAction(QStringLiteral("FindNext:")))
        m_searchBar->FindNext();
}

void ServerMonitor::FindPreviousCommand()
{
    if (validateAction(QStringLiteral("FindPrevious:")))
        m_searchBar->FindPrevious();
}

// Decides by command name whether a command may run in the present state. Menus use it to grey
// entries and the commands use it as a guard. A name that no case covers, such as "Refresh:" or
// "CloseButton:", is permitted.
bool ServerMonitor::validateAction(const QString &action) const
{
    const bool processPage = m_listtype == kProcessList;
    static const QStringList processOnly{
        QStringLiteral("EndProcess:"),           QStringLiteral("SetRefreshRate:"),
        QStringLiteral("CancelAllAlwaysOnTop:"), QStringLiteral("RemoveSorting:"),
        QStringLiteral("CustomSort:"),           QStringLiteral("AutoRefresh:")};
    if (processOnly.contains(action))
        return processPage;
    // Pinning and unpinning work on selected processes, so at least one has to be selected.
    if (action == QLatin1String("AlwaysOnTop:") || action == QLatin1String("CancelAlwaysOnTop:"))
        return processPage && !selectedProcessRows().isEmpty();
    // Matches what sortSelectedColumns needs: a fully selected column or a valid current cell. The
    // grid pointer is tested because it may not exist before the view is loaded.
    if (action == QLatin1String("Ascending:") || action == QLatin1String("Descending:"))
        return processPage && m_dbgrid &&
               (m_dbgrid->currentIndex().isValid() ||
                !m_dbgrid->selectionModel()->selectedColumns().isEmpty());
    // Find is refused on the process page while auto-refresh is on, since each refresh may move or
    // remove the matches. On the variables page the same setting does not matter.
    if (action == QLatin1String("Find:") || action == QLatin1String("FindNext:") ||
        action == QLatin1String("FindPrevious:"))
        return !processPage || !m_isAutoRefresh;
    return true;
}

void ServerMonitor::writeSettings()
{
    // The check boxes are saved before m_settings is written out below, so that their state is
    // part of this save.
    saveCheckBoxes();
    m_settings.fieldwidth = m_fieldwidth;
    m_settings.isAutoRefresh = m_isAutoRefresh;
    m_settings.autoRefreshRate = m_autoRefreshRate;
    // Write starts from the map stored at this moment, not from the one read in the constructor,
    // and the result replaces it for this server type.
    SetServerMonitorSettingsByServerType(
        m_serverType,
        ServerMonitorSettings::Write(GetServerMonitorSettingsByServerType(m_serverType).toMap(), m_settings));
    SynchronizeSettings();
}

void ServerMonitor::tabWillClose()
{
    // The first call does the work and sets the flag, so a repeated close does not write the
    // settings or stop the queries again.
    if (m_windowWillClose)
        return;
    // Late results are dropped; a statement that hangs is broken off, never waited for.
    m_windowWillClose = true;
    // Results are disowned before the queries are stopped, so that the outcome of a broken-off
    // statement is not treated as a normal answer.
    m_generation.dropAll();
    stopTimer();
    writeSettings();
    // Connections that were not created or are not connected have no statement to stop and are
    // skipped.
    for (const SourceConnection &source : m_sourceconnections)
        if (source.mySQLConnection && source.mySQLConnection->isConnected())
            source.mySQLConnection->stopQuery();
}

// Registers the function that opens the monitor; nothing is created until it is called. It keeps
// to one monitor by looking through the open tabs before making a new one.
void InstallServerMonitor()
{
    SetServerMonitorOpener([] {
        // The open monitor comes to the front; otherwise a new one opens on the process page.
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (qobject_cast<ServerMonitor *>(item->identifier())) {
                // The tab item does not tell which window holds it, so the tab views are searched
                // for the one containing it. That window is then raised and activated.
                for (TabControlView *view : TabControlViewManager::sharedInstance()->tabControlViews())
                    if (view->tabView() && view->tabView()->indexOfTabViewItem(item) >= 0) {
                        view->tabView()->selectTabViewItem(item);
                        if (QWidget *window = view->window()) {
                            window->raise();
                            window->activateWindow();
                        }
                    }
                return true;
            }
        // The order matters: PrepareShow loads the view and its title before the tab is added, and
        // ProcessListButton comes last because it uses the grid model and find bar created there.
        auto *monitor = new ServerMonitor(GetServerTypeForCurrentApp());
        monitor->PrepareShow();
        TabControlViewManager::sharedInstance()->addTabByViewController(monitor);
        monitor->ProcessListButton();
        return true;
    });
}
