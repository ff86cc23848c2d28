#pragma once

// The server monitor: one tab that watches several saved connections at once. On the left an
// outline of the user's connections with check boxes; on the right one grid over the checked ones
// showing the process list (page 0, refreshed every few seconds), the server parameters (1) or the
// statistics (2). Sessions can be ended, parameters changed, the process list sorted by several
// columns, rows pinned to its top and the grid searched with the find bar.
//
// Every statement runs on the monitor's own copy of a connection, off the main thread and one at a
// time (ending a session or changing a parameter waits behind a running fetch); the grid always
// shows the rows of the last finished fetch and never waits for one.

#include "platform/Task.h"
#include "tools/ProcessListOrdering.h"
#include "tools/ServerMonitorFetch.h"
#include "tools/ServerMonitorSettings.h"
#include "ui/tabs/KRVViewController.h"
#include "ui/tabs/KorvaneMainMenuSource.h"

#include <QIcon>
#include <QPointer>
#include <memory>

class SearchBarController;
class SearchProtocol;
class CustomViewWithSearchField;
class QLineEdit;
class QMenu;
class QModelIndex;
class QPushButton;
class QSplitter;
class QStandardItem;
class QStandardItemModel;
class QTableView;
class QTimer;
class QToolBar;
class QTreeView;
class ServerMonitorGridModel;
class SQLConnection;
class TAdmProject;
class TAdmServer;

// One monitored connection: a copy of a saved connection with its own link to the server.
struct SourceConnection
{
    bool selected = false;
    QString name;
    std::shared_ptr<SQLConnection> mySQLConnection;
    bool askpassword = false;
    bool askingPassword = false; // its password question is open
    bool qcxSync = false;
    QString projectUUID;
    int serverType = 0;
    QIcon icon;
};

class ServerMonitor : public KRVViewController, public KorvaneMainMenuSource
{
    Q_OBJECT
public:
    enum ListType { kProcessList = 0, kVariables = 1, kStatus = 2 };

    explicit ServerMonitor(int serverType);
    ~ServerMonitor() override;

    // Sets the title and builds the connection lists (cloud projects included).
    void PrepareShow();

    QString tabTitle() const override;
    QIcon tabIcon() const override;
    QString statusString() const override { return m_statusString; }
    QWidget *bottomBarView() override;
    void tabWillClose() override;
    // The main menu's File and Edit menus while the tab is in front; the Edit menu takes the
    // default items too.
    QMenu *fileMenu() override;
    QMenu *editMenu(bool *appendDefaultItems) override;

    // Pages and bottom-bar actions.
    void ProcessListButton();
    void VariablesButton();
    void StatusButton();
    void RefreshButton();
    void AutoRefreshButton();
    void EndProcessButton();
    // The grid's row deletion request (Delete or Backspace) ends the selected sessions.
    void DeleteRow() { EndProcessButton(); }
    void SetRefreshRate();
    // Sorting and pinning of the process list.
    void Ascending() { sortSelectedColumns(true); }
    void Descending() { sortSelectedColumns(false); }
    void RemoveSorting();
    void CustomSort();
    void AlwaysOnTop();
    void CancelAlwaysOnTop();
    void CancelAllAlwaysOnTop();
    void FindCommand();
    void FindNextCommand();
    void FindPreviousCommand();
    void CloseButton() { performCloseTab(); }
    // Check boxes of the outline.
    void SelectAll() { serverMenuSelection(true); }
    void DeselectAll() { serverMenuSelection(false); }
    void setConnectionChecked(const QString &name, const QString &projectUUID, bool checked);
    // The parameter at the grid cell, changed through the value dialog (variables page).
    void updateVariables(int row, int column);

    // Whether the menu command of that action may run now (the menu's validation).
    bool validateAction(const QString &action) const;

    int listtype() const { return m_listtype; }
    bool isAutoRefresh() const { return m_isAutoRefresh; }
    bool isTimerRunning() const;
    int autoRefreshRate() const { return m_autoRefreshRate; }
    bool isFetching() const;
    int numOfServerSelected() const;
    const QList<SourceConnection> &sourceconnections() const { return m_sourceconnections; }
    const ProcessListOrdering::SortKeys &sortKeys() const { return m_plSortDescriptor; }
    QString seqPlSortDescriptor() const
    {
        return ProcessListOrdering::seqPlSortDescriptor(m_plSortDescriptor);
    }
    void setShowSortSeq(bool shown);
    QTableView *dbgrid() const { return m_dbgrid; }
    ServerMonitorGridModel *gridModel() const { return m_gridModel; }
    QStandardItemModel *outlineModel() const { return m_outlineModel; }
    QLineEdit *searchField() const { return m_searchField; }
    QMenu *processMenu() const { return m_processMenu; }
    QToolBar *toolbar() const;
    SearchBarController *searchBar() const { return m_searchBar.get(); }

    // What the find bar asks (through the monitor's search, made in ServerMonitor.cpp): it searches the
    // grid's cells and column titles.
    bool Find(const QString &text, int mode, bool matchcase);
    bool FindColumn(const QString &text, int mode, bool matchcase);
    void highlightStringInCellWithRange(int64_t start, int64_t length, int64_t row, int column);
    void unhighlightStringInLastCell();
    void highlightAllMatchedCells(const QString &text, bool matchcase);
    void highlightAllMatchedColumnCells(const QString &text, bool matchcase);
    void unhighlightAllCells();
    const ProcessListOrdering::CellMatch &lastHighlight() const { return m_lastHighlight; }

