// The selection rules over visible rows (a table of fake rows stands for the outline views), the
// connection finders, and the kind tag and refresh tables of the main window's commands.

#include "mainwindow/SelectionRows.h"
#include "mainwindow/commands/MainWindowCommands.h"
#include "model/TAdmProject.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"

#include <gtest/gtest.h>

namespace {

// Built by braces from an item and a level, as in `{group(), 3}`; the selected flag is left out
// there and starts false, so a new row set has no selection until select() runs.
struct FakeRow
{
    ConnectionTreeItem item;
    int level = 0;
    bool selected = false;
};

// A row's number is its position in the list. The tests also insert rows after construction, which
// moves the later ones but not the number in `last`, so select() has to come after the last
// insert.
class FakeRows : public VisibleRows
{
public:
    FakeRows(QList<FakeRow> rows, bool tree) : rows(std::move(rows)), tree(tree) {}
    int count() const override { return int(rows.size()); }
    // value() answers a row number outside the list with a default row: empty item, level 0, not
    // selected. A walk that steps past either end therefore gets an answer here instead of an
    // assertion.
    ConnectionTreeItem item(int row) const override { return rows.value(row).item; }
    int level(int row) const override { return rows.value(row).level; }
    bool isSelected(int row) const override { return rows.value(row).selected; }
    int lastSelectedRow() const override { return last; }
    // Gives the first row whose item compares equal, so an item shown twice is found at its upper
    // place.
    int rowForItem(const ConnectionTreeItem &item) const override
    {
        for (int r = 0; r < count(); ++r)
            if (rows[r].item == item)
                return r;
        return -1;
    }
    bool isConnectionTree() const override { return tree; }
    // Selects the rows; the last one given is the last selected.
    void select(std::initializer_list<int> selected)
    {
        for (FakeRow &row : rows)
            row.selected = false;
        last = -1;
        // The order of the arguments matters only for `last`: {4, 8, 3} marks the same rows as {3,
        // 4, 8} but leaves 3 as the last selected row instead of 8. The numbers index the list
        // directly and must exist in it.
        for (int r : selected) {
            rows[r].selected = true;
            last = r;
        }
    }

