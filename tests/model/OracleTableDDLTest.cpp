// The Oracle table DDL generator without a server: the CREATE TABLE statement of a new table with
// its follow-up statements, and the ordered ALTER script of an edited copy against the table as
// loaded, as golden files (tests/data/oracle-ddl/table-ddl-*.sql: "-- main" and the statements of
// the first list, "-- other" and those of the second, one statement a line).
#include "ModelFixtures.h"

#include "access/SQLConnectionBase.h"
#include "model/TAdmSchema.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmPhysicalAttributes.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "model/oracle/TAdmTrigger_oracle.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

using Table = std::shared_ptr<TAdmTable_oracle>;
using Edit = std::function<void(TAdmTable_oracle &)>;

// Makes a column as if it had been read from the server: its original key equals its name and its
// original nullability equals the current one. A test that wants a new column has to clear the
// original key and set the status itself.
TAdmFieldDefPtr column(const Table &t, const char *name, const char *type, int length, bool nullable)
{
    auto c = TAdmFieldDef::GetInstanceByContext(t->connection());
    c->setName(QString::fromLatin1(name));
    // Has to follow setName, as it copies the name just set. A later setName then leaves the
    // original key behind, and that difference is what makes a rename.
    c->setOriginalKey(c->name());
    c->setType(QString::fromLatin1(type));
    c->setLength(length, true);
    c->setAllowNull(nullable);
    c->setAllowNullOriginally(nullable);
    return c;
}

// Makes an enabled-by-default row trigger that fires before insert, with old name and old owner
// equal to the current ones, so it counts as already on the server. The table's name is read from
// t, which must have been named before.
std::shared_ptr<TAdmTrigger_oracle> trigger(const Table &t, const char *name)
{
    auto tr =
        std::static_pointer_cast<TAdmTrigger_oracle>(TAdmTrigger::GetInstanceByContext(t->connection()));
    tr->setName(QString::fromLatin1(name));
    tr->oldName = tr->name();
    tr->setOwner("S");
    tr->setOldOwner("S");
    tr->setTableOwner("S");
    tr->setTableName(t->name());
    tr->setBefore(true);
    tr->setInsertEvent(true);
    tr->setForEachStatement(false);
    tr->setStatement("BEGIN NULL; END;");
    return tr;
}

// Makes a foreign key of one column that refers to the column ID of the target. The cases use 0
// for onDelete where no delete rule is wanted. The old name equals the name, so the key counts as
// loaded.
TAdmForeignKeyDefPtr foreignKey(const Table &t, const char *name, const char *column, const char *schema,
                                const char *target, int32_t onDelete)
{
    auto k = NewModelObject<TAdmForeignKeyDef>(t->connection());
    k->setName(QString::fromLatin1(name));
    k->oldname = k->name();
    k->fieldNames = {QString::fromLatin1(column)};
    // The schema is a part of the path of its own, so the generator can tell the table's own
    // schema from another one.
    k->referTable = NonFlattenPath(QStringList{QString::fromLatin1(schema), QString::fromLatin1(target)});
    k->referenceFields = {QStringLiteral("ID")};
    k->deleteTrigger = onDelete;
    return k;
}

// S.T (A NUMBER(10) NOT NULL, B VARCHAR2(20), C NUMBER(5)) with the key PK_T on A, as loaded, on a
// server of the release; every generation flag on.
Table loadedTable(int version = 112040, const std::vector<int> &order = {0, 1, 2})
{
    // The release lives on the connection, so a test picks the server's version through it.
    auto connection = PlainConnection(3, version);
    auto t = std::static_pointer_cast<TAdmTable_oracle>(TAdmTable::GetInstanceByContext(connection));
    t->setupTmpTable("T", "S", connection);
    t->setNormalPhyAttrs(std::make_shared<TAdmPhysicalAttributes>());
    t->setOverflowPhyAttrs(std::make_shared<TAdmPhysicalAttributes>());
    // The columns are built in a fixed order and order only decides how they are added: {2, 0, 1}
    // gives C, A, B. The indexes are not checked and have to lie between 0 and 2.
    const TAdmFieldDefPtr columns[] = {column(t, "A", "NUMBER", 10, false),
                                       column(t, "B", "VARCHAR2", 20, true),
                                       column(t, "C", "NUMBER", 5, true)};
    for (int i : order)
        t->addField(columns[i]);
    auto key = NewModelObject<TAdmPrimaryKeyDef>(connection);
    key->setName("PK_T");
    // The old name matches the name, as for a key read from the server.
    key->oldname = "PK_T";
    key->addColumnName("A", 0);
    t->setPrimaryKeyDef(key);
    return t;
}

