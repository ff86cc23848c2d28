// The connection tree's group rows below a schema and the cache that keeps one group per holder.

#include "access/SQLConnectionBase.h"
#include "mainwindow/connectiontree/ConnectionTreeNode.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "platform/Localized.h"

#include <gtest/gtest.h>

namespace {

// Checks which group rows each server type gets below a schema or a connection, and how the cache
// keeps, refills and tells apart the groups of their holders. The holders are built in memory,
// with the protected table setter opened up, so no server is needed. GetNodeGroupByObject refills
// a group from its holder, while NodeGroupOfObject hands out an existing one as it is. The tests
// that use the cache give their connections different names, so a group one test leaves behind is
// not met by another.
class FilledSchema : public TAdmSchema_oracle
{
public:
    void giveTables(const QList<TAdmTablePtr> &list) { setTables(list); }
};

// Keeps the connection beside the schema that works through its sqlConnection(), so both live as
// long as the test uses either.
struct Holder
{
    TAdmServerPtr server;
    std::shared_ptr<FilledSchema> schema;
};

Holder SchemaOf(const QString &connection, const QString &schemaName, bool cloud = false)
{
    Holder h;
    h.server = TAdmServer::GetInstanceByServerType(3);
    h.server->setName(connection);
    h.server->setQcxSyncTmp(cloud);
    // Commits the sync flag before the cache sees the schema, since that flag is all that
    // separates a cloud connection from a local one of the same name.
    h.server->qcxCommitTmp();
    h.schema = NewModelObject<FilledSchema>(h.server->sqlConnection());
    h.schema->initWithSharedConnection(h.server->sqlConnection());
    h.schema->setName(schemaName);
    h.schema->setServer(h.server);
    return h;
}

QStringList Labels(const ConnectionTreeNodesGroup &group)
{
    QStringList labels;
    for (const ConnectionTreeNodePtr &node : group.selectedobjects())
        labels << node->name();
    return labels;
}

QStringList Keys(std::initializer_list<const char *> keys)
{
    QStringList labels;
    // The rows' names are localized, so the expected ones go through the same lookup and the
    // comparison does not depend on the language.
    for (const char *key : keys)
        labels << Localized(QString::fromLatin1(key));
    return labels;
}

TEST(ConnectionTreeGroups, ShownRowsFollowTheServerType)
{
    const struct
    {
        int serverType;
        // The order counts as well as the content. Types 1 and 6 show 7 in addition, type 4 shows
        // 55 and 53 in place of 6, and -1 gets the same rows as 3.
        QList<int> shown;
    } cases[] = {
        {3, {1, 4, 6, 8}},    {2, {1, 4, 6, 8}},      {5, {1, 4, 6, 8}},  {1, {1, 4, 6, 7, 8}},
        {6, {1, 4, 6, 7, 8}}, {4, {1, 4, 55, 53, 8}}, {-1, {1, 4, 6, 8}},
    };
    for (const auto &c : cases) {
        ConnectionTreeNodesGroup group(kGroupOfSchema, c.serverType);
        QList<int> shown;
        for (const ConnectionTreeNodePtr &node : group.selectedobjects())
            shown << node->type();
        EXPECT_EQ(shown, c.shown) << c.serverType;
        // Every kind keeps its row (shown or not), but SQLite has no routines row.
        EXPECT_EQ(group.allobjects().size(), c.serverType == 4 ? 25 : 26) << c.serverType;
    }
    EXPECT_EQ(ConnectionTreeGroupRows(kGroupOfDatabase, 2).size(), 3);
    EXPECT_EQ(ConnectionTreeGroupRows(kGroupOfConnection, 3).size(), 2);
    // A group type without rows gives an empty list, not a failure.
    EXPECT_TRUE(ConnectionTreeGroupRows(40, 3).isEmpty());
}

TEST(ConnectionTreeGroups, AnOracleSchemaShowsItsFourRowsSortedFromItsLists)
{
    Holder h = SchemaOf("groups-order", "HR");
    auto b = std::make_shared<TAdmTable>(), a = std::make_shared<TAdmTable>();
    b->setName("b2");
    a->setName("B10");
    // Handed over in the wrong order on purpose. A plain comparison would keep B10 first, because
    // a capital B sorts before a small b. The expected order ignores case and compares 2 with 10
    // as numbers.
    h.schema->giveTables({a, b});
    ConnectionTreeNodesGroup *group =
        MainConnectionTreeSetting::sharedObject(nullptr)->GetNodeGroupByObject(h.schema);
    ASSERT_TRUE(group);
    EXPECT_EQ(Labels(*group), Keys({"tables", "views", "functions", "queries"}));
    const ConnectionTreeNodePtr tables = group->selectedobjects().value(0);
    // Asserted, not just expected, because the first element is read right after it.
    ASSERT_EQ(tables->flattenlists().size(), 2);
    // Finder order: b2 before B10.
    EXPECT_EQ(tables->flattenlists()[0], b);
    EXPECT_EQ(tables->lists().size(), 2);
    EXPECT_EQ(tables->holder(), h.schema);
}

// A reload asks for the group once per row: the rows keep the order sorted once, yet a table added
// or renamed since sorts again.
TEST(ConnectionTreeGroups, ARefillSortsAgainWhenATableIsAddedOrRenamed)
{
    MainConnectionTreeSetting *cache = MainConnectionTreeSetting::sharedObject(nullptr);
    Holder h = SchemaOf("groups-resort", "HR");
    auto b = std::make_shared<TAdmTable>(), a = std::make_shared<TAdmTable>();
    b->setName("b2");
    a->setName("B10");
    h.schema->giveTables({a, b});
    // Reads lists() and then flattenlists() of the first row, so every expected list holds the
    // names twice. A refill that sorted just one of the two would show here.
    const auto names = [&](ConnectionTreeNodesGroup *group) {
        QStringList listed;
        for (const QList<TAdmObjectPtr> *list :
             {&group->selectedobjects()[0]->lists(), &group->selectedobjects()[0]->flattenlists()}) {
            for (const TAdmObjectPtr &object : *list)
                listed << std::static_pointer_cast<TAdmTable>(object)->name();
        }
        return listed;
    };
    EXPECT_EQ(names(cache->GetNodeGroupByObject(h.schema)), QStringList({"b2", "B10", "b2", "B10"}));
    EXPECT_EQ(names(cache->GetNodeGroupByObject(h.schema)), QStringList({"b2", "B10", "b2", "B10"}));
    // The schema's list stays the same, with the same two objects in it, so the refill has to
    // notice the new name itself. Then b moves behind a, and the order is B10, c20.
    b->setName("c20");
    EXPECT_EQ(names(cache->GetNodeGroupByObject(h.schema)), QStringList({"B10", "c20", "B10", "c20"}));
    auto first = std::make_shared<TAdmTable>();
    first->setName("a1");
    h.schema->giveTables({a, b, first});
    // The row-by-row lookup hands out the group as the last refill left it.
    ConnectionTreeNodesGroup *group = cache->NodeGroupOfObject(h.schema);
    // The schema has three tables by now, but this lookup does not refill, so a1 is still missing.
    // The next GetNodeGroupByObject call brings it in.
    EXPECT_EQ(names(group), QStringList({"B10", "c20", "B10", "c20"}));
    EXPECT_EQ(names(cache->GetNodeGroupByObject(h.schema)),
              QStringList({"a1", "B10", "c20", "a1", "B10", "c20"}));
    // A holder without a group yet gets one, filled.
    Holder other = SchemaOf("groups-resort-other", "HR");
    other.schema->giveTables({first});
    EXPECT_EQ(names(cache->NodeGroupOfObject(other.schema)), QStringList({"a1", "a1"}));
}

TEST(ConnectionTreeGroups, TheCacheHandsOutOneGroupPerHolderByItsNames)
{
    MainConnectionTreeSetting *cache = MainConnectionTreeSetting::sharedObject(nullptr);
    Holder local = SchemaOf("groups-same", "HR");
    ConnectionTreeNodesGroup *first = cache->GetNodeGroupByObject(local.schema);
    // Used as a mark: the second lookup refills the group, and the flag must survive that, or open
    // rows would close on every reload.
    first->selectedobjects()[0]->expandedInConnectionTree = true;
    ConnectionTreeNodesGroup *again = cache->GetNodeGroupByObject(local.schema);
    EXPECT_EQ(first, again);
    EXPECT_TRUE(again->selectedobjects()[0]->expandedInConnectionTree);

    // A cloud namesake gets a group of its own.
    Holder cloud = SchemaOf("groups-same", "HR", true);
    // Connection and schema names are equal here, so the sync flag alone has to lead to a
    // different group.
    EXPECT_NE(cache->GetNodeGroupByObject(cloud.schema), first);

    // A renamed schema starts collapsed; the old name's group stays.
    local.schema->setName("HR2");
    ConnectionTreeNodesGroup *renamed = cache->GetNodeGroupByObject(local.schema);
    EXPECT_NE(renamed, first);
    EXPECT_FALSE(renamed->selectedobjects()[0]->expandedInConnectionTree);

    // Names holding "->" cannot stand for another holder: joined with "->" both would read
    // "x->Local->y->Local->z".
    Holder one = SchemaOf("x->Local->y", "z"), two = SchemaOf("x", "y->Local->z");
    EXPECT_NE(cache->GetNodeGroupByObject(one.schema), cache->GetNodeGroupByObject(two.schema));

    // Neither a null object nor a table has a group, and both give null, so a caller must check
    // the result before using it.
    EXPECT_EQ(cache->GetNodeGroupByObject(nullptr), nullptr);
    EXPECT_EQ(cache->GetNodeGroupByObject(std::make_shared<TAdmTable>()), nullptr);
}

TEST(ConnectionTreeGroups, ConnectionGroupsListTheConnectionsTablespaces)
{
    Holder h = SchemaOf("groups-server", "HR");
    ConnectionTreeNodesGroup *group =
        MainConnectionTreeSetting::sharedObject(nullptr)->GetNodeGroupByObject(h.server);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->type(), kGroupOfConnection);
    // Compared as plain text, not through Keys: these two labels are expected in English in any
    // language.
    EXPECT_EQ(Labels(*group), QStringList({"Databases", "Tablespaces"}));
    EXPECT_EQ(group->selectedobjects()[0]->holder(), h.server);
}

} // namespace
