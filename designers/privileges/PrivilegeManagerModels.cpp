/*
 * Two Qt item models feed the window's tree and its tables. The tree model owns the nodes and
 * tracks which are loaded, while the table model keeps only its columns and asks the window for
 * rows, values and cell states on each call. A tree row's children arrive through a callback: the
 * view asks canFetchMore and fetchMore, the window reads them, and the answer is inserted under
 * the node. Indexes carry raw node pointers, so nodes come and go only between the matching begin
 * and end calls. Table edits and filter drops are handed on to the window.
 */
#include "designers/privileges/PrivilegeManager.h"

#include "designers/privileges/PrivilegeManagerRules.h"
#include "model/TAdmObjectSpace.h"

#include <QMimeData>
#include <QSet>

PrivilegeTreeModel::PrivilegeTreeModel(PrivilegeManager *owner) : QAbstractItemModel(owner), m_owner(owner)
{
    // The root's children come through setRoots, so a load asked of the root runs its callback at
    // once and reads nothing.
    m_root.active = true;
}

void PrivilegeTreeModel::setRoots(PrivilegeTreeNodes roots)
{
    beginResetModel();
    // This destroys the old tree, and every pointer held in an earlier index with it; the reset
    // around it makes views drop those indexes.
    m_root.children = std::move(roots);
    for (auto &child : m_root.children)
        child->parent = &m_root;
    endResetModel();
}

PrivilegeTreeNode *PrivilegeTreeModel::nodeOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<PrivilegeTreeNode *>(index.internalPointer()) : nullptr;
}

// Finds the row by scanning the siblings, since a node doesn't store its position. The hidden root
// gives the invalid index, which is how Qt names the top level, so parent() and the insert and
// remove calls work for top rows too.
QModelIndex PrivilegeTreeModel::indexOf(const PrivilegeTreeNode *node) const
{
    if (!node || node == &m_root || !node->parent)
        return {};
    const auto &siblings = node->parent->children;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == node)
            return createIndex(int(i), 0, const_cast<PrivilegeTreeNode *>(node));
    return {};
}

void PrivilegeTreeModel::loadChildren(PrivilegeTreeNode *node, std::function<void()> then)
{
    if (!node)
        return;
    if (node->active) {
        if (then)
            then();
        return;
    }
    // Queued before the loading check, so a second caller during a read shares its answer instead
    // of starting another.
    if (then)
        node->whenLoaded.push_back(std::move(then));
    if (node->loading)
        return;
    node->loading = true;
    // The node is captured as a raw pointer; the weak reference to its life token tells whether
    // that pointer may still be used when the answer comes.
    m_owner->readChildren(*node, [this, node, alive = std::weak_ptr<int>(node->life)](
                                     std::optional<PrivilegeTreeNodes> children) {
        // A node dropped meanwhile (its schema opened again) takes nothing.
        if (alive.expired())
            return;
        node->loading = false;
        if (!children) {
            // After a failed read the waiting callbacks are dropped without running. The node
            // stays inactive, so the next request reads again.
            node->whenLoaded.clear();
            emit childrenUnread(indexOf(node));
            return;
        }
        // Set before the rows are announced, so a view that asks canFetchMore during the insert
        // gets false.
        node->active = true;
        if (!children->empty()) {
            // Qt wants the first and last row, inclusive: three children give 0 to 2. An empty
            // answer would give a last row of -1, hence the check above.
            beginInsertRows(indexOf(node), 0, int(children->size()) - 1);
            for (auto &child : *children) {
                child->parent = node;
                node->children.push_back(std::move(child));
            }
            endInsertRows();
        }
        // The list is moved out before it runs, so a callback may queue new work on the node, or
        // remove it, without disturbing this loop.
        for (const auto &waiting : std::exchange(node->whenLoaded, {}))
            waiting();
    });
}

