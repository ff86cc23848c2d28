/*
 * Turns the text of the search field into filter state, a reloaded tree, and then expansion and
 * selection. A search first reloads, opens or collapses rows and selects the remembered one, then
 * reloads again while carrying the open rows across. Rows are remembered as items and their
 * indexes looked up afresh, since a reload frees the old nodes. An index exists just for rows
 * already listed, so parents are expanded or counted before their children are looked up. The
 * filtering and tracking flags are switched around these steps, so their order matters.
 */
#include "mainwindow/ConnectionTreeSearch.h"

#include "Common/ServerType.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/SelectionRows.h"
#include "mainwindow/connectiontree/ConnectionTreeNode.h"
#include "mainwindow/connectiontree/ObjectNames.h"
#include "model/TAdmCatalog.h"
#include "model/TAdmEvent.h"
#include "model/TAdmIndex.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmTrigger.h"
#include "model/TAdmView.h"
#include "platform/Localized.h"

#include <QTreeView>

namespace {

// The object-group row of each listed kind, by the bundle key of its label, in the order the
// selection's class is tested.
struct KindRow
{
    bool (*is)(const TAdmObject *);
    const char *key;
};
template <class T> bool IsA(const TAdmObject *object)
{
    // A null object gives false, which collapseConnectionTree relies on when the selected item
    // carries no object.
    return dynamic_cast<const T *>(object) != nullptr;
}
// The keys have to match those the group rows are labelled from, because a group is found by its
// localized name.
const KindRow kKindRows[] = {
    {IsA<TAdmIndex>, "indexes"}, {IsA<TAdmTrigger>, "triggers"}, {IsA<TAdmEvent>, "events"},
    {IsA<TAdmTable>, "tables"},  {IsA<TAdmView>, "views"},       {IsA<TAdmStoredProc>, "functions"},
    {IsA<TAdmQuery>, "queries"},
};

bool IsSchemaLevelObject(const TAdmObject *object)
{
    for (const KindRow &row : kKindRows) {
        if (row.is(object))
            return true;
    }
    return false;
}

} // namespace

// Keeps references, so the view, the model, the data source and the caller's flag must outlive
// this object.
ConnectionTreeSearch::ConnectionTreeSearch(QTreeView &view, ConnectionTreeModel &model,
                                           ConnectionTreeDataSource &dataSource, bool &isFiltering)
    : m_view(view), m_model(model), m_dataSource(dataSource), m_isFiltering(isFiltering)
{
}

void ConnectionTreeSearch::searchConnectionTree(const QString &text)
{
    m_isFiltering = true;
    // The filter is still off just at the first keystroke, so typing "a" and then "ab" saves the
    // selection once. Saving it again would replace the row to return to with whatever the
    // filtered tree has selected.
    if (!m_dataSource.useConnectionTreeFilter) {
        const bool selected = m_view.selectionModel() && m_view.selectionModel()->hasSelection();
        selectedItem =
            selected ? m_model.itemForIndex(m_view.currentIndex().siblingAtColumn(0)) : ConnectionTreeItem();
    }
    m_dataSource.connectionTreeSearchText = text;
    // Text and flag are set before the call below, as its reload lists the rows by them.
    m_dataSource.useConnectionTreeFilter = !text.isEmpty();
    expandAndSelectConnectionTree(m_dataSource.useConnectionTreeFilter);
}

void ConnectionTreeSearch::expandAndSelectConnectionTree(bool expand)
{
    // Comes first, because the indexes used from here on must belong to the new rows.
    if (reloadWholeTree)
        reloadWholeTree();
    if (m_view.selectionModel())
        m_view.selectionModel()->clear();
    if (expand) {
        expandConnectionTree();
        // If the filter hides the remembered row, nothing is selected, but the item is kept for
        // the end of the search.
        selectAlone(indexOf(selectedItem));
    } else {
        collapseConnectionTree();
        selectAlone(indexOf(selectedItem));
        // Forgotten after use, since the search is over and the next one saves its own.
        selectedItem = ConnectionTreeItem();
    }
    if (m_view.currentIndex().isValid())
        m_view.scrollTo(m_view.currentIndex());
    // Lowered before the second reload, which raises it again around its own selection.
    m_isFiltering = false;
    reloadKeepingExpansion();
}

