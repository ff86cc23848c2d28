// What is selected: the connection tree's connection, project and schema, the focused list's
// objects, and the finders of connections and cloud projects with their display order.

#include "mainwindow/ConnectionTreeDataSource.h"
#include "mainwindow/KorvaneMain+Selection.h"
#include "mainwindow/KorvaneMain.h"

#include "Common/ObjectTypeId.h"
#include "cloud/QCXCenter.h"
#include "mainwindow/ConnectionTreeDataSource.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/KorvaneMainColorOutlineView.h"
#include "mainwindow/SelectionRows.h"
#include "mainwindow/objectlist/ObjectListModel.h"
#include "mainwindow/objectlist/ObjectListViewState.h"
#include "mainwindow/window/KorvaneMainWindow.h"
#include "mainwindow/window/MainWindowOutlets.h"
#include "model/EntityKinds.h"
#include "model/TAdmEvent.h"
#include "model/TAdmProfile.h"
#include "model/TAdmQuery.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmTablespace.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/tabs/KorvaneMainTabViewItem.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QMessageBox>
#include <algorithm>

ConnectionOutlineView *KorvaneMainSelection::connectionTree() const
{
    return m_sources.window.connectiontree;
}

ColorOutlineView *KorvaneMainSelection::majoroutlineview() const
{
    return m_sources.window.m_majoroutlineview;
}

ObjectListModel *KorvaneMainSelection::objectListModel() const
{
    return m_sources.objectList.model;
}

KorvaneMainWindow *KorvaneMainSelection::mainWindow() const
{
    return m_sources.window.mainsheet;
}

std::unique_ptr<VisibleRows> KorvaneMainSelection::rowsOf(const ColorOutlineView *view) const
{
    if (view == connectionTree() && connectionTreeModel())
        return std::make_unique<OutlineViewRows>(
            view, [this](const QModelIndex &index) { return connectionTreeModel()->itemForIndex(index); },
            true);
    return std::make_unique<OutlineViewRows>(
        view,
        [this](const QModelIndex &index) {
            return ConnectionTreeItem::forObject(objectListModel()->objectAt(index.row()));
        },
        false);
}

bool KorvaneMainSelection::isSignedIn() const
{
    if (const ConnectionTreeDataSource *source = m_sources.dataSource.get(); source && source->isLogin)
        return source->isLogin();
    QCXCenter *center = QCXCenter::defaultCenter();
    return center && center->isLogin();
}

ColorOutlineView *KorvaneMainSelection::GetSelectedOutlineView() const
{
    if (mainWindow() && connectionTree() && mainWindow()->focusWidget() == connectionTree())
        return connectionTree();
    return majoroutlineview();
}

bool KorvaneMainSelection::isKorvaneMainObjectListTabSelected() const
{
    TabControlView *current = TabControlViewManager::sharedInstance()->currentTabControlView();
    return current && current->isKorvaneMainObjectListTab();
}

void KorvaneMainSelection::Find(QObject *)
{
    if (isKorvaneMainObjectListTabSelected() && m_sources.mainTab)
        m_sources.mainTab->ibactionToggleSearch();
}

void KorvaneMainSelection::DeselectMajoroutlineview()
{
    if (mainWindow() && majoroutlineview() && mainWindow()->focusWidget() == majoroutlineview())
        majoroutlineview()->clearSelection();
}

TAdmServerPtr KorvaneMainSelection::GetSelectedServer() const
{
    if (!connectionTreeModel())
        return nullptr;
    return SelectedServerOfRows(*rowsOf(connectionTree()));
}

TAdmProjectPtr KorvaneMainSelection::GetSelectedProject() const
{
    if (!connectionTreeModel())
        return nullptr;
    const std::unique_ptr<VisibleRows> rows = rowsOf(connectionTree());
    const int r = rows->lastSelectedRow();
    if (r < 0)
        return nullptr;
    const ConnectionTreeItem item = rows->item(r);
    if (item.kind == ConnectionTreeItem::Heading)
        return nullptr;
    if (auto project = std::dynamic_pointer_cast<TAdmProject>(item.object))
        return project;
    const TAdmServerPtr server = GetSelectedServer();
    return server && server->qcxSync() ? findProject(server->qcxProjectUUID()) : nullptr;
}

