#pragma once

// The real main window controller as the tests above the main window drive it: built and owned here,
// reached through the few operations those tests ask of it. Its header is read by one source only, so
// a change to the controller does not rebuild every test that starts the window. The tests of the
// controller itself start a KorvaneMain instead (MainWindow::started<KorvaneMain>()).

#include <QList>
#include <QMetaObject>
#include <QModelIndex>
#include <QString>
#include <functional>
#include <memory>

class ColorOutlineView;
class ConnectionInformationView;
class InformationView;
class ConnectionOutlineView;
class ConnectionTreeDataSource;
class ConnectionTreeDragDrop;
class ConnectionTreeItem;
class ConnectionTreeModel;
class KorvaneMain;
class TAdmTable;
class KorvaneMainResources;
class KorvaneMainTabViewItem;
class KorvaneMainWindow;
class MainMenuBar;
class MainWindowServices;
class QAbstractItemModel;
class QMenu;
class QObject;
class QWidget;
class TabControlView;
class TAdmObject;
class TAdmObjectSpace;
class TAdmProfile;
class TAdmProject;
class TAdmQuery;
class TAdmServer;
class TAdmView;

class MainWindowUnderTest
{
public:
    MainWindowUnderTest();
    ~MainWindowUnderTest();
    MainWindowUnderTest(const MainWindowUnderTest &) = delete;
    MainWindowUnderTest &operator=(const MainWindowUnderTest &) = delete;

    static QString applicationName();
    // Builds the window as the program does.
    void awakeFromNib();
    MainWindowServices &services() const;
    QObject *controllerObject() const;

    // The window, its menus and its main tab.
    QWidget *window() const;
    KorvaneMainWindow *mainWindow() const;
    MainMenuBar *mainMenuBar() const;
    QMenu *defaultEditMenu() const;
    KorvaneMainResources *resources() const;
    KorvaneMainTabViewItem *mainTab() const;
    TabControlView *mainTabControlView() const;
    ConnectionInformationView *connectionInformationPane() const;
    InformationView *objectInformationView() const;
    QString statusString() const;
    void setStatusString(const QString &status);
    QMetaObject::Connection onStatusStringChanged(const std::function<void()> &changed);
    void showAboutBox(QObject *sender);
    void Preferences(QObject *sender);
    void terminate();

    // The connection tree.
    ConnectionOutlineView *connectionTree() const;
    // The tree's rows as an item model: walking them needs no header of the main window.
    QAbstractItemModel *connectionTreeModel() const;
    std::shared_ptr<TAdmObject> treeObjectAt(const QModelIndex &index) const;
    bool treeIndexesAreLive() const;
    ConnectionTreeDataSource &treeDataSource() const;
    QList<std::shared_ptr<TAdmProject>> &treeCloudProjects() const;
    ConnectionTreeDragDrop *dragAndDrop() const;
    QModelIndex treeIndexOf(const ConnectionTreeItem &item) const;
    QModelIndex treeIndexOf(const std::shared_ptr<TAdmObject> &object) const;
    void didSelectConnectionTree();
    void OnDoubleClickConnectionTree();
    void selectServerWithName(const QString &name, const QString &projectUUID);
    void OpenConnection(TAdmServer *server);
    void CloseConnection(TAdmServer *server);
    void reloadConnectionTreeItem(const ConnectionTreeItem *item);
    std::shared_ptr<TAdmServer> FindServer(const QString &name) const;
    std::shared_ptr<TAdmServer> FindServer(const QString &name, int serverType) const;
    int largestServerOrder() const;
    int NewConnection();
    int importConnectionsFromFile(const QString &path, bool forCloud);
    int realConnectionProperties(const std::shared_ptr<TAdmServer> &server, bool duplicateServer,
                                 bool newServer);

    // The object list.
    ColorOutlineView *majoroutlineview() const;
    // The object list's rows, likewise.
    QAbstractItemModel *objectListModel() const;
    std::shared_ptr<TAdmObject> listedObjectAt(int row) const;
    int listedColumnOf(const QString &identifier) const;
    void setSelectedType(int typeId);
    void DoubleClickMajorView(ColorOutlineView *view);
    bool KindButton(const QString &action, QObject *sender);
    bool ListKind(int typeId, QObject *sender);
    void ObjectRefreshSegmentedControlAction(QObject *sender);

    // The selection.
    std::shared_ptr<TAdmServer> GetSelectedServer() const;
    std::shared_ptr<TAdmObjectSpace> GetSelectedDatabase(bool openOnly = false,
                                                         bool promptOnError = false) const;
    QList<std::shared_ptr<TAdmObject>> GetSelectedRowObjects() const;
    QList<std::shared_ptr<TAdmTable>> GetSelectedTables() const;

    // Commands, as the menus and the bottom bar send them.
    bool PerformNamedAction(const QString &action, QObject *sender);
    bool PerformMajorAction(int tag, QObject *sender);
    void NewQuery(TabControlView *strip);
    bool RefreshKind(const QString &action);
    void RefreshTable(QObject *sender);
    void RefreshByEntityId(int typeId);
    void DesignQuery(QObject *sender, const std::shared_ptr<TAdmQuery> &query);
    void DesignView(QObject *sender, const std::shared_ptr<TAdmView> &view);
    void NewView(QObject *sender);
    void ExportWizard(QObject *sender);
    void ImportWizard(QObject *sender, const std::shared_ptr<TAdmProfile> &profile = nullptr);
    bool openFile(const QString &path);
    // As a start of the program with files (or a file opened on the running one) hands them.
    void openHandedFiles(const QStringList &files);
    void OpenQueryLog(QObject *sender);

private:
    std::unique_ptr<KorvaneMain> m_main;
};
