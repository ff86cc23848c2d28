// Tables: the statements of drop, rename, empty and truncate, scripts prepared against the table as
// loaded, lookups by loaded names, the per-database property answers, and the CREATE TABLE writers
// of a table known by its model object.
#include "ModelFixtures.h"

#include "model/DEMObjectStorageProxy.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/oracle/TAdmPhysicalAttributes.h"
#include "model/oracle/TAdmTable_oracle.h"

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

// An Oracle table whose readers hand out prepared foreign keys and may run a failing statement.
class ReadingTable : public TAdmTable_oracle
{
public:
    // Static because the code under test creates the table objects itself, which leaves a test no
    // instance to prepare. The values are shared by all instances, so TearDown clears them.
    static inline QList<TAdmForeignKeyDefPtr> keys;
    static inline QString triggerQuery;

    DefinitionRead GetForeignKeysInfo() override
    {
        // Copies are added because the prepared list outlives a single table: the next object that
        // reads its keys must get them unchanged and not share them with an earlier one.
        for (const TAdmForeignKeyDefPtr &key : keys)
            addForeignKey(key->copy());
        return DefinitionRead::whole();
    }
    DefinitionRead GetTriggersInfo() override
    {
        // The result is dropped and the read is still reported as whole, so a failing statement
        // leaves its mark only on the connection. That lets a test check that the script writer
        // notices errors there as well.
        if (!triggerQuery.isEmpty())
            connection()->queryString(triggerQuery);
        return DefinitionRead::whole();
    }
};

// Sets up an Oracle table HR.EMP whose connection is answered by scripted replies. Tests change
// the model objects, then compare the generated text or the log of statements returned by sent().
class Tables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server = TAdmServer::GetInstanceByServerType(3);
        schema = TAdmSchema::GetInstanceByContext(server->sqlConnection());
        schema->setName("HR");
        schema->setServer(server);
        ASSERT_TRUE(schema->Activate());
        // The cast is unchecked. It relies on the context of a type 3 server making an Oracle
        // table, which holds as long as no instance maker is set to build something else.
        table = std::static_pointer_cast<TAdmTable_oracle>(
            TAdmTable::GetInstanceByContext(server->sqlConnection()));
        table->setName("EMP");
        table->setHolder(schema);
        table->setConnection(server->sqlConnection());
    }
    void TearDown() override
    {
        // The maker and the two ReadingTable fields are static and would carry over into the next
        // test. Resetting them here works even when an ASSERT leaves the test body early.
        TAdmTable::SetInstanceMaker(nullptr);
        ReadingTable::keys.clear();
        ReadingTable::triggerQuery.clear();
    }
    QStringList sent() const { return connections.statements(); }
    TAdmFieldDefPtr column(const QString &name, const QString &type, int length)
    {
        auto c = TAdmFieldDef::GetInstanceByContext(server->sqlConnection());
        c->setName(name);
        // Name and original key start out equal, which makes the column look loaded and unedited.
        // A test that wants a newly designed column sets the key to a null string afterwards.
        c->setOriginalKey(name);
        c->setType(type);
        c->setLength(length, true);
        return c;
    }
    // A null loadedName stands for an index that exists only in a designer, while an empty one is
    // a loaded index that has no name. The finders tell the two apart.
    TAdmIndexPtr index(const QString &loadedName, const QString &constraint, int32_t type,
                       const QStringList &names)
    {
        auto i = TAdmIndex::GetInstanceByContext(server->sqlConnection());
        i->oldname = loadedName;
        i->constraintSymbol = constraint;
        i->type = type;
        for (const QString &n : names)
            i->columns.append(QVariantMap{{"column", n}, {"collate", ""}, {"order", ""}});
        return i;
    }
    // onDelete selects the clause in the generated text: 0 writes none, 1 writes ON DELETE CASCADE
    // and 2 writes ON DELETE SET NULL. The key counts as loaded, since oldname is filled in.
    TAdmForeignKeyDefPtr foreignKey(const QString &name, const QString &column, const QString &target,
                                    int32_t onDelete)
    {
        auto key = NewModelObject<TAdmForeignKeyDef>(server->sqlConnection());
        key->setName(name);
        key->oldname = name;
        key->fieldNames = {column};
        key->referDatabase = "HR";
        // The path holds the table name alone, so the scripts say REFERENCES "DEPT" without a
        // schema even though referDatabase is HR.
        key->referTable = NonFlattenPath({target});
        key->referenceFields = {"ID"};
        key->deleteTrigger = onDelete;
        return key;
    }

    // Declared before the model objects, so it is destroyed after them; the server, schema and
    // table can still reach their connections while they go away.
    ScriptedConnections connections;
    TAdmServerPtr server;
    TAdmSchemaPtr schema;
    std::shared_ptr<TAdmTable_oracle> table;
};

