// Reloading the connection tree (always on the main thread, keeping the selection) and the lists of
// each object kind, by their own refresh actions or by object type id.

#include "mainwindow/KorvaneMain+Refresh.h"

#include "Common/ObjectTypeId.h"
#include "Common/ServerType.h"
#include "cloud/QCXCenter.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/KorvaneMain+Selection.h"
#include "mainwindow/KorvaneMainColorOutlineView.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/SelectionRows.h"
#include "mainwindow/commands/MainWindowCommands.h"
#include "mainwindow/connectiontree/ConnectionTreeSelectionState.h"
#include "mainwindow/window/MainWindowOutlets.h"
#include "model/EntityKinds.h"
#include "model/TAdmCatalog.h"
#include "model/TAdmSchema.h"
#include "platform/FinderCompare.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/Task.h"
#include "ui/controls/ColorOutlineView.h"

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <optional>

ConnectionOutlineView *KorvaneMainRefresh::connectionTree() const
{
    return m_sources.window.connectiontree;
}

// Null stands for the whole tree, an item for that item and what hangs below it. The pointer is
// only borrowed: callers here pass the address of a local, so the reload must either finish before
// this returns or work on a copy.
void KorvaneMainRefresh::reloadConnectionTreeItem(const ConnectionTreeItem *item)
{
    if (!m_sources.treeModel)
        return;
    if (m_sources.treeSelection.m_inSelectionChange) {
        // The view keeps the index it is selecting after the selection's handlers return (as its
        // selection start and pressed row): rows freed under it now would leave it pointing at freed
        // memory. The reload follows as soon as the change is over.
        const std::optional<ConnectionTreeItem> later = item ? std::optional(*item) : std::nullopt;
        // The zero timer fires on a later pass of the event loop, when the caller's item may be
        // gone; hence the captured copy. It calls this same method, so if another selection change
        // is running by then the reload is put off once more.
        QTimer::singleShot(0, m_host.refreshContext(),
                           [this, later] { reloadConnectionTreeItem(later ? &*later : nullptr); });
        return;
    }
    // Capturing the raw pointer works because this call blocks until the reload has run.
    RunOnMainThreadAndWait([this, item] { _reloadConnectionTreeItem(item); });
}

// Remembers the selected row and its ancestors as items, reloads the model, then looks those items
// up again and selects the first that still has a row.
void KorvaneMainRefresh::_reloadConnectionTreeItem(const ConnectionTreeItem *item)
{
    QToolTip::hideText();
    // The reload keeps the selection, without running the selection's work again: the selected
    // row, else its nearest ancestor that is still listed. The item view forgets its selection on
    // a reset, where the platform's outline view keeps it.
    const bool editing = m_sources.treeSelection.m_majoroutlineviewEditConnectiontree;
    // The old value is put back at the end instead of false, so a reload that starts while the
    // flag is already set leaves it set for whoever set it.
    m_sources.treeSelection.m_majoroutlineviewEditConnectiontree = true;
    // Items are kept, not model indexes, because a reset makes indexes invalid. The order is from
    // the selected row up to the top: a selected object gives object, schema, connection, and if
    // the object was dropped the schema is tried next.
    QList<ConnectionTreeItem> path;
    // The current index can outlive a cleared selection, so it is followed only when something is
    // really selected; otherwise the path stays empty and no row is selected afterwards.
    if (connectionTree()->selectionModel() && connectionTree()->selectionModel()->hasSelection()) {
        // The click may have left another column current, so each step goes to column 0 before
        // asking for the item.
        for (QModelIndex i = connectionTree()->currentIndex(); i.isValid(); i = i.parent())
            path << m_sources.treeModel->itemForIndex(i.siblingAtColumn(0));
    }
    m_sources.treeModel->reloadItem(item);
    // A model reset collapses the view's rows, so after a whole reload the two top headings are
    // opened again. They are found by their localized title, which must therefore be the same text
    // the model gives its headings.
    if (!item && m_sources.selection.isSignedIn()) {
        for (const QString &key : {QStringLiteral("korvanecloud"), QStringLiteral("myconnections")}) {
            ConnectionTreeItem heading;
            heading.kind = ConnectionTreeItem::Heading;
            heading.heading = Localized(key);
            const QModelIndex row = m_sources.treeModel->indexForItem(heading);
            if (row.isValid())
                connectionTree()->expand(row);
        }
    }
    for (const ConnectionTreeItem &candidate : path) {
        const QModelIndex index = m_sources.treeModel->indexForItem(candidate);
        // An item that is no longer listed gets row -1, which fails both tests below, and the loop
        // goes on to its parent. Row 3 is accepted after either kind of reload, row 0 only after a
        // whole one.
        const int row = index.isValid() ? connectionTree()->rowForIndex(index) : -1;
        // A whole reload keeps the selected row as it was; a row's reload never lands on the first row.
        if (row > 0 || (row == 0 && !item)) {
            // A row that is still current and selected is left alone; selecting it again would do
            // nothing useful.
            if (index != connectionTree()->currentIndex() ||
                !connectionTree()->selectionModel()->isSelected(index))
                connectionTree()->selectRowAlone(row);
            // Stands outside the inner test on purpose: a listed row ends the search even if it
            // needed no selecting, or the next ancestor would take the selection from it.
            break;
        }
    }
    m_sources.treeSelection.m_majoroutlineviewEditConnectiontree = editing;
    // The status line follows the reloaded rows: a removed project or connection is not named there.
    m_host.statusBarFollows(connectionTree());
}