    QList<FakeRow> rows;
    bool tree;
    int last = -1;
};

ConnectionTreeItem heading(const QString &text)
{
    ConnectionTreeItem item;
    item.kind = ConnectionTreeItem::Heading;
    item.heading = text;
    return item;
}

// A row that carries a node and no database object, so a lookup starting on it has to find its
// connection or schema in the rows above. Each call makes a node of its own.
ConnectionTreeItem group()
{
    ConnectionTreeItem item;
    item.kind = ConnectionTreeItem::Node;
    item.node = std::make_shared<ConnectionTreeNode>("Tables", 1, nullptr);
    return item;
}

// Two connections: A (schemas S1 open with tables T1, T2 and view V1 under a group row, S2 closed
// with table U1) and B.
struct Fixture
{
    Fixture()
    {
        // Both connections have the same server type, so nothing but name and identity tells A
        // from B.
        a = TAdmServer::GetInstanceByServerType(3);
        a->setName("A");
        b = TAdmServer::GetInstanceByServerType(3);
        b->setName("B");
        s1 = TAdmSchema::GetInstanceByContext(nullptr);
        s1->setName("S1");
        s1->setServer(a);
        // S1 alone is made active. S2 stays as it was created, which is what the NotOpen
        // expectation depends on.
        s1->setActive(true);
        s2 = TAdmSchema::GetInstanceByContext(nullptr);
        s2->setName("S2");
        s2->setServer(a);
        // The tuples hold the addresses of the members, so the loop fills t1, t2 and u1
        // themselves. Only the first element spells out std::tuple; the braced ones after it take
        // its type. The holder set here is what later groups tables by schema.
        for (auto [table, name, holder] : {std::tuple{&t1, "T1", s1}, {&t2, "T2", s1}, {&u1, "U1", s2}}) {
            *table = TAdmTable::GetInstanceByContext(nullptr);
            (*table)->setName(name);
            (*table)->setHolder(holder);
        }
        v1 = TAdmView::GetInstanceByContext(nullptr);
        v1->setName("V1");
        v1->setHolder(s1);
    }
    // Signed out the connections are the top level; signed in they sit one level lower.
    FakeRows tree(bool signedIn) const
    {
        const int d = signedIn ? 1 : 0;
        QList<FakeRow> rows;
        if (signedIn)
            rows << FakeRow{heading("My Connections"), 0};
        // Signed out, the rows are 0 A, 1 S1, 2 group, 3 T1, 4 T2, 5 V1, 6 S2, 7 group, 8 U1, 9 B.
        // Signed in, the heading takes row 0 and each of these moves one row down and one level
        // deeper. The tests select by these numbers, so a row added here shifts their
        // expectations.
        rows << FakeRow{ConnectionTreeItem::forObject(a), d}
             << FakeRow{ConnectionTreeItem::forObject(s1), d + 1} << FakeRow{group(), d + 2}
             << FakeRow{ConnectionTreeItem::forObject(t1), d + 3}
             << FakeRow{ConnectionTreeItem::forObject(t2), d + 3}
             << FakeRow{ConnectionTreeItem::forObject(v1), d + 3}
             << FakeRow{ConnectionTreeItem::forObject(s2), d + 1} << FakeRow{group(), d + 2}
             << FakeRow{ConnectionTreeItem::forObject(u1), d + 3}
             << FakeRow{ConnectionTreeItem::forObject(b), d};
        return FakeRows(rows, true);
    }
    TAdmServerPtr a, b;
    std::shared_ptr<TAdmSchema> s1, s2;
    std::shared_ptr<TAdmTable> t1, t2, u1;
    std::shared_ptr<TAdmView> v1;
};

// The filter handed to the object lookups. The cast goes through the address, so an object of
// another kind gives null instead of throwing, and a class derived from TAdmTable would pass too.
bool isTable(const TAdmObject &o)
{
    return dynamic_cast<const TAdmTable *>(&o) != nullptr;
}

} // namespace

