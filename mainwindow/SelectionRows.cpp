/*
 * Answers which connection, schema, catalog or objects a tree's selection stands for, and finds
 * connections and projects in plain lists. OutlineViewRows numbers the visible rows of a QTreeView
 * from the top, and the selection functions see the view through VisibleRows, by row numbers and
 * levels, without Qt indexes. Those that look for a holder start at lastSelectedRow and, when that
 * row does not settle the answer, walk up until a holder or a stop level is met. A row number goes
 * stale once rows are expanded, collapsed, added or removed, so take it fresh for each question.
 * The finders work on the list they are given and keep no state.
 */
#include "mainwindow/SelectionRows.h"

#include "model/TAdmCatalog.h"
#include "model/TAdmFile.h"
#include "model/TAdmProfile.h"
#include "model/TAdmProject.h"

#include <QHash>
#include <QTreeView>

OutlineViewRows::OutlineViewRows(const QTreeView *view,
                                 std::function<ConnectionTreeItem(const QModelIndex &)> itemAt,
                                 bool connectionTree)
    : m_view(view), m_itemAt(std::move(itemAt)), m_connectionTree(connectionTree)
{
}

// Steps down from the first top-level row with indexBelow, which passes over the children of
// collapsed rows, so row 2 is the third row on show. A negative row or one past the end gives an
// invalid index. Each call starts again at the top, which is why the searches in this class step
// with indexBelow themselves.
QModelIndex OutlineViewRows::indexAt(int row) const
{
    if (row < 0 || !m_view->model())
        return {};
    QModelIndex i = m_view->model()->index(0, 0, m_view->rootIndex());
    for (int n = 0; n < row && i.isValid(); ++n)
        i = m_view->indexBelow(i);
    return i;
}

// Counts by the same walk as indexAt, so valid rows run from 0 to count() - 1; a view with no
// model or no rows gives 0.
int OutlineViewRows::count() const
{
    int rows = 0;
    if (m_view->model()) {
        for (QModelIndex i = m_view->model()->index(0, 0, m_view->rootIndex()); i.isValid();
             i = m_view->indexBelow(i))
            ++rows;
    }
    return rows;
}

ConnectionTreeItem OutlineViewRows::item(int row) const
{
    const QModelIndex index = indexAt(row);
    return index.isValid() ? m_itemAt(index) : ConnectionTreeItem();
}

// Counts the parents between the row and the view's root index. An invalid index has an invalid
// parent, so a row out of range also reads as level 0: a 0 does not prove that the row exists.
int OutlineViewRows::level(int row) const
{
    int level = 0;
    for (QModelIndex i = indexAt(row).parent(); i.isValid() && i != m_view->rootIndex(); i = i.parent())
        ++level;
    return level;
}

bool OutlineViewRows::isSelected(int row) const
{
    const QModelIndex index = indexAt(row);
    // index.row() counts within one parent, not from the top of the view, so the parent must go
    // with it: the third visible row may be row 0 of its branch.
    return index.isValid() && m_view->selectionModel() &&
           m_view->selectionModel()->isRowSelected(index.row(), index.parent());
}

int OutlineViewRows::lastSelectedRow() const
{
    const QItemSelectionModel *selection = m_view->selectionModel();
    if (!selection || !selection->hasSelection())
        return -1;
    // The current index is the row clicked or added last; otherwise the first selected row.
    const QModelIndex current = selection->currentIndex().siblingAtColumn(0);
    // One pass looks for the current row and remembers the first selected one. With rows 2 and 5
    // selected, a current row 5 gives 5, while a current row 7 that is not selected gives 2. If
    // the selected rows all lie in collapsed branches, first stays -1, as for no selection.
    int first = -1, row = 0;
    for (QModelIndex i = indexAt(0); i.isValid(); i = m_view->indexBelow(i), ++row) {
        if (!selection->isRowSelected(i.row(), i.parent()))
            continue;
        // Both indexes are in column 0, so a click in another column still matches its row.
        if (i == current)
            return row;
        if (first < 0)
            first = row;
    }
    return first;
}

// The first equal row wins; an item inside a collapsed branch is not visited and gives -1.
int OutlineViewRows::rowForItem(const ConnectionTreeItem &wanted) const
{
    int row = 0;
    for (QModelIndex i = indexAt(0); i.isValid(); i = m_view->indexBelow(i), ++row) {
        if (m_itemAt(i) == wanted)
            return row;
    }
    return -1;
}

// The pointer is borrowed and does not keep the holder alive, so compare it or use it at once
// rather than store it.
const TAdmObject *HolderOfObject(const TAdmObject &object)
{
    if (auto *file = dynamic_cast<const TAdmFile *>(&object))
        return file->holder().get();
    if (auto *profile = dynamic_cast<const TAdmProfile *>(&object))
        return profile->holder().get();
    if (auto *node = dynamic_cast<const DEMObject *>(&object))
        return node->parentNode();
    return nullptr;
}

