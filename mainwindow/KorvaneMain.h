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
// connection operations).

#include "cloud/QCXActivityTableViewController.h"
#include "cloud/QCXCenter.h"
#include "mainwindow/ChromeRules.h"
#include "mainwindow/ConnectionTreeDataSource.h"
#include "mainwindow/KorvaneApp.h"
#include "mainwindow/MainToolbar.h"
#include "mainwindow/ObjectListController.h"
#include "mainwindow/SelectionOpeners.h"
#include "mainwindow/cloud/CloudSyncEvents.h"
#include "mainwindow/cloud/MainWindowCloudState.h"
#include "mainwindow/commands/MainMenuOutlets.h"
#include "mainwindow/connectiontree/ConnectionTreeSelectionState.h"
#include "mainwindow/objectlist/ObjectListRules.h"
#include "mainwindow/objectlist/ObjectListViewState.h"
#include "mainwindow/window/EventSchedulerPanelOutlets.h"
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
class MainWindowCloudActivity;
class ConnectionOutlineView;
class ConnectionTreeModel;
class ConnectionTreeSearch;
class ConnectionTreeDragDrop;
class KRVColorView;
class KorvaneMain;
class KorvaneMainResources;
class MainConnectionTreeSetting;
class MyColorPickerView;
class MySQLPreferences;
class ObjectListModel;
class QAction;
class QDialog;
class QMenu;
class QLineEdit;
class QToolBar;
class SQLConnectionBase;
class TAdmEvent;
class TAdmProfile;
class TAdmSchema;
class TAdmQuery;
class TAdmStoredProc;
class TAdmTable;
class TAdmView;
class TAdmTablespace;
class VisibleRows;
class TAdmSynonym;
struct ObjectKindButton;
class ConnectionCloudOperations;
struct ConnectionInformationFacts;

