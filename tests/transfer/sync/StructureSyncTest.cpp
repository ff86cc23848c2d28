// Structure comparison without a server: the identity order and equality of structure entities, the
// limit clause, the refusal of two connections of different encodings, the generator's grouping of
// pooled synchronizers and its script order, the view DROP forms per target, and the ALTER TABLE
// builders' branches for server types whose table model is a small fake.
#include "Common/ServerType.h"
#include "access/SQLConnection.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmView.h"
#include "platform/FinderCompare.h"
#include "transfer/sync/structure/DBStructureSyncDelegate.h"
#include "transfer/sync/structure/StructureSyncSQLGenerator.h"

#include <gtest/gtest.h>

namespace {

// Upcasts before storing because a QVariant gives back a std::shared_ptr only under the exact type
// it was stored with. Code that asks for a pointer to TAdmObject would get an empty one from a
// variant holding a pointer to a derived class.
template <class T> QVariant Entity(const std::shared_ptr<T> &object)
{
    return QVariant::fromValue(std::static_pointer_cast<TAdmObject>(object));
}

// Runs init() before setName(), so every object built here starts from its initialized state and
// differs from its siblings only in what the test sets afterwards.
template <class T> std::shared_ptr<T> Named(const QString &name)
{
    auto object = std::make_shared<T>();
    object->init();
    object->setName(name);
    return object;
}

// Name and symbol are separate arguments so that a test can make them disagree and show which one
// is used. The status is left as init() leaves it; a test that needs an added constraint sets it
// itself.
std::shared_ptr<TAdmConstraintDef> Constraint(const QString &name, const QString &symbol)
{
    auto c = Named<TAdmConstraintDef>(name);
    c->constraintSymbol = symbol;
    return c;
}

// The locale for name comparison is set through a free function, not on the delegate, so it
// outlives a single test. SetUp pins it so that results do not depend on the machine, and TearDown
// resets it for the tests that follow.
class StructureOrder : public ::testing::Test
{
protected:
    void SetUp() override { setFinderCompareLocale(QStringLiteral("en_US")); }
    void TearDown() override { setFinderCompareLocale(QString()); }
    DBStructureSyncDelegate delegate;
};

// The names are chosen so that a wrong rule gives another result. Plain character order would put
// t10 before t2, since '1' is less than '2', and FK_10 before FK_9. Comparing constraints by name
// would put Z after A and give 1, while the symbols C_A and C_B give -1.
TEST_F(StructureOrder, NamesCompareFinderLikeConstraintsBySymbolOtherValuesByValue)
{
    struct Case
    {
        const char *name;
        QVariant a, b;
        int expected;
    };
    const Case cases[] = {
        {"t2 before t10", Entity(Named<TAdmTable>("t2")), Entity(Named<TAdmTable>("t10")), -1},
        {"t10 after t2", Entity(Named<TAdmTable>("t10")), Entity(Named<TAdmTable>("t2")), 1},
        {"same column name", Entity(Named<TAdmFieldDef>("ID")), Entity(Named<TAdmFieldDef>("ID")), 0},
        {"foreign keys by name", Entity(Named<TAdmForeignKeyDef>("FK_9")),
         Entity(Named<TAdmForeignKeyDef>("FK_10")), -1},
        {"constraints by symbol, not name", Entity(Constraint("Z", "C_A")), Entity(Constraint("A", "C_B")),
         -1},
        {"same symbol, other names", Entity(Constraint("X", "U_1")), Entity(Constraint("Y", "U_1")), 0},
        {"numbers by value", QVariant(3), QVariant(12), -1},
        {"texts by value", QVariant("b"), QVariant("a"), 1},
    };
    // The checks do not stop the loop, so one run reports every failing case, each with its name
    // in the message.
    for (const Case &c : cases)
        EXPECT_EQ(delegate.compareIdOfEntity(c.a, c.b), c.expected) << c.name;
}

// The schema is left out of the comparison because the two sides normally live in different ones:
// SCOTT.DEPT and HR.DEPT count as the same reference. Each unequal key then changes exactly one
// other thing, first the referenced table (EMP), then the key's own column (BOSS_ID).
TEST_F(StructureOrder, ForeignKeysDifferingOnlyInTheReferencedSchemaAreEqual)
{
    const auto key = [](const QStringList &referTable, const QStringList &columns) {
        auto k = Named<TAdmForeignKeyDef>("FK_DEPT");
        k->fieldNames = columns;
        // The path is given outermost part first, so the schema is element 0 and the table element
        // 1.
        k->referTable = NonFlattenPath(referTable);
        k->referenceFields = {"ID"};
        return k;
    };
    const auto source = key({"SCOTT", "DEPT"}, {"DEPT_ID"});
    EXPECT_TRUE(delegate.equalsEntityWithConnection(Entity(source), Entity(key({"HR", "DEPT"}, {"DEPT_ID"})),
                                                    nullptr));
    EXPECT_FALSE(delegate.equalsEntityWithConnection(Entity(source), Entity(key({"HR", "EMP"}, {"DEPT_ID"})),
                                                     nullptr));
    EXPECT_FALSE(delegate.equalsEntityWithConnection(Entity(source), Entity(key({"HR", "DEPT"}, {"BOSS_ID"})),
                                                     nullptr));
    // Kinds without an equality of their own go to the server hook, which answers NO here.
    EXPECT_FALSE(delegate.equalsEntityWithConnection(Entity(Named<TAdmTable>("T")),
                                                     Entity(Named<TAdmTable>("T")), nullptr));
}

TEST(StructureLimit, LimitAndOffsetGiveTheClause)
{
    struct Case
    {
        uint64_t limit, offset;
        const char *clause;
    };
    // The clause puts the offset first and the count second, so limit 10 with offset 20 gives
    // "LIMIT 20,10". An offset without a limit still needs a count in this syntax, hence the
    // largest 64-bit value, 2^64 - 1. With both at zero there is no clause. The leading space lets
    // it follow other query text directly.
    const Case cases[] = {{0, 0, ""},
                          {100, 0, " LIMIT 0,100"},
                          {0, 50, " LIMIT 50,18446744073709551615"},
                          {10, 20, " LIMIT 20,10"}};
    // A new delegate for each case keeps the limit and offset of one case from reaching the next.
    for (const Case &c : cases) {
        DBStructureSyncDelegate delegate;
        delegate.setComparingRecordsLimitOffset(c.limit, c.offset);
        EXPECT_EQ(delegate.recordsLimitClause(), c.clause) << c.limit << "," << c.offset;
        EXPECT_EQ(delegate.recordsLimit(), c.limit);
    }
}

// Checks the refusal at two levels: the delegate, asked directly, returns no synchronizer, and the
// generator turns the same condition into a false result with a message for the user. Both
// connections have the same server type, so only the encodings differ.
TEST(StructureEncodings, DifferentEncodingsGiveNoSynchronizerAndAClearMessage)
{
    DBStructureSyncDelegate delegate;
    auto first = std::make_shared<SQLConnection>(kServerTypeOracle);
    auto second = std::make_shared<SQLConnection>(kServerTypeOracle);
    first->setEncoding(4);
    second->setEncoding(5);
    EXPECT_EQ(delegate.createNewDBSynchronizer(-1, "SCOTT", "", first, "HR", "", second, false), nullptr);

    const TAdmServerPtr source = TAdmServer::GetInstanceByServerType(kServerTypeOracle);
    const TAdmServerPtr target = TAdmServer::GetInstanceByServerType(kServerTypeOracle);
    source->sqlConnection()->setEncoding(4);
    target->sqlConnection()->setEncoding(5);
    StructureSyncSQLGenerator generator(nullptr);
    StructureSyncOptions options;
    options.compareTables = options.compareViews = true;
    options.sourceDatabaseName = "SCOTT";
    options.targetDatabaseName = "HR";
    QString message;
    // After a refusal the generator must hold neither synchronizers nor a source connection, so a
    // caller that ignores the result cannot go on with half of a setup.
    EXPECT_FALSE(generator.ResetResourcesAndAlgoInit(options, source, target, &message));
    EXPECT_TRUE(message.contains("different text encodings")) << message.toStdString();
    EXPECT_EQ(generator.synchronizer(), nullptr);
    EXPECT_EQ(generator.tableSynchronizer(), nullptr);
    EXPECT_EQ(generator.sourceConnection(), nullptr);
    EXPECT_TRUE(generator.structureSyncNodeArray().isEmpty());
    // The later steps find nothing to work on and do not crash.
    generator.synchronizeWithReordering();
    generator.setupSyncObjectsTrees(generator.delegate());
    generator.createDBObjectSynchronizationSQL();
    generator.disconnectSynchronizerDelegate();
    // The steps above ran in their usual order after the failed start, and the script must still
    // be empty.
    EXPECT_TRUE(generator.lastSyncQueries().isEmpty());
}

// A generator whose table, procedure and extra-object statements are one line naming their synchronizer.
class LabelledGenerator : public StructureSyncSQLGenerator
{
public:
    LabelledGenerator() : StructureSyncSQLGenerator(nullptr) {}
    // Writes tag and table number into the text, so the script shows which part was handled and
    // when. Views have no override here, so their statements come from the real generator code.
    void PrepareForSynchronizedFields(DBSynchronizerEx *s, QList<SyncStructQueryPtr> *q, int32_t) override
    {
        appendSyncQuery(s, QStringLiteral("part %1 of %2").arg(s->tag()).arg(s->tableIndex()), q);
    }
    void PrepareForSynchronizedTables(DBSynchronizerEx *s, QList<SyncStructQueryPtr> *q) override
    {
        appendSyncQuery(s, QStringLiteral("table %1").arg(s->tableIndex()), q);
    }
    void PrepareForSynchronizedProcedures(DBSynchronizerEx *s, QList<SyncStructQueryPtr> *q) override
    {
        appendSyncQuery(s, QStringLiteral("procedure %1").arg(s->tableIndex()), q);
    }
    // Extra objects belong to no synchronizer, so the statement is added with a null one and goes
    // straight into the generator's overall list.
    void syncExtraObjects() override { appendSyncQuery(nullptr, QStringLiteral("extra"), &syncQueries()); }
};

// Pools as a comparison leaves them, over one Oracle target connection.
struct FakePools
{
    // The body can use source, target and main because their default member initializers, further
    // down, run before it. The main synchronizer gets its connections by index, 0 for the source
    // and 1 for the target, and the URLs follow the same sides.
    FakePools()
    {
        target->setDefaultSchema("HR");
        target->version = 102000;
        main->setAsMainSynchronizer();
        main->setResourceHandleAtIndex(source, 0);
        main->setResourceHandleAtIndex(target, 1);
        main->setUrl1(QVariantList{ConnectionEntity(source), "SCOTT"});
        main->setUrl2(QVariantList{ConnectionEntity(target), "HR"});
    }
    // A synchronizer of the tag for the table or object number, present on the sides given.
    DBSynchronizerExPtr add(int64_t tag, int64_t number, bool inSource, bool inTarget)
    {
        // The synchronizer keeps only a raw pointer to main, so the FakePools object has to
        // outlive whatever uses its synchronizers. The tests ensure this by declaring it before
        // the delegate and the generator.
        auto s = std::make_shared<DBSynchronizerEx>();
        s->setMainSynchronizer(main.get());
        // Matches the three parts of the URLs set below: connection, schema and object number.
        s->setDepthOfPath(3);
        s->setTag(tag);
        s->setTableIndex(number);
        // A side the object is missing from gets no URL at all. This is what later makes it count
        // as present only in the source or only in the target.
        if (inSource)
            s->setUrl1(QVariantList{ConnectionEntity(source), "SCOTT", qlonglong(number)});
        if (inTarget)
            s->setUrl2(QVariantList{ConnectionEntity(target), "HR", qlonglong(number)});
        (IsSchemaObjectTag(tag) ? schemas : tables)->append(s);
        // Returned so that a test can add details, such as the deleteInfo() entry of a view to be
        // dropped.
        return s;
    }
    // Hands over both pools, table parts and schema objects. The tests call it after their last
    // add() and before setupSyncObjectsTrees().
    void hand(DBStructureSyncDelegate &delegate) const
    {
        delegate.setSynchronizersTablePool(tables);
        delegate.setSynchronizersSchemaPool(schemas);
    }
    std::shared_ptr<SQLConnection> source = std::make_shared<SQLConnection>(kServerTypeOracle);
    std::shared_ptr<SQLConnection> target = std::make_shared<SQLConnection>(kServerTypeOracle);
    DBSynchronizerPtr main = std::make_shared<DBSynchronizer>();
    StructureSyncPool tables = std::make_shared<QList<DBSynchronizerPtr>>();
    StructureSyncPool schemas = std::make_shared<QList<DBSynchronizerPtr>>();
};

// Each entry must really be a DBSynchronizerEx, since the cast result is used without a check.
// add() creates nothing else. A view with tag 12 and number 10 becomes "12/10".
QStringList TagsAndNumbers(const QList<DBSynchronizerPtr> &list)
{
    QStringList out;
    for (const DBSynchronizerPtr &s : list)
        out << QStringLiteral("%1/%2").arg(s->tag()).arg(
            dynamic_cast<DBSynchronizerEx *>(s.get())->tableIndex());
    return out;
}

TEST(StructureGenerator, PoolsAreGroupedByTagAndSide)
{
    FakePools pools;
    // Table 0 in both, table 1 only in the source, table 2 only in the target; parts interleaved.
    pools.add(0, 0, true, true);
    pools.add(2, 0, true, true);
    pools.add(4, 0, true, true);
    pools.add(0, 1, true, false);
    pools.add(2, 1, true, false);
    pools.add(4, 1, true, false);
    pools.add(0, 2, false, true);
    pools.add(2, 2, false, true);
    pools.add(4, 2, false, true);
    pools.add(StructureSyncTagView, 10, true, true);
    pools.add(StructureSyncTagView, 11, false, true);
    pools.add(StructureSyncTagProcedure, 12, true, false);
    pools.add(StructureSyncTagSequence, 13, true, true);
    DBStructureSyncDelegate delegate;
    pools.hand(delegate);

    LabelledGenerator generator;
    generator.setupSyncObjectsTrees(&delegate);
    // The pool was filled table by table, as 0/0, 2/0, 4/0, 0/1 and so on. Grouping picks one tag
    // out of that sequence and keeps the table order, whichever side the table is on.
    EXPECT_EQ(TagsAndNumbers(generator.lastTablesInSyncInGroups(0)), QStringList({"0/0", "0/1", "0/2"}));
    EXPECT_EQ(TagsAndNumbers(generator.lastTablesInSyncInGroups(2)), QStringList({"2/0", "2/1", "2/2"}));
    EXPECT_EQ(TagsAndNumbers(generator.lastTablesInSyncInGroups(4)), QStringList({"4/0", "4/1", "4/2"}));
    // No part with tag 1 was added; asking for such a group gives an empty list.
    EXPECT_TRUE(generator.lastTablesInSyncInGroups(1).isEmpty());
    // Each table number appears once, although three parts were added for each table.
    EXPECT_EQ(generator.lastTablesInSync(), QList<int64_t>({0, 1, 2}));
    // True asks for the source side and false for the target side. Table 0 is on both, so it is in
    // both lists, while table 1 shows up only here and table 2 only in the next one.
    EXPECT_EQ(generator.lastTablesInSyncInTree(true), QList<int64_t>({0, 1}));
    EXPECT_EQ(generator.lastTablesInSyncInTree(false), QList<int64_t>({0, 2}));
    EXPECT_EQ(TagsAndNumbers(generator.lastViewsInSyncInTree(true)), QStringList({"12/10"}));
    EXPECT_EQ(TagsAndNumbers(generator.lastViewsInSyncInTree(false)), QStringList({"12/10", "12/11"}));
    EXPECT_EQ(TagsAndNumbers(generator.lastProceduresInSyncInTree(true)), QStringList({"13/12"}));
    EXPECT_TRUE(generator.lastProceduresInSyncInTree(false).isEmpty());
    EXPECT_EQ(TagsAndNumbers(generator.lastSequencesInSyncInTree(false)), QStringList({"11/13"}));
    // Two views, one procedure and one sequence. The nine table parts went to the other pool and
    // must not be counted.
    EXPECT_EQ(generator.lastSchemasInSync().size(), 4);
}

// Tag 5 of table 0 is added before tag 2, yet the script has part 2 first, so the order inside a
// table comes from the tags and not from the pool. Each table is finished before the next begins:
// its tag 0 part, the table statement, then the remaining parts by rising tag.
TEST(StructureGenerator, ScriptIsTablesThenViewsThenProceduresThenExtraObjects)
{
    FakePools pools;
    pools.add(0, 0, true, true);
    pools.add(0, 1, false, true);
    pools.add(5, 0, true, true);
    pools.add(2, 0, true, true);
    pools.add(2, 1, false, true);
    pools.add(StructureSyncTagProcedure, 7, true, true);
    pools.add(StructureSyncTagProcedure, 8, false, true);
    pools.add(StructureSyncTagView, 9, false, true)->deleteInfo().append(Entity([] {
        // The view exists only in the target, so the object to drop is supplied through
        // deleteInfo(). Its owner and name are what the expected statement quotes as "HR"."V_OLD".
        auto view = TAdmView::GetInstanceByContext(nullptr);
        view->setName("V_OLD");
        view->setOwner("HR");
        return view;
    }()));
    DBStructureSyncDelegate delegate;
    pools.hand(delegate);
    LabelledGenerator generator;
    generator.setupSyncObjectsTrees(&delegate);
    generator.createDBObjectSynchronizationSQL();
    QStringList script;
    // Rows must be numbered without gaps across all kinds of object, 0 to 10 for the eleven
    // statements expected below.
    int position = 0;
    for (const SyncStructQueryPtr &q : generator.lastSyncQueries()) {
        script << q->querySql();
        EXPECT_EQ(q->rowOfQuery(), position++) << q->querySql().toStdString();
    }
    EXPECT_EQ(script, QStringList({"part 0 of 0", "table 0", "part 2 of 0", "part 5 of 0", "part 0 of 1",
                                   "table 1", "part 2 of 1", "DROP VIEW \"HR\".\"V_OLD\"", "procedure 7",
                                   "procedure 8", "extra"}));
    // Each statement is also in its own synchronizer's list.
    auto *view = dynamic_cast<DBSynchronizerEx *>(generator.lastViewsInSyncInTree(false).first().get());
    // Asserted rather than expected, because the next check takes the first element and must not
    // run on an empty list.
    ASSERT_EQ(view->syncQueryList().size(), 1);
    EXPECT_EQ(view->syncQueryList().first().value<SyncStructQueryPtr>()->querySql(),
              "DROP VIEW \"HR\".\"V_OLD\"");
}

// A table model for another server type: it keeps its parts and answers texts that show which parts
// it was given, with the statuses they carry.
class FakeServerTable : public TAdmTable
{
public:
    QList<TAdmFieldDefPtr> GetFieldDefs() const override { return m_fields; }
    QList<TAdmConstraintDefPtr> GetUniqueDefs() const override { return m_uniques; }
    void addField(const TAdmFieldDefPtr &field) override { m_fields.append(field); }
    void addUnique(const TAdmConstraintDefPtr &unique) override { m_uniques.append(unique); }
    TAdmPrimaryKeyDefPtr primaryKeyDef() const override { return m_primaryKey; }
    void setPrimaryKeyDef(const TAdmPrimaryKeyDefPtr &key) override { m_primaryKey = key; }
    void clearDefinitionItems() override
    {
        // Clears all three kinds of part together. Several tests pass the same arguments to
        // builder calls in a row, and a part left behind could show up in a later statement.
        m_fields.clear();
        m_uniques.clear();
        m_primaryKey.reset();
    }
    // MySQL's forms: changed columns as MODIFY clauses, the key dropped and added.
    QString GetAddChangeFieldSQLWithPrimaryKey(bool, bool, const TAdmTable *) const override
    {
        // Each clause starts with a space and ends with a comma, as in " MODIFY id
        // AUTO_INCREMENT,". The expected statements have no trailing comma, so the builder has to
        // remove it. Columns with any other status give no text.
        QString text;
        for (const TAdmFieldDefPtr &f : m_fields)
            if (f->getChangeStatus() == ChangeStatusChanged)
                text += QStringLiteral(" MODIFY %1%2,")
                            .arg(f->name(), f->testModifiers(FieldModAutoIncrement) ? " AUTO_INCREMENT" : "");
        return text;
    }
    QString GetDropPrimaryKeySQL(const TAdmTable *) const override { return "DROP PRIMARY KEY,"; }
    QString GetAddChangePrimaryKeySQL(const TAdmTable *) const override
    {
        // Names only the first column, which is enough for the single-column source key used here.
        // Without a key the text is empty.
        return m_primaryKey ? QStringLiteral("ADD PRIMARY KEY (%1),").arg(m_primaryKey->columnNameAtIndex(0))
                            : "";
    }
    QString GetAddFieldSQL(const TAdmTable *) const override
    {
        // Joined, so there is no trailing comma, unlike the MODIFY and DROP COLUMN forms. The type
        // is printed as the column carries it at that moment, which makes a type replaced by the
        // builder visible.
        QStringList added;
        for (const TAdmFieldDefPtr &f : m_fields)
            if (f->getChangeStatus() == ChangeStatusNew)
                added << QStringLiteral("ADD %1 %2").arg(f->name(), f->type());
        return added.join(", ");
    }
    QString GetDropFieldSQL(const TAdmTable *) const override
    {
        QString text;
        for (const TAdmFieldDefPtr &f : m_fields)
            if (f->getChangeStatus() == ChangeStatusDropped)
                text += QStringLiteral(" DROP COLUMN %1,").arg(f->name());
        return text;
    }
    QString GetDropConstraintSQL(const TAdmTable *, int, bool) const override
    {
        // Decides by status alone and ignores the arguments. With nothing marked as dropped the
        // text is empty, the case in which the builder must not emit its prefix on its own.
        QStringList dropped;
        for (const TAdmConstraintDefPtr &u : m_uniques)
            if (u->status == ChangeStatusDropped)
                dropped << "DROP CONSTRAINT " + u->constraintSymbol;
        return dropped.join(", ");
    }
    QString GetAddChangeConstraintSQL(const TAdmTable *, int kind) const override
    {
        // The kind is written into the text so that a test can see which one the builder asked
        // for; the unique constraint builder passes 1.
        QStringList added;
        for (const TAdmConstraintDefPtr &u : m_uniques)
            if (u->status == ChangeStatusNew)
                added << QStringLiteral("ADD CONSTRAINT %1 (kind %2)").arg(u->constraintSymbol).arg(kind);
        return added.join(", ");
    }

private:
    QList<TAdmFieldDefPtr> m_fields;
    QList<TAdmConstraintDefPtr> m_uniques;
    TAdmPrimaryKeyDefPtr m_primaryKey;
};

class FakeServerColumn : public TAdmFieldDef
{
public:
    // Must carry over everything the fake table reads: name, type, modifiers and status. A copy
    // without its status would be skipped, since the table picks columns by status, and a copy
    // without its modifiers would lose AUTO_INCREMENT.
    std::shared_ptr<TAdmFieldDef> copy() const override
    {
        auto column = std::make_shared<FakeServerColumn>();
        column->init();
        column->setName(name());
        column->setType(type());
        column->setModifiers(modifiers());
        column->setChangeStatus(getChangeStatus());
        return column;
    }
};

class StructureBuilders : public ::testing::Test
{
protected:
    // SetInstanceMaker() returns the maker it replaces. The maker is static, so TearDown has to
    // put the old one back, or later tests would get fake tables too.
    void SetUp() override
    {
        previous = TAdmTable::SetInstanceMaker([](const std::shared_ptr<SQLContext> &context) {
            auto table = NewModelObject<FakeServerTable>(context);
            return std::static_pointer_cast<TAdmTable>(table);
        });
    }
    void TearDown() override { TAdmTable::SetInstanceMaker(previous); }
    // One connection serves as both source and target, so type, version and default schema are the
    // same on both sides. The two tables share a name and start without parts; the parts to
    // compare are passed to the builders separately. The maker from SetUp must be in place, since
    // it supplies both tables.
    DBStructureSyncDelegate::AlterTableArgs args(int type, int32_t version, const QString &schema)
    {
        auto connection = std::make_shared<SQLConnection>(type);
        connection->version = version;
        connection->setDefaultSchema(schema);
        DBStructureSyncDelegate::AlterTableArgs a;
        a.connection = connection;
        a.sourceConnection = connection;
        a.target = TAdmTable::GetInstanceByContext(connection);
        a.target->setName("orders");
        a.source = TAdmTable::GetInstanceByContext(connection);
        a.source->setName("orders");
        return a;
    }
    static TAdmFieldDefPtr column(const QString &name, const QString &type, int status)
    {
        auto c = Named<FakeServerColumn>(name);
        c->setType(type);
        c->setChangeStatus(status);
        return c;
    }
    TAdmTable::InstanceMaker previous;
};

// A type the target version lacks is replaced by an older one: date becomes datetime at 9000000
// but stays date at 10000000, and varchar(max) is kept at 9000000 but becomes text at 8000000. The
// same type on both sides of a limit shows that the version decides.
TEST_F(StructureBuilders, SQLServerColumnTypesFollowTheTargetVersion)
{
    struct Case
    {
        int32_t version;
        const char *type, *statement;
    };
    const Case cases[] = {
        {9000000, "date", "ADD shipped datetime"},     {9000000, "varchar(max)", "ADD shipped varchar(max)"},
        {8000000, "varchar(max)", "ADD shipped text"}, {9000000, "time", "ADD shipped char"},
        {10000000, "date", "ADD shipped date"},
    };
    for (const Case &c : cases) {
        const auto a = args(kServerTypeSQLServer, c.version, "dbo");
        // The first list holds the target's columns and the second the source's, so a column found
        // only in the second is an addition. The result is the fake's ADD text with no ALTER TABLE
        // in front.
        const QStringList statements = DBStructureSyncDelegate::getAlterTableByFields(
            a, {}, {column("shipped", c.type, ChangeStatusNew)}, true, nullptr);
        EXPECT_EQ(statements, QStringList({c.statement})) << c.version << " " << c.type;
    }
}

TEST_F(StructureBuilders, SQLServerColumnDropIsQualifiedWithTheTargetSchema)
{
    const auto a = args(kServerTypeSQLServer, 10000000, "dbo");
    const QStringList statements =
        DBStructureSyncDelegate::getAlterTableByFields(a, {column("old", "int", -1)}, {}, true, nullptr);
    // The fake answers " DROP COLUMN old," and the builder supplies the bracketed schema and table
    // and removes the comma. The column name is unquoted only because the fake writes it that way.
    EXPECT_EQ(statements, QStringList({"ALTER TABLE [dbo].[orders] DROP COLUMN old"}));
}

TEST_F(StructureBuilders, PostgreSQLConstraintsTakeTheQualifiedPrefixButNeverAlone)
{
    const auto a = args(kServerTypePostgreSQL, 90000, "sales");
    auto added = Constraint("", "uq_code");
    // Needed because the fake lists only constraints with this status in its ADD text.
    added->status = ChangeStatusNew;
    // Nothing to drop: the prefix alone is not a statement.
    EXPECT_EQ(DBStructureSyncDelegate::getAlterTableByUniques(a, {}, {added}),
              QStringList({"ALTER TABLE \"sales\".\"orders\" ADD CONSTRAINT uq_code (kind 1)"}));
    // Only in the target: dropped.
    EXPECT_EQ(DBStructureSyncDelegate::getAlterTableByUniques(a, {Constraint("", "uq_old")}, {}),
              QStringList({"ALTER TABLE \"sales\".\"orders\" DROP CONSTRAINT uq_old"}));
    // The same symbol on both sides is not dropped.
    EXPECT_EQ(DBStructureSyncDelegate::getAlterTableByUniques(a, {Constraint("", "uq_same")},
                                                              {Constraint("", "uq_same")}),
              QStringList());
}

// MySQL accepts an AUTO_INCREMENT column only while it is part of a key, so the attribute cannot
// stay on id while the primary key is replaced. The column statement therefore leaves it out, and
// the key statements restore it once the new key exists.
TEST_F(StructureBuilders, MySQLAutoIncrementMovesFromTheColumnToTheKeyStatements)
{
    const auto a = args(kServerTypeMySQL, 80000, "shop");
    const auto key = [](const QStringList &columns) {
        auto k = Named<TAdmPrimaryKeyDef>("PRIMARY");
        for (const QString &c : columns)
            k->addColumnName(c, 0);
        return k;
    };
    // The source's key is on the auto-increment id; the target's on (id, code), id without it.
    const TAdmPrimaryKeyDefPtr sourceKey = key({"id"}), targetKey = key({"id", "code"});
    sourceKey->status = ChangeStatusChanged;
    const TAdmFieldDefPtr sourceId = column("id", "int", ChangeStatusChanged);
    sourceId->setModifiers(FieldModAutoIncrement, true);
    // Gives the column builder the keys of both sides, index 0 for the source and 1 for the
    // target, so it can tell whether the key is going to change.
    DBSynchronizerEx keys;
    keys.entitiesInUrl(0) = {Entity(sourceKey)};
    keys.entitiesInUrl(1) = {Entity(targetKey)};

    // This call has to come before the primary key builder. Besides returning the statement it
    // changes its inputs, and the key builder relies on that.
    EXPECT_EQ(
        DBStructureSyncDelegate::getAlterTableByFields(a, {column("id", "int", -1)}, {sourceId}, true, &keys),
        QStringList({"ALTER TABLE `orders` MODIFY id"}));
    // The key now remembers the column whose attribute was held back. The attribute was taken from
    // the source column object itself, as the next check shows, so this object cannot serve again
    // as an auto-increment column.
    EXPECT_EQ(sourceKey->autoIncrementField, sourceId);
    EXPECT_FALSE(sourceId->testModifiers(FieldModAutoIncrement));
    // Dropping is a statement of its own. In the second one MODIFY follows ADD PRIMARY KEY, so id
    // is already in a key when it becomes AUTO_INCREMENT again.
    EXPECT_EQ(DBStructureSyncDelegate::getAlterTableByPrimaryKey(a, targetKey, sourceKey),
              QStringList({"ALTER TABLE `orders` DROP PRIMARY KEY",
                           "ALTER TABLE `orders` ADD PRIMARY KEY (id), MODIFY id AUTO_INCREMENT"}));

    // Keys that do not differ leave the attribute with the column.
    const TAdmFieldDefPtr same = column("id", "int", ChangeStatusChanged);
    // A new column is needed because sourceId lost the attribute above. The source key still has
    // its changed status, so it is the equal column lists, id on both sides, that keep the
    // attribute in the MODIFY clause.
    same->setModifiers(FieldModAutoIncrement, true);
    keys.entitiesInUrl(1) = {Entity(key({"id"}))};
    EXPECT_EQ(
        DBStructureSyncDelegate::getAlterTableByFields(a, {column("id", "int", -1)}, {same}, true, &keys),
        QStringList({"ALTER TABLE `orders` MODIFY id AUTO_INCREMENT"}));
}

TEST_F(StructureBuilders, RulesAndExclusionConstraintsGiveNothing)
{
    const auto a = args(kServerTypePostgreSQL, 90000, "sales");
    // The same part is passed once as the target's and once as the source's, so neither a surplus
    // nor a lacking part produces a statement in these two builders.
    const QList<TAdmNamedObjectPtr> parts{Named<TAdmConstraintDef>("r")};
    EXPECT_TRUE(DBStructureSyncDelegate::getAlterTableByRules(a, parts, {}).isEmpty());
    EXPECT_TRUE(DBStructureSyncDelegate::getAlterTableByExcludes(a, {}, parts).isEmpty());
}

} // namespace