namespace {

void promptForDatabase(QWidget *window, DatabaseLookupFailure failure)
{
    if (failure == DatabaseLookupFailure::None || !window)
        return;
    // A sheet: the accessor answers at once, the alert stays until dismissed.
    auto *box =
        NewSheet(QMessageBox::Warning, Localized(QStringLiteral("error")), Localized(QStringLiteral("error")),
                 Localized(failure == DatabaseLookupFailure::NotOpen ? QStringLiteral("msgOpenDatabaseFirst")
                                                                     : QStringLiteral("noseldatabase")),
                 QMessageBox::Ok, window);
    box->setObjectName(QStringLiteral("selectionPrompt"));
    box->open();
}

} // namespace

TAdmObjectSpacePtr KorvaneMainSelection::GetSelectedDatabase(bool openOnly, bool promptOnError) const
{
    if (!connectionTreeModel())
        return nullptr;
    DatabaseLookupFailure failure = DatabaseLookupFailure::None;
    TAdmObjectSpacePtr space =
        SelectedDatabaseOfRows(*rowsOf(connectionTree()), openOnly, isSignedIn(), &failure);
    if (!space && promptOnError)
        promptForDatabase(mainWindow(), failure);
    return space;
}

TAdmObjectSpacePtr KorvaneMainSelection::GetSelectedCatalog(bool openOnly, bool promptOnError) const
{
    if (!connectionTreeModel())
        return nullptr;
    DatabaseLookupFailure failure = DatabaseLookupFailure::None;
    TAdmObjectSpacePtr catalog = SelectedCatalogOfRows(*rowsOf(connectionTree()), openOnly, &failure);
    if (!catalog && promptOnError)
        promptForDatabase(mainWindow(), failure);
    return catalog;
}

bool KorvaneMainSelection::isConnectionTreeSelectedCloudGroup() const
{
    if (!connectionTreeModel())
        return false;
    return SelectedRowInCloudGroup(*rowsOf(connectionTree()), isSignedIn(),
                                   Localized(QStringLiteral("korvanecloud")));
}

TAdmServerList KorvaneMainSelection::getSyncServersInConnectionTree() const
{
    return connectionTreeModel() ? SyncServersOfRows(*rowsOf(connectionTree())) : TAdmServerList();
}

namespace {

template <typename T> bool kindOf(const TAdmObject &object)
{
    return dynamic_cast<const T *>(&object) != nullptr;
}

} // namespace

TAdmObjectPtr KorvaneMainSelection::selectedObject(const std::function<bool(const TAdmObject &)> &test,
                                                   bool levelZeroOnly) const
{
    const ColorOutlineView *view = GetSelectedOutlineView();
    return view ? SelectedObjectOfRows(*rowsOf(view), test, levelZeroOnly) : nullptr;
}

QList<TAdmObjectPtr>
KorvaneMainSelection::selectedObjects(const std::function<bool(const TAdmObject &)> &test) const
{
    const ColorOutlineView *view = GetSelectedOutlineView();
    return view ? SelectedObjectsOfRows(*rowsOf(view), test) : QList<TAdmObjectPtr>();
}

std::shared_ptr<TAdmTable> KorvaneMainSelection::GetSelectedTable() const
{
    return std::static_pointer_cast<TAdmTable>(selectedObject(kindOf<TAdmTable>));
}

QList<std::shared_ptr<TAdmTable>> KorvaneMainSelection::GetSelectedTables() const
{
    QList<std::shared_ptr<TAdmTable>> tables;
    for (const TAdmObjectPtr &object : selectedObjects(kindOf<TAdmTable>))
        tables << std::static_pointer_cast<TAdmTable>(object);
    return tables;
}

std::shared_ptr<TAdmView> KorvaneMainSelection::GetSelectedView() const
{
    return std::static_pointer_cast<TAdmView>(selectedObject(kindOf<TAdmView>));
}

QList<std::shared_ptr<TAdmView>> KorvaneMainSelection::GetSelectedViews() const
{
    QList<std::shared_ptr<TAdmView>> views;
    for (const TAdmObjectPtr &object : selectedObjects(kindOf<TAdmView>))
        views << std::static_pointer_cast<TAdmView>(object);
    return views;
}

std::shared_ptr<TAdmQuery> KorvaneMainSelection::GetSelectedQuery() const
{
    // Exactly a saved query: the subclasses are other kinds of files.
    return std::static_pointer_cast<TAdmQuery>(
        selectedObject([](const TAdmObject &o) { return typeid(o) == typeid(TAdmQuery); }));
}

std::shared_ptr<TAdmEvent> KorvaneMainSelection::GetSelectedEvent() const
{
    return std::static_pointer_cast<TAdmEvent>(
        selectedObject([](const TAdmObject &o) { return typeid(o) == typeid(TAdmEvent); }));
}