namespace {

// Gives null for an item without an object as well as for one of another kind, so callers need not
// test item.object first.
TAdmServerPtr serverOf(const ConnectionTreeItem &item)
{
    if (auto server = std::dynamic_pointer_cast<TAdmServer>(item.object))
        return server;
    return nullptr;
}

TAdmObjectSpacePtr spaceOf(const ConnectionTreeItem &item)
{
    return std::dynamic_pointer_cast<TAdmObjectSpace>(item.object);
}

void fail(DatabaseLookupFailure *failure, DatabaseLookupFailure why)
{
    if (failure)
        *failure = why;
}

} // namespace

TAdmServerPtr SelectedServerOfRows(const VisibleRows &tree)
{
    const int r = tree.lastSelectedRow();
    if (r < 0)
        return nullptr;
    const ConnectionTreeItem selected = tree.item(r);
    if (TAdmServerPtr server = serverOf(selected))
        return server;
    if (TAdmObjectSpacePtr space = spaceOf(selected))
        return space->sharedServer();
    // A project row belongs to no connection; the walk below could otherwise answer one from the
    // rows before it.
    if (selected.kind == ConnectionTreeItem::Project)
        return nullptr;
    // Goes by visible order, not by parent: with the connection at row 3 and row 6 selected, rows
    // 6, 5 and 4 are passed and row 3 answers. The level test comes after the server test, so a
    // connection that is itself at level 0 is still found.
    for (int n = r; n >= 0; --n) {
        if (TAdmServerPtr server = serverOf(tree.item(n)))
            return server;
        if (tree.level(n) == 0)
            return nullptr;
    }
    return nullptr;
}

TAdmObjectSpacePtr SelectedDatabaseOfRows(const VisibleRows &tree, bool openOnly, bool signedIn,
                                          DatabaseLookupFailure *failure)
{
    // None stands for success, so each path that returns null must overwrite it.
    fail(failure, DatabaseLookupFailure::None);
    const int r = tree.lastSelectedRow();
    // Row 0 counts as no selection here, while SelectedServerOfRows accepts it.
    if (r <= 0) {
        fail(failure, DatabaseLookupFailure::NoSelection);
        return nullptr;
    }
    const ConnectionTreeItem selected = tree.item(r);
    if (TAdmObjectSpacePtr space = spaceOf(selected)) {
        if (!openOnly || space->Active())
            return space;
        fail(failure, DatabaseLookupFailure::NotOpen);
        return nullptr;
    }
    if (serverOf(selected)) {
        fail(failure, DatabaseLookupFailure::NoSelection);
        return nullptr;
    }
    const int stopLevel = signedIn ? 2 : 1;
    // Only the rows that hold the selected one: a row above it at its level or deeper is another's (a
    // cloud connection's Other Schemas row stands below its schemas' rows, one level deeper than a
    // local connection's).
    int holderLevel = tree.level(r) + 1;
    // holderLevel falls as the walk climbs. For a selected row at level 3 it starts at 4, so that
    // row is looked at first and lowers it to 3; further rows at level 3 or deeper are skipped
    // until one at level 2 appears, the parent.
    for (int n = r; n >= 0; --n) {
        const int level = tree.level(n);
        if (level >= holderLevel)
            continue;
        holderLevel = level;
        // openOnly is applied to the selected row alone: a schema found above it is returned open
        // or closed. This test stands before the stop test, so a schema at the stop level itself
        // still counts.
        if (TAdmObjectSpacePtr space = spaceOf(tree.item(n)))
            return space;
        // A heading or a project stands above the connections: the rows before it are another's.
        if (level <= stopLevel)
            break;
    }
    fail(failure, DatabaseLookupFailure::NoSelection);
    return nullptr;
}

TAdmObjectSpacePtr SelectedCatalogOfRows(const VisibleRows &tree, bool openOnly,
                                         DatabaseLookupFailure *failure)
{
    // The reverse of SelectedDatabaseOfRows: the failure is set first, and the paths that find a
    // catalog change it.
    fail(failure, DatabaseLookupFailure::NoSelection);
    const int r = tree.lastSelectedRow();
    if (r <= 0)
        return nullptr;
    const ConnectionTreeItem selected = tree.item(r);
    // This must come before the spaceOf test below, since a catalog is an object space too and
    // would be turned away there.
    if (auto catalog = std::dynamic_pointer_cast<TAdmCatalog>(selected.object)) {
        if (!openOnly || catalog->Active()) {
            fail(failure, DatabaseLookupFailure::None);
            return catalog;
        }
        fail(failure, DatabaseLookupFailure::NotOpen);
        return nullptr;
    }
    // Schemas of this system never sit below a catalog; a server row selects none.
    if (spaceOf(selected) || serverOf(selected))
        return nullptr;
    for (int n = r; n >= 0; --n) {
        if (auto catalog = std::dynamic_pointer_cast<TAdmCatalog>(tree.item(n).object)) {
            fail(failure, DatabaseLookupFailure::None);
            return catalog;
        }
        // The nearest row at level 1 is still tested for a catalog before the walk ends, so rows
        // beyond it are not reached.
        if (tree.level(n) == 1)
            break;
    }
    return nullptr;
}

