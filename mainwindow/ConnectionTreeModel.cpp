/*
 * Serves the view from a private tree of nodes that is filled lazily: a row's children are fetched
 * from the data source when first needed and are then owned by their parent node. An index carries
 * the address of its node, so it is good just as long as that node lives, and reloadItem, which
 * frees nodes, does so between the model's remove or reset signals. Lookups by item walk the nodes
 * listed so far. After a reload the view's expansion is rebuilt from the flags the data source
 * keeps.
 */
#include "mainwindow/ConnectionTreeModel.h"

#include "mainwindow/ConnectionTreeDataSource.h"

#include <QTreeView>
#include <algorithm>
#include <set>

struct ConnectionTreeModel::Node
{
    ConnectionTreeItem item;
    Node *parent = nullptr;
    int row = 0;
    // Tells a row whose children were never asked for from one that was asked and has none; both
    // have an empty vector.
    bool listed = false;
    std::vector<std::unique_ptr<Node>> children;
};

ConnectionTreeModel::ConnectionTreeModel(ConnectionTreeDataSource &dataSource, QObject *parent)
    : QAbstractItemModel(parent), m_dataSource(dataSource), m_root(std::make_unique<Node>())
{
}

ConnectionTreeModel::~ConnectionTreeModel() = default;

ConnectionTreeModel::Node *ConnectionTreeModel::nodeOf(const QModelIndex &index) const
{
    // The invalid index stands for the hidden root, whose children are the top-level rows.
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : m_root.get();
}

void ConnectionTreeModel::ensureListed(Node *node) const
{
    if (node->listed)
        return;
    // Set before the source is called, so a nested request for the same node returns at once
    // instead of listing it twice.
    node->listed = true;
    // The count comes first: it computes the children that the index requests read.
    const qint64 count = m_dataSource.numberOfChildrenOfItem(node->item);
    for (qint64 i = 0; i < count; ++i) {
        ConnectionTreeItem child = m_dataSource.childOfItem(i, node->item);
        if (!child.isValid())
            continue;
        auto childNode = std::make_unique<Node>();
        childNode->item = std::move(child);
        childNode->parent = node;
        // Rows are numbered by what was kept, not by the source's position: if child 1 of 0, 1, 2
        // is invalid, the others become rows 0 and 1.
        childNode->row = int(node->children.size());
        node->children.push_back(std::move(childNode));
    }
}

QModelIndex ConnectionTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    Node *node = nodeOf(parent);
    ensureListed(node);
    if (row >= int(node->children.size()))
        return {};
    return createIndex(row, 0, node->children[size_t(row)].get());
}

QModelIndex ConnectionTreeModel::parent(const QModelIndex &child) const
{
    Node *node = nodeOf(child);
    // The root has no index of its own, so a top-level row reports an invalid parent.
    if (!child.isValid() || !node->parent || node->parent == m_root.get())
        return {};
    return createIndex(node->parent->row, 0, node->parent);
}

int ConnectionTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    Node *node = nodeOf(parent);
    // A row that cannot expand is answered without listing it. One already listed keeps reporting
    // its real children even if the source now calls it not expandable, because a count may not
    // change without signals.
    if (parent.isValid() && !m_dataSource.isItemExpandable(node->item) && !node->listed)
        return 0;
    ensureListed(node);
    return int(node->children.size());
}

int ConnectionTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool ConnectionTreeModel::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return true;
    Node *node = nodeOf(parent);
    // During a search a row the search left empty draws no arrow: there is nothing to open.
    if (node->listed && node->children.empty() && m_dataSource.treeFilterTextInForce())
        return false;
    return node->listed ? !node->children.empty() || m_dataSource.isItemExpandable(node->item)
                        : m_dataSource.isItemExpandable(node->item);
}

QVariant ConnectionTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const ConnectionTreeItem &item = nodeOf(index)->item;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return m_dataSource.objectValue(item);
    case Qt::DecorationRole:
        return m_dataSource.iconForItem(item);
    case ConnectionTreeGreySuffixRole:
        return m_dataSource.projectOwnerSuffix(item);
    case ConnectionTreeTagRole: {
        int tag = 0;
        m_dataSource.iconForItem(item, &tag);
        return tag;
    }
    default:
        return {};
    }
}

bool ConnectionTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // Taken as a copy, and the index is looked up again afterwards: if the rename makes the tree
    // reload, the node behind the old index is freed.
    const ConnectionTreeItem item = nodeOf(index)->item;
    if (!m_dataSource.setObjectValue(value.toString(), item, index.parent().isValid()))
        return false;
    const QModelIndex now = indexForItem(item);
    if (now.isValid())
        emit dataChanged(now, now);
    return true;
}

