// Structure comparison of two schemas of one stand-in server (SCOTT the source, HR the target): the
// walk through the delegate and the generator, what lands in the pools and lists, a comparison stopped
// from another thread, and the ALTER TABLE builders on the tables as the Oracle model reads them.
#include "OracleTestSupport.h"

#include "Common/ServerType.h"
#include "access/SQLConnection.h"
#include "model/TAdmSchema.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmServer_oracle.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "transfer/sync/structure/DBStructureSyncDelegate.h"
#include "transfer/sync/structure/StructureSyncSQLGenerator.h"

#include <algorithm>
#include <future>
#include <mutex>
#include <thread>

namespace {

// The cast to the base comes before the wrapping, because Qt treats a variant of a pointer to a
// derived class as another type than one of the base pointer.
template <class T> QVariant Entity(const std::shared_ptr<T> &object)
{
    return QVariant::fromValue(std::static_pointer_cast<TAdmObject>(object));
}

// Stands in for the Oracle delegate: the entities come from the schema models the test loaded, a
// table splits into its columns and its foreign keys, and columns and views are equal when the model
// says so.
class SchemaPairDelegate : public DBStructureSyncDelegate
{
public:
    // Index 0 is the source and 1 the target. These are the fixture's own model objects, so a test
    // can compare an entity with a loaded table by pointer.
    std::shared_ptr<TAdmSchema_oracle> schemas[2];
    // Called each time a table part is read, outside the lock.
    std::function<void()> onPartRead;

    // Depth 2 lists the tables or the views of a schema, depth 3 the parts of one table. The side
    // follows from the connection at the head of the url: the main synchronizer's handle 0 means
    // source, anything else target. A missing main synchronizer, a url that is no list or a table
    // the schema does not have gives null; a tag not handled here gives an empty enumeration.
    std::unique_ptr<SyncEntityEnumerator>
    synchronizerEntitiesEnumeratorAtUrlGetCount(Synchronizer *s, const QVariant &url, int64_t *) override
    {
        auto *main = dynamic_cast<DBSynchronizer *>(s->mainSynchronizer());
        if (!main || !IsListUrl(url))
            return nullptr;
        const int side = ConnectionAtHeadOfUrl(url) == main->getResourceHandleAtIndex(0) ? 0 : 1;
        QVariantList entities;
        {
            // The lock covers only the reading of the models. Sorting and the callback come after
            // it, since the disconnect test blocks inside the callback while another thread works
            // on the delegate, and a held lock could stand in that thread's way.
            std::lock_guard<std::mutex> lock(queryExecLock());
            const TAdmSchema_oracle &schema = *schemas[side];
            if (s->depthOfPath() == 2 && s->tag() == StructureSyncTagTables) {
                for (const TAdmTablePtr &table : schema.tables())
                    entities << Entity(table);
            } else if (s->depthOfPath() == 2 && s->tag() == StructureSyncTagViews) {
                for (const TAdmNamedObjectPtr &view : schema.views())
                    entities << Entity(view);
            } else if (s->depthOfPath() == 3) {
                // The table is looked up by name in this side's schema, so the parts come from the
                // loaded model whatever object the url carries.
                const auto *named = dynamic_cast<TAdmNamedObject *>(
                    ModelObjectOfEntity(Synchronizer::lastEntityOfUrl(url)).get());
                const TAdmTablePtr table = named ? schema.FindTable(named->name()) : nullptr;
                if (!table)
                    return nullptr;
                if (s->tag() == StructureSyncTagColumns)
                    for (const TAdmFieldDefPtr &column : table->GetFieldDefs())
                        entities << Entity(column);
                if (s->tag() == StructureSyncTagPartForeignKeys)
                    for (const TAdmForeignKeyDefPtr &key : table->GetForeignKeyDefs())
                        entities << Entity(key);
                // The part keeps its entities in the order of the model, because the list is
                // stored before the sort below. Synchronizers at depth 3 have to be
                // DBSynchronizerEx objects for this.
                dynamic_cast<DBSynchronizerEx *>(s)->entitiesInUrl(side) = entities;
            }
        }
        // Both sides are ordered by the delegate's own comparison, so entities with equal ids
        // stand in the same relative order on each. The result -1 means that a comes before b.
        std::sort(entities.begin(), entities.end(),
                  [this](const QVariant &a, const QVariant &b) { return compareIdOfEntity(a, b) == -1; });
        if (s->depthOfPath() == 3 && onPartRead)
            onPartRead();
        return std::make_unique<SyncListEnumerator>(entities);
    }
    QList<SynchronizerPtr> tableSynchronizerFieldSync(Synchronizer *,
                                                      const DBSynchronizerExPtr &child) override
    {
        // The child passed in becomes the columns part itself, and only the foreign keys need a
        // second synchronizer. Its tag is set after the configuration is copied, so the copy
        // cannot overwrite it. The returned order is the one the table pool shows: columns, then
        // keys.
        child->setTag(StructureSyncTagColumns);
        auto keys = std::make_shared<DBSynchronizerEx>();
        keys->copyConfigOf(*child);
        keys->setDelegate(this);
        keys->setTag(StructureSyncTagPartForeignKeys);
        return {child, keys};
    }
    // The type of the first object picks the comparison, and the second must be of the same type,
    // as the reference cast throws otherwise. Columns are compared by the model and views by their
    // text alone.
    bool extraObjectsCompareWithConnection(const QVariant &a, const QVariant &b,
                                           SQLConnectionBase *c) override
    {
        const SyncModelObjectPtr first = ModelObjectOfEntity(a), second = ModelObjectOfEntity(b);
        if (auto *column = dynamic_cast<TAdmFieldDef *>(first.get()))
            return column->compare(dynamic_cast<TAdmFieldDef &>(*second), c) == TAdmCompareUnchanged;
        if (auto *view = dynamic_cast<TAdmView *>(first.get()))
            return view->text() == dynamic_cast<TAdmView &>(*second).text();
        // Anything else, a foreign key for one, is reported as different.
        return false;
    }
};

class StructureOnStandin : public OracleStandinTest
{
protected:
    void SetUp() override
    {
        OracleStandinTest::SetUp();
        // The maker copies the schemas and the callback at the moment a delegate is made. A test
        // therefore has to call load() and set onPartRead before ResetResourcesAndAlgoInit; a
        // later assignment would not reach that delegate.
        previous = DBStructureSyncDelegate::SetInstanceMaker([this] {
            auto d = std::make_unique<SchemaPairDelegate>();
            d->schemas[0] = schemas[0];
            d->schemas[1] = schemas[1];
            d->onPartRead = onPartRead;
            // Only a plain pointer is kept, as ownership goes to the caller. It names the latest
            // delegate made, so a refresh that makes another one changes it.
            made = d.get();
            return d;
        });
        servers[0] = login("scott", "tiger");
        servers[1] = login("hr", "hr");
    }
    // The installed maker captures this fixture, so it must not stay in place after the test: a
    // later delegate would be made from a destroyed object.
    void TearDown() override { DBStructureSyncDelegate::SetInstanceMaker(previous); }

