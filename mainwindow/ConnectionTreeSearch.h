#pragma once

// The search field of the connection tree and what it does to the tree's expansion and selection:
// while the field holds text every open connection shows fully expanded and closed ones collapsed;
// when it is emptied the expansion of before the search comes back (from the rows'
// expandedInConnectionTree flags), with the path to the last selected row open and that row
// selected again. Nothing of it is stored.

#include "mainwindow/connectiontree/ConnectionTreeItem.h"
#include "model/TAdmServer.h"

#include <functional>

class ConnectionTreeDataSource;
class ConnectionTreeModel;
class QTreeView;

class ConnectionTreeSearch
{
public:
    // isFiltering: the controller's flag that keeps its selection handler quiet meanwhile.
    ConnectionTreeSearch(QTreeView &view, ConnectionTreeModel &model, ConnectionTreeDataSource &dataSource,
                         bool &isFiltering);

    // The field's action, with the field's new text.
    void searchConnectionTree(const QString &text);
    void expandAndSelectConnectionTree(bool expand);
    void expandConnectionTree();
    void collapseConnectionTree();
    // The selected catalog does not influence the result; it is not taken.
    void expandItemsAfterCollapse(const TAdmServerPtr &server, const TAdmServerPtr &selectedServer,
                                  const TAdmObjectPtr &selectedSchema, bool schemaLevelObjectsSelected);
    void expandConnectionTreeNodesBelowSchema(const TAdmObjectPtr &schema);
    ConnectionTreeItem retrieveConnectionTreeNodeFromSchema(const TAdmObjectPtr &schema);

    // The row selected when the search started, then each row the user selects during it.
    ConnectionTreeItem selectedItem;

    // What the search asks of the window. reloadWholeTree: reload every row (keeping the
    // selection); findProject: the cloud project with the identifier, or null;
    // cancelActiveConnectionTreeFilter: the search option's flag.
    std::function<void()> reloadWholeTree;
    std::function<TAdmProjectPtr(const QString &uuid)> findProject;
    std::function<bool()> cancelActiveConnectionTreeFilter;

private:
    QList<TAdmServerList> connectionLists(bool expandAllProjects);
    void reloadKeepingExpansion();
    QModelIndex indexOf(const ConnectionTreeItem &item) const;
    bool hasRow(const QModelIndex &index) const;
    void expand(const ConnectionTreeItem &item);
    void collapseWithDescendants(const QModelIndex &index);
    void selectAlone(const QModelIndex &index);

    QTreeView &m_view;
    ConnectionTreeModel &m_model;
    ConnectionTreeDataSource &m_dataSource;
    bool &m_isFiltering;
};