Qt::ItemFlags ConnectionTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Any row may start a drag; the controller's drag rules refuse what cannot go.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    const ConnectionTreeItem &item = nodeOf(index)->item;
    if (std::dynamic_pointer_cast<TAdmNamedObject>(item.object))
        flags |= Qt::ItemIsEditable;
    if (!hasChildren(index))
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

ConnectionTreeItem ConnectionTreeModel::itemForIndex(const QModelIndex &index) const
{
    return index.isValid() ? nodeOf(index)->item : ConnectionTreeItem();
}

// Searches depth first and never lists anything, so a row below a parent that was not listed yet
// is not found. The first match wins.
ConnectionTreeModel::Node *ConnectionTreeModel::findListed(Node *from, const ConnectionTreeItem &item) const
{
    for (const auto &child : from->children) {
        if (child->item == item)
            return child.get();
        if (child->listed) {
            if (Node *found = findListed(child.get(), item))
                return found;
        }
    }
    return nullptr;
}

QModelIndex ConnectionTreeModel::indexForItem(const ConnectionTreeItem &item) const
{
    Node *node = findListed(m_root.get(), item);
    return node ? createIndex(node->row, 0, node) : QModelIndex();
}

bool ConnectionTreeModel::persistentIndexesAreLive() const
{
    // Live addresses are gathered first because a held index may point to a freed node; its
    // pointer is compared and never dereferenced.
    std::vector<const Node *> pending{m_root.get()};
    std::set<const void *> live;
    while (!pending.empty()) {
        const Node *node = pending.back();
        pending.pop_back();
        for (const auto &child : node->children) {
            live.insert(child.get());
            pending.push_back(child.get());
        }
    }
    const QModelIndexList held = persistentIndexList();
    return std::all_of(held.cbegin(), held.cend(), [&live](const QModelIndex &index) {
        return live.count(index.internalPointer()) != 0;
    });
}

void ConnectionTreeModel::setView(QTreeView *view)
{
    m_view = view;
}

void ConnectionTreeModel::reloadItem(const ConnectionTreeItem *item)
{
    // An item without a listed row cannot be reloaded alone, so it falls back to resetting the
    // whole tree.
    Node *node = item ? findListed(m_root.get(), *item) : nullptr;
    if (!item || !node) {
        beginResetModel();
        m_root = std::make_unique<Node>();
        // The source's stored children go together with the nodes, so that the new root does not
        // list from the old ones.
        m_dataSource.childrenDictOfConnectionTree.clear();
        endResetModel();
        restoreExpansion({});
        return;
    }
    const QModelIndex index = createIndex(node->row, 0, node);
    if (!node->children.empty()) {
        beginRemoveRows(index, 0, int(node->children.size()) - 1);
        node->children.clear();
        endRemoveRows();
    }
    // Listed (now empty) before the rows are announced: a view asking between the two signals
    // must not list the children into the node a second time.
    node->listed = true;
    // List again without signals inside, then announce the new rows at once.
    Node fresh;
    fresh.item = node->item;
    // Listing into a temporary node gives the final count that beginInsertRows needs before any
    // row appears.
    ensureListed(&fresh);
    if (!fresh.children.empty()) {
        beginInsertRows(index, 0, int(fresh.children.size()) - 1);
        for (auto &child : fresh.children) {
            // The children still point to the temporary node, which dies with this call. Their row
            // numbers are already right, as the target vector was emptied above.
            child->parent = node;
            node->children.push_back(std::move(child));
        }
        endInsertRows();
    }
    emit dataChanged(index, index);
    restoreExpansion(index);
}

void ConnectionTreeModel::restoreExpansion(const QModelIndex &parent)
{
    if (!m_view || m_restoring)
        return;
    // Expanding makes the view emit signals; if a handler reloads an item meanwhile, the nested
    // restore returns at once.
    m_restoring = true;
    restoreExpansionBelow(parent);
    m_restoring = false;
}

void ConnectionTreeModel::restoreExpansionBelow(const QModelIndex &parent)
{
    const int rows = rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex child = index(row, 0, parent);
        // Goes deeper just below rows it opens, so a flagged row under an unflagged parent stays
        // closed and its branch is not listed here.
        if (m_dataSource.expandedFlag(itemForIndex(child)) && hasChildren(child)) {
            m_view->expand(child);
            restoreExpansionBelow(child);
        }
    }
}