QList<TAdmServerList> ConnectionTreeSearch::connectionLists(bool expandAllProjects)
{
    // The headings' rows are listed first, so that their connections and projects have indexes.
    for (int row = 0; row < m_model.rowCount(); ++row)
        m_model.rowCount(m_model.index(row, 0));
    QList<TAdmServerList> lists{m_dataSource.filteredServersRemained, m_dataSource.filteredServers};
    for (const TAdmProjectPtr &project : m_dataSource.filteredProjects) {
        // Expanding a project also lists its rows and so gives its connections indexes.
        // Connections of a project that was never listed have none, and the callers skip them.
        if (expandAllProjects || project->expandedInConnectionTree)
            expand(ConnectionTreeItem::forObject(project));
        lists << m_dataSource.filteredProjectsTableData.value(project->qcxProjectUUID());
    }
    return lists;
}

void ConnectionTreeSearch::expandConnectionTree()
{
    // Stays off until collapseConnectionTree turns it on again, so rows opened for the search do
    // not overwrite the flags that hold the earlier expansion.
    m_dataSource.trackConnectionTreeNodesExpandedState = false;
    for (const TAdmServerList &list : connectionLists(true)) {
        for (const TAdmServerPtr &server : list) {
            const QModelIndex index = indexOf(ConnectionTreeItem::forObject(server));
            if (!index.isValid())
                continue;
            if (!server->Active())
                collapseWithDescendants(index);
            else if (m_dataSource.useConnectionTreeFilter)
                m_view.expandRecursively(index);
        }
    }
    if (!m_dataSource.filteredProjects.isEmpty() && m_model.rowCount() > 0)
        m_view.expand(m_model.index(0, 0));
}

// Works out which connection and schema the selection belongs to, then lets each listed connection
// reopen from its flags and that selection. A selected table, for example, yields its holder as
// the schema and that holder's connection as the server, with schemaLevel true; a catalog yields a
// connection alone.
void ConnectionTreeSearch::collapseConnectionTree()
{
    m_dataSource.trackConnectionTreeNodesExpandedState = false;
    TAdmServerPtr server;
    TAdmObjectPtr schema;
    bool schemaLevel = false;
    const TAdmObject *object = selectedItem.object.get();
    if (selectedItem.kind == ConnectionTreeItem::Server) {
        server = std::dynamic_pointer_cast<TAdmServer>(selectedItem.object);
    } else if (IsA<TAdmCatalog>(object)) {
        server = ServerOf(object);
    } else if (selectedItem.kind == ConnectionTreeItem::Schema) {
        server = ServerOf(object);
        schema = selectedItem.object;
    } else if (selectedItem.kind == ConnectionTreeItem::Node && selectedItem.node) {
        schema = selectedItem.node->holder();
        server = ServerOf(schema.get());
    } else if (object && IsSchemaLevelObject(object)) {
        if (const TAdmObject *holder = HolderOfObject(*object)) {
            // The cast is needed just to take shared ownership, which works for an object that a
            // shared_ptr already owns.
            schema = const_cast<TAdmObject *>(holder)->shared_from_this();
            server = ServerOf(holder);
            schemaLevel = true;
        }
    }
    for (const TAdmServerList &list : connectionLists(false)) {
        for (const TAdmServerPtr &each : list)
            expandItemsAfterCollapse(each, server, schema, schemaLevel);
    }
    m_dataSource.trackConnectionTreeNodesExpandedState = true;
}

