/*
 * Presents a connection's schemas, their table and view groups and the objects inside them as a
 * one-column, checkable item model. A server is either set bare, its top nodes then being built on
 * first demand, or handed over together with nodes loaded beforehand. Deeper rows are loaded by
 * rowCount, which index() also goes through, so asking for rows can read the server's lists. Check
 * box changes are applied by the nodes themselves, after which the model announces the affected
 * rows. The node list and the built flag are mutable because const model calls fill them.
 */
#include "tools/DMImportObjectTree.h"

#include "Common/ServerType.h"
#include "mainwindow/ChromeRules.h"
#include "mainwindow/ObjectIcons.h"
#include "mainwindow/objectlist/ListComparators.h"
#include "platform/Localized.h"

#include <algorithm>

namespace {

// How the top level is made per server family: schemas (or databases) with their two groups, or
// catalogs whose schemas get their groups when first opened.
enum class TopShape { None, SchemasWithGroups, Catalogs };

// A server type not listed gives None, for which buildTopNodes makes no nodes, so its tree stays
// empty.
TopShape TopShapeOf(int serverType)
{
    switch (serverType) {
    case kServerTypeMySQL:
    case kServerTypeMariaDB:
    case kServerTypeOracle:
    case kServerTypeSQLite:
        return TopShape::SchemasWithGroups;
    case kServerTypePostgreSQL:
    case kServerTypeSQLServer:
        return TopShape::Catalogs;
    default:
        return TopShape::None;
    }
}

// Groups are told by their class, not by the kind letter from getType.
bool IsGroup(const ObjectTreeNode *node)
{
    return dynamic_cast<const IdentifierTreeNode *>(node) != nullptr;
}

// The two groups of a schema node, in this order, each taking the given state.
QList<ObjectTreeNodePtr> GroupsOf(ObjectTreeNode *schemaNode, qint64 state)
{
    QList<ObjectTreeNodePtr> groups;
    for (const char *key : {"tables", "views"}) {
        // A group stands for the same object as its schema and points back to the schema node as
        // its parent, the link indexOf and parent() climb by.
        auto group = std::make_shared<IdentifierTreeNode>(schemaNode->getRepresentingObject(), schemaNode);
        group->setName(Localized(QString::fromLatin1(key)));
        group->setSelectedState(state);
        groups << group;
    }
    return groups;
}

void LoadGroup(ObjectTreeNode &group)
{
    // Children already there stay, with the check marks they carry.
    if (group.hasChildNodes())
        return;
    group.loadChildNodes();
    group.setSelectedChildCount(group.countSelectedChildren());
}

} // namespace

DMImportObjectTree::DMImportObjectTree(QObject *parent) : QAbstractItemModel(parent) {}

void DMImportObjectTree::setServer(const TAdmServerPtr &server)
{
    // Indexes carry raw node pointers, so the old nodes may only go inside a model reset, which
    // makes the views drop their indexes.
    beginResetModel();
    m_server = server;
    m_objectList.clear();
    // The next topNodes() builds from the new server. With a null server build() returns early and
    // the list stays empty.
    m_built = false;
    endResetModel();
}

QList<ObjectTreeNodePtr> DMImportObjectTree::buildTopNodes(const TAdmServerPtr &server)
{
    QList<ObjectTreeNodePtr> nodes;
    if (!server)
        return nodes;
    // Sorting works on a copy of the list, so the server keeps its own order.
    QList<TAdmObjectSpacePtr> databases = server->databases();
    std::stable_sort(databases.begin(), databases.end(),
                     [](const TAdmObjectSpacePtr &a, const TAdmObjectSpacePtr &b) {
                         // SortByName compares three ways, while the sort needs a strict "less".
                         // Databases that compare equal keep the server's order because the sort
                         // is stable.
                         return SortByName(a.get(), b.get(), 0) < 0;
                     });
    const TopShape shape = TopShapeOf(server->serverType());
    if (shape == TopShape::None)
        return nodes;
    for (const TAdmObjectSpacePtr &database : databases) {
        auto node = std::make_shared<ObjectTreeNode>(database, nullptr);
        // Catalogs get no children here; rowCount loads their schemas when it is asked for them.
        if (shape == TopShape::SchemasWithGroups)
            node->setChildNodes(GroupsOf(node.get(), ObjectTreeNode::Unselected));
        nodes << node;
    }
    return nodes;
}

QList<ObjectTreeNodePtr> DMImportObjectTree::loadTopNodes(const TAdmServerPtr &server)
{
    QList<ObjectTreeNodePtr> nodes = buildTopNodes(server);
    // buildTopNodes gives catalogs no children, so this loop loads groups only where the schemas
    // are the top level.
    for (const ObjectTreeNodePtr &node : nodes)
        for (const ObjectTreeNodePtr &group : node->getChildNodes())
            LoadGroup(*group);
    return nodes;
}