// Overwrites whatever serversRemained() held with the full current server list. The refreshes that
// redraw connections call it before they reload the tree.
void KorvaneMainRefresh::_updateConnectionVGroup()
{
    TAdmServer::serversRemained() = TAdmServer::servers();
}

// With false the tree is rebuilt from the databases already loaded; with true the open connections
// are read again first.
void KorvaneMainRefresh::refreshWholeConnectionTreeWithRetrieveDBBySQL(bool retrieveBySQL)
{
    _updateConnectionVGroup();
    if (retrieveBySQL) {
        // The open connections' databases are read on their workers; the tree is rebuilt from them.
        const WorkerWaitScope scope;
        // Closed connections are skipped, so a refresh does not open one or ask for its password.
        for (const TAdmServerPtr &server : TAdmServer::servers()) {
            if (server->Active())
                server->GetDatabases(true);
        }
    }
    // Comes after the reading, since the rows are built from the lists just loaded, and before the
    // reselection, which needs the new rows.
    reloadConnectionTreeItem(nullptr);
    m_host.reselectConnectionTree();
}

void KorvaneMainRefresh::syncAndRefreshConnectionTree(QObject *)
{
    // Signed out, there is nothing to sync and the refresh is done on return. The signed-in path
    // below calls no reload itself, so callers must not count on new rows when it returns.
    if (!m_sources.selection.isSignedIn()) {
        refreshWholeConnectionTreeWithRetrieveDBBySQL(true);
        return;
    }
    // Signed in, the full sync brings projects and connections in step; the tree is redrawn when it
    // tells this window it ended.
    QCXCenter *center = QCXCenter::defaultCenter();
    center->sync();
    center->getOrRefreshQuotaAndThenUpdateAvatar();
}

namespace {

// A list load with the status bar telling that the list is being read; the statements run on the
// connection's worker (the model's loaders), the window keeps painting meanwhile.
void loadWithProgress(KorvaneMainRefreshHost &host, const std::function<void()> &load)
{
    // The load is called here and not stored, so callers may capture locals by reference and use
    // the loaded lists as soon as this returns.
    host.showListReading(true);
    const WorkerWaitScope scope;
    load();
    host.showListReading(false);
}

} // namespace

// Second half of a refresh, after the lists are loaded: first the holder's row in the tree, then
// the object list, then the status line. With a null holder the tree is left alone.
void KorvaneMainRefresh::afterKindRefresh(const TAdmObject *holder)
{
    const WorkerWaitScope scope;
    // The tree's rows and the list sort the same names: each is collated once.
    const FinderSortKeyScope sortKeys;
    if (holder) {
        // The tree item needs a shared pointer, which is taken from the object itself; the holder
        // must therefore already be owned by one.
        const ConnectionTreeItem row =
            ConnectionTreeItem::forObject(std::const_pointer_cast<TAdmObject>(holder->shared_from_this()));
        reloadConnectionTreeItem(&row);
        // A long list rebuilds the tree and then the object list: the window paints in between.
        KeepEventLoopAnswering();
    }
    // The list is redrawn by one of two routes, depending on whether it shows details.
    if (m_host.listShowsDetails())
        m_host.reloadListColumns();
    else
        m_host.RefreshMajorOutlineView();
    // The count of the list as it is now.
    m_host.statusBarFollows(nullptr);
}