std::shared_ptr<TAdmTablespace> KorvaneMainSelection::GetSelectedTablespace() const
{
    return std::static_pointer_cast<TAdmTablespace>(selectedObject(kindOf<TAdmTablespace>));
}

std::shared_ptr<TAdmStoredProc> KorvaneMainSelection::GetSelectedStoredProc(bool triggerFunction) const
{
    return std::static_pointer_cast<TAdmStoredProc>(selectedObject([triggerFunction](const TAdmObject &o) {
        auto *routine = dynamic_cast<const TAdmStoredProc *>(&o);
        return routine && routine->isStoredProc() != triggerFunction;
    }));
}

std::shared_ptr<TAdmProfile> KorvaneMainSelection::GetSelectedProfile() const
{
    return std::static_pointer_cast<TAdmProfile>(selectedObject(kindOf<TAdmProfile>, true));
}

TAdmServerPtr KorvaneMainSelection::FindServer(const QString &name) const
{
    return FindServerByName(TAdmServer::servers(), name);
}

TAdmServerPtr KorvaneMainSelection::FindServer(const QString &name, int serverType) const
{
    return FindServerByNameAndType(TAdmServer::servers(), name, serverType);
}

TAdmServerPtr KorvaneMainSelection::FindServerWithQCXUUID(const QString &uuid) const
{
    return FindServerWithQCXUUIDIn(TAdmServer::servers(), uuid);
}

TAdmServerPtr KorvaneMainSelection::FindRemainedServerWithQCXUUID(const QString &uuid) const
{
    return FindServerWithQCXUUIDIn(TAdmServer::serversRemained(), uuid);
}

TAdmServerPtr KorvaneMainSelection::findServer(const QString &name, int connType,
                                               const QString &projectUUID) const
{
    return FindServerInProject(TAdmServer::servers(), name, connType, projectUUID);
}

TAdmServerPtr KorvaneMainSelection::findServer(const QString &name, const QString &projectUUID) const
{
    return FindServerInProject(TAdmServer::servers(), name, -1, projectUUID);
}

void KorvaneMainSelection::selectServerWithName(const QString &name, const QString &projectUUID)
{
    const TAdmServerPtr server = findServer(name, projectUUID);
    if (!server || !connectionTreeModel())
        return;
    if (const TAdmProjectPtr project = findProject(projectUUID)) {
        const QModelIndex row = connectionTreeModel()->indexForItem(ConnectionTreeItem::forObject(project));
        if (row.isValid() && !connectionTree()->isExpanded(row))
            connectionTree()->expand(row);
    }
    const int row = rowsOf(connectionTree())->rowForItem(ConnectionTreeItem::forObject(server));
    if (row >= 0) {
        connectionTree()->selectRowAlone(row);
        connectionTree()->scrollTo(connectionTree()->indexForRow(row));
    }
}

TAdmProjectPtr KorvaneMainSelection::findProject(const QString &uuid) const
{
    return FindProjectByUUID(TAdmProject::projects(), uuid);
}

TAdmProjectPtr KorvaneMainSelection::findProjectWithName(const QString &name) const
{
    return FindProjectByName(TAdmProject::projects(), name);
}

int KorvaneMainSelection::largestServerOrder() const
{
    return LargestServerOrderOf(TAdmServer::servers());
}

bool KorvaneMainSelection::findServerOrder(int order) const
{
    return ServerOrderTaken(TAdmServer::servers(), order);
}

TAdmObjectPtr KorvaneMainSelection::GetSelectedAdmObjectOfType(int typeId) const
{
    if (typeId == kTypeIdTable)
        return GetSelectedTable();
    const ColorOutlineView *view = GetSelectedOutlineView();
    if (!view)
        return nullptr;
    // The first selected row here, where the table accessor takes the last selected one.
    const std::unique_ptr<VisibleRows> rows = rowsOf(view);
    for (int r = 0, n = rows->count(); r < n; ++r) {
        if (!rows->isSelected(r))
            continue;
        if (rows->level(r) != 0 && !rows->isConnectionTree())
            return nullptr;
        const TAdmObjectPtr object = rows->item(r).object;
        return object && GetTypeIdForEntity(object.get()) == typeId ? object : nullptr;
    }
    return nullptr;
}

QList<TAdmObjectPtr> KorvaneMainSelection::GetSelectedAdmObjectsOfType(int typeId) const
{
    if (typeId == kTypeIdTable) {
        QList<TAdmObjectPtr> tables;
        for (const auto &table : GetSelectedTables())
            tables << table;
        return tables;
    }
    return selectedObjects([typeId](const TAdmObject &o) { return GetTypeIdForEntity(&o) == typeId; });
}
