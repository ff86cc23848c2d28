#pragma once

// The object-group rows of the connection tree (tables, views, functions and queries of a schema)
// and their cache, kept per holder so a row keeps its identity and expanded state across reloads.

#include "model/TAdmObject.h"
#include "model/format/NonFlattenPath.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class KorvaneMain;

// Group kinds: the holder is a database (catalog above schemas), a schema or a connection.
enum ConnectionTreeGroupKind { kGroupOfDatabase = 36, kGroupOfSchema = 37, kGroupOfConnection = 38 };

// One row a group makes: its kind's object type id, its label and whether it is shown.
struct ConnectionTreeRowSpec
{
    int type = -1;
    QString label; // a bundle key for schema rows, a plain text for the others; empty: no label
    bool labelIsKey = false;
    bool selected = true;
};
// The rows of a group kind for a server type (-1: no connection known), in creation order.
QList<ConnectionTreeRowSpec> ConnectionTreeGroupRows(int groupKind, int serverType);

// The cache key of a holder: its kind, "Cloud" or "Local" and the names up to it, kept apart as the
// parts of a tuple so that no name can stand for two holders. An empty key for other objects.
HashedTuple ConnectionTreeGroupKey(const TAdmObject &holder, int *groupKind = nullptr);

class ConnectionTreeNode
{
public:
    ConnectionTreeNode(const QString &name, int type, const TAdmObjectPtr &holder);

    QString name() const { return m_name; }
    int type() const { return m_type; }
    TAdmObjectPtr holder() const { return m_holder.lock(); }
    // Hierarchical mode: the holder's categories of the kind, then its objects of the kind in none.
    const QList<TAdmObjectPtr> &lists() const { return m_lists; }
    // Flat mode: every object of the kind.
    const QList<TAdmObjectPtr> &flattenlists() const { return m_flattenlists; }
    bool selected = true; // the kind applies to the server type
    bool expandedInConnectionTree = false;

private:
    friend class ConnectionTreeNodesGroup;
    QString m_name;
    int m_type;
    std::weak_ptr<TAdmObject> m_holder;
    QList<TAdmObjectPtr> m_lists, m_flattenlists;
    // What the sorted lists were made from: the objects in the holder's order and their names.
    struct SortInput
    {
        QList<TAdmObjectPtr> lists, flat;
        QStringList names;
        static SortInput of(QList<TAdmObjectPtr> lists, QList<TAdmObjectPtr> flat);
        bool operator==(const SortInput &) const = default;
    };
    std::optional<SortInput> m_sortedFrom;
};
using ConnectionTreeNodePtr = std::shared_ptr<ConnectionTreeNode>;

class ConnectionTreeNodesGroup
{
public:
    // serverType: the holder's connection's, -1 without one. Kinds other than 36-38 have no rows.
    ConnectionTreeNodesGroup(int groupKind, int serverType);
    int type() const { return m_type; }
    const QList<ConnectionTreeNodePtr> &allobjects() const { return m_allobjects; }
    const QList<ConnectionTreeNodePtr> &selectedobjects() const { return m_selectedobjects; }
    // Refills every row from the holder's current object lists.
    void setParent(const TAdmObjectPtr &holder);
    // Whether the rows were last filled from holder.
    bool holderIs(const TAdmObjectPtr &holder) const;
    void refreshSelectedObjects();
    void setKorvaneMain(KorvaneMain *controller) { m_korvanemain = controller; }

private:
    void fillSchemaNode(ConnectionTreeNode &node, const TAdmObjectPtr &holder, int serverType);
    int m_type;
    QList<ConnectionTreeNodePtr> m_allobjects, m_selectedobjects;
    KorvaneMain *m_korvanemain = nullptr;
};

class MainConnectionTreeSetting
{
public:
    static MainConnectionTreeSetting *sharedObject(KorvaneMain *controller);
    // The group of a connection, database or schema, made on first request and refilled on every
    // request; null for other objects.
    ConnectionTreeNodesGroup *GetNodeGroupByObject(const TAdmObjectPtr &holder);
    // The group as the last request left it, made and filled when there is none yet. Its rows refill
    // their own lists when listed.
    ConnectionTreeNodesGroup *NodeGroupOfObject(const TAdmObjectPtr &holder);

private:
    KorvaneMain *m_korvanemain = nullptr;
    QHash<HashedTuple, std::shared_ptr<ConnectionTreeNodesGroup>> m_groupdict;
};