namespace {

// Tells RefreshKind which object of the selection a list belongs to. ServerThenSpace needs a
// selected server and redraws the tree if no open database is selected; SelectionsDatabase goes
// from the selected space to the database GetDatabaseOnly gives for it.
enum class RefreshHolder { OpenSpace, Server, OpenCatalog, ServerThenSpace, SelectionsDatabase };

// The two fields belong together: several load functions cast the holder with static_cast, so an
// entry must name a holder kind that yields the type its function expects.
struct KindRefresh
{
    RefreshHolder holder;
    std::function<void(TAdmObject &)> load;
};

// Wraps a list method that takes a bool and returns nothing, and calls it with true. A holder that
// is not a T is passed over without a load. Methods of another signature do not match the
// parameter and need a lambda in the table.
template <typename T> std::function<void(TAdmObject &)> loader(void (T::*load)(bool))
{
    return [load](TAdmObject &holder) {
        if (auto *typed = dynamic_cast<T *>(&holder))
            (typed->*load)(true);
    };
}

const QHash<QString, KindRefresh> &kindRefreshes()
{
    using S = TAdmObjectSpace;
    using C = TAdmCatalog;
    using M = TAdmCatalogAbstractInterfaceMSSQL;
    // Built once, on the first call. Keys are action names with their trailing colon:
    // "RefreshIndex:" takes the selected open space and calls GetIndexes(true) on it. A new kind
    // needs an entry here under the exact name that RefreshActionForTypeId gives for it.
    static const QHash<QString, KindRefresh> table{
        {"RefreshStoredProc:",
         {RefreshHolder::OpenSpace, [](TAdmObject &h) { static_cast<S &>(h).GetStoredProcs(); }}},
        {"RefreshEvent:",
         {RefreshHolder::OpenSpace,
          [](TAdmObject &h) { static_cast<S &>(h).GetEventsAndReloadCategories(true); }}},
        {"RefreshTriggerFunction:", {RefreshHolder::ServerThenSpace, loader<S>(&S::GetTriggerFunctions)}},
        {"RefreshSequence:", {RefreshHolder::OpenSpace, loader<S>(&S::GetSequences)}},
        {"RefreshSynonym:", {RefreshHolder::OpenSpace, loader<S>(&S::GetSynonyms)}},
        {"RefreshDatabaseLink:", {RefreshHolder::OpenSpace, loader<S>(&S::GetDatabaseLinks)}},
        {"RefreshPackage:", {RefreshHolder::OpenSpace, loader<S>(&S::GetPackages)}},
        {"RefreshTrigger:", {RefreshHolder::OpenSpace, loader<S>(&S::GetTriggers)}},
        {"RefreshIndex:", {RefreshHolder::OpenSpace, loader<S>(&S::GetIndexes)}},
        {"RefreshMaterializedViewLog:", {RefreshHolder::OpenSpace, loader<S>(&S::GetMaterializedViewsLogs)}},
        {"RefreshJava:", {RefreshHolder::OpenSpace, loader<S>(&S::GetJava)}},
        {"RefreshXMLSchema:", {RefreshHolder::OpenSpace, loader<S>(&S::GetXMLSchemas)}},
        {"RefreshRecycleBin:", {RefreshHolder::OpenSpace, loader<S>(&S::GetRecycleBinObjects)}},
        {"RefreshType:", {RefreshHolder::OpenSpace, loader<S>(&S::GetTypes)}},
        {"RefreshOperator:",
         {RefreshHolder::OpenSpace, [](TAdmObject &h) { static_cast<S &>(h).GetOperators(true); }}},
        {"RefreshAggregate:", {RefreshHolder::OpenSpace, loader<S>(&S::GetAggregates)}},
        {"RefreshDomain:",
         {RefreshHolder::OpenSpace, [](TAdmObject &h) { static_cast<S &>(h).GetDomains(true); }}},
        {"RefreshOperatorClass:",
         {RefreshHolder::OpenSpace, [](TAdmObject &h) { static_cast<S &>(h).GetOperatorClasses(true); }}},
        {"RefreshConversion:", {RefreshHolder::OpenSpace, loader<S>(&S::GetConversions)}},
        {"RefreshTablespace:", {RefreshHolder::Server, loader<TAdmServer>(&TAdmServer::GetTablespaces)}},
        {"RefreshPublicSynonym:",
         {RefreshHolder::Server, loader<TAdmServer>(&TAdmServer::GetPublicSynonyms)}},
        {"RefreshPublicDatabaseLink:",
         {RefreshHolder::Server, loader<TAdmServer>(&TAdmServer::GetPublicDatabaseLinks)}},
        {"RefreshDirectory:", {RefreshHolder::Server, loader<TAdmServer>(&TAdmServer::GetDirectories)}},
        {"RefreshServerUser:",
         {RefreshHolder::Server,
          [](TAdmObject &h) {
              // Relies on the entry's Server holder kind, which makes RefreshKind pass the
              // selected server.
              auto &server = static_cast<TAdmServer &>(h);
              server.GetUsers(true);
              // An Oracle user is a schema: Other Schemas lists the users made or dropped too.
              if (server.serverType() == kServerTypeOracle)
                  server.GetDatabases(false);
          }}},
        {"RefreshServerRole:", {RefreshHolder::Server, loader<TAdmServer>(&TAdmServer::GetRoles)}},
        {"RefreshLinkedServer:", {RefreshHolder::Server, loader<TAdmServer>(&TAdmServer::GetLinkedServers)}},
        {"RefreshServerTrigger:",
         {RefreshHolder::Server,
          [](TAdmObject &h) {
              // The qualified name picks the GetTriggers of this base class and calls it directly,
              // without virtual dispatch.
              static_cast<TAdmServer &>(h).TAdmServerExtendedAbstractInterfaceMSSQL::GetTriggers(true);
          }}},
        {"RefreshLanguage:", {RefreshHolder::OpenCatalog, loader<C>(&C::GetLanguages)}},
        {"RefreshCast:",
         {RefreshHolder::OpenCatalog, [](TAdmObject &h) { static_cast<C &>(h).GetCasts(true); }}},
        {"RefreshForeignServer:", {RefreshHolder::OpenCatalog, loader<C>(&C::GetForeignServers)}},
        {"RefreshDatabaseTrigger:", {RefreshHolder::OpenCatalog, loader<S>(&S::GetTriggers)}},
        {"RefreshAssembly:", {RefreshHolder::OpenCatalog, loader<M>(&M::GetAssemblies)}},
        {"RefreshPartitionFunc:", {RefreshHolder::OpenCatalog, loader<M>(&M::GetPartitionFuncs)}},
        {"RefreshPartitionScheme:", {RefreshHolder::OpenCatalog, loader<M>(&M::GetPartitionSchemes)}},
        {"RefreshDatabaseUser:", {RefreshHolder::SelectionsDatabase, loader<M>(&M::GetUsers)}},
        {"RefreshDatabaseRole:", {RefreshHolder::SelectionsDatabase, loader<M>(&M::GetRoles)}},
    };
    return table;
}

} // namespace