class KorvaneMain : public QObject,
                    public KorvaneMainTabOwner,
                    public TabMainController,
                    public KorvaneMainMenuSource,
                    public QCXLogoutDelegate,
                    public QCXCenterQCXBigSyncDelegate,
                    public QCXCenterMainControllerProtocol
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
    void NewQueryFor(TabControlView *strip, const TAdmObjectPtr &holder);
    void requestQuit() override { terminate(); }
    void finishFileMenu(QMenu *menu) override;
    bool doesKorvaneMainWithoutGUI() const { return m_state.m_doesKorvaneMainWithoutGUI; }
    ConnectionOutlineView *connectionTree() const { return m_window.connectiontree; }
    ConnectionTreeModel *connectionTreeModel() const { return m_treeModel; }
    ConnectionTreeDataSource &treeDataSource() { return *m_dataSource; }
    ColorOutlineView *majoroutlineview() const;
    KorvaneMainTabViewItem *mainTab() const { return m_mainTab; }
    KRVColorView *activityLogView() const { return m_window.activitylogview; }
    QCXActivityTableViewController *activityTableViewController() const
    {
        return m_cloud._actTableViewController;
    }
    KorvaneMainResources *resources() const { return m_resources; }
    AdditionalRectOfDividerSplitView *splitView() const { return m_window.splitview; }
    bool isSSHMgrInitializer() const { return m_state.m_isSSHMgrInitializer; }
    bool clickToRefreshObjectList() const { return m_objectList.clickToRefreshObjectList; }
    bool connectionTreeIsShown() const { return m_state.m_connectionTreeIsShown; }
    bool activityLogViewIsShown() const { return m_state.m_activityLogViewIsShown; }
    int connectionTreeWidth() const;
    void focusMaincustomview();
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
    void ToggleActivityLog(bool show);

    // Status bar indicators (KorvaneMain+Chrome.cpp). The activity indicator may be started and
    // ended from any thread; it spins until the last action that started it has ended.
    void showStatusBarIndicator(bool show, const QString &actionName);
    QStringList statusBarIndicatorCallers() const { return m_indicatorCallers.callers(); }
    void startCloudProgressIndicator();
    void stopCloudProgressIndicator();
    void setMaintenanceImageViewHidden(bool hidden);
    void projectMemberProperties();

    // The answers to the cloud activity panel (cloud/MainWindowCloudActivity.h), made on first use;
    // the window hosts them (KorvaneMain+CloudActivity.cpp).
    MainWindowCloudActivity &cloudActivity();
    void findAndOpenServer(const QString &connID);
    void findAndOpenQuery(const QString &queryName, const QString &catalogName, const QString &schemaName,
                          const QString &connID);
    void syncQuery(const TAdmObjectPtr &holder, const TAdmObjectSpacePtr &schema,
                   const TAdmObjectSpacePtr &catalog, const TAdmServerPtr &server, const QString &queryName);
    // The sheet for an object that no longer exists: 1 query, 2 model, 3 connection.
    void popUpAlertWindowForRemovedObject(int kind);
    // Expands a listed row of the connection tree; selects one alone and scrolls to it.
    void expandTreeRowOf(const ConnectionTreeItem &item);
    void selectTreeRowAloneOf(const ConnectionTreeItem &item);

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

    // Projects, exchange and application actions (KorvaneMain+Cloud.cpp)
    void NewProject(QObject *sender);
    void _newProject();
    void ProjectProperties(QObject *sender);
    void okActionForProjectPropertiesWithProject(const TAdmProjectPtr &project, const QString &newName);
    void DeleteProject(QObject *sender);
    void QuitProject(QObject *sender);
    QString quitProjectJsonFormatFromUserUUID(const QString &userUUID) const
    {
        return QuitProjectJson(userUUID);
    }
    void ProjectMemberProperties(QObject *) { projectMemberProperties(); }
    void ExecuteBatchFile(QObject *sender);
    void FindInSchema(QObject *sender);
    void FindInDatabase(QObject *sender);
    // The server monitor tab (the open one comes to the front).
    void ServerMonitorButton(QObject *sender);
    void ImportIntoModel(QObject *sender);
    // The Data Transfer tab on the selected schema (or connection), from the schema menu and Tools.
    void DataTransferButton(QObject *sender);
    void DataSynchronizeButton(QObject *sender);
    void StructureSynchronizeButton(QObject *sender);
    void DropDatabase(QObject *sender);
    void Preferences(QObject *sender);
    void CheckForUpdates(QObject *sender);
    void ShowQCXWindow(QObject *sender);
    // The account window, run modally (an open one only comes to the front).
    void openQCXLoginWindow(bool newAccount = false);
    void QCXLogout() { QCXLogout(false); }
    bool QCXLogout(bool switching);
    void removeKorvaneMainSyncObjects();
    void GoToSettingsSavePath(QObject *sender);
    // The Oracle command-line client in a terminal; NO when it did not start (asked for the client,
    // refused the connection or the terminal failed).
    bool runSQLPlus(const std::shared_ptr<SQLConnectionBase> &connection);

    // Cloud events (KorvaneMain+Cloud.cpp). The centre may call them on any thread.
    void didQcxLoginWithCenter(QCXCenter *center, int result, int errorNo);
    void didQcxLogoutWithCenter(QCXCenter *center, int result) override;
    void willPerformBigSyncWithCenter(QCXCenter *center) override;
    void didPerformBigSyncWithCenter(QCXCenter *center, bool success) override;
    bool shouldQCXLogout(bool switching);
    void popSendEmailAgainMessage() override;
    void popLoginExpired() override;
    QCXLogin *qcxLoginWindow() const override { return m_cloud.m_qcxLoginWindow; }
    void willSyncModelWithCenter();
    void didSyncModelWithCenter(bool success, const QString &projectUUID);
    void willSyncQueryWithCenter();
    void didSyncQueryWithCenter(bool success, const TAdmObjectPtr &queryHolder);
    using VGroupSyncData = CloudVGroupSyncData;
    void willSyncVGroupWithCenter(const VGroupSyncData *data);
    void didSyncVGroupWithCenter(bool success, const VGroupSyncData *data);
    void didUpdateSyncVGroupDirtyFlag(int typeId, bool result);
    void willPerformBigSyncWithCenter();
    void didPerformBigSyncWithCenter(bool success);
    using PushData = CloudPushData;
    void didReceivePushNotificationWithData(const PushData *data);
    void syncVGroupWithType(int typeId) { (void)typeId; }
    void openQCXManagePlanWindow();
    int syncSucceed() const { return m_cloud.m_syncSucceed; }
    bool isShowingStatusBar() const override;
    void showHideConnectionTree(bool show, double duration) override;

    // Selection and lookup (KorvaneMain+Selection.cpp). The object accessors read the focused view:
    // the connection tree when it has the window's focus, else the object list.
    ColorOutlineView *GetSelectedOutlineView() const;
    bool isKorvaneMainObjectListTabSelected() const;
    void Find(QObject *sender);
    void DeselectMajoroutlineview();
    TAdmServerPtr GetSelectedServer() const;
    TAdmProjectPtr GetSelectedProject() const;
    // prompt: a sheet says why nothing was found ("noseldatabase", "msgOpenDatabaseFirst").
    TAdmObjectSpacePtr GetSelectedDatabase(bool openOnly, bool promptOnError) const;
    TAdmObjectSpacePtr GetSelectedDatabase() const { return GetSelectedDatabase(false, false); }
    TAdmObjectSpacePtr GetSelectedCatalog(bool openOnly, bool promptOnError) const;
    bool isConnectionTreeSelectedCloudGroup() const;
    TAdmServerList getSyncServersInConnectionTree() const;
    std::shared_ptr<TAdmTable> GetSelectedTable() const;
    QList<std::shared_ptr<TAdmTable>> GetSelectedTables() const;
    std::shared_ptr<TAdmView> GetSelectedView() const;
    QList<std::shared_ptr<TAdmView>> GetSelectedViews() const;
    std::shared_ptr<TAdmQuery> GetSelectedQuery() const;
    std::shared_ptr<TAdmEvent> GetSelectedEvent() const;
    std::shared_ptr<TAdmTablespace> GetSelectedTablespace() const;
    std::shared_ptr<TAdmStoredProc> GetSelectedStoredProc(bool triggerFunction) const;
    std::shared_ptr<TAdmProfile> GetSelectedProfile() const;
    // The selected object of a type id (the first selected row), and all of one holder.
    TAdmObjectPtr GetSelectedAdmObjectOfType(int typeId) const;
    QList<TAdmObjectPtr> GetSelectedAdmObjectsOfType(int typeId) const;
    TAdmServerPtr FindServer(const QString &name) const;
    TAdmServerPtr FindServer(const QString &name, int serverType) const;
    TAdmServerPtr FindServerWithQCXUUID(const QString &uuid) const;
    TAdmServerPtr FindRemainedServerWithQCXUUID(const QString &uuid) const;
    TAdmServerPtr findServer(const QString &name, int connType, const QString &projectUUID) const;
    TAdmServerPtr findServer(const QString &name, const QString &projectUUID) const;
    void selectServerWithName(const QString &name, const QString &projectUUID);
    TAdmProjectPtr findProject(const QString &uuid) const;
    TAdmProjectPtr findProjectWithName(const QString &name) const;
    int largestServerOrder() const;
    bool findServerOrder(int order) const;
    void UseDefaultSorting(QObject *sender);
    QRect GetMainRect() const;

    // Refresh (KorvaneMain+Refresh.cpp). reloadConnectionTreeItem may be called from any thread: it
    // runs on the main thread and the caller waits; the selection (or its nearest surviving
    // ancestor, never row 0) stays selected.
    void reloadConnectionTreeItem(const ConnectionTreeItem *item);
    void refreshWholeConnectionTreeWithRetrieveDBBySQL(bool retrieveBySQL);
    void syncAndRefreshConnectionTree(QObject *sender);
    void RefreshByEntityId(int typeId);
    void RefreshByEntityId(int typeId, bool reloadWholeConnectionTree);
    // A per-kind refresh action by its name ("RefreshSequence:", ...); NO when there is none.
    bool RefreshKind(const QString &action);
    void RefreshTable(QObject *sender);
    void refreshTable();
    void RefreshView(QObject *sender);
    void refreshViewsInSchema(const std::shared_ptr<TAdmSchema> &schema);
    void RefreshMaterializedView(QObject *sender);
    void refreshMaterializedView(const std::shared_ptr<TAdmSchema> &schema);
    void RefreshQuery(QObject *sender);
    void RefreshQueryLocal(QObject *sender);
    void RefreshMajorOutlineView();
    void _updateConnectionVGroup();
    void notified(const QString &name, const QVariantMap &userInfo);
    void TableButton();

    // Connections (KorvaneMain+Connections.cpp); a null argument means the tree's selection.
    void OpenConnection(TAdmServer *server);
    void continueOpenConnection(const TAdmServerPtr &server);
    // The save-password sheet ended: 1 "save".
    void alertDidDismissWindowStop(int returnCode, const TAdmServerPtr &server);
    // A sheet whose message is rich text (links open in the browser); callers escape what they put in.
    void BeginAlertSheetWithAttributedMessage(const QString &title, const QString &defaultButton,
                                              const QString &richMessage);
    void CloseAllConnection(QObject *sender);
    void OpenDatabase(TAdmObjectSpace *space);
    void CloseObjectSpace(TAdmObjectSpace *space);
    void CloseSchema(TAdmObjectSpace *space);
    // The connection dialog's commands (KorvaneMain+Action.cpp); 1 when the dialog saved.
    int NewConnection();
    int realConnectionProperties(const TAdmServerPtr &server, bool duplicateServer, bool newServer);
    // The selected connection in the dialog; a copy with a free name in the dialog (saved only
    // when the dialog saves); removed after a confirmation (KorvaneMain+ConnectionActions.cpp).
    void ConnectionProperties(QObject *sender);
    void DuplicateConnection(QObject *sender);
    void RemoveConnection(QObject *sender);
    TAdmServerPtr duplicateServer(const TAdmServerPtr &server) const;
    // Copy or move a connection into a cloud project, or (null) to the local connections; NO when
    // nothing was copied or moved. The cloud operations come from the sync client.
    void setConnectionCloudOperations(std::shared_ptr<ConnectionCloudOperations> operations);
    // Removes the cloud connection at the service first; false (and said) when that failed.
    bool removedFromCloud(TAdmServer &server, bool *offline);
    bool _copyConnection(const TAdmServerPtr &source, const TAdmProjectPtr &target);
    bool _moveConnection(const TAdmServerPtr &source, const TAdmProjectPtr &target);
    bool _copyConnectionToNewProjectWithName(const TAdmServerPtr &source, const QString &name);
    bool _moveConnectionToNewProjectWithName(const TAdmServerPtr &source, const QString &name);
    // The selected connection; the item's project (none: the local connections). Moving asks first.
    void action_copyConnectionTo(QAction *item);
    void action_moveConnectionTo(QAction *item);
    // The selected connection into a project named by the user.
    void action_copyConnectionToNewProject(QObject *sender);
    void action_moveConnectionToNewProject(QObject *sender);
    // Models are not copied or moved in this build.
    void action_copyModelTo(QObject *) {}
    void action_moveModelTo(QObject *) {}
    // Edits the selected connection's name in place in the tree.
    void RenameConnection(QObject *sender);
    // The selected saved-query files in the external editor (the preference "ExternalEditorPath",
    // else each file's default application), after a warning that outside edits do not sync;
    // or shown in the file manager.
    void OpenWithExternalEditor(QObject *sender);
    void OpenDialogBeforeExternalEditor(QObject *sender);
    void OpenInFinder(QObject *sender);
    // Export and import of connection exchange files, and the connection information window.
    void ExportConnections(QObject *sender);
    // An open panel as a sheet; a chosen file goes to importConnectionsFromFile.
    void ImportConnections(QObject *sender);
    // Adds the connections the file gives (replacing local ones of the same name) and, with the
    // selection in the cloud part, sends them to the cloud. The number of connections read.
    int importConnectionsFromFile(const QString &path, bool forCloud);
    void ConnectionInformation(QObject *sender);
    void CloseConnection(TAdmServer *server) override;
    void renameMajorOutlineView();

    // Delete, drop and duplicate by kind tag (KorvaneMain+EntityAction.cpp): the selected objects
    // the tag accepts, after one confirmation for deletes; then the first object's kind refreshes.
    void DeleteEntitiesForTag(int tag);
    void DuplicateEntitiesForTag(int tag);
    // A delete or drop command by name ("DeleteTable:", "DropPackage"); NO when it has no kind tag.
    bool DeleteOrDropByAction(const QString &action);
    void DuplicateByTypeId(int typeId);
    // Table commands on the selected tables (empty and truncate confirm first).
    void DeleteTable(QObject *sender);
    void DuplicateTable(QObject *sender);
    void DuplicateTableStructure(QObject *sender);
    void EmptyTable(QObject *sender);
    void TruncateTable(QObject *sender);
    void CopyNameToClipboard(QObject *sender);
    // Dumps to an SQL file chosen in a save panel; a menu item tagged 239 (tables) or 135 (schema)
    // writes the rows as well as the structure.
    void DumpTableSQLFile(QObject *sender);
    void DumpDatabaseToSQLFile(QObject *sender);
    bool DumpTablesToFile(const std::shared_ptr<TAdmSchema> &schema,
                          const QList<std::shared_ptr<TAdmTable>> &tables, const QString &path,
                          bool includingData);

    // Closing and quitting
    bool closeKorvane();
    void windowWillClose();
    void applicationWillTerminate();
    // Quit: asks closeKorvane, then closes the window and ends the run loop.
    void terminate();
    bool applicationShouldTerminate();

    // The object list (KorvaneMain+ObjectList.cpp): its contents for selectedType, detail
    // columns, sorting, the search field and the commands of both views.
    ObjectListModel *objectListModel() const { return m_objectList.model; }
    ObjectListingState &listingState() { return m_objectList.listing; }
    ObjectListDetailColumns &detailColumns() { return m_objectList.detailColumns; }
    void setSelectedType(int typeId) { m_objectList.selectedType = typeId; }
    bool selectedDetailView() const { return m_objectList.selectedDetailView; }
    bool selectedDiagramView() const { return m_objectList.selectedDiagramView; }
    void UpdateTableColumn(bool detail);
    void SetupSortByMenu();
    // A header click (column identifier) or a Sort By item.
    void SortTables(const QString &clickedColumn, QAction *item);
    void AscendingOrder(QAction *sender);
    void DescendingOrder(QAction *sender);
    // The View menu's List, Detail and Diagram items (null: all off).
    void ToggleShowDetail(QAction *sender);
    // View > Customize Columns: the column dialog on the page of the listed kind.
    void CustomizeColumnsDialog();
    void didSelectConnectionTree();
    void customSelectAll();
    bool shouldSelectRow(int row, bool extend) const;
    void goToNextFilteredObject();
    void goToPreviousFilteredObject();
    void openFilteredObject();
    void OpenAdmObject(const TAdmObjectPtr &object, const TAdmObjectSpacePtr &database);
    void OpenAdmObjectOfType(const TAdmObjectPtr &object, int typeId);
    // A menu item sender chooses the large-object mode (tag 202 leaves them out); a passed table or
    // view opens alone, else the selected ones.
    void OpenTable(QObject *sender, const std::shared_ptr<TAdmTable> &table = nullptr);
    void OpenView(QObject *sender, const std::shared_ptr<TAdmView> &view = nullptr);
    // The table designer on the passed or selected table, else on a new table; a new table of the
    // type id (1 normal, 2 external, 3 index-organized, 6 foreign) goes into the passed schema or
    // the selected open one.
    void DesignTable(QObject *sender, const std::shared_ptr<TAdmTable> &table = nullptr);
    bool NewTableWithType(int tableType, const TAdmObjectPtr &target);
    void DesignView(QObject *sender, const std::shared_ptr<TAdmView> &view = nullptr);
    // A view designer for a new view of the passed schema or the selected open one.
    void NewView(QObject *sender, const TAdmObjectPtr &target = nullptr);
    // Saved queries: open (running a SELECT-like text at once) or design the selected ones.
    void OpenQuery(QObject *sender);
    void DesignQuery(QObject *sender, const std::shared_ptr<TAdmQuery> &query = nullptr);
    // Routines; isTrigger: PostgreSQL trigger functions.
    void NewAbstractFunction(QObject *sender, bool isTrigger, const TAdmObjectPtr &target = nullptr);
    void DesignAbstractFunction(QObject *sender, bool isTrigger,
                                const std::shared_ptr<TAdmStoredProc> &routine = nullptr);
    void DeleteAbstractFunction(QObject *sender, bool isTrigger);
    void ExecuteAbstractFunction(QObject *sender, bool isTrigger);
    void DebugAbstractFunction(QObject *sender, bool isTrigger);
    // Import and export: saved profiles, the wizards for the selection, export of one object.
    void OpenProfile(QObject *sender);
    void RefreshProfile(QObject *sender);
    void ImportWizard(QObject *sender, const std::shared_ptr<TAdmProfile> &profile = nullptr);
    void ImportWizardForView(QObject *sender);
    void ExportWizard(QObject *sender, const std::shared_ptr<TAdmProfile> &profile = nullptr);
    void ExportWizardForTable(QObject *sender);
    void ExportWizardForView(QObject *sender);
    void ExportWizardForMaterializedView(QObject *sender);
    void ExportWizardForQuery(QObject *sender);

    // Action tags (KorvaneMain+Dispatch.cpp): the tag's action; NO when the tag names none, or an
    // action this program does not have. A double click on a listed object sends its kind's tag.
    bool PerformMajorAction(int tag, QObject *sender);
    bool PerformNamedAction(const QString &action, QObject *sender);
    // The action is one of the window's own commands (run or not, it said what it needed to).
    static bool HasNamedCommand(const QString &action);
    void DoubleClickMajorView(ColorOutlineView *view);

    // Object-type buttons and the bottom bar (KorvaneMain+KindButtons.cpp). A kind action by name
    // ("TableButton:") lists its kind; NO for a name that is none.
    bool KindButton(const QString &action, QObject *sender);
    bool ListKind(int typeId, QObject *sender);
    void setupObjectLeftSegmentedControl();
    void setupObjectRightSegmentedControlWithInfoView();
    void ChangeRightCustomView(QObject *sender);
    void ChangeRightCustomView(QObject *sender, bool focus);
    bool ChangeSelectionOfConnectionTree();
    void setEnableButtons();
    void SetCaseForSearch(QAction *item);
    void SetSearchOption(QAction *item);
    void OpenOnlineDocument(QObject *sender);
    QString getDocumentURL() const;
    void PrivilegeManagerButton(QObject *sender);
    void SetPrivilegeButton(QObject *sender);
    // A passed connection opens its console without looking at the selection.
    void ConsoleButton(QObject *sender, const std::shared_ptr<SQLConnectionBase> &connection = nullptr);

    // Server users (113) and roles (114) in their designers (KorvaneMain+SecurityAction.cpp); a passed
    // connection, user or role is used, else the selection. Design with none selected makes a new
    // one; database users (115) only design. NO when nothing opened.
    bool NewServerUser(const TAdmObjectPtr &passed);
    bool NewServerRole(const TAdmObjectPtr &passed);
    bool DesignSecurityObject(int typeId, const TAdmObjectPtr &passed);
    // Database users, roles, application roles, assemblies and partitions: the target database is
    // looked up (with its sheet when none is open) and nothing more happens in this build.
    void NewDatabaseUser(const TAdmObjectPtr &passed);
    void NewDatabaseLevelObject(const TAdmObjectPtr &passed);
    // The event scheduler panel: the server's state chosen and set (servers that have one).
    void SetEventScheduler(QObject *sender);
    void EventSchedulerOKButton(QObject *sender);
    void EventSchedulerCancelButton(QObject *sender);
    QDialog *eventSchedulerPanel() const { return m_eventScheduler.eventschedulerpanel; }
    // Selects the object's row in the focused list, else in the other one, and edits its name.
    void _editCategory(const TAdmObjectPtr &object);
    // The cloud project of the selected connection or saved query; empty for anything else.
    QString senderProjectUUID() const;
    bool isSenderOnCloud() const { return false; }
    QString _getNewCategoryNameInObject(const TAdmObjectPtr &, int, int) const { return QString(); }

    // Oracle object kinds by type id (KorvaneMain+Action.cpp). A passed target (schema or
    // connection) or object is used when it is of the kind's class, else the selection. Design
    // with nothing of the kind selected creates a new one where the kind does. NO when nothing
    // opened.
    bool NewObjectOfKind(int typeId, const TAdmObjectPtr &target = nullptr);
    bool NewObjectType(bool objectType, const TAdmObjectPtr &target = nullptr);
    bool DesignObjectOfKind(int typeId, const TAdmObjectPtr &passed = nullptr);
    // The body of an object type (23) or package (51), created once when it has none.
    bool DesignBodyOfKind(int typeId, const TAdmObjectPtr &passed = nullptr);
    void RunPackage(bool debug);
    // Refreshes the selected materialized views of the selected open schema at once.
    bool ManualRefreshMaterializedView();
    void OpenMaterializedViewLog(QObject *sender);
    void OpenQueryLog(QObject *sender);
    // Delete in the tree or the list: the action chosen for the selected row's type id is announced
    // through deleteActionRequested, or the computer beeps.
    void DeleteOutlineView(ColorOutlineView *view);
    void OnDoubleClickConnectionTree();
    // The host-key question of the SSH tunnels: list holds the message; a second entry 1 (yes) or 0
    // is appended.
    void sshAlertOnMainThread(QVariantList &list);
    // Help menu: the web address under a localisation key (http and https only), the licence file.
    void openHelpLink(const QString &key);
    void LicenseAgreement();
    QString sortIndicatorColumn() const { return m_objectList.sorting.indicatorColumn; }
    bool sortIndicatorDescending() const { return m_objectList.sorting.indicatorDescending; }
    int headerTag(const QString &identifier) const
    {
        return m_objectList.sorting.headerTags.value(identifier);
    }
    QMenu *sortByMenu() const { return m_objectList.sortByMenu; }

    // Connection colours (KorvaneMain+Colour.cpp).
    void setSelectedServerColor(const QColor &color);
    QColor connectionColorForRow(int row) const;
    MyColorPickerView *colorPicker();
    void colorPickerViewDidSelectOtherColor();
    void changeColor(const QColor &color);
    void SaveServerOrder();
    // The tree's index of a row already listed (KorvaneMain+DragAndDrop.cpp).
    QModelIndex treeIndexOf(const ConnectionTreeItem &item) const;
    // A file handed to the program (KorvaneMain+OpenFile.cpp); a shortcut answers the object it
    // opened.
    bool openFile(const QString &path);
    TAdmObjectPtr openShortcutFile(const QString &path, int serverType);
    // A handed ".sql" file: asks where it opens, then opens it in an edited query tab. YES when the
    // dialog was cancelled or the tab opened; NO when the chosen database was not found.
    bool openSQLFile(const QString &path);
    ConnectionTreeDragDrop *dragAndDrop() const { return m_dragDrop.get(); }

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
    void showWindowNotAvailable() { m_openers.showWindowNotBuilt(); }