    // Only the user and the address are set here. The connection is opened by Activate in run()
    // and load().
    std::shared_ptr<TAdmServer_oracle> login(const QString &user, const QString &password)
    {
        auto s = std::dynamic_pointer_cast<TAdmServer_oracle>(
            TAdmServer::GetInstanceByServerType(kServerTypeOracle));
        s->setName(user);
        s->sqlConnection()->setAddressNoCopy(address(user, password));
        return s;
    }
    // Runs the statements as the side's user; false with a failure at the first error.
    bool run(int side, const QStringList &statements)
    {
        if (!servers[side]->Activate())
            return false;
        SQLConnectionBase *c = servers[side]->sqlConnection().get();
        for (const QString &statement : statements) {
            // The buffer is cleared before each statement, so that an error found afterwards
            // belongs to this statement and not to an earlier one.
            c->_clearErrorBuffer();
            c->queryString(statement);
            if (!c->getLastErrorMessage().isEmpty()) {
                ADD_FAILURE() << statement.toStdString() << ": " << c->getLastErrorMessage().toStdString();
                return false;
            }
        }
        return true;
    }
    // Both schemas as the model reads them, tables with their columns, keys and indexes.
    bool load()
    {
        // The schema names are in the order of the servers, so index 0 is SCOTT on the source's
        // connection and 1 is HR on the target's.
        const char *names[2] = {"SCOTT", "HR"};
        for (int side = 0; side < 2; ++side) {
            if (!servers[side]->Activate())
                return false;
            // The list of schemas is read first, since FindDatabase looks the name up in it.
            servers[side]->GetSchemas(true);
            schemas[side] =
                std::dynamic_pointer_cast<TAdmSchema_oracle>(servers[side]->FindDatabase(names[side]));
            if (!schemas[side] || !schemas[side]->Activate() || !schemas[side]->RealGetTables(false, true))
                return false;
            schemas[side]->RealGetViews(true, true);
            // The delegate and the builder tests take columns, primary keys and foreign keys
            // straight from these table objects, so everything is read here, before a walk starts.
            for (const TAdmTablePtr &table : schemas[side]->tables()) {
                table->GetFieldsInfo();
                table->GetIndexesInfoWithUpdatePrimaryKeyInfo(true);
                table->GetForeignKeysInfo();
            }
        }
        return true;
    }
    // All three kinds of change are enabled. Tests that need another mode or switch alter the
    // returned copy before they pass it on.
    StructureSyncOptions options(bool tables, bool views) const
    {
        StructureSyncOptions o;
        o.compareTables = tables;
        o.compareViews = views;
        o.syncMode = SyncModeDeleteInsertModify;
        o.sourceDatabaseName = "SCOTT";
        o.targetDatabaseName = "HR";
        return o;
    }
    TAdmTablePtr table(int side, const char *name) const { return schemas[side]->FindTable(name); }