// Clones on the same connection. Edits go to the clone, and the base keeps the state as loaded.
Table copyOf(const Table &t)
{
    return std::static_pointer_cast<TAdmTable_oracle>(t->cloneTableWithConnection(t->connection()));
}

// Writes both lists under their headings. The headings stay even when the lists are empty, so a
// script without changes reads "-- main" and "-- other" with nothing between them.
QString script(TAdmTable_oracle &t, const TAdmTable *base)
{
    // The list starts with a leftover entry. PrepareAlterSQL has to clear it, or "stale" would
    // turn up in the text and no golden file would match.
    QStringList main{"stale"}, other;
    t.PrepareAlterSQL(&main, &other, base);
    QString text = QStringLiteral("-- main\n");
    for (const QString &s : main)
        text += s + QLatin1Char('\n');
    text += QStringLiteral("-- other\n");
    for (const QString &s : other)
        text += s + QLatin1Char('\n');
    return text;
}

// Finds a column by the name it was loaded with, even after a rename: one case below renames C to
// D and goes on asking for "C".
TAdmFieldDefPtr field(const TAdmTable_oracle &t, const char *loadedName)
{
    return t.FindField(QString::fromLatin1(loadedName));
}

// Shared by both tests that compare with golden files. NewTables applies edit alone, as there is
// no base to prepare; AlterScripts uses both.
struct Case
{
    const char *name;
    Edit loaded; // on the base and the copy alike
    Edit edit;   // on the copy only
    const char *file;
};

const Edit nothing = [](TAdmTable_oracle &) {};