void PrivilegeTreeModel::unloadChildren(PrivilegeTreeNode *node)
{
    if (!node)
        return;
    if (!node->children.empty()) {
        beginRemoveRows(indexOf(node), 0, int(node->children.size()) - 1);
        node->children.clear();
        endRemoveRows();
    }
    node->active = false;
    // An answer on its way belongs to what was there before.
    node->loading = false;
    // Replacing the token expires the weak reference held by a running read, so its answer is
    // ignored. Callbacks still queued on the node stay there and wait for the next load.
    node->life = std::make_shared<int>();
}

void PrivilegeTreeModel::refreshRow(const PrivilegeTreeNode *node)
{
    const QModelIndex index = indexOf(node);
    if (index.isValid())
        emit dataChanged(index, index);
}

QModelIndex PrivilegeTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    const PrivilegeTreeNode *holder = parent.isValid() ? nodeOf(parent) : &m_root;
    if (!holder || column != 0 || row < 0 || row >= int(holder->children.size()))
        return {};
    return createIndex(row, 0, holder->children[size_t(row)].get());
}

QModelIndex PrivilegeTreeModel::parent(const QModelIndex &child) const
{
    const PrivilegeTreeNode *node = nodeOf(child);
    return node ? indexOf(node->parent) : QModelIndex();
}

int PrivilegeTreeModel::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention only column 0 has children. The invalid index has column -1 and passes on
    // to the root.
    if (parent.column() > 0)
        return 0;
    const PrivilegeTreeNode *holder = parent.isValid() ? nodeOf(parent) : &m_root;
    return holder ? int(holder->children.size()) : 0;
}

int PrivilegeTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant PrivilegeTreeModel::data(const QModelIndex &index, int role) const
{
    const PrivilegeTreeNode *node = nodeOf(index);
    if (!node)
        return {};
    if (role == Qt::DisplayRole) {
        if (node->isGroup())
            return node->name;
        const auto *named = dynamic_cast<const TAdmNamedObject *>(node->object.get());
        return named ? named->name() : QStringLiteral("");
    }
    if (role == Qt::DecorationRole)
        return m_owner->iconOf(*node);
    return {};
}

bool PrivilegeTreeModel::hasChildren(const QModelIndex &parent) const
{
    const PrivilegeTreeNode *node = parent.isValid() ? nodeOf(parent) : &m_root;
    if (!node)
        return false;
    // Once children are present, or for the root, the real list decides. Otherwise the arrow is a
    // promise made before anything was read.
    if (node == &m_root || !node->children.empty())
        return !node->children.empty();
    return isClosedSchema(*node) || m_owner->isItemExpandable(*node);
}

bool PrivilegeTreeModel::isClosedSchema(const PrivilegeTreeNode &node)
{
    // Its groups come with its activation, which opening its arrow asks for as a click does.
    const auto *space = dynamic_cast<const TAdmObjectSpace *>(node.object.get());
    return space && !space->Active() && !node.active;
}

bool PrivilegeTreeModel::canFetchMore(const QModelIndex &parent) const
{
    const PrivilegeTreeNode *node = nodeOf(parent);
    // The loading test keeps the view from asking again while a read runs. An invalid parent gives
    // no node, so the top level never fetches.
    return node && !node->active && !node->loading &&
           (isClosedSchema(*node) || m_owner->isItemExpandable(*node));
}

void PrivilegeTreeModel::fetchMore(const QModelIndex &parent)
{
    PrivilegeTreeNode *node = nodeOf(parent);
    // The row is redrawn after the load because its icon may differ once it is open. The captured
    // node is valid then, as callbacks run only for a node still in the tree.
    loadChildren(node, [this, node] { refreshRow(node); });
}

PrivilegeManagerTableModel::PrivilegeManagerTableModel(PrivilegeManager *owner, PrivilegeManagerTable table,
                                                       QObject *parent)
    : QAbstractTableModel(parent), m_owner(owner), m_table(table)
{
}