    std::shared_ptr<TAdmServer_oracle> servers[2];
    std::shared_ptr<TAdmSchema_oracle> schemas[2];
    std::function<void()> onPartRead;
    // Valid only as long as the generator that owns the delegate, or the part refreshed with it,
    // is alive.
    SchemaPairDelegate *made = nullptr;
    DBStructureSyncDelegate::InstanceMaker previous;
};

// Gives an empty text when the url does not end in a named object.
QString NameAtEndOf(const QVariant &url)
{
    auto *named =
        dynamic_cast<TAdmNamedObject *>(ModelObjectOfEntity(Synchronizer::lastEntityOfUrl(url)).get());
    return named ? named->name() : QString();
}

// BOTH_T differs only in the length of NAME (20 against 40), each side has one table of its own,
// and of the two views only V_CHANGED differs in its query. So equal, changed and one-sided
// objects pass through the same walk.
TEST_F(StructureOnStandin, TablesAndViewsOfOneSideOrChangedLandInTheirPools)
{
    ASSERT_TRUE(run(0, {"CREATE TABLE BOTH_T (ID NUMBER(8), NAME VARCHAR2(20))",
                        "CREATE TABLE ONLY_S (ID NUMBER(8))", "CREATE VIEW V_SAME AS SELECT ID FROM BOTH_T",
                        "CREATE VIEW V_CHANGED AS SELECT ID FROM BOTH_T"}));
    ASSERT_TRUE(run(1, {"CREATE TABLE BOTH_T (ID NUMBER(8), NAME VARCHAR2(40))",
                        "CREATE TABLE ONLY_T (ID NUMBER(8))", "CREATE VIEW V_SAME AS SELECT ID FROM BOTH_T",
                        "CREATE VIEW V_CHANGED AS SELECT ID, NAME FROM BOTH_T"}));
    ASSERT_TRUE(load());
    StructureSyncSQLGenerator generator(nullptr);
    QString message;
    ASSERT_TRUE(generator.ResetResourcesAndAlgoInit(options(true, true), servers[0], servers[1], &message))
        << message.toStdString();
    ASSERT_NE(generator.tableSynchronizer(), nullptr);
    // One node for the tables and one for the views, as both switches are on.
    EXPECT_EQ(generator.structureSyncNodeArray().size(), 2);
    generator.synchronizeWithReordering();
    ASSERT_EQ(made->logs(), "");

    // Each entry reads as table, part tag, the sides whose url is set, and the number of entities
    // read from source and target. "ONLY_S 0 S- 1/0" is the columns part of a source-only table
    // with one column.
    QStringList tablePool;
    for (const DBSynchronizerPtr &s : *made->getSynchronizersTablePool()) {
        auto *ex = dynamic_cast<DBSynchronizerEx *>(s.get());
        const bool first = s->url1().isValid(), second = s->url2().isValid();
        tablePool << QStringLiteral("%1 %2 %3%4 %5/%6")
                         .arg(NameAtEndOf(first ? s->url1() : s->url2()))
                         .arg(s->tag())
                         .arg(first ? "S" : "-", second ? "T" : "-")
                         .arg(ex->entitiesInUrl(0).size())
                         .arg(ex->entitiesInUrl(1).size());
    }
    // The changed table's parts compared, the one-sided tables' parts read from their own side.
    EXPECT_EQ(tablePool, QStringList({"BOTH_T 0 ST 2/2", "BOTH_T 2 ST 0/0", "ONLY_S 0 S- 1/0",
                                      "ONLY_S 2 S- 0/0", "ONLY_T 0 -T 0/1", "ONLY_T 2 -T 0/0"}));
    // The columns part of BOTH_T comes first in the pool. ID is equal on both sides, so NAME must
    // be its only change.
    auto *columns = dynamic_cast<DBSynchronizer *>(made->getSynchronizersTablePool()->first().get());
    ASSERT_EQ(columns->changeInfo().size(), 1);
    EXPECT_EQ(dynamic_cast<TAdmFieldDef *>(ModelObjectOfEntity(columns->changeInfo().first()).get())->name(),
              "NAME");

    // The source-only table once per part in the kind synchronizer's insertion list.
    auto *kind = dynamic_cast<DBSynchronizer *>(generator.tableSynchronizer().get());
    // Two entries for one table, because it was split into a columns and a foreign keys part. Both
    // hold the very table object that was loaded.
    ASSERT_EQ(kind->insertInfo().size(), 2);
    for (const QVariant &entity : kind->insertInfo())
        EXPECT_EQ(ModelObjectOfEntity(entity), std::static_pointer_cast<TAdmObject>(table(0, "ONLY_S")));

    // Both views of both sides are pooled; only the changed one has the source's version filed.
    QStringList views;
    DBSynchronizer *view = nullptr;
    for (const DBSynchronizerPtr &s : *made->getSynchronizersSchemaPool()) {
        EXPECT_EQ(s->tag(), StructureSyncTagView);
        views << QStringLiteral("%1 %2").arg(NameAtEndOf(s->url1())).arg(s->changeInfo().size());
        if (!s->changeInfo().isEmpty())
            view = s.get();
    }
    EXPECT_EQ(views, QStringList({"V_CHANGED 1", "V_SAME 0"}));
    ASSERT_NE(view, nullptr);
    auto *changed = dynamic_cast<TAdmView *>(ModelObjectOfEntity(view->changeInfo().first()).get());
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->name(), "V_CHANGED");
    EXPECT_EQ(changed->holderName(), "SCOTT") << "the source's version";