TEST_F(Tables, LifecycleStatements)
{
    // The rows run in order on one table object. The rename row sends its statement but leaves the
    // object named EMP, which is why the truncate row after it still addresses "EMP".
    struct Row
    {
        const char *what;
        std::function<bool()> run;
        const char *statement;
    } rows[] = {
        {"drop", [&] { return table->drop(); }, "drop table \"HR\".\"EMP\""},
        {"drop cascade", [&] { return table->drop(true); }, "drop table \"HR\".\"EMP\" CASCADE CONSTRAINTS"},
        {"drop plain", [&] { return table->drop(false); }, "drop table \"HR\".\"EMP\""},
        {"rename", [&] { return table->rename("emp"); }, "ALTER TABLE \"HR\".\"EMP\" RENAME TO \"emp\""},
        {"truncate", [&] { return table->truncate(); }, "truncate table \"HR\".\"EMP\""},
    };
    for (const Row &r : rows) {
        const qsizetype before = sent().size();
        EXPECT_TRUE(r.run()) << r.what;
        // The log must have grown, otherwise last() would read an older statement, or fail on an
        // empty list.
        ASSERT_GT(sent().size(), before) << r.what;
        EXPECT_EQ(sent().last(), QString::fromLatin1(r.statement)) << r.what;
    }
    const qsizetype before = sent().size();
    // The comparison is case-sensitive: "emp" was sent as a real rename in the table above, while
    // "EMP" equals the current name and is refused with false.
    EXPECT_FALSE(table->rename("EMP")) << "the same name sends nothing";
    EXPECT_EQ(sent().size(), before);
    EXPECT_EQ(table->name(), "EMP") << "statements never rename the model object";
}

TEST_F(Tables, EmptyCommitsTheSharedSession)
{
    ASSERT_TRUE(table->empty());
    const QStringList statements = sent();
    // Guards the index below: size() - 2 needs at least two entries.
    ASSERT_GE(statements.size(), 2);
    EXPECT_EQ(statements[statements.size() - 2], "delete from \"HR\".\"EMP\"");
    EXPECT_EQ(statements.last(), "COMMIT") << "the COMMIT also ends other pending work of the session";

    ScriptedReply locked;
    locked.errorNo = 54;
    locked.errorMessage = "ORA-00054: resource busy";
    // The reply is tied to the exact statement text, so the second empty() sends the same delete
    // as the first but now gets the error.
    connections.server->script("delete from \"HR\".\"EMP\"", locked);
    AlertCatcher alerts;
    EXPECT_FALSE(table->empty());
    // The COMMIT of the first empty() is still in the log. The check holds because the failed
    // delete was appended after it and nothing followed.
    EXPECT_NE(sent().last(), "COMMIT") << "no COMMIT after a failed delete";
    EXPECT_EQ(alerts.texts(), QStringList({"ORA-00054: resource busy"}));
}

TEST_F(Tables, WithoutHolderNothingIsSent)
{
    auto loose = TAdmTable::GetInstanceByContext(server->sqlConnection());
    loose->setName("X");
    // One count taken before the four calls is enough, since a statement from any of them would
    // change it.
    const qsizetype before = sent().size();
    EXPECT_FALSE(loose->drop());
    EXPECT_FALSE(loose->empty());
    EXPECT_FALSE(loose->truncate());
    EXPECT_FALSE(loose->rename("Y"));
    EXPECT_EQ(sent().size(), before);
}