signals:
    void statusStringChanged();
    void deleteActionRequested(const QString &action, ColorOutlineView *sender);

private:
    std::unique_ptr<VisibleRows> rowsOf(const ColorOutlineView *view) const;
    bool refusedByNameInProject(const TAdmServer &source, const TAdmProject &target, bool copying);
    void afterCloudConnectionFailure();
    ConnectionInformationFacts connectionInformationFacts() const;
    bool isSignedIn() const;
    TAdmObjectPtr selectedObject(const std::function<bool(const TAdmObject &)> &test,
                                 bool levelZeroOnly = false) const;
    QList<TAdmObjectPtr> selectedObjects(const std::function<bool(const TAdmObject &)> &test) const;
    void emptyOrTruncateSelectedTables(bool truncate);
    // A passed or selected saved profile of the direction opens in its wizard; NO when there is none.
    bool openSavedProfile(bool exporting, const std::shared_ptr<TAdmProfile> &passed);
    bool openSynonymDesigner(const std::shared_ptr<TAdmSynonym> &found, const TAdmObjectPtr &holder,
                             bool isPublic);
    QList<TAdmObjectPtr> entitiesForAction(bool requireSpaceForDiagram) const;
    void showConnectionFailure(SQLConnectionBase &connection);
    void _reloadConnectionTreeItem(const ConnectionTreeItem *item);
    void afterKindRefresh(const TAdmObject *holder);
    void refreshListOfKind(const std::shared_ptr<TAdmSchema> &schema, int typeId);
    void refreshQueries(bool localOnly);
    void addObserverForKorvaneNotification();
    void removeObserverForKorvaneNotification();
    // The first controller to build its window becomes the shared instance; a second one logs.
    void becomeSharedInstance();
    void installProgramServices(); // the hooks of the lower layers
    void createInformationPanes();
    void restoreFrame();
    void applySavedSplitWidths();
    void removeProgramServices();
    void buildMainMenuBar();
    void snapDivider(int position, int handle);
    StatusBarFacts statusBarFacts() const;
    QWidget *cloudAccountWindow() const;
    void afterProjectFailure();

    friend class KorvaneMainWindow;
    friend class MainToolbar;
    friend class SelectionOpeners;
    friend class ObjectListController;
    friend class MainWindowAssembly;

    // The window: its outlets, switches, panels, menus and toolbar.
    MainWindowOutlets m_window;
    MainWindowAssembly m_assembly{*this};
    MainWindowState m_state;
    EventSchedulerPanelOutlets m_eventScheduler;
    MainMenuOutlets m_menus;
    MainToolbar m_toolbar{*this};
    // What the commands open for the selection.
    SelectionOpeners m_openers{*this};
    StatusIndicatorCallers m_indicatorCallers;
    QString m_statusString;
    QString m_windowTitle;
    // The tab whose status text the status bar mirrors.
    QPointer<KRVTabViewItem> _tabStatusOwner;
    QMetaObject::Connection m_tabStatusObservation;

    KorvaneMainResources *m_resources = nullptr;
    std::unique_ptr<MySQLPreferences> mypreferences;
    KorvaneMainTabViewItem *m_mainTab = nullptr;
    quint64 m_refreshObserver = 0, m_materializedRefreshObserver = 0;

    // The connection tree: its rows, their source, search, drag and drop and colours.
    std::unique_ptr<ConnectionTreeDataSource> m_dataSource;
    ConnectionTreeModel *m_treeModel = nullptr;
    MainConnectionTreeSetting *connSetting = nullptr;
    ConnectionTreeSelectionState m_treeSelection;
    std::unique_ptr<ConnectionTreeSearch> m_treeSearch;
    std::unique_ptr<ConnectionTreeDragDrop> m_dragDrop;
    MyColorPickerView *m_colorPicker = nullptr;
    bool m_shouldChangeServerColor = false;

    ObjectListViewState m_objectList;
    ObjectListController m_listController{*this};
    MainWindowCloudState m_cloud;
};