void ConnectionTreeSearch::expandItemsAfterCollapse(const TAdmServerPtr &server,
                                                    const TAdmServerPtr &selectedServer,
                                                    const TAdmObjectPtr &selectedSchema,
                                                    bool schemaLevelObjectsSelected)
{
    const QModelIndex index = indexOf(ConnectionTreeItem::forObject(server));
    if (!index.isValid())
        return;
    const bool selection = selectedItem.isValid();
    const bool selectionNotProject = selection && selectedItem.kind != ConnectionTreeItem::Project;
    // The branch is closed completely first, so that what the search opened does not remain; the
    // steps below reopen what the flags or the selection call for.
    collapseWithDescendants(index);
    // Stands before the Active() test, so with the other-schemas row selected a flagged Oracle
    // connection opens even if it is not active.
    if (server->serverType() == kServerTypeOracle && selectedItem.kind == ConnectionTreeItem::OtherSchemas &&
        server->expandedInConnectionTree)
        m_view.expand(index);

    // Opens a connection's project if it is flagged or if there is any selection. Without a
    // project identifier or a lookup function it does nothing.
    const auto expandProjectOf = [&](const TAdmServer &of) {
        if (of.qcxProjectUUID().isEmpty() || !findProject)
            return;
        const TAdmProjectPtr project = findProject(of.qcxProjectUUID());
        if (project && (project->expandedInConnectionTree || selection))
            expand(ConnectionTreeItem::forObject(project));
    };
    if (selectedServer && selectedServer->qcxSync())
        expandProjectOf(*selectedServer);
    // Runs once for each connection in the lists; expanding an open row again changes nothing. An
    // unflagged connection opens just for a selection other than a project, with the filter off
    // and the cancel flag not set.
    if (selectedServer && selectedServer->Active()) {
        const bool cancel = cancelActiveConnectionTreeFilter && cancelActiveConnectionTreeFilter();
        if (selectedServer->expandedInConnectionTree ||
            (selectionNotProject && !cancel && !m_dataSource.useConnectionTreeFilter))
            expand(ConnectionTreeItem::forObject(selectedServer));
    }
    if (!server->Active())
        return;
    expandProjectOf(*server);
    // An unflagged connection goes on if it holds the selection, so the path to the selected row
    // can be opened.
    if (!server->expandedInConnectionTree && !(server == selectedServer && selectionNotProject))
        return;
    expand(ConnectionTreeItem::forObject(server));
    if (server->serverType() != kServerTypeOracle)
        return;

    const TAdmObjectSpacePtr current = server->currentSchema();
    const QString currentName = current ? current->name() : QString();
    OtherSchemasGroup *others = server->otherSchemasGroup();
    ConnectionTreeItem othersItem;
    othersItem.kind = ConnectionTreeItem::OtherSchemas;
    othersItem.group = others;
    const bool schemaSelection = selectedItem.kind == ConnectionTreeItem::Schema ||
                                 selectedItem.kind == ConnectionTreeItem::Node || schemaLevelObjectsSelected;
    for (const TAdmObjectSpacePtr &schema : server->schemas()) {
        // The other-schemas row opens if flagged or if the selection lies in a schema other than
        // the current one. With A current and a table of B selected, the names differ and it
        // opens; with a table of A selected, the flag alone decides.
        if (schema->name() != currentName && others &&
            (others->expandedInConnectionTree ||
             (selection && NameOf(selectedSchema.get()) != currentName && schemaSelection)))
            expand(othersItem);
        auto opened = std::dynamic_pointer_cast<TAdmSchema>(schema);
        // Just schemas that are active are opened. A selected group or schema-level object lets an
        // unflagged schema through as well.
        if (opened && opened->Active() &&
            (schema->expandedInConnectionTree || selectedItem.kind == ConnectionTreeItem::Node ||
             schemaLevelObjectsSelected)) {
            // A schema below the collapsed other-schemas row still gets its index.
            if (others)
                m_model.rowCount(indexOf(othersItem));
            expand(ConnectionTreeItem::forObject(schema));
            expandConnectionTreeNodesBelowSchema(schema);
        }
    }
}

// The schema's row must be listed already, otherwise there is no index and nothing happens. A
// flagged group is opened itself; for an unflagged one the group that matches the selection is
// opened, which may be a different row.
void ConnectionTreeSearch::expandConnectionTreeNodesBelowSchema(const TAdmObjectPtr &schema)
{
    const QModelIndex index = indexOf(ConnectionTreeItem::forObject(schema));
    const int rows = index.isValid() ? m_model.rowCount(index) : 0;
    for (int row = 0; row < rows; ++row) {
        const ConnectionTreeItem item = m_model.itemForIndex(m_model.index(row, 0, index));
        if (item.kind != ConnectionTreeItem::Node)
            continue;
        if (item.node->expandedInConnectionTree)
            expand(item);
        else if (const ConnectionTreeItem found = retrieveConnectionTreeNodeFromSchema(schema);
                 found.isValid())
            expand(found);
    }
}

