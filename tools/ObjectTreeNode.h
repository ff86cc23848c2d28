#pragma once

// The check-box tree of the model import wizard: one node per schema, catalog, table or view, and
// group nodes ("tables", "views") under a schema. A node keeps how many of its children are selected
// and how many mixed, so a change runs down through the loaded descendants and up through the
// ancestors without visiting the whole tree. Children are loaded from the model once, on demand.

#include "model/TAdmObject.h"

#include <QList>
#include <QString>
#include <memory>

class ObjectTreeNode;
using ObjectTreeNodePtr = std::shared_ptr<ObjectTreeNode>;

class ObjectTreeNode
{
public:
    // 0 not selected, 1 selected, -1 some but not all descendants selected.
    enum State : qint64 { Unselected = 0, Selected = 1, Mixed = -1 };

    // The parent owns the child; the node keeps only a plain pointer up.
    ObjectTreeNode(TAdmObjectPtr object, ObjectTreeNode *parent);
    virtual ~ObjectTreeNode() = default;
    ObjectTreeNode(const ObjectTreeNode &) = delete;
    ObjectTreeNode &operator=(const ObjectTreeNode &) = delete;

    virtual QString getName() const;
    // 'S' schema, 'C' catalog, 'T' table, 'V' view, '?' anything else.
    char getType() const { return m_type; }
    const TAdmObjectPtr &getRepresentingObject() const { return m_representingObject; }
    ObjectTreeNode *getParentNode() const { return m_parentNode; }

    qint64 getSelectedState() const { return m_selectedState; }
    void setSelectedState(qint64 state) { m_selectedState = state; }
    quint64 getSelectedChildCount() const { return m_selectedChildCount; }
    void setSelectedChildCount(quint64 count) { m_selectedChildCount = count; }
    quint64 getMixedChildCount() const { return m_mixedChildCount; }
    void setMixedChildCount(quint64 count) { m_mixedChildCount = count; }

    // The state of this node and of every loaded descendant; the counts of nodes with children follow.
    void setSelfAndChildSelectedState(qint64 state);
    // One child went from oldState to newState: recount and pass a change of this node's state up.
    void updateSelfStateWithChildOldState(qint64 oldState, qint64 newState);
    // The user's change of this node: down to its loaded descendants, up through its ancestors.
    void UISetSelectedState(qint64 state);

    bool hasChildNodes() const { return m_childrenLoaded; }
    const QList<ObjectTreeNodePtr> &getChildNodes() const { return m_childNodes; }
    void setChildNodes(QList<ObjectTreeNodePtr> children);
    // Loads the children from the model once; the counts are left to the caller.
    void loadChildNodes();
    // As loadChildNodes for schemas, from the lists the schema already holds.
    void loadChildNodesForODBC();
    // The server's message when loading the children failed; empty otherwise.
    QString loadError() const { return m_loadError; }

    // Children in state 1, counted now.
    quint64 countSelectedChildren() const;

protected:
    virtual bool loadsTables() const { return true; }
    virtual bool loadsViews() const { return true; }

private:
    void loadSchemaChildren(bool askServer);
    void appendChildren(const QList<TAdmObjectPtr> &objects);

    char m_type = '?';
    TAdmObjectPtr m_representingObject;
    qint64 m_selectedState = Unselected;
    QList<ObjectTreeNodePtr> m_childNodes;
    bool m_childrenLoaded = false;
    ObjectTreeNode *m_parentNode = nullptr;
    quint64 m_selectedChildCount = 0;
    quint64 m_mixedChildCount = 0;
    QString m_loadError;
};

// A group under a schema: stands for the same schema and loads only its tables or only its views,
// by its name (the localized "tables" or "views").
class IdentifierTreeNode : public ObjectTreeNode
{
public:
    using ObjectTreeNode::ObjectTreeNode;
    QString getName() const override { return m_name; }
    void setName(const QString &name) { m_name = name; }
    bool isTablesGroup() const;

protected:
    bool loadsTables() const override;
    bool loadsViews() const override;

private:
    QString m_name = QStringLiteral("");
};