    struct Shared;

signals:
    // A page's rows were shown (a first load or a refresh).
    void pageShown();

protected:
    QWidget *loadView() override;
    // The grid header's hover shows the sort order in the status line.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Loading (ServerMonitor+Fetch.cpp).
    void ProcessList(bool popError);
    void VariablesList(bool popError);
    void RefreshProcessList();
    void RefreshVariablesList();
    void startFetch(bool popError);
    void UpdateProcessList(const QList<QVariantMap> &rows, bool popError);
    void UpdateVariableList(const QList<ServerMonitorSQL::VariableRow> &rows, bool popError);
    void showSortIndicator();
    QStringList selectedColumnKeys() const;
    void selectColumnKeys(const QStringList &keys);
    void reportConnectFailures(const QList<ServerMonitorFetch::ConnectFailure> &failures);
    void DrawProcessListGrid();
    void widenUnsavedColumnsToContents();
    void DrawVariablesGrid();
    int GetColumnWidth(const QString &identifier, int defaultWidth) const;
    void storeColumnWidths();
    QList<ServerMonitorFetch::Source> checkedSources() const;
    void runStatements(const QList<std::pair<int, QString>> &statements, std::function<void()> after);
    void showStatementError(const QString &message);
    void sortSelectedColumns(bool ascending);
    // The header's column as the one key, ascending, or descending when it was that already.
    void sortByHeader(int column);
    QList<QVariantMap> selectedProcessRows() const;
    void applyProcessRows(QList<QVariantMap> rows);

    // Connections (ServerMonitor+Connections.cpp).
    void GetConnections(bool includeCloudProjects);
    void rebuildOutline();
    void expandOrCollapseConnectionTree(const QString &filter);
    std::shared_ptr<TAdmProject> sourceProject(const QStandardItem *item) const;
    void projectExpansionChanged(const QModelIndex &index, bool expanded);
    void serverMenuSelection(bool select);
    void checkBoxDidClicked(QStandardItem *item);
    bool DoConnection(SourceConnection &source, bool popError);
    int sourceIndex(const QString &name, const QString &projectUUID) const;
    int sourceIndexOfRow(const QVariantMap &row) const;
    TAdmServer *savedConnection(const SourceConnection &source) const;
    void saveCheckBoxes();
    void cloudDidLogout(bool bigSync);

    // The window (ServerMonitor.cpp).
    void showVariablesPage(int page);
    void SetupTitle();
    void SetupToolbar();
    void PreferencesObjectListFontDidChange();
    QAction *addMenuItem(QMenu *menu, const char *key, const char *action, void (ServerMonitor::*slot)());
    void validateMenu(QMenu *menu) const;
    void buildMainMenus();
    void setupStatusBar();
    void setBottomBarItemsAction();
    void setWorking(bool working);
    void startTimer();
    void stopTimer();
    void writeSettings();

    int m_serverType;
    int m_listtype = kProcessList;
    bool m_isAutoRefresh = true;
    int m_autoRefreshRate = 1;
    bool m_showSortSeq = false;
    bool m_windowWillClose = false;
    QString m_statusString;
    ServerMonitorSettings::Settings m_settings;
    QVariantMap m_fieldwidth;

    QList<SourceConnection> m_sourceconnections;
    QList<std::shared_ptr<TAdmProject>> m_sourceProjects;
    QList<ServerMonitorSQL::ProjectInfo> m_projectInfos;
    ServerMonitorSQL::ConnectionCounts m_counts;
    QStringList m_keysIdentifyProcessList;

    QList<QVariantMap> m_rows; // the process rows as shown
    // Why a checked connection shows nothing: its connect or its statement failed (no rights, say).
    QList<ServerMonitorFetch::ConnectFailure> m_refused;
    ProcessListOrdering::SortKeys m_plSortDescriptor;
    ProcessListOrdering::Entries m_plOnTopList;
    ProcessListOrdering::Entries m_plFocusList;
    int m_numOnTop = 0;
    ProcessListOrdering::CellMatch m_lastHighlight{-1, -1, -1, 0};
    bool m_columnsDrawn = false;
    bool m_buildingOutline = false;
    bool m_trackConnectionTreeNodesExpandedState = true;

    std::shared_ptr<Shared> m_shared;
    TaskGeneration m_generation;
    // Fetches started whose page is not shown yet (main thread): refreshes meanwhile are dropped.
    int m_fetchesUnshown = 0;

    QTimer *m_timer = nullptr;
    QPointer<QWidget> m_bottomBarView;
    CustomViewWithSearchField *m_customView = nullptr;
    QTreeView *m_serverConnectionTree = nullptr;
    QLineEdit *m_searchField = nullptr;
    QStandardItemModel *m_outlineModel = nullptr;
    QSplitter *m_splitview = nullptr;
    QWidget *m_rightview = nullptr;
    QTableView *m_dbgrid = nullptr;
    ServerMonitorGridModel *m_gridModel = nullptr;
    QMenu *m_processMenu = nullptr;
    QMenu *m_serverMenu = nullptr;
    QPointer<QMenu> m_fileMenu, m_editMenu;
    QPointer<QToolBar> m_toolbar;
    std::unique_ptr<SearchProtocol> m_search; // outlives the bar that asks it
    std::unique_ptr<SearchBarController> m_searchBar;
    QPushButton *m_processListButton = nullptr;
    QPushButton *m_variablesButton = nullptr;
    QPushButton *m_statusButton = nullptr;
    QPushButton *m_endProcessButton = nullptr;
    QPushButton *m_autoRefreshButton = nullptr;
    QPushButton *m_stopAutoRefreshButton = nullptr;
    QPushButton *m_refreshButton = nullptr;
    QPushButton *m_customSortButton = nullptr;
    QIcon m_myConnectionImage, m_cloudImage;
};

// The opener of the Connection menu's Server Monitor command: a monitor tab, or the open one.
void InstallServerMonitor();