TEST_F(Tables, AlterScriptAgainstTheTableAsLoaded)
{
    table->addField(column("ID", "NUMBER", 10));
    table->addField(column("NAME", "VARCHAR2", 30));
    table->addField(column("OLD", "DATE", 0));
    auto pk = NewModelObject<TAdmPrimaryKeyDef>(server->sqlConnection());
    pk->addColumnName("ID", 0);
    table->setPrimaryKeyDef(pk);

    // The edits go to the clone, while the original stays as loaded and serves as the baseline for
    // the comparison.
    auto edited =
        std::static_pointer_cast<TAdmTable_oracle>(table->cloneTableWithConnection(server->sqlConnection()));
    const QList<TAdmFieldDefPtr> fields = edited->GetFieldDefs();
    ASSERT_EQ(fields.size(), 3);
    EXPECT_NE(fields[0], table->GetFieldDefs()[0]) << "the working copy has its own columns";
    fields[1]->setLength(60, true);
    // Only the name changes. The original key stays "NAME", which is how the script can still say
    // which column to rename.
    fields[1]->setName("FULL_NAME");
    fields[2]->setChangeStatus(ChangeStatusDropped);
    auto added = column("HIRED", "DATE", 0);
    // With no original key the column has no loaded counterpart, and with the status New it
    // becomes an ADD clause. Allowing nulls is what keeps NOT NULL out of that clause; compare
    // "OLD" in the CREATE statement further down.
    added->setOriginalKey(QString());
    added->setAllowNull(true);
    added->setChangeStatus(ChangeStatusNew);
    edited->addField(added);

    // Drops before renames, renames before the column changes, which name the column by its new name.
    QStringList statements, followUp;
    ASSERT_TRUE(edited->PrepareAlterSQL(&statements, &followUp, table.get()));
    EXPECT_TRUE(statements.isEmpty()) << "only a new table has a CREATE statement";
    // Four edits give three statements: the drop, the rename, and one ALTER that holds both the
    // MODIFY for the new length and the ADD. ID is unchanged and appears in none of them.
    EXPECT_EQ(followUp, QStringList({"ALTER TABLE \"HR\".\"EMP\"   DROP (\"OLD\")",
                                     "ALTER TABLE \"HR\".\"EMP\" RENAME COLUMN \"NAME\" TO \"FULL_NAME\"",
                                     "ALTER TABLE \"HR\".\"EMP\"   MODIFY \"FULL_NAME\" VARCHAR2(60)  ADD "
                                     "\"HIRED\" DATE "}));
    EXPECT_EQ(edited->GetDropFieldSQL(table.get()), " DROP (\"OLD\")");

    auto created =
        std::static_pointer_cast<TAdmTable_oracle>(table->cloneTableWithConnection(server->sqlConnection()));
    // As a new table the clone is written as a CREATE into the first list, with no loaded table to
    // compare against; the second list, which took the ALTER statements above, stays empty.
    created->setNewTable(true);
    EXPECT_EQ(created->GetDropFieldSQL(table.get()), "") << "a new table has no drop clauses";
    // followUp still holds the three ALTER statements from the edited table; statements was
    // already checked to be empty.
    followUp.clear();
    ASSERT_TRUE(created->PrepareAlterSQL(&statements, &followUp, nullptr));
    EXPECT_EQ(statements,
              QStringList({"CREATE TABLE \"HR\".\"EMP\" (   \"ID\" NUMBER(10,0) NOT NULL, \"NAME\" "
                           "VARCHAR2(30) NOT NULL, \"OLD\" DATE NOT NULL, PRIMARY KEY(\"ID\"))"}));
    EXPECT_TRUE(followUp.isEmpty());

    // The options are back at their reset state after the chosen-options form.
    TableSQLGenerateOptions none;
    created->SetGenerateTableSQLOptions(none);
    // Called for its effect on the options, so neither the return value nor the text is examined.
    // The options were set to the default-constructed value just before, so finding all nine flags
    // true afterwards means the call reset them.
    created->PrepareAlterSQL(&statements, &followUp, false, false, nullptr);
    const TableSQLGenerateOptions all{true, true, true, true, true, true, true, true, true};
    EXPECT_TRUE(created->GenerateTableSQLOptions() == all);
}

// The generic drop-column clauses (servers whose table classes keep them): one clause per dropped
// column the loaded table still has, in list order, each followed by a comma.
TEST_F(Tables, GenericDropColumnClauses)
{
    for (const char *name : {"ID", "OLD", "Say \"hi\""})
        table->addField(column(name, "NUMBER", 10));
    struct Row
    {
        const char *what;
        QStringList dropped;
        bool newTable;
        bool withLoaded;
        QString clauses;
    };
    // The first row lists OLD before ID but expects ID first, because the order comes from the
    // table's columns and not from the order in which they were dropped. In the second row the
    // quotes inside the name are doubled.
    const Row rows[] = {
        {"two dropped", {"OLD", "ID"}, false, true, " DROP COLUMN \"ID\", DROP COLUMN \"OLD\","},
        {"quoted name", {"Say \"hi\""}, false, true, " DROP COLUMN \"Say \"\"hi\"\"\","},
        {"nothing dropped", {}, false, true, ""},
        {"a new table", {"OLD"}, true, true, ""},
        {"no loaded table", {"OLD"}, false, false, ""},
        {"not in the loaded table", {"GONE"}, false, true, ""},
    };
    for (const Row &row : rows) {
        // A fresh clone for each row, so a dropped status or new-table flag does not leak into the
        // next one.
        auto edited = table->cloneTableWithConnection(server->sqlConnection());
        auto gone = column("GONE", "DATE", 0);
        // GONE exists in the clone only. It carries an original key, so the loop below can mark it
        // as dropped, yet the loaded table does not have it and no clause may appear.
        edited->addField(gone);
        edited->setNewTable(row.newTable);
        for (const TAdmFieldDefPtr &field : edited->GetFieldDefs())
            if (row.dropped.contains(field->oldname()))
                field->setChangeStatus(ChangeStatusDropped);
        // The qualified call bypasses the override in the Oracle class, which would write the
        // parenthesised form " DROP (...)" instead of one DROP COLUMN per column.
        EXPECT_EQ(edited->TAdmTable::GetDropFieldSQL(row.withLoaded ? table.get() : nullptr), row.clauses)
            << row.what;
    }
}