// Finds the group by label: a selected TAdmView matches the key "views", so the row named with
// that localized text is returned. A selection of a class outside the table gives an invalid item.
ConnectionTreeItem ConnectionTreeSearch::retrieveConnectionTreeNodeFromSchema(const TAdmObjectPtr &schema)
{
    const QModelIndex index = indexOf(ConnectionTreeItem::forObject(schema));
    const int rows = index.isValid() ? m_model.rowCount(index) : 0;
    const TAdmObject *selected = selectedItem.object.get();
    for (int row = 0; row < rows; ++row) {
        const ConnectionTreeItem item = m_model.itemForIndex(m_model.index(row, 0, index));
        if (item.kind != ConnectionTreeItem::Node)
            continue;
        for (const KindRow &kind : kKindRows) {
            if (selected && kind.is(selected) && item.node->name() == Localized(QLatin1String(kind.key)))
                return item;
        }
    }
    return {};
}

void ConnectionTreeSearch::reloadKeepingExpansion()
{
    // A reload lists the rows afresh and expands them from their flags; the expansion the search
    // made is not in the flags, so it is taken across by hand. While the search is on it is not
    // recorded; once it ended, the path it opened back to the selection is, or the next reload of
    // the tree or of a connection would close it again and lose the selected row.
    QList<ConnectionTreeItem> expanded;
    // Parents are collected before their children, and the loop after the reload depends on it:
    // expanding a parent lists the rows that the next items need to have indexes.
    const std::function<void(const QModelIndex &)> collect = [&](const QModelIndex &parent) {
        for (int row = 0; row < m_model.rowCount(parent); ++row) {
            const QModelIndex child = m_model.index(row, 0, parent);
            if (m_view.isExpanded(child)) {
                expanded << m_model.itemForIndex(child);
                collect(child);
            }
        }
    };
    collect({});
    const ConnectionTreeItem current = m_model.itemForIndex(m_view.currentIndex().siblingAtColumn(0));
    if (reloadWholeTree)
        reloadWholeTree();
    // The earlier value is put back afterwards because it differs: off during a search, on once
    // the tree was collapsed.
    const bool tracking = m_dataSource.trackConnectionTreeNodesExpandedState;
    m_dataSource.trackConnectionTreeNodesExpandedState = false;
    for (const ConnectionTreeItem &item : expanded) {
        expand(item);
        if (!m_dataSource.useConnectionTreeFilter)
            m_dataSource.setExpandedFlag(item, true);
    }
    m_dataSource.trackConnectionTreeNodesExpandedState = tracking;
    const QModelIndex now = indexOf(current);
    // Selects again just if the reload left another row current, with the flag raised so that the
    // controller's selection handler stays quiet.
    if (current.isValid() && now.isValid() && now != m_view.currentIndex()) {
        m_isFiltering = true;
        selectAlone(now);
        m_isFiltering = false;
    }
}

QModelIndex ConnectionTreeSearch::indexOf(const ConnectionTreeItem &item) const
{
    return item.isValid() ? m_model.indexForItem(item) : QModelIndex();
}

// A valid index is not enough: a listed connection below a collapsed project has one but is not
// shown. Each ancestor must be expanded for the row to count.
bool ConnectionTreeSearch::hasRow(const QModelIndex &index) const
{
    if (!index.isValid())
        return false;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) {
        if (!m_view.isExpanded(parent))
            return false;
    }
    return true;
}

void ConnectionTreeSearch::expand(const ConnectionTreeItem &item)
{
    const QModelIndex index = indexOf(item);
    if (!index.isValid())
        return;
    m_view.expand(index);
    // Listed now, so that the rows below have indexes for the steps that follow.
    m_model.rowCount(index);
}

void ConnectionTreeSearch::collapseWithDescendants(const QModelIndex &index)
{
    // Children are collapsed before their parent, since otherwise the view would remember them as
    // open and show them so when the parent is next expanded.
    if (m_view.isExpanded(index)) {
        for (int row = 0; row < m_model.rowCount(index); ++row)
            collapseWithDescendants(m_model.index(row, 0, index));
    }
    m_view.collapse(index);
}

void ConnectionTreeSearch::selectAlone(const QModelIndex &index)
{
    // For a hidden row the selection is left as it is, not cleared.
    if (!hasRow(index) || !m_view.selectionModel())
        return;
    m_view.selectionModel()->setCurrentIndex(index,
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