// The result tells whether the action is known, not whether a list was loaded: without a fitting
// selection it still returns true. False comes back only for a name that is not in the table.
bool KorvaneMainRefresh::RefreshKind(const QString &action)
{
    // The iterator may be compared and used across calls because kindRefreshes() returns the same
    // static table each time.
    const auto it = kindRefreshes().constFind(action);
    if (it == kindRefreshes().constEnd())
        return false;
    TAdmObjectPtr holder;
    switch (it->holder) {
    case RefreshHolder::OpenSpace:
        holder = m_sources.selection.GetSelectedDatabase(true, false);
        break;
    case RefreshHolder::Server:
        holder = m_sources.selection.GetSelectedServer();
        break;
    case RefreshHolder::OpenCatalog:
        holder = m_sources.selection.GetSelectedCatalog(true, false);
        break;
    case RefreshHolder::SelectionsDatabase:
        // The selected space need not be open here. Without a space, or without a database for it,
        // the holder stays null and the refresh ends below.
        if (const TAdmObjectPtr space = m_sources.selection.GetSelectedDatabase(false, false))
            if (TAdmObject *database = GetDatabaseOnly(space.get()))
                holder = database->shared_from_this();
        break;
    case RefreshHolder::ServerThenSpace:
        if (!m_sources.selection.GetSelectedServer())
            return true;
        holder = m_sources.selection.GetSelectedDatabase(true, false);
        // A server is selected but no open database, so there is no list to load; the whole tree
        // and the object list are redrawn instead.
        if (!holder) {
            reloadConnectionTreeItem(nullptr);
            m_host.RefreshMajorOutlineView();
            return true;
        }
        break;
    }
    if (!holder)
        return true;
    // Events are handled while the lists load and the tree is rebuilt, and the selection may move
    // meanwhile. The shared pointer keeps the chosen holder alive and the same throughout.
    loadWithProgress(m_host, [&] { it->load(*holder); });
    afterKindRefresh(holder.get());
    return true;
}