TEST(SelectionRows, TheSelectedConnectionAndSchemaWalkUpToTheirStopLevels)
{
    Fixture f;
    struct Case
    {
        bool signedIn;
        int row; // in the signed-out numbering
        TAdmServerPtr server;
        TAdmObjectSpacePtr space;
        DatabaseLookupFailure failure;
    };
    // Row 8 traced signed out: U1 at level 3, up past the group at level 2 to S2 at level 1, then
    // to A at level 0. The signed-in cases must give the same objects although every level is one
    // higher.
    const QList<Case> cases{
        {false, 0, f.a, nullptr, DatabaseLookupFailure::NoSelection}, // row 0 selects no schema
        {false, 1, f.a, f.s1, DatabaseLookupFailure::None},
        {false, 2, f.a, f.s1, DatabaseLookupFailure::None},
        {false, 4, f.a, f.s1, DatabaseLookupFailure::None},
        {false, 8, f.a, f.s2, DatabaseLookupFailure::None}, // the walk takes a closed schema
        {false, 9, f.b, nullptr, DatabaseLookupFailure::NoSelection},
        {true, 0, f.a, nullptr, DatabaseLookupFailure::NoSelection},
        {true, 4, f.a, f.s1, DatabaseLookupFailure::None},
        {true, 8, f.a, f.s2, DatabaseLookupFailure::None},
    };
    for (const Case &c : cases) {
        FakeRows tree = f.tree(c.signedIn);
        // The heading pushes the signed-in rows down by one, so case row 4 selects row 5, which is
        // T2 in both layouts.
        tree.select({c.row + (c.signedIn ? 1 : 0)});
        DatabaseLookupFailure failure = DatabaseLookupFailure::None;
        EXPECT_EQ(SelectedServerOfRows(tree), c.server) << c.row << " signed in " << c.signedIn;
        // Open-only is on for every case, and row 8 still yields the closed S2: the check concerns
        // a schema that is itself selected, not one reached from a row below it.
        EXPECT_EQ(SelectedDatabaseOfRows(tree, true, c.signedIn, &failure), c.space) << c.row;
        EXPECT_EQ(failure, c.failure) << c.row;
    }
    // The selected closed schema itself is refused when open-only, with its own reason.
    FakeRows tree = f.tree(false);
    // Row 6 is S2 itself. The same selection is refused with open-only on and accepted with it
    // off.
    tree.select({6});
    DatabaseLookupFailure failure = DatabaseLookupFailure::None;
    EXPECT_EQ(SelectedDatabaseOfRows(tree, true, false, &failure), nullptr);
    EXPECT_EQ(failure, DatabaseLookupFailure::NotOpen);
    EXPECT_EQ(SelectedDatabaseOfRows(tree, false, false, &failure), f.s2);
    tree.select({});
    EXPECT_EQ(SelectedServerOfRows(tree), nullptr);

    // A group row right below a heading (signed in) finds no connection above the top level.
    FakeRows signedIn = f.tree(true);
    // The group now sits between the heading and A, which moves to row 2. Above it there is only
    // the heading at level 0, and a connection further down must not be taken in its place.
    signedIn.rows.insert(1, FakeRow{group(), 1});
    signedIn.select({1});
    EXPECT_EQ(SelectedServerOfRows(signedIn), nullptr);
    EXPECT_EQ(SelectedDatabaseOfRows(signedIn, false, true, &failure), nullptr);
    EXPECT_EQ(SelectedCatalogOfRows(signedIn, false, &failure), nullptr) << "Oracle has no catalogs";
    // A heading below a connection's schema rows takes none of them.
    FakeRows below = f.tree(true);
    // Index 10 is B's place, so the new heading lands right after U1. Going up from it without
    // regard to levels would reach S2, which does not contain it.
    below.rows.insert(10, FakeRow{heading("Other"), 0});
    below.select({10});
    EXPECT_EQ(SelectedDatabaseOfRows(below, false, true, &failure), nullptr);
    EXPECT_EQ(failure, DatabaseLookupFailure::NoSelection);
    // A cloud connection's own row below its schema's rows (its Other Schemas) takes none of them.
    FakeRows cloud({{heading("Cloud"), 0},
                    {heading("P"), 1},
                    {ConnectionTreeItem::forObject(f.a), 2},
                    {ConnectionTreeItem::forObject(f.s1), 3},
                    {group(), 4},
                    {ConnectionTreeItem::forObject(f.t1), 5},
                    {group(), 3}},
                   true);
    // Row 6 is at level 3, the same as S1 in row 3, so S1 is a sibling and not a parent. The first
    // row above with a lower level is A at level 2: a connection is found, but no schema.
    cloud.select({6});
    EXPECT_EQ(SelectedDatabaseOfRows(cloud, false, true, &failure), nullptr);
    EXPECT_EQ(SelectedServerOfRows(cloud), f.a);
    // T1 at level 5 passes the group at level 4 and reaches S1 at level 3.
    cloud.select({5});
    EXPECT_EQ(SelectedDatabaseOfRows(cloud, false, true, &failure), f.s1) << "a table's own schema";
}