    // The lists read below are built from the pools, so this has to follow the walk.
    generator.setupSyncObjectsTrees(made);
    // The numbers are places in the order of the pool: BOTH_T is 0, ONLY_S is 1 and ONLY_T is 2.
    // The source tree therefore lacks 2 and the target tree lacks 1.
    EXPECT_EQ(generator.lastTablesInSyncInTree(true), QList<int64_t>({0, 1}));
    EXPECT_EQ(generator.lastTablesInSyncInTree(false), QList<int64_t>({0, 2}));
    EXPECT_EQ(generator.lastTablesInSyncInGroups(2).size(), 3);
    EXPECT_EQ(generator.lastViewsInSyncInTree(true).size(), 2);
}

// The source does have a table the target lacks, so the empty result comes from the switches and
// not from equal schemas. The main synchronizer still exists, which lets the usual order of walk,
// trees and script run through with nothing to do.
TEST_F(StructureOnStandin, EmptyOptionsGiveNoNodesAndAnEmptyScript)
{
    ASSERT_TRUE(run(0, {"CREATE TABLE ONLY_S (ID NUMBER(8))"}));
    ASSERT_TRUE(load());
    StructureSyncSQLGenerator generator(nullptr);
    ASSERT_TRUE(generator.ResetResourcesAndAlgoInit(options(false, false), servers[0], servers[1]));
    EXPECT_TRUE(generator.structureSyncNodeArray().isEmpty());
    EXPECT_EQ(generator.tableSynchronizer(), nullptr);
    EXPECT_NE(generator.synchronizer(), nullptr);
    generator.synchronizeWithReordering();
    generator.setupSyncObjectsTrees(made);
    generator.createDBObjectSynchronizationSQL();
    EXPECT_TRUE(generator.lastSyncQueries().isEmpty());
    EXPECT_TRUE(made->getSynchronizersTablePool()->isEmpty());
}

// The walk runs in a second thread and is held at its first part read. This thread disconnects in
// the meantime and only then lets it go on, so the stop always falls at the same point and does
// not depend on timing.
TEST_F(StructureOnStandin, DisconnectingDuringTheWalkStopsItAndClosesBothConnections)
{
    QStringList source, target;
    // Every table differs in the length of C, so without the stop the pool would fill with the
    // parts of all 40 tables.
    for (int i = 0; i < 40; ++i) {
        source << QStringLiteral("CREATE TABLE T%1 (ID NUMBER(8), C VARCHAR2(10))").arg(i);
        target << QStringLiteral("CREATE TABLE T%1 (ID NUMBER(8), C VARCHAR2(20))").arg(i);
    }
    ASSERT_TRUE(run(0, source));
    ASSERT_TRUE(run(1, target));
    ASSERT_TRUE(load());
    // The first promise tells this thread that the walk has reached a part; the second tells the
    // walk that the disconnect is done.
    std::promise<void> firstTable, disconnected;
    std::shared_future<void> resume = disconnected.get_future().share();
    std::once_flag once;
    // Assigned before the generator is set up, because the delegate gets a copy. The lambda refers
    // to locals of the test, which stay valid as the walk is joined before the test ends.
    onPartRead = [&] {
        // A promise can be fulfilled only once and a second set_value would throw, so later part
        // reads must pass through without signalling.
        std::call_once(once, [&] {
            firstTable.set_value();
            resume.wait();
        });
    };
    StructureSyncSQLGenerator generator(nullptr);
    ASSERT_TRUE(generator.ResetResourcesAndAlgoInit(options(true, false), servers[0], servers[1]));
    // The test holds both connections itself, so their state can still be checked after the
    // delegate has let go of them.
    const SyncConnectionPtr sides[2] = {generator.sourceConnection(), generator.targetConnection()};
    ASSERT_TRUE(sides[0]->isConnected() && sides[1]->isConnected());
    std::thread walk([&] { generator.synchronizeWithReordering(); });
    firstTable.get_future().wait();
    generator.disconnectSynchronizerDelegate();
    disconnected.set_value();
    // The pool is filled by the walking thread, so it may be read only after the join.
    walk.join();
    EXPECT_TRUE(made->isStopRequested());
    EXPECT_FALSE(sides[0]->isConnected());
    EXPECT_FALSE(sides[1]->isConnected());
    // Only the first table's two parts were compared.
    EXPECT_EQ(made->getSynchronizersTablePool()->size(), 2);
}

