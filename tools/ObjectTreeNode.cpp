/*
 * Fills the nodes of a check-box tree from the schema model on first demand and keeps their
 * three-valued check states consistent. Loading goes through loadSchemaChildren, whose virtual
 * loadsTables and loadsViews decide which lists a node shows, and appendChildren creates the
 * nodes. A user's change enters at UISetSelectedState, runs down through the loaded descendants,
 * then climbs the parents through updateSelfStateWithChildOldState. That climb works from each
 * parent's stored child counts, so these must match the children's states beforehand.
 */
#include "tools/ObjectTreeNode.h"

#include "access/SQLConnectionBase.h"
#include "mainwindow/objectlist/ListComparators.h"
#include "model/TAdmCatalog.h"
#include "model/TAdmSchema.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "platform/Localized.h"

#include <algorithm>

namespace {

constexpr int kOpenTablesType = 1;
constexpr int kOpenViewsType = 4;

char NodeKindOf(const TAdmObject *object)
{
    if (dynamic_cast<const TAdmSchema *>(object))
        return 'S';
    if (dynamic_cast<const TAdmCatalog *>(object))
        return 'C';
    if (dynamic_cast<const TAdmTable *>(object))
        return 'T';
    if (dynamic_cast<const TAdmView *>(object))
        return 'V';
    return '?';
}

// Null elements are dropped first because the comparator gets raw pointers. The sort is stable, so
// objects that compare equal keep the model's order.
template <class List> QList<TAdmObjectPtr> SortedObjects(const List &list, ListComparator compare)
{
    QList<TAdmObjectPtr> objects;
    objects.reserve(list.size());
    for (const auto &element : list)
        if (element)
            objects << element;
    std::stable_sort(objects.begin(), objects.end(),
                     [compare](const TAdmObjectPtr &a, const TAdmObjectPtr &b) {
                         return compare(a.get(), b.get(), 0) < 0;
                     });
    return objects;
}

} // namespace

// m_type is declared before m_representingObject and so is initialized first, while the parameter
// still holds the object. With the members in the other order NodeKindOf would see a null pointer
// and give '?'.
ObjectTreeNode::ObjectTreeNode(TAdmObjectPtr object, ObjectTreeNode *parent)
    : m_type(NodeKindOf(object.get())), m_representingObject(std::move(object)), m_parentNode(parent)
{
}

QString ObjectTreeNode::getName() const
{
    const auto *named = dynamic_cast<const TAdmNamedObject *>(m_representingObject.get());
    return named ? named->name() : QString();
}

// Marks the node as loaded, so a later loadChildNodes leaves these children in place. States,
// counts and the children's parent pointers are not touched.
void ObjectTreeNode::setChildNodes(QList<ObjectTreeNodePtr> children)
{
    m_childNodes = std::move(children);
    m_childrenLoaded = true;
}

void ObjectTreeNode::setSelfAndChildSelectedState(qint64 state)
{
    m_selectedState = state;
    // A node without loaded children keeps its counts as they are; only its state changes.
    if (m_childNodes.isEmpty())
        return;
    for (const ObjectTreeNodePtr &child : m_childNodes)
        child->setSelfAndChildSelectedState(state);
    m_selectedChildCount = state == Selected ? quint64(m_childNodes.size()) : 0;
    m_mixedChildCount = 0;
}

void ObjectTreeNode::updateSelfStateWithChildOldState(qint64 oldState, qint64 newState)
{
    // The state before recounting is what the parent has counted for this node, so it is passed up
    // as the old state. With three children, two of them selected, a third going from 0 to 1 makes
    // the count 3 and turns this node from Mixed to Selected; the parent then takes one off its
    // mixed count and adds one to its selected count. The climb ends at the first ancestor whose
    // state stays the same.
    const qint64 remembered = m_selectedState;
    // The counts never go below zero, whatever a caller hands in.
    if (oldState == Mixed && m_mixedChildCount > 0)
        --m_mixedChildCount;
    else if (oldState == Selected && m_selectedChildCount > 0)
        --m_selectedChildCount;
    if (newState == Mixed)
        ++m_mixedChildCount;
    else if (newState == Selected)
        ++m_selectedChildCount;

    if (m_mixedChildCount != 0)
        m_selectedState = Mixed;
    else if (m_selectedChildCount == 0)
        m_selectedState = Unselected;
    else
        m_selectedState = m_selectedChildCount == quint64(m_childNodes.size()) ? Selected : Mixed;
    if (m_selectedState != remembered && m_parentNode)
        m_parentNode->updateSelfStateWithChildOldState(remembered, m_selectedState);
}