// The single lookup follows the last selected row, while the plural one goes through the rows from
// top to bottom and keeps those that share the holder of the first match.
TEST(SelectionRows, ObjectsComeFromTheLastSelectedRowOrAllSelectedRowsOfOneHolder)
{
    Fixture f;
    FakeRows tree = f.tree(false);
    tree.select({4, 8, 3}); // T2, U1 and, last, T1
    EXPECT_EQ(SelectedObjectOfRows(tree, isTable), f.t1) << "the tree accepts any level";
    // In row order the selection is T1, T2, U1. T1 fixes the holder as S1, so T2 stays and U1,
    // held by S2, is dropped.
    EXPECT_EQ(SelectedObjectsOfRows(tree, isTable), QList<TAdmObjectPtr>({f.t1, f.t2}))
        << "row order, only the first table's schema";
    // U1 is given first but lies lower, so T1 in row 3 still decides and U1 is left out.
    tree.select({8, 3});
    EXPECT_EQ(SelectedObjectsOfRows(tree, isTable), QList<TAdmObjectPtr>({f.t1}))
        << "the first counted row (in row order) fixes the holder";
    tree.select({5});
    EXPECT_EQ(SelectedObjectOfRows(tree, isTable), nullptr) << "a view is not a table";

    // The object list: only its top-level rows count.
    FakeRows list({{ConnectionTreeItem::forObject(f.t1), 0},
                   {ConnectionTreeItem::forObject(f.v1), 0},
                   {ConnectionTreeItem::forObject(f.t2), 0},
                   {ConnectionTreeItem::forObject(f.u1), 1}},
                  false);
    // The view between the two tables is skipped without ending the collection.
    list.select({0, 1, 2});
    EXPECT_EQ(SelectedObjectOfRows(list, isTable), f.t2);
    EXPECT_EQ(SelectedObjectsOfRows(list, isTable), QList<TAdmObjectPtr>({f.t1, f.t2}));
    // U1 is a table but sits at level 1. The tree accepts a table at that depth or deeper; the
    // object list does not.
    list.select({3});
    EXPECT_EQ(SelectedObjectOfRows(list, isTable), nullptr);
    EXPECT_TRUE(SelectedObjectsOfRows(list, isTable).isEmpty());

    // A table without a holder is never taken into a group.
    auto loose = TAdmTable::GetInstanceByContext(nullptr);
    FakeRows orphan({{ConnectionTreeItem::forObject(loose), 0}}, false);
    // The row is at the top level and passes the filter, so the absent holder is the only reason
    // for the empty result.
    orphan.select({0});
    EXPECT_TRUE(SelectedObjectsOfRows(orphan, isTable).isEmpty());
}