// The view's owner is HR and its holder is called sales, so the text shows which of them a server
// type uses: Oracle the owner, PostgreSQL and SQL Server the holder, MySQL and MariaDB neither.
TEST_F(StructureOnStandin, ViewDropFollowsTheTargetTypeVersionAndCascadeOption)
{
    struct Case
    {
        int type;
        int32_t version;
        bool cascade;
        const char *statement;
    };
    // The cascade option counts only for PostgreSQL and for Oracle, and there not for version
    // 81700. SQL Server and MySQL ignore it. SQLite gets an empty text, but a query is still
    // queued for it.
    const Case cases[] = {
        {kServerTypeOracle, 90000, true, "DROP VIEW \"HR\".\"V\" CASCADE CONSTRAINT"},
        {kServerTypeOracle, 112000, false, "DROP VIEW \"HR\".\"V\""},
        {kServerTypeOracle, 81700, true, "DROP VIEW \"HR\".\"V\""},
        {kServerTypePostgreSQL, 90000, true, "DROP VIEW \"sales\".\"V\" CASCADE"},
        {kServerTypePostgreSQL, 90000, false, "DROP VIEW \"sales\".\"V\""},
        {kServerTypeMySQL, 50000, true, "DROP VIEW `V`"},
        {kServerTypeMariaDB, 100000, false, "DROP VIEW `V`"},
        {kServerTypeSQLServer, 10000000, true, "DROP VIEW [sales].[V]"},
        {kServerTypeSQLite, 0, true, ""},
    };
    // No objects are created first; the generator only needs the two schemas to be set up.
    ASSERT_TRUE(load());
    for (const Case &c : cases) {
        StructureSyncSQLGenerator generator(nullptr);
        StructureSyncOptions o = options(false, true);
        o.dropWithCascade = c.cascade;
        // The set-up runs on the two Oracle logins and brings in the options. The target type
        // under test comes from the separate main synchronizer below.
        ASSERT_TRUE(generator.ResetResourcesAndAlgoInit(o, servers[0], servers[1]));
        // A target-only view under a main synchronizer whose target is of the case's type and version.
        auto target = std::make_shared<SQLConnection>(c.type);
        target->version = c.version;
        DBSynchronizer main;
        main.setAsMainSynchronizer();
        main.setResourceHandleAtIndex(generator.sourceConnection(), 0);
        main.setResourceHandleAtIndex(target, 1);
        main.setUrl2(QVariantList{ConnectionEntity(target), "HR"});
        auto holder = TAdmSchema::GetInstanceByContext(target);
        holder->setName("sales");
        auto view = TAdmView::GetInstanceByContext(target);
        view->setName("V");
        view->setOwner("HR");
        view->setHolder(holder);
        DBSynchronizerEx s;
        s.setMainSynchronizer(&main);
        s.setTag(StructureSyncTagView);
        s.setUrl2(QVariantList{ConnectionEntity(target), "HR", Entity(view)});
        // The view stands in the delete list and only url2 is set, which makes it a view of the
        // target alone.
        s.deleteInfo().append(Entity(view));
        QList<SyncStructQueryPtr> script;
        generator.PrepareForSynchronizedViews(&s, &script);
        ASSERT_EQ(script.size(), 1) << c.type << " " << c.version;
        EXPECT_EQ(script.first()->querySql(), c.statement) << c.type << " " << c.version << " " << c.cascade;
        // The source connection belongs to the generator, so the local main synchronizer gives it
        // up before it is destroyed.
        main.setResourceHandleAtIndex(nullptr, 0);
    }
}