TAdmObjectPtr SelectedObjectOfRows(const VisibleRows &view, const ObjectTest &test, bool levelZeroOnly)
{
    const int r = view.lastSelectedRow();
    if (r < 0)
        return nullptr;
    // A row below the top level counts just in the connection tree, and there only without
    // levelZeroOnly.
    if (view.level(r) != 0 && (levelZeroOnly || !view.isConnectionTree()))
        return nullptr;
    const TAdmObjectPtr object = view.item(r).object;
    // The test takes a reference, so the null check has to come first.
    return object && test(*object) ? object : nullptr;
}

QList<TAdmObjectPtr> SelectedObjectsOfRows(const VisibleRows &view, const ObjectTest &test)
{
    QList<TAdmObjectPtr> taken;
    if (view.lastSelectedRow() < 0)
        return taken;
    const TAdmObject *holder = nullptr;
    const int rows = view.count();
    for (int r = 0; r < rows; ++r) {
        if (!view.isSelected(r) || (view.level(r) != 0 && !view.isConnectionTree()))
            continue;
        const TAdmObjectPtr object = view.item(r).object;
        if (!object || !test(*object))
            continue;
        // An object without a holder is left out, since it could not be matched with the others.
        const TAdmObject *own = HolderOfObject(*object);
        if (!own)
            continue;
        // The holder is fixed by the first object that passed the test, not by the first selected
        // row. With a1, b1 and a2 selected from holders a and b, the result is a1 and a2, and b1
        // is dropped silently.
        if (!holder)
            holder = own;
        if (own == holder)
            taken << object;
    }
    return taken;
}

bool SelectedRowInCloudGroup(const VisibleRows &tree, bool signedIn, const QString &cloudHeading)
{
    const int r = tree.lastSelectedRow();
    if (!signedIn || r < 0)
        return false;
    // The first row at or above the selected one that can tell decides: a heading by its text, a
    // project as cloud, a connection or schema by the connection's qcxSync. Rows that cannot tell
    // pass the question up.
    for (int n = r; n >= 0; --n) {
        const ConnectionTreeItem item = tree.item(n);
        if (item.kind == ConnectionTreeItem::Heading)
            return item.heading == cloudHeading;
        if (item.kind == ConnectionTreeItem::Project)
            return true;
        if (TAdmServerPtr server = serverOf(item))
            return server->qcxSync();
        if (TAdmObjectSpacePtr space = spaceOf(item))
            return space->serverObject() && space->serverObject()->qcxSync();
        // Other objects are judged by their holder, which saves the walk to its row; a holder that
        // is neither schema nor connection leaves the answer to the rows above.
        if (item.object) {
            const TAdmObject *holder = HolderOfObject(*item.object);
            if (auto *space = dynamic_cast<const TAdmObjectSpace *>(holder))
                return space->serverObject() && space->serverObject()->qcxSync();
            if (auto *server = dynamic_cast<const TAdmServer *>(holder))
                return server->qcxSync();
        }
    }
    return false;
}

TAdmServerList SyncServersOfRows(const VisibleRows &tree)
{
    TAdmServerList servers;
    const int rows = tree.count();
    for (int r = 0; r < rows; ++r) {
        TAdmServerPtr server = serverOf(tree.item(r));
        if (!server)
            continue;
        // Ends the search rather than skipping the row: for cloud A, cloud B, local C, cloud D the
        // result is A and B. Rows that are not connections do not end it.
        if (!server->qcxSyncTmp())
            break;
        servers << server;
    }
    return servers;
}

namespace {

// Null entries are skipped before matches sees them, and of several matches the first in the list
// wins.
template <typename Matches> TAdmServerPtr firstServer(const TAdmServerList &list, Matches matches)
{
    // A snapshot: a change of the list during the search does not disturb it.
    const TAdmServerList snapshot = list;
    for (const TAdmServerPtr &server : snapshot) {
        if (server && matches(*server))
            return server;
    }
    return nullptr;
}

} // namespace

