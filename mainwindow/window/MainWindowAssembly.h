#pragma once

// The construction of the main window in the order of its steps: the window's parts (what the
// interface file holds), then the steps of awakeFromNib: the window and its panes, the controller's
// state, the menus and lists, the main tab and the final layout. It wires the connection tree, drag
// and drop, the information panes and the chrome to the controller, and restores the saved frame
// and divider widths. Main thread only.
//
// What it makes is handed to it as MainWindowBuiltParts (the controller owns them once built); the
// few steps only the construction runs it asks of MainWindowConstructionSteps; everything else it
// reaches through the controller's public accessors.

#include <QString>
#include <memory>

class ConnectionTreeDataSource;
class ConnectionTreeDragDrop;
class ConnectionTreeModel;
class ConnectionTreeSearch;
class KorvaneMain;
class KorvaneMainResources;
class KorvaneMainTabViewItem;
class MainConnectionTreeSetting;
class MySQLPreferences;
class QCXActivityTableViewController;
struct MainWindowOutlets;
struct ObjectListViewState;

// The controller's members the construction fills in.
struct MainWindowBuiltParts
{
    MainWindowOutlets &window;
    ObjectListViewState &objectList;
    KorvaneMainResources *&resources;
    QString &windowTitle;
    std::unique_ptr<MySQLPreferences> &preferences;
    KorvaneMainTabViewItem *&mainTab;
    MainConnectionTreeSetting *&connSetting;
    std::unique_ptr<ConnectionTreeDataSource> &dataSource;
    ConnectionTreeModel *&treeModel;
    std::unique_ptr<ConnectionTreeSearch> &treeSearch;
    std::unique_ptr<ConnectionTreeDragDrop> &dragDrop;
    QCXActivityTableViewController *&activityTable;
};

// The controller's steps that only the construction runs, in this order, and the divider's snap
// it wires.
class MainWindowConstructionSteps
{
public:
    virtual void becomeSharedInstance() = 0;
    virtual void restoreFrame() = 0;
    virtual void installProgramServices() = 0;
    virtual void createInformationPanes() = 0;
    virtual void applySavedSplitWidths() = 0;
    virtual int dividerDragPosition(int handle, int proposed) const = 0;

protected:
    ~MainWindowConstructionSteps() = default;
};

class MainWindowAssembly
{
public:
    MainWindowAssembly(KorvaneMain &main, MainWindowConstructionSteps &steps,
                       const MainWindowBuiltParts &parts)
        : m_main(main), m_steps(steps), m_parts(parts)
    {
    }

    void buildNib();
    void awakeWindowAndPanes();  // steps 1-14
    void awakeControllerState(); // steps 15-27
    void awakeMenusAndLists();   // steps 28-35
    void awakeMainTab();         // steps 36-44
    void awakeFinalLayout();     // steps 45-56

private:
    void connectTreeView();
    void connectDragAndDrop();
    void setupChrome();
    void setupListFonts();

    KorvaneMain &m_main;
    MainWindowConstructionSteps &m_steps;
    MainWindowBuiltParts m_parts;
};