TEST_F(Tables, DetachedTableAndLoadedNameLookups)
{
    auto detached = TAdmTable::GetInstanceByContext(server->sqlConnection());
    detached->setupTmpTable("T", "SCOTT", nullptr);
    EXPECT_TRUE(detached->name().isNull()) << "no connection: nothing changes";
    detached->setupTmpTable("T", "SCOTT", server->sqlConnection());
    ASSERT_TRUE(detached->holder());
    EXPECT_EQ(detached->holder()->name(), "SCOTT");
    EXPECT_EQ(detached->identity(), "\"SCOTT\".\"T\"");

    // Name and original key differ here as they do after a rename in a designer: the lookup
    // succeeds by OLD_NAME and fails by NEW_NAME.
    auto renamed = column("NEW_NAME", "NUMBER", 0);
    renamed->setOriginalKey("OLD_NAME");
    auto fresh = column("FRESH", "NUMBER", 0);
    fresh->setOriginalKey(QString());
    table->addField(renamed);
    table->addField(fresh);
    EXPECT_EQ(table->FindField("OLD_NAME"), renamed);
    EXPECT_FALSE(table->FindField("NEW_NAME"));
    EXPECT_FALSE(table->FindField("FRESH")) << "a column added in a designer has no loaded name";
    EXPECT_FALSE(table->FindUnique(QVariant::fromValue(nullptr)));
}

TEST_F(Tables, FindersLookAtLoadedNames)
{
    const TAdmIndexPtr unnamed = index("", "", 0, {"A"});
    const TAdmIndexPtr named = index("IX_A", "", 0, {"A"});
    const TAdmIndexPtr designed = index(QString(), "", 0, {"B"});
    // The index without a loaded name goes in first on purpose of order: Qt treats QString() == ""
    // as true, so a finder that compared with == alone would return this one for the empty name
    // instead of the unnamed loaded index.
    table->addIndex(designed);
    table->addIndex(unnamed);
    table->addIndex(named);
    auto unnamedTrigger = TAdmTrigger::GetInstanceByContext(server->sqlConnection());
    // Triggers follow another rule than indexes and checks: a lookup by the empty name finds
    // nothing, even though this trigger's loaded name is empty.
    unnamedTrigger->oldName = "";
    auto trigger = TAdmTrigger::GetInstanceByContext(server->sqlConnection());
    trigger->oldName = "TR_EMP";
    trigger->setName("TR_RENAMED");
    table->addTrigger(unnamedTrigger);
    table->addTrigger(trigger);
    auto unique = NewModelObject<TAdmConstraintDef>(server->sqlConnection());
    unique->oldname = "UQ_EMP";
    table->addUnique(unique);
    auto check = NewModelObject<TAdmConstraintDef>(server->sqlConnection());
    check->oldname = "";
    table->addCheck(check);
    auto designedKey = foreignKey("FK_NEW", "DEPT", "DEPT", 0);
    // foreignKey() filled in a loaded name; clearing it to null turns the key into one that exists
    // only in the designer.
    designedKey->oldname = QString();
    table->addForeignKey(designedKey);

    // The lookups run while this array is being built, so everything must have been added to the
    // table before it. Results are compared as pointers, and a null expected value means that
    // nothing may be found.
    struct Row
    {
        const char *what;
        TAdmObjectPtr found;
        TAdmObjectPtr expected;
    } rows[] = {
        {"index with the empty loaded name", table->FindIndex(""), unnamed},
        {"index by loaded name", table->FindIndex("IX_A"), named},
        {"index names are case-sensitive", table->FindIndex("ix_a"), nullptr},
        {"a null name is no loaded name", table->FindIndex(QString()), nullptr},
        {"trigger with the empty name", table->FindTrigger(""), nullptr},
        {"trigger with a null name", table->FindTrigger(QString()), nullptr},
        {"trigger by loaded name", table->FindTrigger("TR_EMP"), trigger},
        {"trigger not by its edited name", table->FindTrigger("TR_RENAMED"), nullptr},
        {"unique by loaded name", table->FindUnique(QVariant(QStringLiteral("UQ_EMP"))), unique},
        {"unique with a null object", table->FindUnique(QVariant::fromValue(nullptr)), nullptr},
        {"unique with no value", table->FindUnique(QVariant()), nullptr},
        {"check with the empty loaded name", table->FindCheck(""), check},
        {"check with a null name", table->FindCheck(QString()), nullptr},
        {"a designed foreign key has no loaded name", table->FindForeignKey(""), nullptr},
    };
    for (const Row &r : rows)
        EXPECT_EQ(r.found, r.expected) << r.what;

    auto copy =
        std::static_pointer_cast<TAdmTable_oracle>(table->cloneTableWithConnection(server->sqlConnection()));
    ASSERT_EQ(copy->GetIndexDefs().size(), 3);
    // All three indexes are carried over as separate objects, so a change to the clone's IX_A does
    // not reach the loaded table.
    EXPECT_NE(copy->FindIndex("IX_A"), named) << "the working copy has its own indexes";
    EXPECT_EQ(copy->FindTrigger("TR_EMP")->name(), "TR_RENAMED");
}

