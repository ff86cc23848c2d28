#pragma once

// The rows an outline view shows, as the selection accessors walk them (visible rows from 0 at the
// top, their levels, which are selected and which was selected last), and the selection rules and
// connection finders over them, free of any window.

#include "mainwindow/connectiontree/ConnectionTreeItem.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmProject.h"
#include "model/TAdmServer.h"

#include <QList>
#include <functional>

class QTreeView;

class VisibleRows
{
public:
    virtual ~VisibleRows() = default;
    virtual int count() const = 0;
    virtual ConnectionTreeItem item(int row) const = 0;
    virtual int level(int row) const = 0;
    virtual bool isSelected(int row) const = 0;
    // The row selected last, or added to the selection last; -1 for none.
    virtual int lastSelectedRow() const = 0;
    virtual int rowForItem(const ConnectionTreeItem &item) const = 0;
    virtual bool isConnectionTree() const = 0;
};

// The rows of a tree view; itemAt maps a row's index to its item.
class OutlineViewRows : public VisibleRows
{
public:
    OutlineViewRows(const QTreeView *view, std::function<ConnectionTreeItem(const QModelIndex &)> itemAt,
                    bool connectionTree);
    int count() const override;
    ConnectionTreeItem item(int row) const override;
    int level(int row) const override;
    bool isSelected(int row) const override;
    int lastSelectedRow() const override;
    int rowForItem(const ConnectionTreeItem &item) const override;
    bool isConnectionTree() const override { return m_connectionTree; }

private:
    QModelIndex indexAt(int row) const;
    const QTreeView *m_view;
    std::function<ConnectionTreeItem(const QModelIndex &)> m_itemAt;
    bool m_connectionTree;
};

// The list that holds a model object (its schema, database or connection); null for none.
const TAdmObject *HolderOfObject(const TAdmObject &object);

// The selected connection of the tree: the row's own, its schema's, or the first above it, never
// past a top-level row.
TAdmServerPtr SelectedServerOfRows(const VisibleRows &tree);

// Why no object space was found: nothing suitable selected, or the selected one is not open.
enum class DatabaseLookupFailure { None, NoSelection, NotOpen };
// The selected schema (or catalog): the row's own, or the first above the row. openOnly refuses a
// selected closed one. The upward walk stops at level 2 while signed in, at level 1 signed out.
TAdmObjectSpacePtr SelectedDatabaseOfRows(const VisibleRows &tree, bool openOnly, bool signedIn,
                                          DatabaseLookupFailure *failure);
// The same for catalogs; the walk stops at level 1 in either state.
TAdmObjectSpacePtr SelectedCatalogOfRows(const VisibleRows &tree, bool openOnly,
                                         DatabaseLookupFailure *failure);

using ObjectTest = std::function<bool(const TAdmObject &)>;
// The last-selected row's object when it passes the test; in the object list only top-level rows
// count (anyLevelZero: top-level rows in both views).
TAdmObjectPtr SelectedObjectOfRows(const VisibleRows &view, const ObjectTest &test,
                                   bool levelZeroOnly = false);
// Every selected object that passes the test, in row order, all of the first one's holder.
QList<TAdmObjectPtr> SelectedObjectsOfRows(const VisibleRows &view, const ObjectTest &test);
// Whether the tree's selection lies in the cloud part of the tree (signed in only).
bool SelectedRowInCloudGroup(const VisibleRows &tree, bool signedIn, const QString &cloudHeading);
// The cloud connections of the tree (qcxSyncTmp on), from the top until the first other connection.
TAdmServerList SyncServersOfRows(const VisibleRows &tree);

// Connection finders over a list (first match in list order unless said otherwise).
TAdmServerPtr FindServerByName(const TAdmServerList &list, const QString &name);
TAdmServerPtr FindServerByNameAndType(const TAdmServerList &list, const QString &name, int serverType);
TAdmServerPtr FindServerByNameTypeCloud(const TAdmServerList &list, const QString &name, int serverType,
                                        bool isCloud);
TAdmServerPtr FindServerByNameTypeUser(const TAdmServerList &list, const QString &name, int serverType,
                                       const QString &userUUID);
TAdmServerPtr FindServerWithQCXUUIDIn(const TAdmServerList &list, const QString &uuid);
// Names compared ignoring case, the last qualifying connection wins; a project UUID (exact) picks
// that project's cloud connections, none the local ones; serverType < 0 skips the type test.
// Whether FindServerInProject may answer the server: of the type (any for -1), a local connection
// for an empty projectUUID, else a cloud connection of that project.
bool IsServerOfProject(const TAdmServer &server, int serverType, const QString &projectUUID);
TAdmServerPtr FindServerInProject(const TAdmServerList &list, const QString &name, int serverType,
                                  const QString &projectUUID);
// The largest display order (at least 0) and whether an order is taken.
int LargestServerOrderOf(const TAdmServerList &list);
bool ServerOrderTaken(const TAdmServerList &list, qint64 order);

// Project finders (UUIDs and names ignoring case, except getProjectUUID).
TAdmProjectPtr FindProjectByUUID(const QList<TAdmProjectPtr> &projects, const QString &uuid);
TAdmProjectPtr FindProjectByName(const QList<TAdmProjectPtr> &projects, const QString &name);
QString ProjectUUIDOf(const QList<TAdmProjectPtr> &projects, const QString &name, const QString &owner);
TAdmProjectPtr InitialProjectOf(const QList<TAdmProjectPtr> &projects);
bool RemoveProjectWithUUID(QList<TAdmProjectPtr> &projects, const QString &uuid);
