#pragma once

// The one controller of the application and of its main window: it owns the window (mainsheet),
// the connection tree and the object list, the connection lists, and is the object through which
// other windows reach the current selection.
//
// Files: KorvaneMain.cpp (life cycle, shared instance, accessors), KorvaneMain+Awake.cpp (building
// the window, in the order of its steps, through window/MainWindowAssembly.h),
// KorvaneMain+Window.cpp (panes, status bar, closing and quitting), KorvaneMain+Tree.cpp (the
// connection tree and opening connections), KorvaneMain+Services.cpp (what the program installs in
// its layers' hooks).
//
// Its state lives in owned parts: window/ (the window class, its construction, outlets, switches
// and panels), commands/ (the menu bar's outlets), MainToolbar.h (the toolbar), SelectionOpeners.h
// (what the commands open for the selection), ObjectListController.h (the object list's wiring,
// reload and bottom bar), objectlist/ (the list's view state and order), connectiontree/ (when the
// tree's selection switches the list) and cloud/ (the activity panel and its answers, and the
// connection operations), KorvaneMain+Refresh.h (tree rows, kinds, queries, and the refresh notices
// it observes), KorvaneMain+KindButtons.h (the kind buttons and the bottom bar) and
// KorvaneMain+Selection.h (the selected objects and lookups). Whole categories of its methods live
// in parts it derives from, each declared in its KorvaneMain+Category.h: cloud (projects, account
// and sync events), connections, security actions and the object list (its contents, columns and
// sorting). The commands that keep no state of their own are free functions over it:
// MainActions.h (connection dialog, Oracle kinds), OpenActions.h (data, designers, wizards) and
// EntityActions.h (delete, drop, duplicate and dump by kind).
//
// The categories and the parts reach the controller through its public accessors only (none is a
// friend): the object list's controller is handed its view state, the selection the views and
// models it reads (it does not reach the controller), and the window's assembly the members it fills
// and the steps only it runs. The folders above the main window reach it through
// MainWindowServices.h and its +Menus, +Refresh and +Controller parts, which it answers through
// services() (its header includes none of them, so an edit of one rebuilds only its callers).

#include "cloud/QCXActivityTableViewController.h"
#include "cloud/QCXCenter.h"
#include "mainwindow/ChromeRules.h"
#include "mainwindow/KorvaneApp.h"
#include "mainwindow/KorvaneMain+Cloud.h"
#include "mainwindow/KorvaneMain+Connections.h"
#include "mainwindow/KorvaneMain+KindButtons.h"
#include "mainwindow/KorvaneMain+ObjectList.h"
#include "mainwindow/KorvaneMain+Refresh.h"
#include "mainwindow/KorvaneMain+SecurityAction.h"
#include "mainwindow/KorvaneMain+Selection.h"
#include "mainwindow/MainToolbar.h"
#include "mainwindow/ObjectListController.h"
#include "mainwindow/SelectionOpeners.h"
#include "mainwindow/cloud/CloudSyncEvents.h"
#include "mainwindow/cloud/MainWindowCloudState.h"
#include "mainwindow/commands/MainMenuOutlets.h"
#include "mainwindow/connectiontree/ConnectionTreeSelectionState.h"
#include "mainwindow/objectlist/ObjectListRules.h"
#include "mainwindow/objectlist/ObjectListViewState.h"
#include "mainwindow/window/KorvaneMainWindow.h"
#include "mainwindow/window/MainWindowAssembly.h"
#include "mainwindow/window/MainWindowOutlets.h"
#include "mainwindow/window/MainWindowState.h"
#include "ui/tabs/KorvaneMainMenuSource.h"
#include "ui/tabs/KorvaneMainTabViewItem.h"
#include "ui/tabs/TabControlEnclosingWindow.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabMainController.h"