TEST_F(Tables, PropertyAnswers)
{
    // Generic setters do nothing; the Oracle table keeps what it is given.
    TAdmTable &t = *table;
    // fresh is the value after init(), afterSet the one after the setter has run; equal values
    // mark a property this table ignores or an input that changes nothing. Text input is read
    // leniently: "         8" gives 8, "  12 x" gives 12 and blanks give 0, while DEFAULT leaves
    // the current number, so a degree of 4 stays 4. A null text moves instances from -1 to 0.
    struct Row
    {
        const char *what;
        std::function<void()> set;
        std::function<QVariant()> get;
        QVariant fresh;
        QVariant afterSet;
    } rows[] = {
        {"SQL Server identity seed", [&] { t.setIdentitySeed(5); }, [&] { return t.identitySeed(); }, -1, -1},
        {"SQL Server change tracking", [&] { t.setChangeTracking(true); }, [&] { return t.changeTracking(); },
         false, false},
        {"PostgreSQL oids", [&] { t.setHasOids(true); }, [&] { return t.hasOids(); }, false, false},
        {"PostgreSQL fill factor", [&] { t.setFillFactor("70"); }, [&] { return QVariant(t.fillFactor()); },
         "", ""},
        {"SQLite root page", [&] { t.setRootpage(7); }, [&] { return QVariant::fromValue(t.rootpage()); },
         qint64(0), qint64(0)},
        {"SQLite without row id", [&] { t.setWithoutRowID(true); },
         [&] { return QVariant(t.withoutRowID()); }, false, false},
        {"MySQL auto increment", [&] { t.setAutoInc(9); }, [&] { return t.autoInc(); }, 0, 0},
        {"MySQL collation", [&] { t.setCollation("utf8"); }, [&] { return QVariant(t.collation()); }, "", ""},
        {"MySQL check sum", [&] { t.setCheckSum(true); }, [&] { return QVariant(t.checkSum()); }, false,
         false},
        {"SQLite view flag", [&] { t.setIsView(true); }, [&] { return QVariant(t.isView()); }, false, false},
        {"table type id", [&] { t.setTableTypeID(3); }, [&] { return QVariant(t.tableTypeID()); }, 1, 3},
        {"comment", [&] { t.setComment("staff"); }, [&] { return QVariant(t.comment()); }, "", "staff"},
        {"rows", [&] { t.setRows(12); }, [&] { return t.rows(); }, 0, 12},
        {"external access driver", [&] { t.setAccessDriverType("ORACLE_DATAPUMP"); },
         [&] { return QVariant(t.accessDriverType()); }, "ORACLE_LOADER", "ORACLE_DATAPUMP"},
        {"degree", [&] { t.setDegree(4); }, [&] { return QVariant::fromValue(t.degree()); }, qint64(0),
         qint64(4)},
        {"degree read as text", [&] { t.setDegreeWithString("         8"); },
         [&] { return QVariant::fromValue(t.degree()); }, qint64(0), qint64(8)},
        {"instances DEFAULT", [&] { t.setInstancesWithString("DEFAULT"); },
         [&] { return QVariant::fromValue(t.instances()); }, qint64(-1), qint64(-1)},
        {"degree DEFAULT keeps the degree", [&] { t.setDegree(4), t.setDegreeWithString("   DEFAULT"); },
         [&] { return QVariant::fromValue(t.degree()); }, qint64(0), qint64(4)},
        {"blank degree", [&] { t.setDegreeWithString("     "); },
         [&] { return QVariant::fromValue(t.degree()); }, qint64(0), qint64(0)},
        {"null instances", [&] { t.setInstancesWithString(QString()); },
         [&] { return QVariant::fromValue(t.instances()); }, qint64(-1), qint64(0)},
        {"degree before other text", [&] { t.setDegreeWithString("  12 x"); },
         [&] { return QVariant::fromValue(t.degree()); }, qint64(0), qint64(12)},
        {"index-organized name", [&] { t.setIOTName("SYS_IOT"); }, [&] { return QVariant(t.IOTName()); },
         QVariant(QString()), "SYS_IOT"},
        {"key compression", [&] { t.setKeyCompress(2); },
         [&] { return QVariant::fromValue(t.keyCompress()); }, qint64(-1), qint64(2)},
        {"external locations", [&] { t.setLocationList({"a.csv"}); },
         [&] { return QVariant(t.locationList()); }, QVariantList(), QVariantList({"a.csv"})},
        {"row movement", [&] { t.setRowMovement(true); }, [&] { return QVariant(t.rowMovement()); }, false,
         true},
    };
    for (const Row &r : rows) {
        // All rows share one table, so each starts from the reset state; otherwise the degree of 4
        // from one row would be the starting value of the next degree row.
        table->init();
        EXPECT_EQ(r.get(), r.fresh) << r.what;
        r.set();
        EXPECT_EQ(r.get(), r.afterSet) << r.what << " after set";
    }
    EXPECT_EQ(table->tableTypeString(), "normal");
    EXPECT_TRUE(table->fieldSameOrder({}, nullptr)) << "column order is never a change";
    EXPECT_TRUE(table->tableType().isNull());
    EXPECT_TRUE(table->IOTType().isNull()) << "nil, not the empty text";
    ASSERT_TRUE(table->normalPhyAttrs()) << "a table starts with an empty set of segment attributes";
    EXPECT_EQ(table->normalPhyAttrs()->pctFree(), "");
    // Unlike the normal segment attributes, the overflow set does not exist until the table
    // becomes index-organized.
    EXPECT_FALSE(table->overflowPhyAttrs());

    // Turning index-organized gives a fresh, empty overflow set; setting the type again (as the
    // designer does on its working copy) or another type leaves the set alone.
    table->setTableTypeID(kTableTypeIndexOrganized);
    ASSERT_TRUE(table->overflowPhyAttrs());
    table->overflowPhyAttrs()->setPctFree("20");
    // Kept to compare identity: the same pointer afterwards means the set was left in place, not
    // rebuilt with equal values.
    const TAdmPhysicalAttributesPtr overflow = table->overflowPhyAttrs();
    table->setTableTypeID(kTableTypeIndexOrganized);
    EXPECT_EQ(table->overflowPhyAttrs(), overflow);
    auto working =
        std::static_pointer_cast<TAdmTable_oracle>(table->cloneTableWithConnection(server->sqlConnection()));
    // The clone is already index-organized, so this is no change of type and the 20 must survive.
    working->setTableTypeID(kTableTypeIndexOrganized);
    ASSERT_TRUE(working->overflowPhyAttrs());
    EXPECT_EQ(working->overflowPhyAttrs()->pctFree(), "20") << "the working copy keeps the loaded overflow";
    table->setTableTypeID(kTableTypeNormal);
    EXPECT_EQ(table->overflowPhyAttrs(), overflow);
    // Coming back from the normal type is a real change, so this time the set is replaced and the
    // 20 is gone, although the switch to normal had left it alone.
    table->setTableTypeID(kTableTypeIndexOrganized);
    ASSERT_TRUE(table->overflowPhyAttrs());
    EXPECT_EQ(table->overflowPhyAttrs()->pctFree(), "");
    // Returns the table to its reset state, so the clone check below does not depend on the type
    // changes above.
    table->init();

    table->setStatus("VALID");
    table->setDegree(2);
    auto copy = table->cloneTableWithConnection(server->sqlConnection());
    EXPECT_EQ(copy->status(), "VALID") << "a working copy keeps the Oracle properties";
    EXPECT_EQ(copy->degree(), 2);
}