TEST(OracleTableDDL, NewTables)
{
    // Adds something for each follow-up statement: comments on the table and a column, an index
    // and a trigger. The apostrophe in "Name's text" has to be doubled in the SQL literal.
    const Edit everything = [](TAdmTable_oracle &t) {
        t.setTableSpace("USERS");
        t.setComment("Staff");
        field(t, "B")->setComment("Name's text");
        auto index =
            std::static_pointer_cast<TAdmIndex_oracle>(TAdmIndex::GetInstanceByContext(t.connection()));
        index->type = 1;
        index->setName("IX_B");
        index->setOwner("S");
        index->columns = {QVariantMap{{"column", "B"}, {"order", "ASC"}}};
        t.addIndex(index);
        // The helper wants a shared pointer while an edit receives a reference, hence
        // shared_from_this(). It works because loadedTable() hands the table out in a shared_ptr.
        t.addTrigger(trigger(std::static_pointer_cast<TAdmTable_oracle>(t.shared_from_this()), "TR_T"));
    };
    const Case cases[] = {
        {"key, options, comments, index and trigger", nothing, everything, "table-ddl-create.sql"},
        {"without the schema name", nothing,
         [&](TAdmTable_oracle &t) {
             everything(t);
             // The options are taken as a copy, changed and set back, so one flag goes off and the
             // others keep their value.
             TableSQLGenerateOptions o = t.GenerateTableSQLOptions();
             o.includeSchemaName = false;
             t.SetGenerateTableSQLOptions(o);
         },
         "table-ddl-create-without-schema.sql"},
        {"foreign keys: a delete rule for the first only, the own schema bare without schema names", nothing,
         [](TAdmTable_oracle &t) {
             auto self = std::static_pointer_cast<TAdmTable_oracle>(t.shared_from_this());
             // S is the table's own schema and HR is another one. With schema names off the first
             // target can stand bare, while Q without HR would be looked up in the wrong schema.
             t.addForeignKey(foreignKey(self, "FK_B", "B", "S", "P", 1));
             t.addForeignKey(foreignKey(self, "FK_C", "C", "HR", "Q", 0));
             TableSQLGenerateOptions o = t.GenerateTableSQLOptions();
             o.includeSchemaName = false;
             t.SetGenerateTableSQLOptions(o);
         },
         "table-ddl-create-foreign-keys.sql"},
        {"foreign key of the own schema with schema names", nothing,
         [](TAdmTable_oracle &t) {
             // The same key to S.P as in the case above, this time with schema names left on.
             auto self = std::static_pointer_cast<TAdmTable_oracle>(t.shared_from_this());
             t.addForeignKey(foreignKey(self, "FK_B", "B", "S", "P", 0));
         },
         "table-ddl-create-foreign-key-schema.sql"},
        {"uniques and checks", nothing,
         [](TAdmTable_oracle &t) {
             auto unique = NewModelObject<TAdmConstraintDef>(t.connection());
             unique->type = TAdmConstraintDef::TypeUnique;
             unique->constraintSymbol = "UQ_BC";
             unique->fields = {QVariantMap{{"column", "B"}}, QVariantMap{{"column", "C"}}};
             t.addUnique(unique);
             // This second unique has neither name nor columns and goes through the generator next
             // to a complete one.
             auto empty = NewModelObject<TAdmConstraintDef>(t.connection());
             empty->type = TAdmConstraintDef::TypeUnique;
             t.addUnique(empty);
             auto check = NewModelObject<TAdmConstraintDef>(t.connection());
             check->type = TAdmConstraintDef::TypeCheck;
             // The check is disabled and has no name, so both the state and the missing name reach
             // the generator.
             check->checkExpression = "C > 0";
             check->enable = false;
             t.addCheck(check);
         },
         "table-ddl-create-constraints.sql"},
        {"disabled trigger before 11.0, on insert and update of two columns", nothing,
         [](TAdmTable_oracle &t) {
             auto self = std::static_pointer_cast<TAdmTable_oracle>(t.shared_from_this());
             auto tr = trigger(self, "TR_T");
             tr->setEnabled(false);
             tr->setUpdateEvent(true);
             tr->setUpdateOfColumnList({"B", "C"});
             // The new row is renamed to N. The WHEN clause uses that name without a colon, as
             // Oracle requires there.
             tr->setRefNew("N");
             tr->setWhenClause("N.C > 0");
             t.addTrigger(tr);
             // CREATE TRIGGER takes DISABLE only from Oracle 11 on. On the release set here a
             // trigger has to be disabled by a statement of its own.
             t.connection()->version = 102000;
         },
         "table-ddl-create-disabled-trigger-102.sql"},
        {"external: every column nullable, no keys, the loader driver unless told", nothing,
         [](TAdmTable_oracle &t) {
             // The table keeps its key on A and the NOT NULL of A from loadedTable(), and the case
             // sets no access driver, so all three points of its name are put to the test.
             t.setTableTypeID(2);
             t.setDefaultDirectoryName("D");
             t.setComment("not written");
         },
         "table-ddl-create-external.sql"},
        {"index-organized with overflow", nothing,
         [](TAdmTable_oracle &t) {
             // The type is set before the overflow, because turning a table index-organized resets
             // its overflow attributes.
             t.setTableTypeID(3);
             t.setOverflow(true);
             t.setOverflowTablespace("USERS");
         },
         "table-ddl-create-iot.sql"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case edits a table of its own, so nothing carries over from one to the next.
        const Table t = loadedTable();
        c.edit(*t);
        // Marked as new only after the edit; script() then gets no base and the result is a
        // CREATE.
        t->setNewTable(true);
        EXPECT_EQ(script(*t, nullptr).toStdString(), OracleDdlGolden(c.file).toStdString());
    }
    // A was loaded as NOT NULL. Once the script has been built it takes nulls in the model as
    // well, not just in the SQL text, so a caller sees its table changed.
    const Table external = loadedTable();
    external->setTableTypeID(2);
    external->setNewTable(true);
    QStringList main, other;
    external->PrepareAlterSQL(&main, &other, nullptr);
    EXPECT_TRUE(external->FindField("A")->isAllowNull()) << "an external table's columns take nulls";

    // A temporary table, type 4, is refused with false. main is reused from the external table
    // above, so finding it empty also shows that the list is cleared when nothing is written.
    const Table bare = loadedTable();
    bare->setNewTable(true);
    bare->setTableTypeID(4);
    EXPECT_FALSE(bare->PrepareAlterSQL(&main, &other, nullptr)) << "a temporary table gets no CREATE";
    EXPECT_TRUE(main.isEmpty());
}

TEST(OracleTableDDL, AlterScripts)
{
    // As a loaded state this runs on the base before it is cloned, so the base and the copy both
    // have the trigger and only the edit sets them apart.
    const Edit withTrigger = [](TAdmTable_oracle &t) {
        t.addTrigger(trigger(std::static_pointer_cast<TAdmTable_oracle>(t.shared_from_this()), "TR_T"));
    };
    // The key starts without a delete rule, so that the edit can change just the rule.
    const Edit withForeignKey = [](TAdmTable_oracle &t) {
        t.addForeignKey(foreignKey(std::static_pointer_cast<TAdmTable_oracle>(t.shared_from_this()), "FK_B",
                                   "B", "S", "P", 0));
    };
    const Case cases[] = {
        {"unchanged", nothing, nothing, "table-ddl-alter-unchanged.sql"},
        {"B dropped, C renamed to D, E added", nothing,
         [](TAdmTable_oracle &t) {
             // Three kinds of change meet in one script. The drop and the new column are marked by
             // their status, the rename by the new name alone.
             field(t, "B")->setChangeStatus(ChangeStatusDropped);
             field(t, "C")->setName("D");
             auto e = column(std::static_pointer_cast<TAdmTable_oracle>(t.shared_from_this()), "E", "DATE", 0,
                             true);
             // column() has set the original key to "E", as for a loaded column. It is cleared
             // here because E is not on the server yet.
             e->setOriginalKey(QString());
             e->setChangeStatus(ChangeStatusNew);
             t.addField(e);
         },
         "table-ddl-alter-columns.sql"},
        {"the type of one column", nothing,
         [](TAdmTable_oracle &t) {
             // Only the length changes, from 20 to 40, while name, type and nullability stay.
             field(t, "B")->setLength(40, true);
             field(t, "B")->setChangeStatus(ChangeStatusChanged);
         },
         "table-ddl-alter-modify.sql"},
        {"renamed and changed: MODIFY names the new name", nothing,
         [](TAdmTable_oracle &t) {
             // The rename comes first, and the calls after it still find the column as "C". The
             // type goes from NUMBER to VARCHAR2 in the same edit.
             field(t, "C")->setName("D");
             field(t, "C")->setType("VARCHAR2");
             field(t, "C")->setLength(10, true);
             field(t, "C")->setChangeStatus(ChangeStatusChanged);
         },
         "table-ddl-alter-rename-modify.sql"},
        {"key on another column keeps its name", nothing,
         [](TAdmTable_oracle &t) { t.primaryKeyDef()->setColumnName("C", 0); },
         "table-ddl-alter-primary-key.sql"},
        {"foreign key changed", withForeignKey,
         [](TAdmTable_oracle &t) { t.GetForeignKeyDefs().first()->deleteTrigger = 2; },
         "table-ddl-alter-foreign-key.sql"},
        {"trigger disabled", withTrigger,
         [](TAdmTable_oracle &t) {
             // Only the state changes and the body stays, in contrast to the next case, where the
             // body differs and the trigger stays enabled.
             std::static_pointer_cast<TAdmTrigger_oracle>(t.GetTriggerDefs().first())->setEnabled(false);
         },
         "table-ddl-alter-trigger-disabled.sql"},
        {"trigger body changed", withTrigger,
         [](TAdmTable_oracle &t) {
             std::static_pointer_cast<TAdmTrigger_oracle>(t.GetTriggerDefs().first())
                 ->setStatement("BEGIN :NEW.B := 'x'; END;");
         },
         "table-ddl-alter-trigger-body.sql"},
        {"table comment removed", [](TAdmTable_oracle &t) { t.setComment("Staff"); },
         [](TAdmTable_oracle &t) { t.setComment(""); }, "table-ddl-alter-comment-removed.sql"},
        {"degree 1 to 0", [](TAdmTable_oracle &t) { t.setDegree(1); },
         [](TAdmTable_oracle &t) { t.setDegree(0); }, "table-ddl-alter-noparallel.sql"},
        {"every flag off", withTrigger,
         [](TAdmTable_oracle &t) {
             // Default-built options have every flag off. The edits that follow touch a drop, a
             // rename, comments, the key, the degree and a trigger, so a flag that was not heeded
             // would show up as a statement.
             t.SetGenerateTableSQLOptions(TableSQLGenerateOptions());
             field(t, "B")->setChangeStatus(ChangeStatusDropped);
             field(t, "C")->setName("D");
             field(t, "A")->setComment("key");
             t.primaryKeyDef()->setColumnName("C", 0);
             t.setDegree(4);
             t.setComment("gone");
             std::static_pointer_cast<TAdmTrigger_oracle>(t.GetTriggerDefs().first())->setEnabled(false);
         },
         "table-ddl-alter-flags-off.sql"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Table base = loadedTable();
        // The loaded state has to be in place before the copy is made. Applied afterwards, it
        // would look like an edit.
        c.loaded(*base);
        const Table edited = copyOf(base);
        c.edit(*edited);
        EXPECT_EQ(script(*edited, base.get()).toStdString(), OracleDdlGolden(c.file).toStdString());
    }
    // The second table has the same columns in the order C, A, B. Position alone is no change, so
    // the result is false and both lists stay empty.
    const Table base = loadedTable();
    const Table moved = loadedTable(112040, {2, 0, 1});
    QStringList main, other;
    EXPECT_FALSE(moved->PrepareAlterSQL(&main, &other, base.get())) << "moving a column gives no statement";
    EXPECT_TRUE(main.isEmpty() && other.isEmpty());
}

} // namespace

namespace {

// A temporary or clustered table is given its index, trigger and comment statements alone: what an
// ordinary table would get beyond those is named, so that no edit is dropped without a word.
TEST(OracleTableDDL, WhatATemporaryOrClusteredTableIsNotGiven)
{
    // Adds E as a column unknown to the server: its original key is cleared and its status is new.
    const Edit columnAdded = [](TAdmTable_oracle &t) {
        auto e =
            column(std::static_pointer_cast<TAdmTable_oracle>(t.shared_from_this()), "E", "DATE", 0, true);
        e->setOriginalKey(QString());
        e->setChangeStatus(ChangeStatusNew);
        t.addField(e);
    };
    const Edit commented = [](TAdmTable_oracle &t) { t.setComment("Scratch"); };
    const Edit triggerAdded = [](TAdmTable_oracle &t) {
        auto tr = trigger(std::static_pointer_cast<TAdmTable_oracle>(t.shared_from_this()), "TR_T");
        // Without an old name the trigger counts as new, so the script has to create it.
        tr->oldName.clear();
        t.addTrigger(tr);
    };
    // notGiven holds the statements an ordinary table would get for the edit but this type does
    // not. An empty list means that the edit is sent in full.
    struct KindCase
    {
        int type;
        const char *what;
        Edit edit;
        QStringList notGiven;
    };
    // The text is compared exactly, including the three spaces before ADD and the one at the end.
    const QStringList added{"ALTER TABLE \"S\".\"T\"   ADD \"E\" DATE "};
    const KindCase cases[] = {
        {4, "a column added", columnAdded, added},
        {5, "a column added", columnAdded, added},
        {4,
         "the key moved to another column",
         [](TAdmTable_oracle &t) { t.primaryKeyDef()->setColumnName("C", 0); },
         {"ALTER TABLE \"S\".\"T\" DROP PRIMARY KEY",
          "ALTER TABLE \"S\".\"T\" ADD CONSTRAINT \"PK_T\" PRIMARY KEY(\"C\")"}},
        {5,
         "the degree",
         [](TAdmTable_oracle &t) { t.setDegree(4); },
         {"ALTER TABLE \"S\".\"T\"  PARALLEL 4"}},
        {4, "the comment", commented, {}},
        {5, "the comment", commented, {}},
        {4, "a trigger added", triggerAdded, {}},
        {1, "a column added", columnAdded, {}},
        {2, "a column added", columnAdded, {}},
        {3, "a column added", columnAdded, {}},
    };
    for (const KindCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + ": " + c.what);
        const Table base = loadedTable();
        // The type is set on the base before cloning, so both tables have it and it does not count
        // as an edit.
        base->setTableTypeID(c.type);
        const Table edited = copyOf(base);
        c.edit(*edited);
        // The script is built once before and once after AlterSQLItsKindCannotSend. That call
        // reports what an ordinary table would get, and neither the table's type nor its own
        // script may differ afterwards.
        const QString before = script(*edited, base.get());
        EXPECT_EQ(edited->AlterSQLItsKindCannotSend(base.get()).join("\n").toStdString(),
                  c.notGiven.join("\n").toStdString());
        EXPECT_EQ(edited->tableTypeID(), c.type) << "the kind is left as it was";
        EXPECT_EQ(script(*edited, base.get()), before) << "what is sent is left as it was";
    }
    // Saved as a new table, such a table is given no CREATE at all.
    const Table copy = loadedTable();
    copy->setTableTypeID(4);
    copy->setNewTable(true);
    const QStringList notGiven = copy->AlterSQLItsKindCannotSend(nullptr);
    // Stops the test on an empty list, because first() below needs an entry.
    ASSERT_FALSE(notGiven.isEmpty());
    EXPECT_TRUE(notGiven.first().startsWith("CREATE TABLE \"S\".\"T\" ( ")) << notGiven.first().toStdString();
}

} // namespace