// Shared by tables, views and materialized views. Any type id other than the first two loads
// materialized views, so no further kind may be passed without a branch of its own. A null schema
// ends it at once, which lets callers pass the result of a failed cast.
void KorvaneMainRefresh::refreshListOfKind(const std::shared_ptr<TAdmSchema> &schema, int typeId)
{
    if (!schema)
        return;
    schema->GetImportExportProfiles(typeId);
    // Read once, before the load, so the mode at the start decides how much is fetched.
    // afterKindRefresh asks again when it redraws the list.
    const bool detail = m_host.listShowsDetails();
    loadWithProgress(m_host, [&] {
        if (typeId == kTypeIdTable)
            schema->GetTablesWithDetails(detail);
        else if (typeId == kTypeIdView)
            schema->GetViewsWithDetails(detail);
        else
            schema->GetMaterializedViews(true);
    });
    afterKindRefresh(schema.get());
}

void KorvaneMainRefresh::refreshTable()
{
    // The cast gives null when no open database is selected or it is not a schema, and
    // refreshListOfKind then does nothing.
    refreshListOfKind(
        std::dynamic_pointer_cast<TAdmSchema>(m_sources.selection.GetSelectedDatabase(true, false)),
        kTypeIdTable);
}

void KorvaneMainRefresh::RefreshTable(QObject *)
{
    // No diagram presentation exists: the table list refresh is the whole of it.
    refreshTable();
}

void KorvaneMainRefresh::RefreshView(QObject *)
{
    refreshViewsInSchema(
        std::dynamic_pointer_cast<TAdmSchema>(m_sources.selection.GetSelectedDatabase(true, false)));
}

// Takes the schema as an argument because a notification can name one that is not selected.
void KorvaneMainRefresh::refreshViewsInSchema(const std::shared_ptr<TAdmSchema> &schema)
{
    refreshListOfKind(schema, kTypeIdView);
}

void KorvaneMainRefresh::RefreshMaterializedView(QObject *)
{
    refreshMaterializedView(
        std::dynamic_pointer_cast<TAdmSchema>(m_sources.selection.GetSelectedDatabase(true, false)));
}

void KorvaneMainRefresh::refreshMaterializedView(const std::shared_ptr<TAdmSchema> &schema)
{
    refreshListOfKind(schema, kTypeIdMaterializedView);
}

void KorvaneMainRefresh::RefreshQuery(QObject *)
{
    refreshQueries(false);
}

void KorvaneMainRefresh::RefreshQueryLocal(QObject *)
{
    refreshQueries(true);
}

// Queries belong to the selected database or, if none is selected, to the selected connection.
// Either one must be open. localOnly reads just the local queries and leaves the account's quota
// alone.
void KorvaneMainRefresh::refreshQueries(bool localOnly)
{
    TAdmObjectPtr holder;
    if (TAdmObjectSpacePtr space = m_sources.selection.GetSelectedDatabase()) {
        // This selection call can also return a closed space. The refresh then stops and does not
        // fall back to the connection.
        if (!space->Active())
            return;
        space->GetImportExportProfiles(8);
        localOnly ? space->GetQueriesLocalAndReloadCategories(true) : space->GetQueries();
        // Both branches leave their object here, so the row reload below serves either.
        holder = space;
    } else {
        const TAdmServerPtr server = m_sources.selection.GetSelectedServer();
        if (!server || !server->Active())
            return;
        server->GetQueryProfiles();
        localOnly ? server->GetQueriesLocalAndReloadCategories(true) : server->GetQueries();
        holder = server;
    }
    const ConnectionTreeItem row = ConnectionTreeItem::forObject(holder);
    reloadConnectionTreeItem(&row);
    // Cloud queries count against the account's quota: its badge is brought up to date.
    if (!localOnly && m_sources.selection.isSignedIn())
        QCXCenter::defaultCenter()->getOrRefreshQuotaAndThenUpdateAvatar();
    // A local refresh redraws the list only when it shows details; otherwise just the tree row is
    // renewed.
    if (m_host.listShowsDetails())
        m_host.reloadListColumns();
    else if (!localOnly)
        m_host.RefreshMajorOutlineView();
}