TEST_F(Tables, ForeignKeysFollowTheTable)
{
    table->addField(column("ID", "NUMBER", 10));
    table->addField(column("DEPT", "NUMBER", 10));
    table->addForeignKey(foreignKey("FK_DEPT", "DEPT", "DEPT", 1));
    table->addForeignKey(foreignKey("FK_BOSS", "ID", "EMP", 0));

    auto edited =
        std::static_pointer_cast<TAdmTable_oracle>(table->cloneTableWithConnection(server->sqlConnection()));
    const QList<TAdmForeignKeyDefPtr> keys = edited->GetForeignKeyDefs();
    // Changing the delete action from 1 to 2 is expected as a drop plus an add of FK_DEPT, since
    // Oracle does not alter the delete rule of an existing constraint in place.
    keys[0]->deleteTrigger = 2;
    keys[1]->status = ChangeStatusDropped;
    auto added = foreignKey("FK_NEW", "DEPT", "DEPT", 0);
    // With no loaded name and the status New, FK_NEW appears in the ADD statement only, while the
    // removed FK_BOSS appears in the DROP statement only.
    added->oldname = QString();
    added->status = ChangeStatusNew;
    edited->addForeignKey(added);

    // One statement drops the changed and the removed key; one adds the changed and the new one.
    QStringList statements, followUp;
    ASSERT_TRUE(edited->PrepareAlterSQL(&statements, &followUp, table.get()));
    EXPECT_TRUE(statements.isEmpty());
    const QString drops =
        "ALTER TABLE \"HR\".\"EMP\" DROP CONSTRAINT \"FK_DEPT\" DROP CONSTRAINT \"FK_BOSS\"";
    EXPECT_EQ(followUp,
              QStringList({drops, "ALTER TABLE \"HR\".\"EMP\" ADD CONSTRAINT \"FK_DEPT\" FOREIGN KEY "
                                  "(\"DEPT\") REFERENCES \"DEPT\" (\"ID\") ON DELETE SET NULL ENABLE ADD "
                                  "CONSTRAINT \"FK_NEW\" FOREIGN KEY (\"DEPT\") REFERENCES \"DEPT\" "
                                  "(\"ID\") ENABLE"}));
    // Returns the complete ALTER TABLE statement, whereas GetDropFieldSQL returns a bare clause
    // without the table.
    EXPECT_EQ(edited->GetDropForeignKeySQL(table.get()), drops);

    statements.clear();
    followUp.clear();
    // This form is told to leave the foreign keys out. They are the only edits, so it returns
    // false and adds nothing to either list.
    EXPECT_FALSE(edited->PrepareAlterSQL(&statements, &followUp, false, true, table.get()))
        << "without foreign keys nothing changed";
    EXPECT_TRUE(statements.isEmpty());
    EXPECT_TRUE(followUp.isEmpty());
}