TEST(SelectionRows, ConnectionFindersMatchAsEachSays)
{
    // An empty project leaves a local connection. Otherwise the cloud values go in through the Tmp
    // setters and count once qcxCommitTmp() has run, which is why the finders below can match
    // "P-1" and "uuid-prod".
    const auto make = [](const QString &name, const QString &project) {
        TAdmServerPtr s = TAdmServer::GetInstanceByServerType(3);
        s->setName(name);
        if (!project.isEmpty()) {
            s->setQcxSyncTmp(true);
            s->setQcxProjectUUIDTmp(project);
            s->setQcxUUIDTmp("uuid-" + name);
            s->qcxCommitTmp();
        }
        return s;
    };
    // Three names differ only in case and one of those belongs to a project, so each finder's
    // answer shows whether it heeds case, project and position in the list.
    const TAdmServerList list{make("Prod", ""), make("PROD", ""), make("prod", "P-1"), make("Test", "")};
    // Entries 0, 1 and 2 all match without regard to case. Entry 2 drops out because it has a
    // project, and of the two left the later one is returned.
    EXPECT_EQ(FindServerInProject(list, "pRoD", 3, ""), list[1]) << "any case, the last local one wins";
    EXPECT_EQ(FindServerInProject(list, "pRoD", 3, "P-1"), list[2]);
    EXPECT_EQ(FindServerInProject(list, "prod", 3, "p-1"), nullptr) << "the project UUID is exact";
    EXPECT_EQ(FindServerInProject(list, "prod", 1, ""), nullptr) << "another server type";
    // Type -1 does not narrow the search: the connection of type 3 is still found.
    EXPECT_EQ(FindServerInProject(list, "prod", -1, "P-1"), list[2]);
    EXPECT_EQ(FindServerByName(list, "Prod"), list[0]) << "exact case, the first match";
    EXPECT_EQ(FindServerByName(list, "test"), nullptr);
    EXPECT_EQ(FindServerByNameTypeCloud(list, "prod", 3, true), list[2]);
    // This finder heeds case: the only entry spelled "prod" is the cloud one, so asking for a
    // local connection finds nothing although "Prod" and "PROD" are local.
    EXPECT_EQ(FindServerByNameTypeCloud(list, "prod", 3, false), nullptr);
    EXPECT_EQ(FindServerByNameTypeUser(list, "Prod", 3, ""), list[0]);
    EXPECT_EQ(FindServerWithQCXUUIDIn(list, "uuid-prod"), list[2]);

    EXPECT_EQ(LargestServerOrderOf({}), 0);
    // The list is const but its entries are shared pointers, so the connection's order can still
    // be changed through it.
    list[3]->order = 7;
    EXPECT_EQ(LargestServerOrderOf(list), 7);
    EXPECT_TRUE(ServerOrderTaken(list, 7));
    EXPECT_FALSE(ServerOrderTaken(list, 8));

    QList<TAdmProjectPtr> projects;
    for (const char *uuid : {"AbC-1", "def-2"}) {
        TAdmProjectPtr p = TAdmProject::initWithAdmObject();
        p->setQcxProjectUUID(uuid);
        p->setName(QString("Project ") + uuid);
        projects << p;
    }
    EXPECT_EQ(FindProjectByUUID(projects, "abc-1"), projects[0]) << "UUIDs of projects ignore case";
    EXPECT_EQ(FindProjectByName(projects, "PROJECT DEF-2"), projects[1]);
    // The removal shortens the caller's list, so the checks by index have to come first. The
    // second call finds nothing, returns false and leaves the one remaining project alone.
    EXPECT_TRUE(RemoveProjectWithUUID(projects, "ABC-1"));
    EXPECT_FALSE(RemoveProjectWithUUID(projects, "ABC-1"));
    EXPECT_EQ(projects.size(), 1);
}

TEST(KindTags, EachTagCoversItsKindsOnly)
{
    struct Case
    {
        int tag;
        QList<quint32> accepted, refused;
    };
    // An id can belong to several tags: 2, 3 and 153 pass for both 3002 and 3034, while 1 passes
    // for 3002 and is refused by 3034. An entry with an empty first list checks refusals only.
    const QList<Case> cases{
        {3002, {1, 2, 3, 153}, {4, 8, 96}},
        {3003, {4, 129, 130}, {1, 56}},
        {3005, {8, 134}, {7}},
        {3023, {48, 50}, {49}},
        {3028, {56, 131, 132}, {57}},
        {3040, {125}, {53}},
        {3034, {2, 3, 129, 130, 131, 132, 134, 153}, {1, 4, 8, 56}},
        {3006, {}, {1, 4, 5}},
        {3049, {}, {144}},
    };
    for (const Case &c : cases) {
        for (quint32 id : c.accepted)
            EXPECT_TRUE(IsTypeAllowToPreformActionForGivenTag(id, c.tag)) << c.tag << " " << id;
        for (quint32 id : c.refused)
            EXPECT_FALSE(IsTypeAllowToPreformActionForGivenTag(id, c.tag)) << c.tag << " " << id;
    }
    // The delete command of a row's type id reaches the same tag.
    for (int id : {1, 4, 5, 8, 22, 23, 41, 50, 51, 56, 73, 144})
        EXPECT_EQ(KindTagForDeleteAction(DeleteActionForTypeId(id)), KindTagForTypeId(id)) << id;
    // An action without a kind tag is answered with 0.
    EXPECT_EQ(KindTagForDeleteAction("RemoveConnection:"), 0);
}