void PrivilegeManagerTableModel::setColumns(const QList<PrivilegeColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void PrivilegeManagerTableModel::reload()
{
    // Nothing changes between the two calls because the rows live in the window; the reset makes
    // views ask for everything again, and they lose their selection and current cell.
    beginResetModel();
    endResetModel();
}

int PrivilegeManagerTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_owner->numberOfRows(m_table);
}

int PrivilegeManagerTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant PrivilegeManagerTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return {};
    const PrivilegeColumn &column = m_columns.at(index.column());
    const QVariant value = m_owner->objectValue(m_table, column.identifier, index.row());
    // A check box column answers the check state alone, so no "true" or "false" text is drawn
    // beside the box.
    if (column.checkBox)
        return role == Qt::CheckStateRole ? QVariant(value.toBool() ? Qt::Checked : Qt::Unchecked)
                                          : QVariant();
    if (value.canConvert<QIcon>() && value.userType() == QMetaType::QIcon)
        return role == Qt::DecorationRole ? value : QVariant();
    if (role == Qt::DisplayRole)
        return value;
    // Columns whose identifier reads as a positive number are centred: "12" is, while a word
    // converts to 0 and keeps the default. Icon cells have returned before this point.
    if (role == Qt::TextAlignmentRole && column.identifier.toInt() > 0)
        return int(Qt::AlignCenter);
    return {};
}

QVariant PrivilegeManagerTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns.at(section).header;
    return {};
}

Qt::ItemFlags PrivilegeManagerTableModel::flags(const QModelIndex &index) const
{
    // A drop between rows arrives with an invalid parent, so only the empty index accepts drops.
    // Rows themselves never do, which keeps one row from being dropped onto another.
    if (!index.isValid())
        return m_table == PrivilegeManagerTable::Filter ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    const PrivilegeColumn &column = m_columns.at(index.column());
    Qt::ItemFlags flags = Qt::ItemIsSelectable;
    if (m_owner->cellEnabled(m_table, column.identifier, index.row()))
        flags |= Qt::ItemIsEnabled;
    if (column.checkBox && m_owner->shouldEdit(m_table, column.identifier))
        flags |= Qt::ItemIsUserCheckable;
    if (m_table == PrivilegeManagerTable::Filter)
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

bool PrivilegeManagerTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    const QString column = m_columns.at(index.column()).identifier;
    // Only the full check counts as true; unchecked and partially checked both become false.
    m_owner->setObjectValue(m_table, value.toInt() == Qt::Checked, column, index.row());
    // The whole row is announced, not just the edited cell, so its other cells are asked for again
    // too.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

QStringList PrivilegeManagerTableModel::mimeTypes() const
{
    return {QString::fromLatin1(kPrivilegeReorderType)};
}

QMimeData *PrivilegeManagerTableModel::mimeData(const QModelIndexList &indexes) const
{
    // A selected row brings one index per column; the set folds them, so three cells of row 4
    // count as one row. Several rows, or another table, give null and no drag starts. The caller
    // owns the returned data.
    QSet<int> rows;
    for (const QModelIndex &index : indexes)
        rows.insert(index.row());
    if (m_table != PrivilegeManagerTable::Filter || rows.size() != 1)
        return nullptr;
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(kPrivilegeReorderType), PrivilegeDragData(quint64(*rows.begin())));
    return data;
}

bool PrivilegeManagerTableModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                                 const QModelIndex &parent) const
{
    // Row -1 is Qt's answer for a drop that hits no gap between rows, such as the empty area below
    // them.
    return m_table == PrivilegeManagerTable::Filter && action == Qt::MoveAction && !parent.isValid() &&
           data && data->hasFormat(QString::fromLatin1(kPrivilegeReorderType)) && row >= -1;
}

bool PrivilegeManagerTableModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row,
                                              int column, const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const std::optional<quint64> from =
        PrivilegeDragRow(data->data(QString::fromLatin1(kPrivilegeReorderType)));
    if (!from)
        return false;
    // Only the move counts: answering false keeps the view from removing the dragged row itself.
    m_owner->acceptDrop(int(*from), row < 0 ? rowCount() : row);
    return false;
}