TEST_F(Tables, MinimalCreateStatement)
{
    // An empty list and a null pointer mean different things to the writer: the empty one is a
    // valid answer and succeeds, the null one stands for data that could not be loaded and makes
    // the call return false.
    const QList<TAdmFieldDefPtr> none;
    const QList<TAdmIndexPtr> noIndexes;
    const QList<TAdmFieldDefPtr> columns = {column("ID", "NUMBER", 10), column("NAME", "VARCHAR2", 30)};
    // The second and third index share the primary key type, but only the third, whose constraint
    // symbol is empty, turns into the primary key clause. The plain index is left out as well, so
    // it takes all three to show the choice.
    const QList<TAdmIndexPtr> indexes = {
        index("IX_NAME", "", 0, {"NAME"}),
        index("UQ_NAME", "UQ_NAME", TAdmIndex::PrimaryKeyType, {"NAME"}),
        index("PK", "", TAdmIndex::PrimaryKeyType, {"ID", "NAME"}),
    };
    const auto stub = DEMStubObject::stubWithName("T", schema, server->sqlConnection());

    struct Row
    {
        const char *what;
        const DEMObject *object;
        const QList<TAdmFieldDefPtr> *columns;
        const QList<TAdmIndexPtr> *indexes;
        // The prefix comes from this argument and not from the object: the stub belongs to HR, yet
        // with a null name the text says just "T", and the table object likewise says just "EMP".
        QString schemaName;
        bool succeeded;
        const char *statement;
    } rows[] = {
        {"no columns, no key", stub.get(), &none, &noIndexes, "HR", true, "create table \"HR\".\"T\" ()"},
        {"columns not loadable", stub.get(), nullptr, &noIndexes, QString(), false, "create table \"T\" ()"},
        {"indexes not loadable", stub.get(), &columns, nullptr, QString(), false,
         "create table \"T\" (\"ID\" NUMBER(10,0) NOT NULL,\n\"NAME\" VARCHAR2(30) NOT NULL)"},
        {"columns and primary key", stub.get(), &columns, &indexes, "HR", true,
         "create table \"HR\".\"T\" (\"ID\" NUMBER(10,0) NOT NULL,\n\"NAME\" VARCHAR2(30) NOT NULL,\n"
         "primary key (\"ID\", \"NAME\"))"}, // the Oracle index renders its column list; ID and NAME are
                                             // reserved
        {"a table object names itself", table.get(), &none, &indexes, QString(), true,
         "create table \"EMP\" (primary key (\"ID\", \"NAME\"))"},
    };
    for (const Row &r : rows) {
        QString statement;
        EXPECT_EQ(D_GetTableCreateDefinition_Hide(r.object, &statement, r.columns, r.indexes, r.schemaName),
                  r.succeeded)
            << r.what;
        // The text is compared for the failing rows too: the writer still leaves what it could
        // build, such as the columns without a key when the indexes are missing.
        EXPECT_EQ(statement, QString::fromUtf8(r.statement)) << r.what << ": " << statement.toStdString();
    }
}