TEST(RefreshByTypeId, EachTypeIdReachesItsKindsRefresh)
{
    // Several ids may share one action, as 1 and 153 do, while 48 and 50 each have their own. An
    // id without a refresh gives an empty string, which callers have to expect; QString compares
    // null and empty as equal, so this table does not tell them apart.
    const QList<std::pair<int, QString>> cases{
        {1, "RefreshTable:"},
        {153, "RefreshTable:"},
        {130, "RefreshView:"},
        {98, "RefreshStoredProc:"},
        {134, "RefreshQuery:"},
        {38, "reloadConnectionTreeItem:"},
        {103, "reloadConnectionTreeItem:"},
        {132, "RefreshMaterializedView:"},
        {48, "RefreshDatabaseLink:"},
        {50, "RefreshPublicDatabaseLink:"},
        {117, "RefreshDatabaseRole:"},
        {144, "RefreshForeignServer:"},
        {36, ""},
        {0, ""},
    };
    for (const auto &[typeId, action] : cases)
        EXPECT_EQ(RefreshActionForTypeId(typeId), action) << typeId;
}

TEST(SavePasswordQuestion, CountsTheUnsavedPasswordsAndSavesOnlyThoseInUse)
{
    // The last column is the count expected before saving. In the last row SSH, HTTP and login are
    // all in use and unsaved, which makes 3; a password whose use flag is off adds nothing.
    struct Row
    {
        bool ssh, sshSaved, httpAuth, httpSaved, loginSaved;
        int unsaved;
    } rows[] = {
        {false, false, false, false, true, 0}, {false, false, false, false, false, 1},
        {true, false, false, false, true, 1},  {true, true, false, false, true, 0},
        {false, false, true, false, true, 1},  {false, false, true, true, true, 0},
        {true, false, true, false, false, 3},
    };
    for (const Row &row : rows) {
        TAdmServerPtr s = TAdmServer::GetInstanceByServerType(3);
        s->options.useSSHTunnel = row.ssh;
        if (row.ssh) {
            // The SSH parameters exist only in rows that use the tunnel, so they must be created
            // before savepwd is set, and the check after saving tests for them first.
            s->options.sshParam = SSHParam{};
            s->options.sshParam->savepwd = row.sshSaved;
        }
        s->options.httpParam.useauth = row.httpAuth;
        s->options.httpParam.savepwd = row.httpSaved;
        s->savepassword = row.loginSaved;
        // Counted before SaveTypedPasswords(), because that call sets the saved flags the count
        // reads.
        EXPECT_EQ(UnsavedPasswordCount(*s), row.unsaved);
        EXPECT_EQ(SaveTypedPasswords(*s), "") << "empty passwords need no blob";
        EXPECT_TRUE(s->savepassword);
        EXPECT_EQ(s->options.sshParam && s->options.sshParam->savepwd, row.ssh);
        // The count goes by useauth, but saving also needs the HTTP tunnel to be in use. The fifth
        // row therefore counts 1 and still keeps its HTTP flag false.
        EXPECT_EQ(s->options.httpParam.savepwd, row.httpSaved) << "the HTTP tunnel is not in use";
    }
    // A password that cannot be sealed (longer than the SSH buffer) stays unsaved, the others are saved.
    TAdmServerPtr s = TAdmServer::GetInstanceByServerType(3);
    s->options.useSSHTunnel = true;
    s->options.sshParam = SSHParam{};
    // One character over the limit of 256 that the message names. The login password is saved all
    // the same, so one failure does not stop the others.
    s->options.sshParam->password = QString(257, 's');
    const QString notSaved = SaveTypedPasswords(*s);
    EXPECT_FALSE(s->options.sshParam->savepwd);
    EXPECT_TRUE(s->savepassword);
    EXPECT_TRUE(notSaved.contains("SSH password") && notSaved.contains("256")) << notSaved.toStdString();
    // The returned text is meant for display, so it names the password's kind and the limit but
    // must not contain the password.
    EXPECT_FALSE(notSaved.contains(QString(257, 's')));
}