void DMImportObjectTree::setLoadedServer(const TAdmServerPtr &server, QList<ObjectTreeNodePtr> topNodes)
{
    beginResetModel();
    m_server = server;
    m_objectList = std::move(topNodes);
    // Marked as built, or build() would replace the loaded nodes with fresh, unloaded ones.
    m_built = true;
    endResetModel();
}

void DMImportObjectTree::build() const
{
    if (m_built || !m_server)
        return;
    // The flag, not the list, tells that the tree was built: a server without databases is not
    // built again on each call.
    m_built = true;
    m_objectList = buildTopNodes(m_server);
}

const QList<ObjectTreeNodePtr> &DMImportObjectTree::topNodes() const
{
    build();
    return m_objectList;
}

bool DMImportObjectTree::anyTopNodeSelected() const
{
    // Looks at the list directly, so the question never builds the tree, and an unbuilt one
    // answers false. Mixed counts as well: a partly checked schema is enough.
    return std::any_of(m_objectList.begin(), m_objectList.end(), [](const ObjectTreeNodePtr &node) {
        return node->getSelectedState() != ObjectTreeNode::Unselected;
    });
}

void DMImportObjectTree::setEveryState(qint64 state)
{
    // A tree not built yet is left alone; the wizard's select buttons call topNodes() first, which
    // builds it.
    if (m_objectList.isEmpty())
        return;
    for (const ObjectTreeNodePtr &node : m_objectList) {
        node->setSelfAndChildSelectedState(state);
        announceSubtree(node.get());
    }
}

void DMImportObjectTree::selectAll()
{
    setEveryState(ObjectTreeNode::Selected);
}

void DMImportObjectTree::unselectAll()
{
    setEveryState(ObjectTreeNode::Unselected);
}

void DMImportObjectTree::userSetState(ObjectTreeNode *node, bool checked)
{
    if (!node)
        return;
    node->UISetSelectedState(checked ? ObjectTreeNode::Selected : ObjectTreeNode::Unselected);
    announceSubtree(node);
    // The ancestors are announced too, as their tri-state boxes and a group's count reflect what
    // is checked below them.
    for (ObjectTreeNode *up = node->getParentNode(); up; up = up->getParentNode()) {
        const QModelIndex row = indexOf(up);
        emit dataChanged(row, row);
    }
    // Sent last, once the states are settled: the wizard's handler may scan the top nodes to
    // decide on Continue.
    emit userChecked(checked);
}

void DMImportObjectTree::announceSubtree(const ObjectTreeNode *node)
{
    const QModelIndex row = indexOf(node);
    emit dataChanged(row, row);
    const QList<ObjectTreeNodePtr> &children = node->getChildNodes();
    if (children.isEmpty())
        return;
    // Straight to the rows: asking index() would load groups that were never opened.
    emit dataChanged(createIndex(0, 0, children.first().get()),
                     createIndex(int(children.size()) - 1, 0, children.last().get()));
    // Leaves were covered by the range above, so only children with loaded rows of their own are
    // descended into.
    for (const ObjectTreeNodePtr &child : children)
        if (!child->getChildNodes().isEmpty())
            announceSubtree(child.get());
}

QString DMImportObjectTree::titleOf(const ObjectTreeNode &node) const
{
    if (!IsGroup(&node))
        return node.getName();
    // With 2 of 5 tables checked, a group named "Tables" reads "Tables (2/5)"; a load error
    // follows after a colon.
    QString title = FillFormat(QStringLiteral("%@ (%lu/%lu)"),
                               {node.getName(), QString::number(node.getSelectedChildCount()),
                                QString::number(node.getChildNodes().size())});
    if (!node.loadError().isEmpty())
        title += QStringLiteral(": ") + node.loadError();
    return title;
}

QString DMImportObjectTree::getImageByType(char kind, int serverType)
{
    switch (kind) {
    case 'S':
        // Below a catalog a schema has an image of its own; where schemas are the top level they
        // look like databases. So 'S' gives OV_Schema on PostgreSQL and OV_Database on MySQL.
        return TopShapeOf(serverType) == TopShape::Catalogs ? QStringLiteral("OV_Schema")
                                                            : QStringLiteral("OV_Database");
    case 'C':
        return QStringLiteral("OV_Database");
    case 'T':
        return QStringLiteral("OV_Table");
    case 'V':
        return QStringLiteral("OV_View");
    default:
        return QString();
    }
}

QString DMImportObjectTree::imageNameOf(const ObjectTreeNode &node) const
{
    // Groups are settled first, by class, and need no server for their image.
    if (const auto *group = dynamic_cast<const IdentifierTreeNode *>(&node))
        return group->isTablesGroup() ? QStringLiteral("OV_Table") : QStringLiteral("OV_View");
    if (!m_server)
        return QString();
    return getImageByType(node.getType(), m_server->serverType());
}