// The name must match exactly, case included, as in the other finders built on firstServer;
// FindServerInProject ignores case.
TAdmServerPtr FindServerByName(const TAdmServerList &list, const QString &name)
{
    return firstServer(list, [&](const TAdmServer &s) { return s.name() == name; });
}

TAdmServerPtr FindServerByNameAndType(const TAdmServerList &list, const QString &name, int serverType)
{
    return firstServer(list,
                       [&](const TAdmServer &s) { return s.serverType() == serverType && s.name() == name; });
}

TAdmServerPtr FindServerByNameTypeCloud(const TAdmServerList &list, const QString &name, int serverType,
                                        bool isCloud)
{
    return firstServer(list, [&](const TAdmServer &s) {
        return s.name() == name && s.serverType() == serverType && s.qcxSync() == isCloud;
    });
}

TAdmServerPtr FindServerByNameTypeUser(const TAdmServerList &list, const QString &name, int serverType,
                                       const QString &userUUID)
{
    // Without a user, local and cloud connections both qualify; with one, just cloud connections
    // signed in as that user do.
    if (userUUID.isEmpty())
        return FindServerByNameAndType(list, name, serverType);
    return firstServer(list, [&](const TAdmServer &s) {
        return s.qcxSync() && s.serverType() == serverType && s.name() == name &&
               s.qcxLoginUserUUID() == userUUID;
    });
}

TAdmServerPtr FindServerWithQCXUUIDIn(const TAdmServerList &list, const QString &uuid)
{
    return firstServer(list, [&](const TAdmServer &s) { return s.qcxUUIDTmp() == uuid; });
}

bool IsServerOfProject(const TAdmServer &server, int serverType, const QString &projectUUID)
{
    if (serverType >= 0 && server.serverType() != serverType)
        return false;
    // An empty projectUUID means the local connections, not any project, so a cloud connection
    // never passes with it.
    return projectUUID.isEmpty() ? !server.qcxSync()
                                 : server.qcxSync() && server.qcxProjectUUID() == projectUUID;
}

TAdmServerPtr FindServerInProject(const TAdmServerList &list, const QString &name, int serverType,
                                  const QString &projectUUID)
{
    // The last of the names that match without regard to case; no copy of the list is made, since an
    // import asks once per connection of its file.
    TAdmServerPtr found;
    for (const TAdmServerPtr &server : list) {
        if (server && server->name().compare(name, Qt::CaseInsensitive) == 0 &&
            IsServerOfProject(*server, serverType, projectUUID))
            found = server;
    }
    return found;
}

// Starting from 0 makes an empty list, or one with negative orders alone, give 0; orders 3, 7 and
// 5 give 7. Entries must not be null, here and in ServerOrderTaken.
int LargestServerOrderOf(const TAdmServerList &list)
{
    qint64 largest = 0;
    for (const TAdmServerPtr &server : list)
        largest = std::max<qint64>(largest, server->order);
    return static_cast<int>(largest);
}

bool ServerOrderTaken(const TAdmServerList &list, qint64 order)
{
    return std::any_of(list.begin(), list.end(),
                       [order](const TAdmServerPtr &s) { return s->order == order; });
}

// Both sides are put in lower case, so UUIDs that differ just in the case of their hex digits are
// equal.
TAdmProjectPtr FindProjectByUUID(const QList<TAdmProjectPtr> &projects, const QString &uuid)
{
    const QString wanted = uuid.toLower();
    for (const TAdmProjectPtr &project : projects) {
        if (project->qcxProjectUUID().toLower() == wanted)
            return project;
    }
    return nullptr;
}

TAdmProjectPtr FindProjectByName(const QList<TAdmProjectPtr> &projects, const QString &name)
{
    for (const TAdmProjectPtr &project : projects) {
        if (QString::compare(project->name(), name, Qt::CaseInsensitive) == 0)
            return project;
    }
    return nullptr;
}

QString ProjectUUIDOf(const QList<TAdmProjectPtr> &projects, const QString &name, const QString &owner)
{
    return TAdmProject::projectUUIDOf(projects, name, owner);
}

TAdmProjectPtr InitialProjectOf(const QList<TAdmProjectPtr> &projects)
{
    for (const TAdmProjectPtr &project : projects) {
        if (project->qcxProjectIsInitial())
            return project;
    }
    return nullptr;
}

// Removes at most one project and returns at once, so the shift of later entries by removeAt
// cannot upset the loop.
bool RemoveProjectWithUUID(QList<TAdmProjectPtr> &projects, const QString &uuid)
{
    const QString wanted = uuid.toLower();
    for (qsizetype i = 0; i < projects.size(); ++i) {
        if (projects.at(i)->qcxProjectUUID().toLower() == wanted) {
            projects.removeAt(i);
            return true;
        }
    }
    return false;
}
