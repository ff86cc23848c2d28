// What is selected: the connection tree's connection, project and schema, the focused list's
// objects, and the finders of connections and cloud projects with their display order.

#include "mainwindow/ConnectionTreeDataSource.h"
#include "mainwindow/KorvaneMain.h"

#include "Common/ObjectTypeId.h"
#include "cloud/QCXCenter.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/KorvaneMainColorOutlineView.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/SelectionRows.h"
#include "mainwindow/objectlist/ObjectListModel.h"
#include "model/EntityKinds.h"
#include "model/TAdmEvent.h"
#include "model/TAdmProfile.h"
#include "model/TAdmQuery.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmTablespace.h"
#include "platform/Alert.h"
#include "platform/FinderCompare.h"
#include "platform/Localized.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QMessageBox>
#include <algorithm>

std::unique_ptr<VisibleRows> KorvaneMainSelection::rowsOf(const ColorOutlineView *view) const
{
    if (view == m_main.connectionTree() && m_main.connectionTreeModel())
        return std::make_unique<OutlineViewRows>(
            view,
            [this](const QModelIndex &index) { return m_main.connectionTreeModel()->itemForIndex(index); },
            true);
    return std::make_unique<OutlineViewRows>(
        view,
        [this](const QModelIndex &index) {
            return ConnectionTreeItem::forObject(m_main.objectListModel()->objectAt(index.row()));
        },
        false);
}

bool KorvaneMainSelection::isSignedIn() const
{
    if (const ConnectionTreeDataSource *source = m_main.dataSource(); source && source->isLogin)
        return source->isLogin();
    QCXCenter *center = QCXCenter::defaultCenter();
    return center && center->isLogin();
}

ColorOutlineView *KorvaneMainSelection::GetSelectedOutlineView() const
{
    if (m_main.mainWindow() && m_main.connectionTree() &&
        m_main.mainWindow()->focusWidget() == m_main.connectionTree())
        return m_main.connectionTree();
    return m_main.majoroutlineview();
}

bool KorvaneMainSelection::isKorvaneMainObjectListTabSelected() const
{
    TabControlView *current = TabControlViewManager::sharedInstance()->currentTabControlView();
    return current && current->isKorvaneMainObjectListTab();
}

void KorvaneMainSelection::Find(QObject *)
{
    if (isKorvaneMainObjectListTabSelected() && m_main.mainTab())
        m_main.mainTab()->ibactionToggleSearch();
}

void KorvaneMainSelection::DeselectMajoroutlineview()
{
    if (m_main.mainWindow() && m_main.majoroutlineview() &&
        m_main.mainWindow()->focusWidget() == m_main.majoroutlineview())
        m_main.majoroutlineview()->clearSelection();
}

TAdmServerPtr KorvaneMainSelection::GetSelectedServer() const
{
    if (!m_main.connectionTreeModel())
        return nullptr;
    return SelectedServerOfRows(*rowsOf(m_main.connectionTree()));
}

TAdmProjectPtr KorvaneMainSelection::GetSelectedProject() const
{
    if (!m_main.connectionTreeModel())
        return nullptr;
    const std::unique_ptr<VisibleRows> rows = rowsOf(m_main.connectionTree());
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
    if (!m_main.connectionTreeModel())
        return nullptr;
    DatabaseLookupFailure failure = DatabaseLookupFailure::None;
    TAdmObjectSpacePtr space =
        SelectedDatabaseOfRows(*rowsOf(m_main.connectionTree()), openOnly, isSignedIn(), &failure);
    if (!space && promptOnError)
        promptForDatabase(m_main.mainWindow(), failure);
    return space;
}

TAdmObjectSpacePtr KorvaneMainSelection::GetSelectedCatalog(bool openOnly, bool promptOnError) const
{
    if (!m_main.connectionTreeModel())
        return nullptr;
    DatabaseLookupFailure failure = DatabaseLookupFailure::None;
    TAdmObjectSpacePtr catalog = SelectedCatalogOfRows(*rowsOf(m_main.connectionTree()), openOnly, &failure);
    if (!catalog && promptOnError)
        promptForDatabase(m_main.mainWindow(), failure);
    return catalog;
}

bool KorvaneMainSelection::isConnectionTreeSelectedCloudGroup() const
{
    if (!m_main.connectionTreeModel())
        return false;
    return SelectedRowInCloudGroup(*rowsOf(m_main.connectionTree()), isSignedIn(),
                                   Localized(QStringLiteral("korvanecloud")));
}

TAdmServerList KorvaneMainSelection::getSyncServersInConnectionTree() const
{
    return m_main.connectionTreeModel() ? SyncServersOfRows(*rowsOf(m_main.connectionTree()))
                                        : TAdmServerList();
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
    if (!server || !m_main.connectionTreeModel())
        return;
    if (const TAdmProjectPtr project = findProject(projectUUID)) {
        const QModelIndex row =
            m_main.connectionTreeModel()->indexForItem(ConnectionTreeItem::forObject(project));
        if (row.isValid() && !m_main.connectionTree()->isExpanded(row))
            m_main.connectionTree()->expand(row);
    }
    const int row = rowsOf(m_main.connectionTree())->rowForItem(ConnectionTreeItem::forObject(server));
    if (row >= 0) {
        m_main.connectionTree()->selectRowAlone(row);
        m_main.connectionTree()->scrollTo(m_main.connectionTree()->indexForRow(row));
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

void KorvaneMainSelection::UseDefaultSorting(QObject *)
{
    TAdmServerList &list = TAdmServer::servers();
    std::stable_sort(list.begin(), list.end(), [](const TAdmServerPtr &a, const TAdmServerPtr &b) {
        const int byName = finderCompare(a->name(), b->name());
        return byName != 0 ? byName < 0 : a->serverType() < b->serverType();
    });
    for (qsizetype i = 0; i < list.size(); ++i)
        list[i]->order = i + 1;
    m_main.SaveServerOrder();
    m_main._updateConnectionVGroup();
    m_main.reloadConnectionTreeItem(nullptr);
    m_main.setupStatusBar(m_main.connectionTree());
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
