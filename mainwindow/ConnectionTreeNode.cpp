/*
 * Builds the group rows below a schema and answers which objects each one holds. A group refers to
 * its schema weakly and reads it anew at each call, so it stores no objects and returns an empty
 * list once the schema is gone. The type number given at construction picks the list in both
 * switches, and one set of groups is cached per schema.
 */
#include "mainwindow/ConnectionTreeNode.h"

#include "model/TAdmObjectSpace.h"
#include "model/TAdmQuery.h"
#include "model/TAdmTable.h"
#include "platform/Localized.h"

namespace {

// Lists of shared pointers to different classes do not convert into each other, so the elements
// are converted one by one.
template <class T> QList<TAdmObjectPtr> AsObjects(const QList<std::shared_ptr<T>> &list)
{
    QList<TAdmObjectPtr> objects;
    for (const auto &item : list)
        objects << item;
    return objects;
}

} // namespace

ConnectionTreeNode::ConnectionTreeNode(const QString &name, int type,
                                       const std::shared_ptr<TAdmObjectSpace> &holder)
    : m_name(name), m_type(type), m_holder(holder)
{
}

QList<TAdmObjectPtr> ConnectionTreeNode::lists() const
{
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    if (!space)
        return {};
    switch (m_type) {
    case 1:
        return space->tablesCategories() + AsObjects(space->tablesNotInCategories());
    case 8:
        return space->queriesCategories() + AsObjects(space->queriesNotInCategories());
    default:
        return flattenlists();
    }
}

QList<TAdmObjectPtr> ConnectionTreeNode::flattenlists() const
{
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    if (!space)
        return {};
    switch (m_type) {
    case 1:
        return AsObjects(space->tables());
    case 4:
        return AsObjects(space->views());
    case 6:
        return AsObjects(space->storedprocs());
    case 8:
        return AsObjects(space->queries());
    default:
        return {};
    }
}

ConnectionTreeNodesGroup::ConnectionTreeNodesGroup(const std::shared_ptr<TAdmObjectSpace> &schema)
{
    static const struct
    {
        const char *key;
        int type;
    } kinds[] = {{"tables", 1}, {"views", 4}, {"functions", 6}, {"queries", 8}};
    // The array order becomes the row order. Labels are localized here, and the search finds a
    // group by comparing them with the same localized keys.
    for (const auto &kind : kinds)
        m_selectedobjects << std::make_shared<ConnectionTreeNode>(Localized(QString::fromLatin1(kind.key)),
                                                                  kind.type, schema);
}

MainConnectionTreeSetting *MainConnectionTreeSetting::sharedObject(KorvaneMain *)
{
    static MainConnectionTreeSetting setting;
    return &setting;
}

ConnectionTreeNodesGroup *
MainConnectionTreeSetting::GetNodeGroupByObject(const std::shared_ptr<TAdmObjectSpace> &schema)
{
    if (!schema)
        return nullptr;
    // Inserts an empty entry for a schema not met before; its null group then leads into the
    // branch below.
    Entry &entry = m_groups[schema.get()];
    // A schema made later at the address of a released one gets groups of its own.
    if (!entry.group || entry.schema.lock() != schema) {
        entry.schema = schema;
        entry.group = std::make_shared<ConnectionTreeNodesGroup>(schema);
    }
    // The map keeps ownership, so callers hold a borrowed pointer.
    return entry.group.get();
}