ObjectTreeNode *DMImportObjectTree::nodeOf(const QModelIndex &index) const
{
    // Null stands for the invisible root, which index(), rowCount() and hasChildren() take as the
    // top level.
    return index.isValid() ? static_cast<ObjectTreeNode *>(index.internalPointer()) : nullptr;
}

QModelIndex DMImportObjectTree::indexOf(const ObjectTreeNode *node) const
{
    // A top node has no parent node, so parent() ends up here and gets the invalid index Qt
    // expects for it.
    if (!node)
        return {};
    const ObjectTreeNode *parent = node->getParentNode();
    // Searches the rows already loaded and builds nothing: the third sibling gives row 2, a node
    // not among them an invalid index.
    const QList<ObjectTreeNodePtr> &siblings = parent ? parent->getChildNodes() : m_objectList;
    for (qsizetype row = 0; row < siblings.size(); ++row)
        if (siblings[row].get() == node)
            return createIndex(int(row), 0, const_cast<ObjectTreeNode *>(node));
    return {};
}

QModelIndex DMImportObjectTree::index(int row, int column, const QModelIndex &parent) const
{
    // rowCount loads the parent's children as it counts them, so the list read below holds the
    // row. With three children, row 3 is refused.
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    const ObjectTreeNode *holder = nodeOf(parent);
    const QList<ObjectTreeNodePtr> &children = holder ? holder->getChildNodes() : m_objectList;
    return createIndex(row, 0, children[row].get());
}

QModelIndex DMImportObjectTree::parent(const QModelIndex &child) const
{
    const ObjectTreeNode *node = nodeOf(child);
    return node ? indexOf(node->getParentNode()) : QModelIndex();
}

int DMImportObjectTree::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention only column 0 has children.
    if (parent.column() > 0)
        return 0;
    ObjectTreeNode *node = nodeOf(parent);
    if (!node)
        return int(topNodes().size());
    // A group is only counted here; its children were loaded when its schema was asked for rows.
    if (IsGroup(node))
        return int(node->getChildNodes().size());
    const TopShape shape = m_server ? TopShapeOf(m_server->serverType()) : TopShape::None;
    if (!node->getParentNode()) {
        // The groups exist since the build. Loading is skipped for those that have children, so
        // repeated calls keep the check marks.
        if (shape == TopShape::SchemasWithGroups) {
            for (const ObjectTreeNodePtr &group : node->getChildNodes())
                LoadGroup(*group);
            return int(node->getChildNodes().size());
        }
        // A top node of the other shape is a catalog: its schemas are loaded, then its selected
        // count is taken anew.
        node->loadChildNodes();
        node->setSelectedChildCount(node->countSelectedChildren());
        return int(node->getChildNodes().size());
    }
    if (shape == TopShape::Catalogs && node->getType() == 'S') {
        if (!node->hasChildNodes()) {
            // The groups start with the schema's own state, so a schema checked before it was
            // opened gets checked groups.
            node->setChildNodes(GroupsOf(node, node->getSelectedState()));
            for (const ObjectTreeNodePtr &group : node->getChildNodes())
                LoadGroup(*group);
        }
        node->setSelectedChildCount(node->countSelectedChildren());
        return int(node->getChildNodes().size());
    }
    // Tables and views are leaves.
    return 0;
}

int DMImportObjectTree::columnCount(const QModelIndex &) const
{
    return 1;
}

bool DMImportObjectTree::hasChildren(const QModelIndex &parent) const
{
    const ObjectTreeNode *node = nodeOf(parent);
    if (!node)
        return !topNodes().isEmpty();
    // A schema or catalog says yes by its kind alone, so the view can draw its arrow without
    // loading anything. A group answers from its loaded children.
    return IsGroup(node) ? !node->getChildNodes().isEmpty()
                         : node->getType() == 'S' || node->getType() == 'C';
}

QVariant DMImportObjectTree::data(const QModelIndex &index, int role) const
{
    const ObjectTreeNode *node = nodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return titleOf(*node);
    case Qt::CheckStateRole:
        switch (node->getSelectedState()) {
        case ObjectTreeNode::Selected:
            return Qt::Checked;
        case ObjectTreeNode::Mixed:
            return Qt::PartiallyChecked;
        default:
            return Qt::Unchecked;
        }
    case Qt::DecorationRole: {
        const QString image = imageNameOf(*node);
        return image.isEmpty() ? QVariant() : QVariant(ObjectImage(image));
    }
    default:
        return {};
    }
}

bool DMImportObjectTree::setData(const QModelIndex &index, const QVariant &value, int role)
{
    ObjectTreeNode *node = nodeOf(index);
    if (!node || role != Qt::CheckStateRole)
        return false;
    // Anything but Unchecked checks the node, Qt::PartiallyChecked included; userSetState sends
    // the change signals itself.
    userSetState(node, value.toInt() != Qt::Unchecked);
    return true;
}

Qt::ItemFlags DMImportObjectTree::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Without Qt::ItemIsUserTristate a click on a partly checked box checks it: the partial state
    // is shown but cannot be picked.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}
