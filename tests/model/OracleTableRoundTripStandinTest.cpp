// The table DDL generator against the stand-in: a designed table's CREATE script runs and the
// table reads back as designed, an unedited copy of what was read gives no statement, and an
// edited copy's ALTER script runs and reads back as edited.
#include "ModelFixtures.h"
#include "OracleStandinFixture.h"

#include "model/TAdmConstraintDef.h"
#include "model/TAdmForeignKeyDef.h"
#include "model/TAdmPrimaryKeyDef.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmLocation.h"
#include "model/oracle/TAdmPhysicalAttributes.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "model/oracle/TAdmTrigger_oracle.h"

namespace {

using Table = std::shared_ptr<TAdmTable_oracle>;

class OracleTableRoundTrip : public OracleServerOnStandin
{
protected:
    // Has to come first in each round of a test. P is the parent table that FK_C in design refers
    // to, so it must exist before that script runs. The first test leaves P and T behind, so the
    // next round relies on open giving a server without them.
    bool connect(const char *banner)
    {
        server = open(banner);
        if (!server || !server->Activate())
            return false;
        return run({"CREATE TABLE P (ID NUMBER(8) PRIMARY KEY)"});
    }
    // A borrowed pointer: the next connect replaces server, so it should not be kept from one
    // banner to the next.
    SQLConnectionBase *connection() const { return server->sqlConnection().get(); }
    // Runs every statement; false (with a failure naming it) at the first error.
    bool run(const QStringList &statements)
    {
        // Statements that ran before the failing one stay in effect. An empty list gives true, so
        // a caller that expects a script has to check for that itself.
        for (const QString &statement : statements) {
            connection()->queryString(statement);
            // The error text alone decides: a statement that leaves it empty counts as done.
            if (!connection()->getLastErrorMessage().isEmpty()) {
                ADD_FAILURE() << statement.toStdString() << "\n"
                              << connection()->getLastErrorMessage().toStdString();
                return false;
            }
        }
        return true;
    }
    // SCOTT's table as the readers read it now.
    Table readBack(const char *name)
    {
        // The schema is looked up again on each call, so the shared schema field may point to
        // another object afterwards.
        server->GetSchemas(true);
        schema = std::dynamic_pointer_cast<TAdmSchema_oracle>(server->FindDatabase("SCOTT"));
        // The cast gives null both for a schema that was not found and for one of another type, so
        // the first test covers both before the pointer is used.
        if (!schema || !schema->Activate() || !schema->RealGetTables(false, true))
            return nullptr;
        auto t = std::dynamic_pointer_cast<TAdmTable_oracle>(schema->FindTable(name));
        if (!t)
            return nullptr;
        // Each part of the table is loaded by its own call, and a part left out here would be
        // missing from the comparison. External and index-organized settings are not among them:
        // tests that compare those call GetExternalTable or GetIndexOrganizedTable on the result.
        t->GetFieldsInfo();
        t->GetIndexesInfoWithUpdatePrimaryKeyInfo(true);
        t->GetForeignKeysInfo();
        t->GetTriggersInfo();
        t->GetTableCommentInfo();
        return t;
    }
    // Length and decimals are passed for types that take none as well: E is made with DATE, 0, 0
    // and reads back as plain "E DATE".
    TAdmFieldDefPtr newColumn(const char *name, const char *type, int length, int decimals, bool nullable)
    {
        auto c = TAdmFieldDef::GetInstanceByContext(server->sqlConnection());
        c->setName(QString::fromLatin1(name));
        c->setType(QString::fromLatin1(type));
        c->setLength(length, true);
        c->setDecimals(decimals, true);
        c->setAllowNull(nullable);
        // Marks the column as an addition, which matters when it joins a clone of a loaded table,
        // as E does, and not only a new table.
        c->setChangeStatus(ChangeStatusNew);
        return c;
    }
    // A new table of SCOTT without columns.
    Table newTable(const char *name)
    {
        server->GetSchemas(true);
        schema = std::dynamic_pointer_cast<TAdmSchema_oracle>(server->FindDatabase("SCOTT"));
        if (!schema)
            return nullptr;
        // The cast is unchecked: it holds only because the connection is an Oracle one, for which
        // the factory makes an Oracle table.
        auto t = std::static_pointer_cast<TAdmTable_oracle>(
            TAdmTable::GetInstanceByContext(server->sqlConnection()));
        t->setName(QString::fromLatin1(name));
        t->setHolder(schema);
        t->setConnection(server->sqlConnection());
        t->setNewTable(true);
        // The main segment and the overflow segment get an object each, so that a change to one
        // does not show up in the other.
        t->setNormalPhyAttrs(std::make_shared<TAdmPhysicalAttributes>());
        t->setOverflowPhyAttrs(std::make_shared<TAdmPhysicalAttributes>());
        return t;
    }
    // Its script, run; false (with a failure) when nothing was written or a statement failed.
    bool create(const TAdmTable_oracle &t)
    {
        QStringList main, other;
        // PrepareAlterSQL is not const, hence the cast; the callers' tables are not const objects
        // themselves. With no loaded table to compare with, exactly one main statement is
        // expected, the CREATE TABLE.
        if (!const_cast<TAdmTable_oracle &>(t).PrepareAlterSQL(&main, &other, nullptr) || main.size() != 1) {
            ADD_FAILURE() << "no CREATE TABLE for " << t.name().toStdString();
            return false;
        }
        // The main statement goes first, because the others work on the table it creates.
        return run(main + other);
    }
    // The ALTER script of an edited copy against the table as loaded (empty when nothing changed).
    static QStringList alterScript(const Table &edited, const Table &loaded)
    {
        QStringList main, other;
        // The returned flag is not needed here: a caller sees from the empty list that nothing
        // changed.
        edited->PrepareAlterSQL(&main, &other, loaded.get());
        return main + other;
    }
    // T (A NUMBER(10) NOT NULL key "PK_T", B VARCHAR2(20) unique, C NUMBER(5) checked and
    // referencing P, indexed with prefix compression and a degree) with comments and options, and a
    // disabled check on A, new in SCOTT.
    Table design()
    {
        const Table t = newTable("T");
        if (!t)
            return nullptr;
        t->setTableSpace("USERS");
        t->setDegree(2);
        // Degree, row movement and comment are set to values that the first test checks one by one
        // after reading back, since columnsOf and constraintsOf do not show them.
        t->setRowMovement(true);
        t->setComment("Staff's table");
        t->addField(newColumn("A", "NUMBER", 10, 0, false));
        t->addField(newColumn("B", "VARCHAR2", 20, 0, true));
        t->addField(newColumn("C", "NUMBER", 5, 0, true));
        // Fields keep the order they were added in, so position 1 is B. Its comment reads back at
        // the end of the column's line as " -- Name".
        t->GetFieldDefs()[1]->setComment("Name");
        auto key = NewModelObject<TAdmPrimaryKeyDef>(server->sqlConnection());
        key->setName("PK_T");
        key->addColumnName("A", 0);
        t->setPrimaryKeyDef(key);
        auto fk = NewModelObject<TAdmForeignKeyDef>(server->sqlConnection());
        fk->setName("FK_C");
        fk->fieldNames = {"C"};
        // Owner and table stay separate parts of a path here; constraintsOf joins them with a dot
        // to SCOTT.P.
        fk->referTable = NonFlattenPath(QStringList{"SCOTT", "P"});
        fk->referenceFields = {"ID"};
        fk->deleteTrigger = 1;
        t->addForeignKey(fk);
        auto unique = NewModelObject<TAdmConstraintDef>(server->sqlConnection());
        unique->type = TAdmConstraintDef::TypeUnique;
        unique->constraintSymbol = "UQ_B";
        // A unique constraint holds its columns as maps with a "column" entry, unlike the foreign
        // key above, which holds plain names.
        unique->fields = {QVariantMap{{"column", "B"}}};
        t->addUnique(unique);
        auto check = NewModelObject<TAdmConstraintDef>(server->sqlConnection());
        check->type = TAdmConstraintDef::TypeCheck;
        check->constraintSymbol = "CK_C";
        check->checkExpression = "C > 0";
        t->addCheck(check);
        auto off = NewModelObject<TAdmConstraintDef>(server->sqlConnection());
        off->type = TAdmConstraintDef::TypeCheck;
        off->constraintSymbol = "CK_A";
        off->checkExpression = "A < 1000";
        // CK_C and FK_C leave this flag alone and read back as enabled, so CK_A is the one
        // constraint that shows " DISABLED".
        off->enable = false;
        t->addCheck(off);
        auto index = std::static_pointer_cast<TAdmIndex_oracle>(
            TAdmIndex::GetInstanceByContext(server->sqlConnection()));
        index->type = 1;
        index->setName("IX_C");
        index->setOwner("SCOTT");
        // The order is part of the entry and reads back with the column, as "C ASC".
        index->columns = {QVariantMap{{"column", "C"}, {"order", "ASC"}}};
        index->setCompress(1);
        index->setDegree(2);
        t->addIndex(index);
        auto trigger = std::static_pointer_cast<TAdmTrigger_oracle>(
            TAdmTrigger::GetInstanceByContext(server->sqlConnection()));
        trigger->setName("TR_T");
        trigger->setOwner("SCOTT");
        trigger->setBefore(true);
        trigger->setInsertEvent(true);
        trigger->setUpdateEvent(true);
        trigger->setUpdateOfColumnList({"A"});
        // False makes this a row trigger, which constraintsOf writes as ROW.
        trigger->setForEachStatement(false);
        trigger->setStatement("BEGIN NULL; END;");
        trigger->status = ChangeStatusNew;
        t->addTrigger(trigger);
        return t;
    }
    std::shared_ptr<TAdmServer_oracle> server;
    std::shared_ptr<TAdmSchema_oracle> schema;
};

// One line a column, then one a constraint, index or trigger, in name order.
std::string columnsOf(const TAdmTable_oracle &t)
{
    // The lines stay in table order and are not sorted, so a column that comes back in the wrong
    // place fails the comparison too.
    QStringList columns;
    for (const TAdmFieldDefPtr &c : t.GetFieldDefs())
        columns << c->name() + QLatin1Char(' ') + c->getFieldDefinition(false, nullptr, false) +
                       (c->comment().isEmpty() ? QString() : QStringLiteral(" -- ") + c->comment());
    return columns.join('\n').toStdString();
}

std::string constraintsOf(const TAdmTable_oracle &t)
{
    QStringList constraints;
    // Only a disabled constraint gets a suffix; an enabled one ends without a word.
    const auto state = [](bool enabled) { return enabled ? QString() : QStringLiteral(" DISABLED"); };
    // A table without a primary key simply gives no PRIMARY line.
    if (const TAdmPrimaryKeyDefPtr key = t.primaryKeyDef()) {
        QStringList columns;
        for (qsizetype i = 0; i < key->numberOfColumns(); ++i)
            columns << key->columnNameAtIndex(i);
        constraints << QStringLiteral("PRIMARY %1 (%2)").arg(key->name(), columns.join(','));
    }
    // The arg overload that takes several values accepts strings only. It fills %1 to %4, and the
    // number follows in a call of its own for %5.
    for (const TAdmForeignKeyDefPtr &k : t.GetForeignKeyDefs())
        constraints << QStringLiteral("FOREIGN %1 (%2) %3 (%4) %5")
                               .arg(k->name(), k->fieldNames.join(','),
                                    k->referTable.fullPathUnderSeparator("."), k->referenceFields.join(','))
                               .arg(k->deleteTrigger) +
                           state(k->enable);
    for (const TAdmConstraintDefPtr &u : t.GetUniqueDefs())
        constraints << QStringLiteral("UNIQUE %1 (%2)").arg(u->constraintSymbol, u->getListFromColumns()) +
                           state(u->enable);
    // The filter goes by the end of the text, not by the name, so a designed check that ends in IS
    // NOT NULL would be left out as well. Such a check could not be tested through this function.
    for (const TAdmConstraintDefPtr &c : t.GetCheckDefs()) {
        // The server names a NOT NULL check itself.
        if (!c->checkExpression.endsWith(QLatin1String("IS NOT NULL")))
            constraints << QStringLiteral("CHECK %1 (%2)").arg(c->constraintSymbol, c->checkExpression) +
                               state(c->enable);
    }
    for (const TAdmIndexPtr &i : t.GetIndexDefs()) {
        auto index = std::dynamic_pointer_cast<TAdmIndex_oracle>(i);
        // An entry that is no Oracle index, or has a type IsIndexTypeSupport refuses, gives no
        // line.
        if (index && TAdmIndex_oracle::IsIndexTypeSupport(index->type))
            constraints << QStringLiteral("INDEX %1 (%2)").arg(index->name(), index->getListFromColumns());
    }
    for (const TAdmTriggerPtr &entry : t.GetTriggerDefs()) {
        auto tr = std::static_pointer_cast<TAdmTrigger_oracle>(entry);
        // The event words bring their own leading blank, so an event that is off leaves no gap:
        // BEFORE, " INSERT" and " UPDATE" join to "BEFORE INSERT UPDATE". The body is appended
        // after arg has run, so a percent sign in it is not taken for a place marker.
        constraints << QStringLiteral("TRIGGER %1 %2%3%4 OF %5 %6 %7")
                               .arg(tr->name(), tr->before() ? "BEFORE" : "AFTER",
                                    tr->insertEvent() ? " INSERT" : "", tr->updateEvent() ? " UPDATE" : "",
                                    tr->updateOfColumnList().join(','),
                                    tr->forEachStatement() ? "STATEMENT" : "ROW",
                                    tr->enabled() ? "ENABLED" : "DISABLED") +
                           QStringLiteral(": ") + tr->statement();
    }
    // Sorting makes the result independent of the order in which the readers deliver things. The
    // leading word groups the lines: CHECK, FOREIGN, INDEX, PRIMARY, TRIGGER, UNIQUE, and by name
    // within each.
    constraints.sort();
    return constraints.join('\n').toStdString();
}

TEST_F(OracleTableRoundTrip, CreatedAlteredAndReadBack)
{
    for (const char *banner : {kBanner102, kBanner112}) {
        SCOPED_TRACE(banner);
        ASSERT_TRUE(connect(banner));
        const Table designed = design();
        ASSERT_TRUE(designed);
        QStringList main, other;
        ASSERT_TRUE(designed->PrepareAlterSQL(&main, &other, nullptr));
        ASSERT_EQ(main.size(), 1);
        // Kept until the end of the round, where the same script has to build the table a second
        // time.
        const QStringList created = main + other;
        ASSERT_TRUE(run(created));

        const Table loaded = readBack("T");
        ASSERT_TRUE(loaded);
        // The server's spelling differs from the design: NUMBER with length 10 and no decimals
        // comes back as NUMBER(10,0), and VARCHAR2 of 20 as 20 BYTE.
        EXPECT_EQ(columnsOf(*loaded), "A NUMBER(10,0) NOT NULL\nB VARCHAR2(20 BYTE) -- Name\nC NUMBER(5,0)");
        const std::string designedConstraints =
            "CHECK CK_A (A < 1000) DISABLED\nCHECK CK_C (C > 0)\nFOREIGN FK_C (C) SCOTT.P (ID) 1\nINDEX IX_C (C ASC)\n"
            "PRIMARY PK_T (A)\nTRIGGER TR_T BEFORE INSERT UPDATE OF A ROW ENABLED: "
            "BEGIN NULL; END;\nUNIQUE UQ_B (\"B\")";
        EXPECT_EQ(constraintsOf(*loaded), designedConstraints);
        EXPECT_EQ(loaded->comment(), "Staff's table");
        EXPECT_EQ(loaded->tableSpace(), "USERS");
        EXPECT_EQ(loaded->degree(), 2);
        EXPECT_TRUE(loaded->rowMovement());
        const auto ix = std::dynamic_pointer_cast<TAdmIndex_oracle>(loaded->FindIndex("IX_C"));
        ASSERT_TRUE(ix);
        EXPECT_EQ(ix->compress(), 1);
        EXPECT_EQ(ix->degree(), 2);

        const Table unedited = std::static_pointer_cast<TAdmTable_oracle>(
            loaded->cloneTableWithConnection(server->sqlConnection()));
        // Both lists still hold the CREATE script. They are emptied so that a failure prints just
        // what this comparison wrote.
        main.clear();
        other.clear();
        EXPECT_FALSE(unedited->PrepareAlterSQL(&main, &other, loaded.get()))
            << (main + other).join("\n").toStdString();

        // Drop B, rename C to D with another type (not null), add E, key on A and D, no table comment, no
        // parallel degree, the trigger disabled; the key and check on C follow it to D, the index
        // follows the renamed column by itself.
        const Table edited = std::static_pointer_cast<TAdmTable_oracle>(
            loaded->cloneTableWithConnection(server->sqlConnection()));
        // The column is marked, not taken out of the list, so the generator can still see what to
        // drop. UQ_B is not touched in the copy, yet it is gone from the expected text below: it
        // goes with its only column.
        edited->FindField("B")->setChangeStatus(ChangeStatusDropped);
        // The pointer leads into the clone, so loaded keeps its C as the state to compare with. It
        // is fetched before the renaming, under the old name.
        const TAdmFieldDefPtr d = edited->FindField("C");
        d->setName("D");
        d->setLength(8, true);
        // T has no rows at this point, so no empty value stands in the way of NOT NULL.
        d->setAllowNull(false);
        d->setChangeStatus(ChangeStatusChanged);
        edited->addField(newColumn("E", "DATE", 0, 0, true));
        auto uniqueE = NewModelObject<TAdmConstraintDef>(server->sqlConnection());
        uniqueE->type = TAdmConstraintDef::TypeUnique;
        uniqueE->constraintSymbol = "UQ_E";
        uniqueE->fields = {QVariantMap{{"column", "E"}}};
        uniqueE->enable = false;
        uniqueE->status = ChangeStatusNew;
        edited->addUnique(uniqueE);
        // Added behind A and under the new name, which gives PRIMARY PK_T (A,D).
        edited->primaryKeyDef()->addColumnName("D", 0);
        // The foreign key and the check hold the column name as text of their own, so renaming the
        // field does not reach them.
        edited->FindForeignKey("FK_C")->fieldNames = {"D"};
        edited->FindCheck("CK_C")->checkExpression = "D > 0";
        std::static_pointer_cast<TAdmTrigger_oracle>(edited->FindTrigger("TR_T"))->setEnabled(false);
        edited->setComment("");
        edited->setDegree(0);
        main.clear();
        other.clear();
        ASSERT_TRUE(edited->PrepareAlterSQL(&main, &other, loaded.get()));
        // Changes to an existing table all go to the second list here; a statement in the first
        // would mean that the table is created anew.
        EXPECT_TRUE(main.isEmpty());
        ASSERT_TRUE(run(other));

        const Table altered = readBack("T");
        ASSERT_TRUE(altered);
        // B is gone, D stands in the place of C with length 8 instead of 5, and E comes last.
        EXPECT_EQ(columnsOf(*altered), "A NUMBER(10,0) NOT NULL\nD NUMBER(8,0) NOT NULL\nE DATE");
        EXPECT_EQ(
            constraintsOf(*altered),
            "CHECK CK_A (A < 1000) DISABLED\nCHECK CK_C (D > 0)\nFOREIGN FK_C (D) SCOTT.P (ID) 1\n"
            "INDEX IX_C (\"D\" ASC)\nPRIMARY PK_T (A,D)\nTRIGGER TR_T BEFORE INSERT UPDATE OF A ROW DISABLED: "
            "BEGIN NULL; END;\nUNIQUE UQ_E (\"E\") DISABLED");
        SQLConnectionBase *c = connection();
        // The enabled foreign key wants its parent row.
        ASSERT_TRUE(run({"INSERT INTO P (ID) VALUES (1)"}));
        // Both rows break CK_A, since 5000 and 5001 are not below 1000, and they share one date,
        // which would break UQ_E. The enabled constraints are met: D is 1, so D > 0 holds and the
        // parent exists, and the key pairs (5000,1) and (5001,1) differ.
        for (const char *row :
             {"INSERT INTO T (A, D, E) VALUES (5000, 1, TO_DATE('2026-01-01', 'YYYY-MM-DD'))",
              "INSERT INTO T (A, D, E) VALUES (5001, 1, TO_DATE('2026-01-01', 'YYYY-MM-DD'))"}) {
            c->queryString(row);
            EXPECT_EQ(c->getLastErrorMessage(), "") << row << ": a disabled constraint holds nothing back";
        }
        // Child rows go before the parent row they refer to.
        ASSERT_TRUE(run({"DELETE FROM T", "DELETE FROM P"}));
        EXPECT_EQ(altered->comment(), "");
        // The copy was given degree 0, and the server reports a table without parallelism as 1.
        EXPECT_EQ(altered->degree(), 1) << "NOPARALLEL";

        // Dropped, the table takes its trigger along: the designed script makes it again.
        ASSERT_TRUE(run({"DROP TABLE T"}));
        // P is still there for the foreign key, so the script kept from the start of the round
        // runs unchanged.
        ASSERT_TRUE(run(created));
        const Table again = readBack("T");
        ASSERT_TRUE(again);
        EXPECT_EQ(constraintsOf(*again), designedConstraints);
    }
}

// An external table's settings and locations as the model holds them.
std::string externalOf(const TAdmTable_oracle &t)
{
    QStringList locations;
    for (const QVariant &entry : t.locationList()) {
        // Each entry has to hold exactly this shared pointer type; a variant with anything else
        // gives a null pointer, which the next line would use.
        const auto location = entry.value<std::shared_ptr<TAdmLocation>>();
        locations << location->directory() + QLatin1Char(':') + location->locationSpec();
    }
    // The access parameters contain blanks, so brackets mark where they begin and end among the
    // other parts.
    return QStringList{t.accessDriverType(), t.defaultDirectoryName(), t.rejectLimit(),
                       QLatin1Char('[') + t.accessParameters() + QLatin1Char(']'), locations.join(',')}
        .join(' ')
        .toStdString();
}

std::shared_ptr<TAdmLocation> location(const char *directory, const char *file)
{
    // Each call makes an object of its own, so no two location lists share an entry.
    auto l = std::make_shared<TAdmLocation>();
    l->setDirectory(QString::fromLatin1(directory));
    l->setLocationSpec(QString::fromLatin1(file));
    return l;
}

// An external table and an index-organized one with an overflow segment and a mapping table: each
// designed script runs, reads back as designed, an unedited copy gives nothing and an edit runs and
// reads back. The rows of an external table are in files the stand-in does not read.
TEST_F(OracleTableRoundTrip, ExternalAndIndexOrganizedTablesReadBack)
{
    for (const char *banner : {kBanner102, kBanner112}) {
        SCOPED_TRACE(banner);
        ASSERT_TRUE(connect(banner));
        const Table x = newTable("X");
        ASSERT_TRUE(x);
        // This value gives an external table, and 3 further down an index-organized one; both are
        // checked again after reading back.
        x->setTableTypeID(2);
        x->addField(newColumn("A", "NUMBER", 10, 0, false));
        x->addField(newColumn("B", "VARCHAR2", 20, 0, true));
        x->setAccessDriverType("ORACLE_LOADER");
        // Lower case and a blank make this a name that works only when quoted. The file b's.csv
        // below does the same for text literals, where the apostrophe has to be doubled.
        x->setDefaultDirectoryName("Data Dir");
        x->setAccessParameters("RECORDS DELIMITED BY NEWLINE FIELDS TERMINATED BY ','");
        x->setLocationList({QVariant::fromValue(location("Data Dir", "a.csv")),
                            QVariant::fromValue(location("LOGS", "b's.csv"))});
        x->setRejectLimit("UNLIMITED");
        ASSERT_TRUE(create(*x));
        Table loaded = readBack("X");
        ASSERT_TRUE(loaded);
        // readBack does not load these settings, so without this call externalOf would have
        // nothing from the server to show.
        loaded->GetExternalTable();
        EXPECT_EQ(loaded->tableTypeID(), 2);
        EXPECT_EQ(columnsOf(*loaded), "A NUMBER(10,0)\nB VARCHAR2(20 BYTE)")
            << "external columns are nullable";
        EXPECT_EQ(externalOf(*loaded),
                  "ORACLE_LOADER Data Dir UNLIMITED [RECORDS DELIMITED BY NEWLINE FIELDS "
                  "TERMINATED BY ','] Data Dir:a.csv,LOGS:b's.csv");
        Table copy = std::static_pointer_cast<TAdmTable_oracle>(
            loaded->cloneTableWithConnection(server->sqlConnection()));
        // Compared as text and not with isEmpty, so that a failure prints the statements nobody
        // asked for.
        EXPECT_EQ(alterScript(copy, loaded).join('\n').toStdString(), "");
        // An empty limit is not the same as leaving it alone: UNLIMITED reads back as 0 after the
        // edit.
        copy->setRejectLimit("");
        copy->setLocationList({QVariant::fromValue(location("Data Dir", "c.csv"))});
        const QStringList edit = alterScript(copy, loaded);
        // run accepts an empty list, so a missing script has to be caught here.
        ASSERT_FALSE(edit.isEmpty());
        ASSERT_TRUE(run(edit));
        loaded = readBack("X");
        ASSERT_TRUE(loaded);
        loaded->GetExternalTable();
        EXPECT_EQ(externalOf(*loaded), "ORACLE_LOADER Data Dir 0 [RECORDS DELIMITED BY NEWLINE FIELDS "
                                       "TERMINATED BY ','] Data Dir:c.csv");
        SQLConnectionBase *c = connection();
        // Statements the server has to refuse. The comparison covers only the start of the
        // message, enough for the code and, where given, the tablespace name: quoted "Nowhere"
        // keeps its case, unquoted NOWHERE is upper case. None may take effect, as X and P are
        // expected to stay and Q not to appear.
        for (const auto &[statement, error] :
             {std::pair{"SELECT COUNT(*) FROM X", "ORA-03001"},
              std::pair{"INSERT INTO X VALUES (1, 'b')", "ORA-30657"},
              std::pair{"ALTER TABLE X PCTFREE 20", "ORA-30657"}, std::pair{"TRUNCATE TABLE X", "ORA-30657"},
              std::pair{"ALTER TABLE P REJECT LIMIT 5", "ORA-00922"},
              std::pair{"ALTER TABLE P MOVE TABLESPACE \"Nowhere\"", "ORA-00959: tablespace 'Nowhere'"},
              std::pair{
                  "CREATE TABLE Q (A NUMBER PRIMARY KEY) ORGANIZATION INDEX OVERFLOW TABLESPACE NOWHERE",
                  "ORA-00959: tablespace 'NOWHERE'"}}) {
            c->queryString(QString::fromLatin1(statement));
            EXPECT_TRUE(c->getLastErrorMessage().startsWith(QLatin1String(error)))
                << statement << ": " << c->getLastErrorMessage().toStdString();
        }

        const Table iot = newTable("I");
        ASSERT_TRUE(iot);
        iot->setTableTypeID(3);
        iot->addField(newColumn("A", "NUMBER", 10, 0, false));
        iot->addField(newColumn("B", "VARCHAR2", 20, 0, true));
        iot->addField(newColumn("C", "VARCHAR2", 200, 0, true));
        auto key = NewModelObject<TAdmPrimaryKeyDef>(server->sqlConnection());
        key->setName("PK_I");
        // An index-organized table is stored in its primary key, so it cannot be created without
        // one.
        key->addColumnName("A", 0);
        iot->setPrimaryKeyDef(key);
        iot->setTableSpace("USERS");
        iot->setLogging("NOLOGGING");
        iot->setPctThreshold("30");
        // Columns up to B stay with the key; C, the wide one, may go to the overflow segment.
        iot->setLastIndexColumn("B");
        iot->setOverflow(true);
        iot->setOverflowTablespace("SYSAUX");
        iot->setMapping(true);
        ASSERT_TRUE(create(*iot));
        // Numbers and strings take turns because each number needs an arg call of its own. The
        // calls fill the lowest markers left, so their order has to follow the numbering: %1, then
        // %2 and %3, then %4, then the rest.
        const auto organized = [](const TAdmTable_oracle &t) {
            return QStringLiteral("%1 %2 %3 key %4 threshold %5 including %6 overflow %7 %8 mapping %9")
                .arg(t.tableTypeID())
                .arg(t.tableSpace(), t.logging())
                .arg(t.keyCompress())
                .arg(t.pctThreshold(), t.lastIndexColumn(), t.overflow() ? "on" : "off",
                     t.overflowTablespace(), t.mapping() ? "on" : "off")
                .toStdString();
        };
        loaded = readBack("I");
        ASSERT_TRUE(loaded);
        loaded->GetIndexOrganizedTable();
        // Key compression was never set in the design and reads back as -1.
        EXPECT_EQ(organized(*loaded),
                  "3 USERS NOLOGGING key -1 threshold 30 including B overflow on SYSAUX mapping on");
        EXPECT_EQ(constraintsOf(*loaded), "PRIMARY PK_I (A)");
        copy = std::static_pointer_cast<TAdmTable_oracle>(
            loaded->cloneTableWithConnection(server->sqlConnection()));
        EXPECT_EQ(alterScript(copy, loaded).join('\n').toStdString(), "");
        // Three independent settings change at once. Should the script come out empty, run would
        // still accept it, and the comparison after reading back would fail instead.
        copy->setMapping(false);
        copy->setPctThreshold("40");
        copy->setOverflowTablespace("USERS");
        ASSERT_TRUE(run(alterScript(copy, loaded)));
        loaded = readBack("I");
        ASSERT_TRUE(loaded);
        loaded->GetIndexOrganizedTable();
        EXPECT_EQ(organized(*loaded),
                  "3 USERS NOLOGGING key -1 threshold 40 including B overflow on USERS mapping off");
        ASSERT_TRUE(run({"DROP TABLE I", "DROP TABLE X"}));
    }
}

} // namespace