void KorvaneMainRefresh::RefreshByEntityId(int typeId)
{
    RefreshByEntityId(typeId, false);
}

// The type id is turned into an action name, which takes one of three routes: a tree reload, a
// method of this class, or the table behind RefreshKind. An empty name does nothing.
void KorvaneMainRefresh::RefreshByEntityId(int typeId, bool reloadWholeConnectionTree)
{
    const QString action = RefreshActionForTypeId(typeId);
    if (action == QLatin1String("reloadConnectionTreeItem:")) {
        _updateConnectionVGroup();
        if (reloadWholeConnectionTree) {
            reloadConnectionTreeItem(nullptr);
        } else {
            // Without a view or a model the item stays invalid, and the call below then passes
            // null, which asks for a whole reload.
            const QModelIndex current = connectionTree() ? connectionTree()->currentIndex() : QModelIndex();
            const ConnectionTreeItem selected =
                m_sources.treeModel ? m_sources.treeModel->itemForIndex(current) : ConnectionTreeItem();
            reloadConnectionTreeItem(selected.isValid() ? &selected : nullptr);
        }
        return;
    }
    // These four have methods of their own and no entry in kindRefreshes(), so RefreshKind would
    // answer false for them.
    static const QHash<QString, void (KorvaneMainRefresh::*)(QObject *)> ownShape{
        {"RefreshTable:", &KorvaneMainRefresh::RefreshTable},
        {"RefreshView:", &KorvaneMainRefresh::RefreshView},
        {"RefreshMaterializedView:", &KorvaneMainRefresh::RefreshMaterializedView},
        {"RefreshQuery:", &KorvaneMainRefresh::RefreshQuery},
    };
    // A missing key gives a null method pointer. "RefreshSequence:" is not found here, for
    // example, and goes on to RefreshKind.
    if (const auto own = ownShape.value(action))
        (this->*own)(m_host.refreshContext());
    else if (!action.isEmpty())
        RefreshKind(action);
}

// If the notification carries a "schema" entry, that schema is refreshed, and an entry that holds
// no schema refreshes nothing. Only when the entry is absent does the selection decide.
void KorvaneMainRefresh::notified(const QString &name, const QVariantMap &userInfo)
{
    const TAdmObjectSpacePtr space = userInfo.value(QStringLiteral("schema")).value<TAdmObjectSpacePtr>();
    const auto schema = std::dynamic_pointer_cast<TAdmSchema>(space);
    if (name == QLatin1String("KorvaneMainViewsNeedRefreshNotification"))
        userInfo.contains(QStringLiteral("schema")) ? refreshViewsInSchema(schema) : RefreshView(nullptr);
    else if (name == QLatin1String("KorvaneMainMaterializedViewsNeedRefreshNotification"))
        userInfo.contains(QStringLiteral("schema")) ? refreshMaterializedView(schema)
                                                    : RefreshMaterializedView(nullptr);
}

// Registers one observer per notification and keeps both tokens for removal. Call it once before
// each removal: a second call would overwrite the tokens, and the first two observers could no
// longer be removed through them.
void KorvaneMainRefresh::addObserverForKorvaneNotification()
{
    for (const QString &name : {QStringLiteral("KorvaneMainViewsNeedRefreshNotification"),
                                QStringLiteral("KorvaneMainMaterializedViewsNeedRefreshNotification")}) {
        const quint64 token = NotificationCenter::defaultCenter().addObserver(
            name, m_host.refreshContext(),
            [this, name](const Notification &n) { notified(name, n.userInfo); });
        (name.contains(QLatin1String("Materialized")) ? m_materializedRefreshObserver : m_refreshObserver) =
            token;
    }
}

void KorvaneMainRefresh::removeObserverForKorvaneNotification()
{
    NotificationCenter::defaultCenter().removeObserver(m_refreshObserver);
    NotificationCenter::defaultCenter().removeObserver(m_materializedRefreshObserver);
    // The tokens are cleared so that a later removal does not use numbers that no longer belong to
    // this object.
    m_refreshObserver = m_materializedRefreshObserver = 0;
}