#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class AdditionalRectOfDividerSplitView;
class ColorOutlineView;
class ConnectionInformationView;
class InformationView;
class KRVTabViewItem;
class MainMenuBar;
class ConnectionOutlineView;
class ConnectionTreeDataSource;
class ConnectionTreeModel;
class ConnectionTreeSearch;
class ConnectionTreeDragDrop;
class KRVColorView;
class KorvaneMain;
class KorvaneMainIcons;
class KorvaneMainServices;
class KorvaneMainResources;
class MainWindowServices;
class MainConnectionTreeSetting;
class MyColorPickerView;
class MySQLPreferences;
class ObjectListModel;
class QAction;
class QMenu;
class QLineEdit;
class QToolBar;
struct ConnectionInformationFacts;
struct ConnectionTreeItem;

class KorvaneMain : public QObject,
                    public KorvaneMainTabOwner,
                    public TabMainController,
                    public KorvaneMainMenuSource,
                    public KorvaneMainCloud,
                    public KorvaneMainConnections,
                    public KorvaneMainSecurityActions,
                    public KorvaneMainObjectList,
                    private MainWindowConstructionSteps,
                    private KorvaneMainRefreshHost
{
    Q_OBJECT
    Q_PROPERTY(QString statusString READ statusString WRITE setStatusString NOTIFY statusStringChanged)
public:
    static QString applicationName(); // KORVANE_App_Name

    // init: the update check interval, the SSH tunnel library and the refresh observers.
    explicit KorvaneMain(QObject *parent = nullptr);
    // A controller for runs without a user interface: connections loaded, no window.
    static std::unique_ptr<KorvaneMain> initWithoutGUI();
    ~KorvaneMain() override;

    // Builds the main window in the order of its steps and shows it.
    void awakeFromNib();

    KorvaneMainWindow *mainWindow() const { return m_window.mainsheet; }
    TabControlView *mainTabControlView() const { return m_window._mainTabControlView; }

    // TabMainController
    QObject *controllerObject() override { return this; }
    QWidget *window() override { return m_window.mainsheet; }
    QString windowTitle() const override { return m_windowTitle; }
    void setMainMenuSource(QObject *source) override { m_menus._mainMenuSource = source; }
    void refreshMainMenu() override;
    QAbstractButton *homeButton() override;
    void CloseDatabase(TAdmObjectSpace *objectSpace) override;
    // A new unnamed query for the selected object space or connection; from a tab window's add
    // button the tab joins that window.
    void NewQuery(TabControlView *strip) override;
    void requestQuit() override { terminate(); }
    void finishFileMenu(QMenu *menu) override;
    bool doesKorvaneMainWithoutGUI() const { return m_state.m_doesKorvaneMainWithoutGUI; }
    ConnectionOutlineView *connectionTree() const { return m_window.connectiontree; }
    ConnectionTreeModel *connectionTreeModel() const { return m_treeModel; }
    // When the tree's selection switches the object list.
    ConnectionTreeSelectionState &treeSelection() { return m_treeSelection; }
    ConnectionTreeDataSource &treeDataSource() { return *m_dataSource; }
    // Null until the window is built.
    const ConnectionTreeDataSource *dataSource() const { return m_dataSource.get(); }
    ColorOutlineView *majoroutlineview() const;
    KorvaneMainTabViewItem *mainTab() const { return m_mainTab; }
    KRVColorView *activityLogView() const { return m_window.activitylogview; }
    KorvaneMainResources *resources() const { return m_resources; }
    const KorvaneMainIcons *icons() const;
    // What the windows above ask of it (MainWindowServices*.h), handed on to its methods.
    MainWindowServices &services() const;
    AdditionalRectOfDividerSplitView *splitView() const { return m_window.splitview; }
    bool isSSHMgrInitializer() const { return m_state.m_isSSHMgrInitializer; }
    bool connectionTreeIsShown() const { return m_state.m_connectionTreeIsShown; }
    bool tempDisableJumpingToMainTab() const { return m_state.m_tempDisableJumpingToMainTab; }
    bool activityLogViewIsShown() const { return m_state.m_activityLogViewIsShown; }
    // Quit has closed the window: its close event then needs no question.
    bool hasClosed() const { return m_state.m_closed; }
    void setActivityLogViewShown(bool shown) { m_state.m_activityLogViewIsShown = shown; }
    MySQLPreferences *preferences() const { return mypreferences.get(); }
    int connectionTreeWidth() const;
    QWidget *maincustomview() const { return m_window.maincustomview; }
    void focusMaincustomview();
    QLineEdit *searchField() const { return m_window.searchField; }
    void removeMainTab() { m_mainTab = nullptr; }
    void windowDidExitFullScreen() {}
    void showMainSheet();

    // KorvaneMainTabOwner
    int selectedType() const override { return m_objectList.selectedType; }
    int selectedServerType() const override;
    QString statusString() const override { return m_statusString; }
    void setStatusString(const QString &status);
    void ObjectLeftSegmentedControlAction(QObject *sender) override;
    void ObjectRightSegmentedControlAction(QObject *sender) override;
    void ObjectRefreshSegmentedControlAction(QObject *sender) override;
    void ToggleObjectInformation(QObject *sender) override;
    void controlTextDidChange(const QString &name, QLineEdit *field) override;

    // Preferences, menus, status bar
    void LoadPreferences();
    void SetupMainMenu();
    void setupStatusBar(QObject *sender);
    void showStatusBar(bool show);

    // Status bar indicators (KorvaneMain+Chrome.cpp). The activity indicator may be started and
    // ended from any thread; it spins until the last action that started it has ended.
    void showStatusBarIndicator(bool show, const QString &actionName);
    QStringList statusBarIndicatorCallers() const { return m_indicatorCallers.callers(); }
    void startCloudProgressIndicator();
    void stopCloudProgressIndicator();
    void setMaintenanceImageViewHidden(bool hidden);
    void projectMemberProperties();

    // Layout and launch (KorvaneMain+Chrome.cpp)
    void positionSplitViewSubViews();
    void applicationDidFinishLaunching();
    void AutoConnect();
    // The scripting finder: the first connection of exactly that name.
    TAdmServerPtr valueInServersWithName(const QString &name) const;

    // The main menu bar (KorvaneMain+Menus.cpp): every tab window shows these entries in a bar of
    // its own.
    MainMenuBar *mainMenuBar() const { return m_menus.m_mainMenuBar; }
    QMenu *defaultEditMenu() const { return m_menus.m_defaultEditMenu; }
    QAction *qcxMenuItem() const { return m_menus.m_qcxMenuItem; }
    void SetupFileMenuTo(QMenu *menu);
    void SetupFileMenuDefault() { SetupFileMenuTo(nullptr); }
    void SetupFileMenu();
    void setupEditMenu(QMenu *menu);
    void setupOtherMenus(const QList<QMenu *> &menus);
    void SetupExtraEditMenu(QMenu *menu);
    void SetupDebugMenu(QMenu *menu);
    void SetupFormatMenu(QMenu *menu);
    void updateQCXMenuItem();
    void setSSHTempDisableSetupMenu(bool disable) { m_state.m_SSHTempDisableSetupMenu = disable; }
    // KorvaneMainMenuSource, while the object list tab is in front.
    QMenu *fileMenu() override;
    QMenu *editMenu(bool *appendDefaultItems) override;

    // Toolbar (MainToolbar.h).
    MainToolbar &mainToolbar() { return m_toolbar; }
    void SetupToolbar() { SetupToolbar(true, false); }
    void SetupToolbar(bool rebuild, bool force) { m_toolbar.SetupToolbar(rebuild, force); }
    QToolBar *toolbar() const { return m_toolbar.outlets().m_toolbar; }
    void setupToolbarOthersItem(QAction *item) { m_toolbar.setupToolbarOthersItem(item); }
    void setupToolbarSecurityItem(QAction *item) { m_toolbar.setupToolbarSecurityItem(item); }
    void setUpToolbarLoginItem(QAction *item) { m_toolbar.setUpToolbarLoginItem(item); }
    bool containsToolbarItem(int tag) const { return m_toolbar.containsToolbarItem(tag); }
    QList<QAction *> toolBarItemList() const { return m_toolbar.outlets().m_toolBarItemList; }
    // Enabled states of the main window's own menu items; the second sets them for a whole menu.
    bool validateMenuItem(QAction *item) const;
    void validateMenuItems(QMenu *menu) const;
    // "Close all connections" of the connection menus is there only while signed in.
    void setCloseAllConnectionsItemHidden(bool hidden);

    // Projects and application actions (the rest in KorvaneMain+Cloud.h)
    void ProjectMemberProperties(QObject *) { projectMemberProperties(); }
    bool isShowingStatusBar() const override;
    void showHideConnectionTree(bool show, double duration) override;

    QRect GetMainRect() const;

    void TableButton();

    // Models are not copied or moved in this build.
    void action_copyModelTo(QObject *) {}
    void action_moveModelTo(QObject *) {}
    void CloseConnection(TAdmServer *server) override;
    void renameMajorOutlineView();

    // Closing and quitting
    bool closeKorvane();
    void windowWillClose();
    void applicationWillTerminate();
    // Quit: asks closeKorvane, then closes the window and ends the run loop.
    void terminate();
    bool applicationShouldTerminate();

    // Action tags (KorvaneMain+Dispatch.cpp): the tag's action; NO when the tag names none, or an
    // action this program does not have. A double click on a listed object sends its kind's tag.
    bool PerformMajorAction(int tag, QObject *sender);
    bool PerformNamedAction(const QString &action, QObject *sender);
    // The action is one of the window's own commands (run or not, it said what it needed to).
    static bool HasNamedCommand(const QString &action);
    void DoubleClickMajorView(ColorOutlineView *view);

    bool isSenderOnCloud() const { return false; }
    QString _getNewCategoryNameInObject(const TAdmObjectPtr &, int, int) const { return QString(); }

    // The host-key question of the SSH tunnels: list holds the message; a second entry 1 (yes) or 0
    // is appended.
    void sshAlertOnMainThread(QVariantList &list);
    // Help menu: the web address under a localisation key (http and https only), the licence file.
    void openHelpLink(const QString &key);
    void LicenseAgreement();

    // Connection colours (KorvaneMain+Colour.cpp).
    void setSelectedServerColor(const QColor &color);
    QColor connectionColorForRow(int row) const;
    MyColorPickerView *colorPicker();
    void colorPickerViewDidSelectOtherColor();
    void changeColor(const QColor &color);
    // Answers whether the settings file took the order.
    bool SaveServerOrder();
    // The connections by name, then by server type, in that order from now on.
    void UseDefaultSorting(QObject *sender);
    // The tree's index of a row already listed (KorvaneMain+DragAndDrop.cpp).
    QModelIndex treeIndexOf(const ConnectionTreeItem &item) const;
    // A file handed to the program (KorvaneMain+OpenFile.cpp); a shortcut answers the object it
    // opened.
    bool openFile(const QString &path);
    // What a second start hands over: its files, or none, which brings the window to the front.
    void openHandedFiles(const QStringList &files);
    // The window, minimised or behind others, comes to the front as the key window.
    void applicationShouldHandleReopen();
    TAdmObjectPtr openShortcutFile(const QString &path, int serverType);
    // A handed ".sql" file: asks where it opens, then opens it in an edited query tab. YES when the
    // dialog was cancelled or the tab opened; NO when the chosen database was not found.
    bool openSQLFile(const QString &path);
    bool askAndOpenSQLFile(const QString &path);
    ConnectionTreeDragDrop *dragAndDrop() const { return m_dragDrop.get(); }
    ConnectionTreeSearch *treeSearch() const { return m_treeSearch.get(); }

    // Information panes, the selected tab's status text, fonts and About (KorvaneMain+View.cpp).
    InformationView *objectInformationView() const { return m_window.informationView; }
    ConnectionInformationView *connectionInformationPane() const
    {
        return m_window.connectionInformationView;
    }
    void ToggleConnectionInformation(QObject *sender);
    // After a selection change in the tree or the list: the shown panes follow the focused view.
    void redrawInformationPanes(const ColorOutlineView *changed);
    // The tab whose status text the status bar mirrors; null stops mirroring.
    void setTabStatusOwner(KRVTabViewItem *owner);
    void observeStatusString(QObject *object);
    // The tree's cells, its cloud spinner and maintenance image (made once), then its font.
    void DrawConnectionView();
    void SetupConnectionViewFont();
    void SetupMajorViewFont();
    void PreferencesObjectListFontDidChange();
    void showAboutBox(QObject *sender);
    // For the resources' commands (KorvaneMain+ResourceRows.cpp): the objects of the focused
    // list's selected rows in row order, the redraw of one reloaded object, the missing-window answer.
    QList<TAdmObjectPtr> GetSelectedRowObjects() const;
    void reloadItem(const TAdmObjectPtr &object);
    // After the list was read again: its rows of the same kind and name as those objects become the
    // selection (nothing changes when none is listed).
    void reselectListedObjects(const QList<TAdmObjectPtr> &objects);
    void showWindowNotAvailable() { m_openers.showWindowNotBuilt(); }
    // What the commands open for the selection.
    SelectionOpeners &openers() { return m_openers; }
    // The object list's wiring, reload and bottom bar.
    ObjectListController &listController() { return m_listController; }
    // Reloading the tree and the lists of a kind; the kind buttons and the bottom bar; the selected
    // objects and the lookups of connections and projects.
    KorvaneMainRefresh &refresh() { return m_refresh; }
    KorvaneMainKindButtons &kindButtons() { return m_kindButtons; }
    const KorvaneMainSelection &selection() const { return m_selection; }
    KorvaneMainSelection &selection() { return m_selection; }

    // What the windows above reach through services().
    bool RefreshKind(const QString &action) { return m_refresh.RefreshKind(action); }
    void RefreshTable(QObject *sender) { m_refresh.RefreshTable(sender); }
    void RefreshView(QObject *sender) { m_refresh.RefreshView(sender); }
    void RefreshMaterializedView(QObject *sender) { m_refresh.RefreshMaterializedView(sender); }
    void RefreshQuery(QObject *sender) { m_refresh.RefreshQuery(sender); }
    void RefreshQueryLocal(QObject *sender) { m_refresh.RefreshQueryLocal(sender); }
    void RefreshMajorOutlineView() { KorvaneMainObjectList::RefreshMajorOutlineView(); }
    void reloadConnectionTreeItem(const ConnectionTreeItem *item)
    {
        m_refresh.reloadConnectionTreeItem(item);
    }
    void fetchActivitiesOfSavedQuery(const std::shared_ptr<TAdmQuery> &query)
    {
        KorvaneMainCloud::fetchActivitiesOfSavedQuery(query);
    }
    void setSelectedProfile(const QString &name, bool import)
    {
        KorvaneMainObjectList::setSelectedProfile(name, import);
    }
    void OpenConnection(TAdmServer *server) { KorvaneMainConnections::OpenConnection(server); }
    TAdmServerPtr GetSelectedServer() const { return m_selection.GetSelectedServer(); }
    TAdmProjectPtr GetSelectedProject() const { return m_selection.GetSelectedProject(); }
    TAdmObjectSpacePtr GetSelectedDatabase(bool openOnly, bool promptOnError) const
    {
        return m_selection.GetSelectedDatabase(openOnly, promptOnError);
    }
    TAdmObjectSpacePtr GetSelectedDatabase() const { return m_selection.GetSelectedDatabase(); }
    TAdmProjectPtr findProject(const QString &uuid) const { return m_selection.findProject(uuid); }
    QList<TAdmProjectPtr> cloudProjects() const;
    void addCloudProject(const TAdmProjectPtr &project) { KorvaneMainCloud::addCloudProject(project); }

signals:
    void statusStringChanged();

private:
    void keepMadeEditMenu(QMenu *made);
    std::unique_ptr<KorvaneMainServices> m_services;
    ConnectionInformationFacts connectionInformationFacts() const;
    // MainWindowConstructionSteps. The first controller to build its window becomes the shared
    // instance; a second one logs.
    void becomeSharedInstance() override;
    void installProgramServices() override; // the hooks of the lower layers
    void createInformationPanes() override;
    void restoreFrame() override;
    void applySavedSplitWidths() override;
    void removeProgramServices();
    void buildMainMenuBar();
    int dividerDragPosition(int handle, int proposed) const override;
    StatusBarFacts statusBarFacts() const;
    // KorvaneMainRefreshHost (KorvaneMain.cpp).
    QObject *refreshContext() override { return this; }
    void showListReading(bool reading) override;
    void statusBarFollows(QObject *view) override { setupStatusBar(view); }
    bool listShowsDetails() const override;
    void reloadListColumns() override { UpdateTableColumn(true); }
    void reselectConnectionTree() override { didSelectConnectionTree(); }

    // The window: its outlets, switches, panels, menus and toolbar.
    MainWindowOutlets m_window;
    MainWindowState m_state;
    MainMenuOutlets m_menus;
    MainToolbar m_toolbar{*this};
    // What the commands open for the selection.
    SelectionOpeners m_openers{*this};
    KorvaneMainKindButtons m_kindButtons{*this};
    StatusIndicatorCallers m_indicatorCallers;
    QString m_statusString;
    QString m_windowTitle;
    // The tab whose status text the status bar mirrors.
    QPointer<KRVTabViewItem> _tabStatusOwner;
    QMetaObject::Connection m_tabStatusObservation;

    KorvaneMainResources *m_resources = nullptr;
    std::unique_ptr<MySQLPreferences> mypreferences;
    KorvaneMainTabViewItem *m_mainTab = nullptr;

    // The connection tree: its rows, their source, search, drag and drop and colours.
    std::unique_ptr<ConnectionTreeDataSource> m_dataSource;
    ConnectionTreeModel *m_treeModel = nullptr;
    MainConnectionTreeSetting *connSetting = nullptr;
    ConnectionTreeSelectionState m_treeSelection;
    std::unique_ptr<ConnectionTreeSearch> m_treeSearch;
    std::unique_ptr<ConnectionTreeDragDrop> m_dragDrop;
    MyColorPickerView *m_colorPicker = nullptr;
    bool m_shouldChangeServerColor = false;
    // A handed SQL file's question is open: files handed meanwhile wait their turn, each once.
    bool m_sqlFileQuestionOpen = false;
    // A session the server ended, met by a statement of the window: a new one is opened and what the
    // window shows is read again; a second end met meanwhile is told, naming the connection.
    void reopenEndedSession(quintptr connection, const QString &message);
    QSet<quintptr> m_sessionsBeingReopened;
    bool m_countedAsSessionReopener = false;
    QStringList m_sqlFilesWaiting;

    KorvaneMainSelection m_selection{
        SelectionSources{m_window, m_treeModel, m_objectList, m_dataSource, m_mainTab}};
    KorvaneMainRefresh m_refresh{*this, RefreshSources{m_window, m_treeModel, m_treeSelection, m_selection}};
    ObjectListController m_listController{*this, m_objectList};

    // Builds the window into the members above.
    MainWindowAssembly m_assembly{*this, *this,
                                  MainWindowBuiltParts{m_window, m_objectList, m_resources, m_windowTitle,
                                                       mypreferences, m_mainTab, connSetting, m_dataSource,
                                                       m_treeModel, m_treeSearch, m_dragDrop,
                                                       m_cloud._actTableViewController}};
};
