#pragma once

// The object-group rows of the connection tree (tables, views, functions and queries of a schema)
// and their cache, kept per schema so a row keeps its identity and expanded state across reloads.

#include "model/TAdmObject.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

class KorvaneMain;
class TAdmObjectSpace;

class ConnectionTreeNode
{
public:
    ConnectionTreeNode(const QString &name, int type, const std::shared_ptr<TAdmObjectSpace> &holder);

    QString name() const { return m_name; }
    int type() const { return m_type; }
    std::shared_ptr<TAdmObjectSpace> holder() const { return m_holder.lock(); }
    // The holder's categories of the kind, then its objects of the kind that are in none.
    QList<TAdmObjectPtr> lists() const;
    // Every object of the kind.
    QList<TAdmObjectPtr> flattenlists() const;
    bool selected = true; // the kind applies to the server type
    bool expandedInConnectionTree = false;

private:
    QString m_name;
    int m_type;
    std::weak_ptr<TAdmObjectSpace> m_holder;
};
using ConnectionTreeNodePtr = std::shared_ptr<ConnectionTreeNode>;

class ConnectionTreeNodesGroup
{
public:
    // For an Oracle schema: tables (1), views (4), functions (6) and queries (8), in that order.
    explicit ConnectionTreeNodesGroup(const std::shared_ptr<TAdmObjectSpace> &schema);
    QList<ConnectionTreeNodePtr> selectedobjects() const { return m_selectedobjects; }

private:
    QList<ConnectionTreeNodePtr> m_selectedobjects;
};

class MainConnectionTreeSetting
{
public:
    static MainConnectionTreeSetting *sharedObject(KorvaneMain *controller);
    // The schema's group, made and filled on first use.
    ConnectionTreeNodesGroup *GetNodeGroupByObject(const std::shared_ptr<TAdmObjectSpace> &schema);

private:
    struct Entry
    {
        std::weak_ptr<TAdmObjectSpace> schema;
        std::shared_ptr<ConnectionTreeNodesGroup> group;
    };
    QHash<const TAdmObjectSpace *, Entry> m_groups;
};