// A view of the source synchronised to a server other than Oracle. A new one moves to a schema object
// named after the target schema (PostgreSQL also takes it as owner). The view model builds no statement
// with a definer (MySQL, MariaDB) or with rules (a new PostgreSQL view), so those queue nothing; the
// others get the plain statement with the owner in front, never an Oracle statement for a MySQL server.
// A new view takes the target's connection; a changed one a connection of its own with the target's
// settings, so neither the source's connection, which the source side's objects share, nor the
// target's is changed or handed to the view.
TEST_F(StructureOnStandin, AViewForAnotherServerTakesTheFormOfItsTargetType)
{
    struct Case
    {
        int type;
        bool changed;
        const char *owner; // afterwards
        QStringList statements;
    };
    // The owner column is what the view must report after the preparation. Only PostgreSQL changes
    // it from SCOTT to HR, and so its statement names HR while those for SQL Server keep SCOTT.
    const Case cases[] = {
        {kServerTypeMySQL, false, "SCOTT", {}},
        {kServerTypeMariaDB, false, "SCOTT", {}},
        {kServerTypePostgreSQL, false, "HR", {}},
        {kServerTypeSQLServer, false, "SCOTT", {"CREATE VIEW SCOTT.V AS select 1 as x"}},
        {kServerTypeMySQL, true, "SCOTT", {}},
        {kServerTypeMariaDB, true, "SCOTT", {}},
        {kServerTypePostgreSQL, true, "HR", {"CREATE OR REPLACE VIEW \"HR\".\"V\" AS select 1 as x"}},
        {kServerTypeSQLServer, true, "SCOTT", {"CREATE OR REPLACE VIEW SCOTT.V AS select 1 as x"}},
    };
    ASSERT_TRUE(load());
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << (c.changed ? " changed" : " new"));
        StructureSyncSQLGenerator generator(nullptr);
        ASSERT_TRUE(generator.ResetResourcesAndAlgoInit(options(false, true), servers[0], servers[1]));
        auto target = std::make_shared<SQLConnection>(c.type);
        target->version = 120000;
        // The two connections get different hosts, so the address found on the view's connection
        // later tells whose settings it received.
        target->address()->setHost("target.example");
        DBSynchronizer main;
        main.setAsMainSynchronizer();
        main.setResourceHandleAtIndex(generator.sourceConnection(), 0);
        main.setResourceHandleAtIndex(target, 1);
        main.setUrl2(QVariantList{ConnectionEntity(target), "HR"});
        // The view's own connection is of the type under test and is not the one the main
        // synchronizer holds as its source.
        auto source = std::make_shared<SQLConnection>(c.type);
        source->address()->setHost("source.example");
        auto view = TAdmView::GetInstanceByContext(source);
        view->setConnection(source);
        view->setName("V");
        view->setOwner("SCOTT");
        view->setText("select 1 as x");
        // The target's version of a changed view: another query, owned by HR.
        auto targetVersion = TAdmView::GetInstanceByContext(target);
        targetVersion->setConnection(target);
        targetVersion->setName("V");
        targetVersion->setOwner("HR");
        // The queries differ in their number, so a statement built from the target's text instead
        // of the source's would show "select 2".
        targetVersion->setText("select 2 as x");
        auto targetSchema = TAdmSchema::GetInstanceByContext(target);
        targetSchema->setName("HR");
        targetVersion->setHolder(targetSchema);
        DBSynchronizerEx s;
        s.setMainSynchronizer(&main);
        s.setTag(StructureSyncTagView);
        s.setUrl1(QVariantList{ConnectionEntity(source), "SCOTT", Entity(view)});
        // A changed view has both urls and the source's version in the change list. A new one has
        // no url2, so there is no target version whose schema it could take over.
        if (c.changed) {
            s.setUrl2(QVariantList{ConnectionEntity(target), "HR", Entity(targetVersion)});
            s.changeInfo().append(Entity(view));
        } else {
            s.insertInfo().append(Entity(view));
        }
        QList<SyncStructQueryPtr> script;
        generator.PrepareForSynchronizedViews(&s, &script);
        QStringList statements;
        for (const SyncStructQueryPtr &query : script)
            statements << query->querySql();
        // The lists are compared as joined text for a readable failure; a case that queues nothing
        // compares as an empty text.
        EXPECT_EQ(statements.join(" | ").toStdString(), c.statements.join(" | ").toStdString());
        EXPECT_EQ(view->owner(), c.owner);
        ASSERT_TRUE(view->holder());
        EXPECT_EQ(view->holder()->name(), "HR") << "a schema object named after the target schema";
        if (c.changed) {
            EXPECT_EQ(view->holder(), targetSchema) << "the target version's schema";
            // The view's connection must be a third object: neither of the two pointers, but with
            // the target's type, version and host, and not opened. The address is checked by
            // pointer as well, since a shared one would let a change on the view's side reach the
            // target.
            const auto own = std::dynamic_pointer_cast<SQLConnection>(view->connection());
            ASSERT_TRUE(own);
            EXPECT_NE(own, target);
            EXPECT_NE(own, source);
            EXPECT_EQ(own->serverType(), c.type);
            EXPECT_EQ(own->version, 120000);
            ASSERT_TRUE(own->address());
            EXPECT_EQ(own->address()->host(), "target.example");
            EXPECT_NE(own->address(), target->address()) << "an address of its own";
            EXPECT_FALSE(own->isConnected());
        } else {
            EXPECT_EQ(view->connection(), target);
        }
        EXPECT_EQ(source->address()->host(), "source.example") << "the source's connection is left alone";
        // The test never sets a version on the source connection, so a 120000 written to it by
        // mistake would be noticed here.
        EXPECT_EQ(source->version, 0);
        EXPECT_EQ(target->address()->host(), "target.example");
        main.setResourceHandleAtIndex(nullptr, 0);
    }
}

