#pragma once

// The object tree of the model import wizard as an item model: the schemas of the wizard's copy of
// a connection, each with a "tables" and a "views" group, with tri-state check boxes and the group
// counts. Built once per copy, on first demand; groups load their children when their schema is
// first asked for its rows.

#include "model/TAdmServer.h"
#include "tools/ObjectTreeNode.h"

#include <QAbstractItemModel>

class DMImportObjectTree : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit DMImportObjectTree(QObject *parent = nullptr);

    // A new copy drops the tree (null: an empty tree).
    void setServer(const TAdmServerPtr &server);
    // The server's top nodes, each schema's groups loaded (the rows the wizard shows expanded): the
    // server's lists are read, so a command calls it in its wait, never the model's own calls.
    static QList<ObjectTreeNodePtr> loadTopNodes(const TAdmServerPtr &server);
    // A new copy with its top nodes loaded by loadTopNodes.
    void setLoadedServer(const TAdmServerPtr &server, QList<ObjectTreeNodePtr> topNodes);
    const TAdmServerPtr &server() const { return m_server; }

    // The top nodes, built when first asked.
    const QList<ObjectTreeNodePtr> &topNodes() const;
    bool isBuilt() const { return m_built; }
    // Continue is offered exactly while some top node is not unselected.
    bool anyTopNodeSelected() const;
    // Every top node and its loaded descendants, selected or not.
    void selectAll();
    void unselectAll();
    // The user's check box change of one node: 1 for any nonzero value.
    void userSetState(ObjectTreeNode *node, bool checked);

    // The row's text: a group "name (selected/children)" (or the server's message when its schema
    // could not be read), any other node its name.
    QString titleOf(const ObjectTreeNode &node) const;
    // The image name of a node kind on the copy's server type; empty for none.
    QString imageNameOf(const ObjectTreeNode &node) const;
    static QString getImageByType(char kind, int serverType);

    ObjectTreeNode *nodeOf(const QModelIndex &index) const;
    QModelIndex indexOf(const ObjectTreeNode *node) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // After the user checked or unchecked a box.
    void userChecked(bool checked);

private:
    static QList<ObjectTreeNodePtr> buildTopNodes(const TAdmServerPtr &server);
    void build() const;
    void setEveryState(qint64 state);
    // Tells the views that the loaded rows below the node changed.
    void announceSubtree(const ObjectTreeNode *node);

    TAdmServerPtr m_server;
    mutable QList<ObjectTreeNodePtr> m_objectList;
    mutable bool m_built = false;
};
