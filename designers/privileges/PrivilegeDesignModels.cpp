/*
 * Puts the privilege editor's data behind Qt's model interfaces: a flat one for its tables and a
 * lazily filled one for the object tree. The table model turns a cell request into a question to
 * the editor, keyed by the model itself, a column identifier and a row, so one editor can serve
 * several tables. The tree model stores raw node pointers in its indexes, while the shared
 * pointers to those nodes sit in the editor's tree and in the nodes' child lists. Children arrive
 * through canFetchMore and fetchMore, whose callback inserts them under the node that asked.
 */
#include "designers/privileges/PrivilegeDesignModels.h"
#include "designers/privileges/PrivilegeDesign.h"

#include <QIcon>

PrivilegeTableModel::PrivilegeTableModel(PrivilegeDesign *editor, QObject *parent)
    : QAbstractTableModel(parent), m_editor(editor)
{
}

void PrivilegeTableModel::setColumns(const QList<PrivilegeColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

// A full reset instead of dataChanged, because the number of rows may have changed too; views lose
// their selection with it.
void PrivilegeTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

int PrivilegeTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_editor->numberOfRowsInTableView(this);
}

int PrivilegeTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant PrivilegeTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return {};
    const PrivilegeColumn &column = m_columns.at(index.column());
    const QVariant value = m_editor->objectValue(this, column.identifier, index.row());
    // A check-box column answers the check state alone, so no "true" or "false" text is drawn
    // beside the box.
    if (column.checkBox) {
        if (role == Qt::CheckStateRole)
            return value.toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    // The type of the value picks the role, not the column: an icon goes out as decoration and
    // anything else as text.
    if (value.typeId() == QMetaType::QIcon)
        return role == Qt::DecorationRole ? value : QVariant();
    return role == Qt::DisplayRole ? value : QVariant();
}

QVariant PrivilegeTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns.at(section).header;
    if (role == Qt::UserRole)
        return m_columns.at(section).identifier;
    return {};
}

Qt::ItemFlags PrivilegeTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const PrivilegeColumn &column = m_columns.at(index.column());
    if (column.checkBox && m_editor->shouldEditTableColumn(this, column.identifier, index.row()))
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool PrivilegeTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    const PrivilegeColumn &column = m_columns.at(index.column());
    // Asked again although flags() already did, because setData can be called without looking at
    // the flags.
    if (!m_editor->shouldEditTableColumn(this, column.identifier, index.row()))
        return false;
    m_editor->setObjectValue(this, value.toInt() == Qt::Checked, column.identifier, index.row());
    return true;
}

PrivilegeObjectTreeModel::PrivilegeObjectTreeModel(PrivilegeDesign *editor, QObject *parent)
    : QAbstractItemModel(parent), m_editor(editor)
{
}

TAdmObjectTreeNode *PrivilegeObjectTreeModel::nodeAt(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<TAdmObjectTreeNode *>(index.internalPointer()) : nullptr;
}

// Null means the node's children have not been read, which is different from a list that is empty.
// The result points into the list of the node or the editor, so it must not be kept across a
// change of that list.
const QList<TAdmObjectTreeNodePtr> *PrivilegeObjectTreeModel::childrenOf(TAdmObjectTreeNode *node) const
{
    m_editor->outlineViewNumberOfChildren(node); // the root's are made the first time
    if (!node)
        return &m_editor->newPrivObjectTree();
    return node->children() ? &*node->children() : nullptr;
}

QModelIndex PrivilegeObjectTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    const QList<TAdmObjectTreeNodePtr> *children = childrenOf(nodeAt(parent));
    if (!children || row >= children->size())
        return {};
    return createIndex(row, 0, children->at(row).get());
}

QModelIndex PrivilegeObjectTreeModel::parent(const QModelIndex &child) const
{
    TAdmObjectTreeNode *node = nodeAt(child);
    const TAdmObjectTreeNodePtr up = node ? node->parent() : nullptr;
    return up ? indexOfNode(up.get()) : QModelIndex();
}