// Notes which synchronizers the generator hands over and starts nothing itself. The pointers are
// not owned.
class RecordingController : public StructureSyncController
{
public:
    void StartAfterThread(DBSynchronizerEx *synchronizer) override { started.append(synchronizer); }
    QList<DBSynchronizerEx *> started;
};

TEST_F(StructureOnStandin, ARefreshComparesThePartAgainWithTheSwitchesOfTheSetUp)
{
    ASSERT_TRUE(run(0, {"CREATE TABLE BOTH_T (ID NUMBER(8), NAME VARCHAR2(20))"}));
    ASSERT_TRUE(run(1, {"CREATE TABLE BOTH_T (ID NUMBER(8), NAME VARCHAR2(40))"}));
    ASSERT_TRUE(load());
    RecordingController controller;
    StructureSyncSQLGenerator generator(&controller);
    StructureSyncOptions o = options(true, false);
    // The switches and the mode are set away from what options() gives where it sets them, so the
    // checks after the refresh can tell that the second delegate received this set-up.
    o.compareTablespaceAndPhyAttr = false;
    o.compareCharset = false;
    o.syncMode = SyncModeModify | SyncModeInsert;
    ASSERT_TRUE(generator.ResetResourcesAndAlgoInit(o, servers[0], servers[1]));
    generator.synchronizeWithReordering();
    generator.setupSyncObjectsTrees(generator.delegate());
    const DBSynchronizerPtr columns = generator.lastTablesInSyncInGroups(0).value(0);
    ASSERT_NE(columns, nullptr);
    ASSERT_EQ(columns->changeInfo().size(), 1);
    auto *ex = dynamic_cast<DBSynchronizerEx *>(columns.get());
    // The preparation fills the part's rows. Without it the check that a refresh empties them
    // would pass for no reason.
    generator.createDBObjectSynchronizationSQL();
    ASSERT_FALSE(ex->syncFields().isEmpty()) << "the comparison's preparation made the part's rows";

    // The new comparison is finished when this call returns, as its results are read right below.
    // The controller is then left with the part to carry on with.
    generator.RefreshForChildSynchronizer(columns);
    // The refreshed part starts without rows: its next preparation is a first one again.
    EXPECT_TRUE(ex->syncFields().isEmpty());
    EXPECT_TRUE(ex->syncFieldsInUrl(0).isEmpty() && ex->syncFieldsInUrl(1).isEmpty());
    // The refresh had the maker called again: made is now the new delegate, while the generator
    // still answers with the first. The part itself has moved to the new one.
    ASSERT_NE(made, generator.delegate());
    EXPECT_EQ(columns->delegate(), made);
    EXPECT_FALSE(made->compareTablespaceAndPhyAttr);
    EXPECT_FALSE(made->compareCharset);
    EXPECT_TRUE(made->compareTables);
    EXPECT_EQ(made->syncMode, SyncModeModify | SyncModeInsert);
    // Compared anew: the changed column once, both sides' columns read again.
    ASSERT_EQ(columns->changeInfo().size(), 1);
    EXPECT_EQ(ex->entitiesInUrl(0).size(), 2);
    EXPECT_EQ(ex->entitiesInUrl(1).size(), 2);
    // After a refresh the generator's table synchronizer is the refreshed part and no longer the
    // one for the kind.
    EXPECT_EQ(generator.tableSynchronizer(), columns);
    EXPECT_EQ(controller.started, QList<DBSynchronizerEx *>({ex}));
}

class StructureBuildersOnStandin : public StructureOnStandin
{
protected:
    // Needs load() first, as it looks the tables up in the loaded schemas. The default schemas are
    // set on the servers' own connections, so they stay set after the call.
    DBStructureSyncDelegate::AlterTableArgs args(const char *name)
    {
        DBStructureSyncDelegate::AlterTableArgs a;
        a.target = table(1, name);
        a.source = table(0, name);
        a.connection = servers[1]->sqlConnection();
        a.connection->setDefaultSchema("HR");
        a.sourceConnection = servers[0]->sqlConnection();
        a.sourceConnection->setDefaultSchema("SCOTT");
        return a;
    }
};

TEST_F(StructureBuildersOnStandin, AColumnOnlyInTheTargetIsDropped)
{
    ASSERT_TRUE(run(0, {"CREATE TABLE T (ID NUMBER(8))"}));
    ASSERT_TRUE(run(1, {"CREATE TABLE T (ID NUMBER(8), EXTRA NUMBER(4))"}));
    ASSERT_TRUE(load());
    const auto a = args("T");
    // The field is looked up in the target table, because the source has no such column.
    const QStringList statements =
        DBStructureSyncDelegate::getAlterTableByFields(a, {a.target->FindField("EXTRA")}, {}, true, nullptr);
    EXPECT_EQ(statements, QStringList({"ALTER TABLE \"HR\".\"T\" DROP (\"EXTRA\")"}));
    // Running the result on the target shows that the server accepts the statement, beyond the
    // match of its text.
    ASSERT_TRUE(run(1, statements));
}