TEST_F(Tables, CreateScriptOfATableObject)
{
    // The writer is given a stub and creates the table object itself. The maker is the way to have
    // it create a ReadingTable, whose readers then supply the prepared keys.
    TAdmTable::SetInstanceMaker([](const std::shared_ptr<SQLContext> &context) -> TAdmTablePtr {
        return NewModelObject<ReadingTable>(context);
    });
    ReadingTable::keys = {foreignKey("FK_DEPT", "DEPT", "DEPT", 1), foreignKey("FK_BOSS", "BOSS", "EMP", 0)};
    const QList<TAdmFieldDefPtr> columns = {column("ID", "NUMBER", 10), column("DEPT", "NUMBER", 10),
                                            column("BOSS", "NUMBER", 10)};
    const QList<TAdmIndexPtr> noIndexes;
    const auto stub = DEMStubObject::stubWithName("EMP", schema, server->sqlConnection());
    // Left without its closing parenthesis so that one row can continue it with the key
    // constraints, while the others close it right after the columns.
    const QString columnsText = "CREATE TABLE \"HR\".\"EMP\" (   \"ID\" NUMBER(10,0) NOT NULL, \"DEPT\" "
                                "NUMBER(10,0) NOT NULL, \"BOSS\" NUMBER(10,0) NOT NULL";
    const QString create = columnsText + ")";
    const QString deptKey = "CONSTRAINT \"FK_DEPT\" FOREIGN KEY (\"DEPT\") REFERENCES \"DEPT\" (\"ID\") ON "
                            "DELETE CASCADE ENABLE";
    const QString bossKey =
        "CONSTRAINT \"FK_BOSS\" FOREIGN KEY (\"BOSS\") REFERENCES \"EMP\" (\"ID\") ENABLE";
    const QString keys = "ALTER TABLE \"HR\".\"EMP\" ADD " + deptKey + " ADD " + bossKey + "\n\n";

    struct Row
    {
        const char *what;
        // Decides whether the call gets a string for the keys. With a null pointer they become
        // constraints inside CREATE TABLE; with a string they go there as one ALTER TABLE and the
        // CREATE stays free of them.
        bool keysApart;
        QString failingTriggerQuery;
        bool succeeded;
        QString statements;
        QString foreignKeys;
    } rows[] = {
        {"keys in the script", false, QString(), true, columnsText + ",  " + deptKey + ", " + bossKey + ")",
         QString()},
        {"keys apart", true, QString(), true, create, keys},
        {"a failing reader", true, "SELECT TRIGGER_NAME FROM ALL_TRIGGERS", false, create, keys},
    };
    ScriptedReply failure;
    failure.errorNo = 942;
    failure.errorMessage = "ORA-00942: table or view does not exist";
    // The failure can be scripted once for all rows, because the statement is sent only when
    // triggerQuery is set, which is the case in the last row alone.
    connections.server->script("SELECT TRIGGER_NAME FROM ALL_TRIGGERS", failure);
    for (const Row &r : rows) {
        // Assigned for every row, since the field is static and a query left from an earlier row
        // would be sent again.
        ReadingTable::triggerQuery = r.failingTriggerQuery;
        QString statements, foreignKeys;
        // The schema argument is null here too, but unlike the minimal form this one still writes
        // "HR" in front of the table. In the last row the result is false although both texts are
        // complete, so a caller has to look at the return value and not at the text.
        EXPECT_EQ(D_GetTableCreateDefinition(stub.get(), &statements, &columns, &noIndexes, QString(),
                                             r.keysApart ? &foreignKeys : nullptr),
                  r.succeeded)
            << r.what;
        EXPECT_EQ(statements, r.statements) << r.what;
        EXPECT_EQ(foreignKeys, r.foreignKeys) << r.what;
    }
}

} // namespace