void ObjectTreeNode::UISetSelectedState(qint64 state)
{
    if (state == m_selectedState)
        return;
    // The old state must be read before the downward pass overwrites it, or the parent would take
    // the wrong count down.
    const qint64 old = m_selectedState;
    setSelfAndChildSelectedState(state);
    if (m_parentNode)
        m_parentNode->updateSelfStateWithChildOldState(old, state);
}

quint64 ObjectTreeNode::countSelectedChildren() const
{
    return quint64(
        std::count_if(m_childNodes.begin(), m_childNodes.end(),
                      [](const ObjectTreeNodePtr &child) { return child->getSelectedState() == Selected; }));
}

void ObjectTreeNode::appendChildren(const QList<TAdmObjectPtr> &objects)
{
    // Children of a selected or mixed node start selected. Only their states are set here, not
    // this node's counts.
    const qint64 start = m_selectedState != Unselected ? Selected : Unselected;
    for (const TAdmObjectPtr &object : objects) {
        auto child = std::make_shared<ObjectTreeNode>(object, this);
        child->setSelectedState(start);
        m_childNodes << child;
    }
}

void ObjectTreeNode::loadSchemaChildren(bool askServer)
{
    auto schema = std::dynamic_pointer_cast<TAdmSchema>(m_representingObject);
    if (!schema)
        return;
    // A message is kept only when the load failed and the list is empty; if objects are present
    // despite a failure, they are shown without an error.
    const auto noteFailure = [this, &schema](bool loaded, bool empty) {
        const std::shared_ptr<SQLConnectionBase> connection = schema->sqlConnection();
        if (!loaded && empty && connection && !connection->getLastErrorMessage().isEmpty())
            m_loadError = connection->getLastErrorMessage();
    };
    if (loadsTables()) {
        bool loaded = true;
        if (askServer)
            loaded = schema->Active() ? schema->GetTablesWithDetailsAndReloadCategories(true, false)
                                      : schema->OpenSchema(true, kOpenTablesType);
        noteFailure(loaded, schema->tables().isEmpty());
        appendChildren(SortedObjects(schema->tables(), SortTable));
    }
    if (loadsViews()) {
        bool loaded = true;
        if (askServer)
            loaded = schema->Active() ? schema->GetViewsWithDetailsAndReloadCategories(true, false)
                                      : schema->OpenSchema(true, kOpenViewsType);
        noteFailure(loaded, schema->views().isEmpty());
        appendChildren(SortedObjects(schema->views(), SortView));
    }
}

void ObjectTreeNode::loadChildNodes()
{
    if (m_childrenLoaded)
        return;
    // Set before loading, so a failed load is not repeated by the next call. Tables and views are
    // marked as loaded too and simply stay without children.
    m_childrenLoaded = true;
    if (m_type == 'S') {
        loadSchemaChildren(true);
    } else if (m_type == 'C') {
        auto catalog = std::dynamic_pointer_cast<TAdmCatalog>(m_representingObject);
        catalog->OpenCatalog();
        appendChildren(SortedObjects(catalog->schemas(), SortByName));
    }
}

void ObjectTreeNode::loadChildNodesForODBC()
{
    if (m_childrenLoaded)
        return;
    // Catalogs are marked as loaded as well, though only schemas get children here; a later
    // loadChildNodes on this node does nothing.
    m_childrenLoaded = true;
    if (m_type == 'S')
        loadSchemaChildren(false);
}

bool IdentifierTreeNode::isTablesGroup() const
{
    // The name decides what the group loads, so setName has to come before loading. A name that
    // matches neither group loads nothing.
    return m_name == Localized(QStringLiteral("tables"));
}

bool IdentifierTreeNode::loadsTables() const
{
    return isTablesGroup();
}

bool IdentifierTreeNode::loadsViews() const
{
    return m_name == Localized(QStringLiteral("views"));
}