// The key covers A in the source and A, B in the target. Changed gives a drop followed by an add
// with the source's single column, dropped gives only the drop, and new only the add.
TEST_F(StructureBuildersOnStandin, PrimaryKeyStatusDecidesDropAndAdd)
{
    ASSERT_TRUE(run(0, {"CREATE TABLE P (A NUMBER(8), B NUMBER(8), CONSTRAINT PK_P PRIMARY KEY (A))"}));
    ASSERT_TRUE(run(1, {"CREATE TABLE P (A NUMBER(8), B NUMBER(8), CONSTRAINT PK_P PRIMARY KEY (A, B))"}));
    ASSERT_TRUE(load());
    const QString drop = "ALTER TABLE \"HR\".\"P\" DROP PRIMARY KEY";
    const QString add = "ALTER TABLE \"HR\".\"P\" ADD CONSTRAINT \"PK_P\" PRIMARY KEY(\"A\")";
    struct Case
    {
        int status;
        bool withSource, withTarget;
        QStringList statements;
    };
    const Case cases[] = {
        {ChangeStatusChanged, true, true, {drop, add}},
        {ChangeStatusDropped, false, true, {drop}},
        {ChangeStatusNew, true, false, {QString(add)}},
    };
    for (const Case &c : cases) {
        const auto a = args("P");
        // Copies are used because a status is written to the key below; the loaded tables must be
        // unmarked again for the next case. The status goes on the source's key when there is one
        // and otherwise on the target's.
        const TAdmPrimaryKeyDefPtr sourceKey = c.withSource ? a.source->primaryKeyDef()->copy() : nullptr;
        const TAdmPrimaryKeyDefPtr targetKey = c.withTarget ? a.target->primaryKeyDef()->copy() : nullptr;
        (sourceKey ? sourceKey : targetKey)->status = c.status;
        EXPECT_EQ(DBStructureSyncDelegate::getAlterTableByPrimaryKey(a, targetKey, sourceKey), c.statements)
            << c.status;
    }
}

// The builders write statements for HR from tables that belong to SCOTT. Whatever name they use on
// the way, the source table has to come out with its own, or its later DDL would name the wrong
// schema.
TEST_F(StructureBuildersOnStandin, TheSourceTableKeepsItsSchemaNameAfterTheKeyAndConstraintBuilders)
{
    ASSERT_TRUE(run(0, {"CREATE TABLE D (ID NUMBER(8) PRIMARY KEY)",
                        "CREATE TABLE C (ID NUMBER(8), D_ID NUMBER(8), CONSTRAINT PK_C PRIMARY KEY (ID), "
                        "CONSTRAINT FK_C_D FOREIGN KEY (D_ID) REFERENCES D (ID))"}));
    // The target's C has neither key, so both count as new. D exists there with a primary key,
    // which the foreign key needs when the statement is run at the end.
    ASSERT_TRUE(run(
        1, {"CREATE TABLE D (ID NUMBER(8) PRIMARY KEY)", "CREATE TABLE C (ID NUMBER(8), D_ID NUMBER(8))"}));
    ASSERT_TRUE(load());
    const auto a = args("C");
    // value(0) gives null for an empty list instead of failing, so the assertion below catches a
    // key that was not read.
    TAdmForeignKeyDefPtr key = a.source->GetForeignKeyDefs().value(0);
    ASSERT_NE(key, nullptr);
    key->status = ChangeStatusNew;
    const QStringList keys = DBStructureSyncDelegate::getAlterTableByForeignKeys(a, {}, {key});
    ASSERT_EQ(keys.size(), 1);
    EXPECT_TRUE(keys.first().startsWith("ALTER TABLE \"HR\".\"C\"")) << keys.first().toStdString();
    // The referenced table of the source's own schema is the target's.
    EXPECT_TRUE(keys.first().contains("REFERENCES \"HR\".\"D\"")) << keys.first().toStdString();
    auto primaryKey = a.source->primaryKeyDef()->copy();
    primaryKey->status = ChangeStatusNew;
    // The results of these two calls are dropped on purpose: what counts is the state in which
    // they leave the source table.
    DBStructureSyncDelegate::getAlterTableByPrimaryKey(a, nullptr, primaryKey);
    DBStructureSyncDelegate::getAlterTableByUniques(a, {}, {});
    EXPECT_EQ(a.source->holderName(), "SCOTT");
    // The DDL is built only after all three builders have run, so a schema name left behind by one
    // of them would appear in it.
    const QString create = a.source->obtainObjectDDLWithIndex(true, false);
    EXPECT_TRUE(create.contains("CREATE TABLE \"SCOTT\".\"C\"")) << create.toStdString();
    EXPECT_FALSE(create.contains("\"HR\"")) << create.toStdString();
    // The statements run on the target.
    ASSERT_TRUE(run(1, keys));
}

} // namespace
