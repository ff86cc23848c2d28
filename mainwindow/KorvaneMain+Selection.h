#pragma once

// The main window's selection part: the selected connection, schema and objects, read from the
// focused view (the connection tree when it has the window's focus, else the object list), and the
// lookups of connections and projects by name. It keeps no state of its own: what is selected is the
// views'. KorvaneMain owns it (selection()) and hands it the window's members it reads
// (SelectionSources); it does not reach the controller.

#include "model/TAdmObject.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmProject.h"
#include "model/TAdmServer.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class ColorOutlineView;
class ConnectionOutlineView;
class ConnectionTreeDataSource;
class ConnectionTreeModel;
class KorvaneMainTabViewItem;
class KorvaneMainWindow;
class ObjectListModel;
class QObject;
struct MainWindowOutlets;
struct ObjectListViewState;
class TAdmEvent;
class TAdmProfile;
class TAdmQuery;
class TAdmStoredProc;
class TAdmTable;
class TAdmTablespace;
class TAdmView;
class VisibleRows;

// The controller's members the selection reads, as the window's assembly fills them (null before the
// window is built).
struct SelectionSources
{
    const MainWindowOutlets &window;
    ConnectionTreeModel *const &treeModel;
    const ObjectListViewState &objectList;
    const std::unique_ptr<ConnectionTreeDataSource> &dataSource;
    KorvaneMainTabViewItem *const &mainTab;
};

class KorvaneMainSelection
{
public:
    explicit KorvaneMainSelection(SelectionSources sources) : m_sources(sources) {}
    KorvaneMainSelection(const KorvaneMainSelection &) = delete;
    KorvaneMainSelection &operator=(const KorvaneMainSelection &) = delete;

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

    // The rows a view lists, and the selected objects that pass a test (the commands' lookups).
    std::unique_ptr<VisibleRows> rowsOf(const ColorOutlineView *view) const;
    TAdmObjectPtr selectedObject(const std::function<bool(const TAdmObject &)> &test,
                                 bool levelZeroOnly = false) const;
    QList<TAdmObjectPtr> selectedObjects(const std::function<bool(const TAdmObject &)> &test) const;
    bool isSignedIn() const;

private:
    ConnectionOutlineView *connectionTree() const;
    ConnectionTreeModel *connectionTreeModel() const { return m_sources.treeModel; }
    ColorOutlineView *majoroutlineview() const;
    ObjectListModel *objectListModel() const;
    KorvaneMainWindow *mainWindow() const;

    SelectionSources m_sources;
};