// A node does not know its own row, so it is searched for among its parent's children, or among
// the editor's top-level nodes when it has no parent.
QModelIndex PrivilegeObjectTreeModel::indexOfNode(const TAdmObjectTreeNode *node) const
{
    const TAdmObjectTreeNodePtr up = node->parent();
    if (up && !up->children())
        return {};
    const QList<TAdmObjectTreeNodePtr> &siblings = up ? *up->children() : m_editor->newPrivObjectTree();
    for (qsizetype i = 0; i < siblings.size(); ++i) {
        if (siblings.at(i).get() == node)
            return createIndex(static_cast<int>(i), 0, siblings.at(i).get());
    }
    return {};
}

// The invisible root never fetches: the editor makes its groups on the first row count. The
// reading flag stops a view that asks repeatedly from starting a second read of the same node.
bool PrivilegeObjectTreeModel::canFetchMore(const QModelIndex &parent) const
{
    TAdmObjectTreeNode *node = nodeAt(parent);
    return node && !node->readingChildren() && m_editor->childrenUnread(*node);
}

void PrivilegeObjectTreeModel::fetchMore(const QModelIndex &parent)
{
    TAdmObjectTreeNode *node = nodeAt(parent);
    if (!node || node->readingChildren() || !m_editor->childrenUnread(*node))
        return;
    // Flag and counter are set before the call, because the editor may run the callback before
    // readChildren returns when it has nothing to read.
    node->setReadingChildren(true);
    ++m_reading;
    m_editor->readChildren(node, [this, node](std::optional<QList<TAdmObjectTreeNodePtr>> children) {
        --m_reading;
        // A node gone with its dialog takes nothing.
        if (!children)
            return;
        node->setReadingChildren(false);
        const QModelIndex at = indexOfNode(node);
        if (children->isEmpty()) {
            node->setChildren({});
            emit dataChanged(at, at);
            return;
        }
        // The bounds are inclusive, so three children are announced as rows 0 to 2; an empty list
        // would give 0 to -1, which is why it is handled apart. The children are set between the
        // two calls because rowCount counts them as soon as they are there.
        beginInsertRows(at, 0, static_cast<int>(children->size()) - 1);
        node->setChildren(*children);
        endInsertRows();
    });
}

int PrivilegeObjectTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    return m_editor->outlineViewNumberOfChildren(nodeAt(parent));
}

int PrivilegeObjectTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

// Answers without reading anything: an unread node can show its expander before it is known
// whether it has children.
bool PrivilegeObjectTreeModel::hasChildren(const QModelIndex &parent) const
{
    TAdmObjectTreeNode *node = nodeAt(parent);
    if (!node)
        return true;
    return PrivilegeNodeExpandable(*node, m_editor->serverType());
}

QVariant PrivilegeObjectTreeModel::data(const QModelIndex &index, int role) const
{
    TAdmObjectTreeNode *node = nodeAt(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return node->name();
    case Qt::DecorationRole:
        return m_editor->getImageByType(node->type(),
                                        node->type() == PrivilegeKind::Group ? node->name() : QString());
    case Qt::CheckStateRole:
        if (!node->grantable())
            return {};
        return node->selected() ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

Qt::ItemFlags PrivilegeObjectTreeModel::flags(const QModelIndex &index) const
{
    TAdmObjectTreeNode *node = nodeAt(index);
    if (!node)
        return Qt::NoItemFlags;
    // A disabled node keeps its check box, so its tick stays visible but cannot be changed;
    // setData refuses it as well.
    Qt::ItemFlags flags = Qt::ItemIsSelectable;
    if (node->enabled())
        flags |= Qt::ItemIsEnabled;
    if (node->grantable())
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool PrivilegeObjectTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TAdmObjectTreeNode *node = nodeAt(index);
    if (!node || role != Qt::CheckStateRole || !node->grantable() || !node->enabled())
        return false;
    m_editor->setNodeTicked(*node, value.toInt() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

// Goes down one level per name and takes the first child whose name matches exactly. An empty path
// gives the invalid index, the same answer as a path that is not found.
QModelIndex PrivilegeObjectTreeModel::indexOfPath(const QStringList &names) const
{
    QModelIndex at;
    for (const QString &name : names) {
        const int count = rowCount(at);
        QModelIndex found;
        for (int row = 0; row < count && !found.isValid(); ++row) {
            const QModelIndex child = index(row, 0, at);
            if (nodeAt(child) && nodeAt(child)->name() == name)
                found = child;
        }
        if (!found.isValid())
            return {};
        at = found;
    }
    return at;
}
