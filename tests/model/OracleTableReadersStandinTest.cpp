// A table's definition readers on the stand-in server: keys, foreign keys, checks and uniques,
// indexes, triggers, and the external and index-organized settings, as the dictionary lists them.
#include "ModelFixtures.h"
#include "OracleStandinFixture.h"

#include "model/TAdmConstraintDef.h"
#include "model/TAdmForeignKeyDef.h"
#include "model/TAdmPrimaryKeyDef.h"
#include "model/TAdmSchema.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmLocation.h"
#include "model/oracle/TAdmPhysicalAttributes.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "model/oracle/TAdmTrigger_oracle.h"
#include "platform/Localized.h"

#include <QFile>

namespace {

class OracleTableReadersOnStandin : public OracleServerOnStandin
{
protected:
    // scott's table on a server of the banner, after the statements ran.
    std::shared_ptr<TAdmTable_oracle> table(const char *name, const std::string &banner,
                                            std::initializer_list<const char *> statements,
                                            const std::vector<std::string> &serverOptions = {})
    {
        // Another call replaces the server, so a loop over banners starts each round with a newly
        // opened one. Tables fetched in an earlier round do not belong to it.
        server = open(banner, "", serverOptions);
        // A null return stands for any failed step, which is why the tests assert the result
        // before using it.
        if (!server || !server->Activate())
            return nullptr;
        SQLConnectionBase *c = server->sqlConnection().get();
        for (const char *statement : statements) {
            c->queryString(statement);
            // A failing statement is recorded and the loop goes on. ASSERT macros cannot be used
            // here because they return nothing, while this function returns a table.
            if (!c->getLastErrorMessage().isEmpty())
                ADD_FAILURE() << statement << ": " << c->getLastErrorMessage().toStdString();
        }
        // The schemas and tables are listed after the statements ran, so that the tables just made
        // are found.
        server->GetSchemas(true);
        schema = std::dynamic_pointer_cast<TAdmSchema_oracle>(server->FindDatabase("SCOTT"));
        // The order matters: the cast gives null if SCOTT is missing, and the schema is activated
        // before its tables are read.
        if (!schema || !schema->Activate() || !schema->RealGetTables(false, true))
            return nullptr;
        return std::dynamic_pointer_cast<TAdmTable_oracle>(schema->FindTable(name));
    }
    QString error() { return server->sqlConnection()->getLastErrorMessage(); }
    std::shared_ptr<TAdmServer_oracle> server;
    std::shared_ptr<TAdmSchema_oracle> schema;
};

// The key names LOC before DEPTNO, the reverse of the column order. A reader that numbered key
// columns by their place in the table would give DEPTNO 1 instead of 2.
const char *const kDept =
    "CREATE TABLE DEPT (DEPTNO NUMBER(2), LOC VARCHAR2(13), DNAME VARCHAR2(14) NOT NULL, CONSTRAINT PK_DEPT "
    "PRIMARY KEY (LOC, DEPTNO), CONSTRAINT UQ_DNAME UNIQUE (DNAME))";
// Puts the constraint kinds in one table: a key declared on its column, a check, a unique and a
// foreign key over two columns each, and a reference from the table to itself. That last one has
// no name, so the server has to make one up.
const char *const kEmp =
    "CREATE TABLE EMP (EMPNO NUMBER(4) CONSTRAINT PK_EMP PRIMARY KEY, ENAME VARCHAR2(10) NOT NULL, SAL "
    "NUMBER(7,2), DEPTNO NUMBER(2), LOC VARCHAR2(13), MGR NUMBER(4) REFERENCES EMP, CONSTRAINT CK_SAL CHECK "
    "(SAL > 0 AND SAL < 100000), CONSTRAINT UQ_EMP UNIQUE (ENAME, SAL), CONSTRAINT FK_DEPT FOREIGN KEY (LOC, "
    "DEPTNO) REFERENCES DEPT (LOC, DEPTNO) ON DELETE CASCADE)";

TEST(OracleTableReaderStatements, ConstraintStatementForATableOrTheSchema)
{
    // The arguments arrive already quoted as SQL literals. The whole text is compared, tabs
    // included, so a change in spacing alone fails the test.
    EXPECT_EQ(
        TAdmSchema_oracle::tableConstraintsStatement("'SCOTT'", "'EMP'"),
        "SELECT CONS.TABLE_NAME, CONS.CONSTRAINT_NAME, CONS.CONSTRAINT_TYPE, CONS.DELETE_RULE, "
        "CONS.SEARCH_CONDITION, CONS.STATUS, COLS.COLUMN_NAME, CONS.R_OWNER, CONS_R.TABLE_NAME R_TABLE_NAME, "
        "CONS.R_CONSTRAINT_NAME, (SELECT COLS_R.COLUMN_NAME FROM SYS.ALL_CONS_COLUMNS COLS_R\tWHERE COLS_R.OWNER = "
        "CONS.R_OWNER AND COLS_R.CONSTRAINT_NAME = CONS.R_CONSTRAINT_NAME AND COLS_R.POSITION = COLS.POSITION) "
        "R_COLUMN_NAME\tFROM SYS.ALL_CONSTRAINTS CONS, SYS.ALL_CONS_COLUMNS COLS, SYS.ALL_CONSTRAINTS CONS_R "
        "WHERE CONS.OWNER = 'SCOTT' AND CONS.TABLE_NAME = 'EMP' AND COLS.OWNER(+) = CONS.OWNER AND "
        "COLS.TABLE_NAME(+) = CONS.TABLE_NAME AND COLS.CONSTRAINT_NAME(+) = CONS.CONSTRAINT_NAME AND "
        "CONS_R.OWNER(+) = CONS.R_OWNER\tAND CONS_R.CONSTRAINT_NAME(+) = CONS.R_CONSTRAINT_NAME ORDER BY "
        "CONS.CONSTRAINT_NAME, COLS.POSITION");
    // An empty table name drops the table condition and reads the whole schema. The two spaces
    // before AND mark the place where the condition stood.
    EXPECT_TRUE(TAdmSchema_oracle::tableConstraintsStatement("'SCOTT'", "")
                    .contains("WHERE CONS.OWNER = 'SCOTT'  AND COLS.OWNER(+)"));
}

TEST_F(OracleTableReadersOnStandin, KeysChecksAndUniquesOfATable)
{
    for (const char *banner : {kBanner817, kBanner112}) {
        SCOPED_TRACE(banner);
        auto emp = table("EMP", banner, {kDept, kEmp});
        ASSERT_TRUE(emp);
        // The fields are loaded before the constraints because the checks below look up key
        // positions and nullability on the field objects.
        emp->GetFieldsInfo();
        for (int pass = 0; pass < 2; ++pass) { // reading again adds nothing
            SCOPED_TRACE(pass);
            // Despite its name, this call also brings in the primary key, the checks and the
            // uniques; all the constraint checks of this pass rest on it.
            emp->GetForeignKeysInfo();
            ASSERT_EQ(error(), "");
            ASSERT_TRUE(emp->primaryKeyDef());
            EXPECT_EQ(emp->primaryKeyDef()->name(), "PK_EMP");
            EXPECT_EQ(emp->GetPrikeyDegree(), 1);
            // Key positions on a field count from 1, while columnNameAtIndex, used further down,
            // counts from 0.
            EXPECT_EQ(emp->FindField("EMPNO")->primaryKeyOrder(), 1);

            const QList<TAdmForeignKeyDefPtr> keys = emp->GetForeignKeyDefs();
            // FK_DEPT and the unnamed reference of MGR. An assertion, because picking the other
            // key below works only with exactly two.
            ASSERT_EQ(keys.size(), 2);
            const TAdmForeignKeyDefPtr dept = emp->FindForeignKey("FK_DEPT");
            ASSERT_TRUE(dept);
            EXPECT_EQ(dept->fieldNames, QStringList({"LOC", "DEPTNO"}));
            EXPECT_EQ(dept->referenceFields, QStringList({"LOC", "DEPTNO"})) << "paired by position";
            EXPECT_EQ(dept->referTable.fullPathUnderSeparator("."), "SCOTT.DEPT");
            EXPECT_EQ(dept->referenceConstraint, "PK_DEPT");
            EXPECT_EQ(dept->referDatabase, "SCOTT");
            EXPECT_EQ(dept->deleteTrigger, 1) << "CASCADE";
            EXPECT_TRUE(dept->enable);
            // The position of the unnamed key is not fixed, so it is taken as whichever of the two
            // is not FK_DEPT.
            const TAdmForeignKeyDefPtr self = keys.value(0) == dept ? keys.value(1) : keys.value(0);
            EXPECT_TRUE(self->name().startsWith("SYS_C")) << self->name().toStdString();
            // REFERENCES EMP names no column, so the referenced column, EMPNO, has to come from
            // the primary key it points to.
            EXPECT_EQ(self->fieldNames, QStringList({"MGR"}));
            EXPECT_EQ(self->referenceFields, QStringList({"EMPNO"}));
            // Without an ON DELETE clause the rule reads as 0, against 1 for CASCADE above.
            EXPECT_EQ(self->deleteTrigger, 0) << "NO ACTION";

            // The server reports NOT NULL as a check too; one it named is the column's NOT NULL, kept
            // there only, so that a table made again from the model makes it once.
            QStringList checks;
            for (const TAdmConstraintDefPtr &check : emp->GetCheckDefs()) {
                EXPECT_EQ(check->type, TAdmConstraintDef::TypeCheck);
                checks << check->checkExpression;
            }
            checks.sort();
            EXPECT_EQ(checks, QStringList({"SAL > 0 AND SAL < 100000"}));
            // The other half of the rule on NOT NULL: it is missing from the checks but must still
            // show on the column.
            EXPECT_FALSE(emp->FindField("ENAME")->isAllowNull());
            ASSERT_EQ(emp->GetUniqueDefs().size(), 1);
            const TAdmConstraintDefPtr unique = emp->GetUniqueDefs().value(0);
            EXPECT_EQ(unique->constraintSymbol, "UQ_EMP");
            EXPECT_EQ(unique->type, TAdmConstraintDef::TypeUnique);
            EXPECT_EQ(unique->getListFromColumns(), "\"ENAME\", \"SAL\"");
        }

        // A composite key keeps its column order.
        auto dept = std::dynamic_pointer_cast<TAdmTable_oracle>(schema->FindTable("DEPT"));
        // The reads above were for EMP alone, so DEPT needs its own before its key can be checked.
        dept->GetFieldsInfo();
        dept->GetForeignKeysInfo();
        ASSERT_TRUE(dept->primaryKeyDef());
        EXPECT_EQ(dept->primaryKeyDef()->columnNameAtIndex(0), "LOC");
        EXPECT_EQ(dept->primaryKeyDef()->columnNameAtIndex(1), "DEPTNO");
        // DEPTNO is the first column of the table but the second of the key, so 2 shows that the
        // key's own order is used.
        EXPECT_EQ(dept->FindField("DEPTNO")->primaryKeyOrder(), 2);
        EXPECT_EQ(dept->FindField("LOC")->primaryKeyOrder(), 1);
    }
}

TEST_F(OracleTableReadersOnStandin, ConstraintsOfEveryTableAtOnce)
{
    auto emp = table("EMP", kBanner102, {kDept, kEmp});
    ASSERT_TRUE(emp);
    // A null table asks for the constraints of all the schema's tables in one read. Neither table
    // was read by itself before, so what the checks find comes from this call.
    schema->GetTableConstraints(nullptr, true);
    ASSERT_EQ(error(), "");
    EXPECT_EQ(emp->GetForeignKeyDefs().size(), 2);
    auto dept = schema->FindTable("DEPT");
    EXPECT_EQ(dept->GetUniqueDefs().size(), 1);
    // The degree is the number of key columns, here LOC and DEPTNO.
    EXPECT_EQ(dept->GetPrikeyDegree(), 2);
}

TEST_F(OracleTableReadersOnStandin, IndexesLeaveOutTheKeysIndexes)
{
    for (const char *banner : {kBanner92, kBanner112}) {
        SCOPED_TRACE(banner);
        auto emp = table("EMP", banner,
                         {kDept, kEmp, "CREATE INDEX EMP_NAME_IDX ON EMP (ENAME, SAL DESC)",
                          "CREATE UNIQUE INDEX EMP_DEPT_IDX ON EMP (DEPTNO)"});
        ASSERT_TRUE(emp);
        // The second pass shows that reading again replaces or matches what is there; a reader
        // that appended would list four names.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            emp->GetIndexesInfoWithUpdatePrimaryKeyInfo(false);
            ASSERT_EQ(error(), "");
            QStringList names;
            for (const TAdmIndexPtr &index : emp->GetIndexDefs())
                names << index->name();
            // Compared without sorting, so the order counts too: by name, though EMP_NAME_IDX was
            // created first. PK_EMP and UQ_EMP must not appear.
            EXPECT_EQ(names, QStringList({"EMP_DEPT_IDX", "EMP_NAME_IDX"}));
        }
        auto named =
            std::dynamic_pointer_cast<TAdmIndex_oracle>(emp->FindIndexOfOwner("EMP_NAME_IDX", "SCOTT"));
        ASSERT_TRUE(named);
        // A DESC column is an expression on a hidden column, as the server reports it.
        EXPECT_EQ(named->getListFromColumns(), "ENAME ASC, \"SAL\" DESC");
        // Renames the object in memory; the server still knows the index by its old name, and a
        // lookup has to go on working with that one.
        named->setName("RENAMED");
        EXPECT_EQ(emp->FindIndexOfOwner("EMP_NAME_IDX", "SCOTT"), named) << "found by its loaded name";
        // The owner is part of the lookup, so the right name under another owner finds nothing.
        EXPECT_FALSE(emp->FindIndexOfOwner("EMP_NAME_IDX", "HR"));
        // An index created as UNIQUE reads back as type 2.
        EXPECT_EQ(
            std::dynamic_pointer_cast<TAdmIndex_oracle>(emp->FindIndexOfOwner("EMP_DEPT_IDX", "SCOTT"))->type,
            2);
    }
}

// Gives the full path of a dictionary file in the source tree. KORVANE_SOURCE_DIR must be set;
// without it the path would start at /tests.
std::string fixture(const char *name)
{
    return qEnvironmentVariable("KORVANE_SOURCE_DIR").toStdString() + "/tests/model/data/" + name;
}

TEST(OracleTableReaderStatements, TriggerStatementsNameTheTableAndTheTrigger)
{
    // The outer join keeps triggers that have no UPDATE OF columns. A trigger with several gives
    // one row per column, and the sort puts those rows next to each other.
    EXPECT_EQ(TAdmTable_oracle::triggersStatement("'SCOTT'", "'EMP'"),
              "SELECT DT.OWNER, DT.TRIGGER_NAME, DT.TRIGGER_TYPE, DT.TRIGGER_BODY, DT.TRIGGERING_EVENT, "
              "DT.ACTION_TYPE, DT.WHEN_CLAUSE, DT.REFERENCING_NAMES, DT.STATUS, TC.COLUMN_NAME FROM "
              "SYS.ALL_TRIGGERS DT, (SELECT * FROM SYS.ALL_TRIGGER_COLS WHERE COLUMN_LIST = 'YES') TC WHERE "
              "DT.TABLE_OWNER = 'SCOTT' AND DT.TABLE_NAME = 'EMP' AND TC.TRIGGER_OWNER(+) = DT.OWNER AND "
              "TC.TRIGGER_NAME(+) = DT.TRIGGER_NAME ORDER BY DT.OWNER, DT.TRIGGER_NAME, TC.COLUMN_NAME");
    // Asks for FOLLOWS rows alone, so a PRECEDES row in the dictionary must not reach the
    // trigger's list.
    EXPECT_EQ(TAdmTable_oracle::triggerOrderingStatement("'SCOTT'", "'EMP_BU'"),
              "SELECT REFERENCED_TRIGGER_OWNER, REFERENCED_TRIGGER_NAME FROM ALL_TRIGGER_ORDERING WHERE "
              "TRIGGER_OWNER = 'SCOTT' AND TRIGGER_NAME = 'EMP_BU' AND ORDERING_TYPE = 'FOLLOWS' ORDER BY "
              "REFERENCED_TRIGGER_OWNER, REFERENCED_TRIGGER_NAME");
}

TEST_F(OracleTableReadersOnStandin, TriggersWithTheirColumnsAndOrdering)
{
    struct Case
    {
        const char *banner;
        std::vector<std::string> seeds;
        bool compound;
        const char *follows;
    };
    // Both cases load the same triggers. The ordering file is added for the later banner alone,
    // where follows names and a compound trigger are expected; the earlier one must give an empty
    // string and false.
    const Case cases[] = {
        {kBanner102, {"--dictionary", fixture("table-details.sql")}, false, ""},
        {kBanner112,
         {"--dictionary", fixture("table-details.sql"), "--dictionary", fixture("trigger-ordering.sql")},
         true,
         "HR.\"audit\", SCOTT.EMP_AID"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.banner);
        auto emp = table("EMP", c.banner, {kDept, kEmp}, c.seeds);
        ASSERT_TRUE(emp);
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            emp->GetTriggersInfo();
            ASSERT_EQ(error(), "");
            QStringList names;
            for (const TAdmTriggerPtr &t : emp->GetTriggerDefs())
                names << t->name();
            EXPECT_EQ(names, QStringList({"EMP_AID", "EMP_BU", "EMP_CT"})) << "only the table's own";
        }
        auto update =
            std::dynamic_pointer_cast<TAdmTrigger_oracle>(emp->FindTriggerOfOwner("EMP_BU", "SCOTT"));
        ASSERT_TRUE(update);
        // The two columns come from two rows of the statement and must end up in one trigger, not
        // in two triggers of the same name.
        EXPECT_EQ(update->updateOfColumnList(), QStringList({"ENAME", "SAL"})) << "in column-name order";
        EXPECT_TRUE(update->before());
        EXPECT_FALSE(update->forEachStatement());
        EXPECT_TRUE(update->updateEvent());
        EXPECT_FALSE(update->insertEvent());
        EXPECT_EQ(update->whenClause(), "new.sal > 0");
        EXPECT_EQ(update->refNew(), "NEW");
        EXPECT_EQ(update->refOld(), "OLD");
        EXPECT_TRUE(update->enabled());
        EXPECT_EQ(update->status, -1);
        // Several followed triggers are joined with a comma, by owner and then name. A lower-case
        // name keeps its quotes, as in HR."audit", because Oracle would otherwise fold it to upper
        // case.
        EXPECT_EQ(update->followsString(), c.follows);

        auto call =
            std::dynamic_pointer_cast<TAdmTrigger_oracle>(emp->FindTriggerOfOwner("EMP_AID", "SCOTT"));
        ASSERT_TRUE(call);
        EXPECT_EQ(call->statement(), "CALL log_change");
        EXPECT_TRUE(call->forEachStatement());
        // The event flags are independent: one trigger can answer to insert and delete at once.
        EXPECT_TRUE(call->insertEvent() && call->deleteEvent() && !call->updateEvent());
        EXPECT_FALSE(call->enabled());
        // Names given in the referencing clause replace the usual NEW and OLD.
        EXPECT_EQ(call->refNew(), "N");
        EXPECT_EQ(call->refOld(), "O");
        EXPECT_TRUE(call->updateOfColumnList().isEmpty());
        EXPECT_EQ(call->followsString(), "") << "PRECEDES is not FOLLOWS";

        auto compound =
            std::dynamic_pointer_cast<TAdmTrigger_oracle>(emp->FindTriggerOfOwner("EMP_CT", "SCOTT"));
        ASSERT_TRUE(compound);
        // The same trigger is compound or not depending on the server's release, so the flag is
        // checked against the case.
        EXPECT_EQ(compound->compound(), c.compound);
        EXPECT_EQ(compound->refNew(), "NEW") << "kept up to where the text stops";
        EXPECT_EQ(compound->refOld(), "");
    }
}

TEST_F(OracleTableReadersOnStandin, ExternalTableSettingsAndLocations)
{
    // Both tables are created as ordinary ones; the dictionary file supplies the rows that
    // describe them as external.
    auto ext = table("EXT_T", kBanner102,
                     {"CREATE TABLE EXT_T (A VARCHAR2(10))", "CREATE TABLE EXT_NOLOC (A VARCHAR2(10))"},
                     {"--dictionary", fixture("table-details.sql")});
    ASSERT_TRUE(ext);
    for (int pass = 0; pass < 2; ++pass) {
        ext->GetExternalTable();
        ASSERT_EQ(error(), "");
        EXPECT_EQ(ext->accessDriverType(), "ORACLE_LOADER");
        EXPECT_EQ(ext->accessType(), "CLOB");
        EXPECT_EQ(ext->defaultDirectoryName(), "DATA_DIR");
        EXPECT_EQ(ext->rejectLimit(), "UNLIMITED");
        EXPECT_EQ(ext->accessParameters(), "RECORDS DELIMITED BY NEWLINE FIELDS TERMINATED BY ','");
        const QVariantList locations = ext->locationList();
        // Still two on the second pass, so a repeated read must not add the locations again.
        ASSERT_EQ(locations.size(), 2);
        QStringList texts;
        for (const QVariant &l : locations) {
            // A QVariant that holds another type gives a null pointer here, so it is checked
            // before use.
            const auto location = l.value<std::shared_ptr<TAdmLocation>>();
            ASSERT_TRUE(location);
            texts << location->directory() + ":" + location->locationSpec();
        }
        // Sorted because the order of the locations is not part of what is tested.
        texts.sort();
        EXPECT_EQ(texts, QStringList({"DATA_DIR:a.csv", "OTHER_DIR:b.csv"}));
    }
    auto none = std::dynamic_pointer_cast<TAdmTable_oracle>(schema->FindTable("EXT_NOLOC"));
    none->GetExternalTable();
    EXPECT_EQ(none->accessDriverType(), "ORACLE_DATAPUMP");
    EXPECT_EQ(none->accessParameters(), "");
    // With no location rows the list still gets one entry, whose directory and file are both
    // empty, so its size does not tell whether a location was set.
    ASSERT_EQ(none->locationList().size(), 1) << "one empty location";
    const auto empty = none->locationList().value(0).value<std::shared_ptr<TAdmLocation>>();
    EXPECT_EQ(empty->directory() + empty->locationSpec(), "");
}

TEST_F(OracleTableReadersOnStandin, IndexOrganizedTableWithOverflow)
{
    for (const char *banner : {kBanner102, kBanner112}) {
        SCOPED_TRACE(banner);
        auto iot =
            table("IOT_T", banner,
                  {"CREATE TABLE IOT_T (ID NUMBER, KIND VARCHAR2(5), NAME VARCHAR2(10), NOTE VARCHAR2(100), "
                   "PRIMARY KEY (ID, KIND))",
                   "CREATE TABLE PLAIN_T (ID NUMBER PRIMARY KEY)"},
                  {"--dictionary", fixture("table-details.sql")});
        ASSERT_TRUE(iot);
        // Already known from listing the tables, before the detailed settings are read.
        EXPECT_EQ(iot->tableTypeID(), 3);
        iot->GetIndexOrganizedTable();
        ASSERT_EQ(error(), "");
        // The number of leading key columns that are compressed, here both ID and KIND. PLAIN_T
        // below shows -1 for no compression.
        EXPECT_EQ(iot->keyCompress(), 2);
        EXPECT_EQ(iot->pctThreshold(), "50");
        // The last column kept in the index part; those after it, here NOTE, go to the overflow
        // part.
        EXPECT_EQ(iot->lastIndexColumn(), "NAME");
        EXPECT_EQ(iot->tableSpace(), "IOT_TS");
        EXPECT_EQ(iot->logging(), "LOGGING");
        EXPECT_EQ(iot->normalPhyAttrs()->pctFree(), "15");
        // An empty string stands for a setting that is not given. The overflow part below has its
        // own set of attributes, where this one is 40.
        EXPECT_EQ(iot->normalPhyAttrs()->pctUsed(), "");
        EXPECT_TRUE(iot->overflow());
        EXPECT_FALSE(iot->mapping());
        EXPECT_EQ(iot->overflowTablespace(), "OVERFLOW_TS");
        EXPECT_EQ(iot->overflowLogging(), "NOLOGGING");
        ASSERT_TRUE(iot->overflowPhyAttrs());
        EXPECT_EQ(iot->overflowPhyAttrs()->pctFree(), "20");
        EXPECT_EQ(iot->overflowPhyAttrs()->pctUsed(), "40");
        EXPECT_EQ(iot->overflowPhyAttrs()->bufferPool(), "KEEP");

        // A table without compression or overflow.
        auto plain = std::dynamic_pointer_cast<TAdmTable_oracle>(schema->FindTable("PLAIN_T"));
        plain->GetIndexOrganizedTable();
        EXPECT_EQ(plain->keyCompress(), -1);
        EXPECT_FALSE(plain->overflow());
        // The attributes exist even without an overflow part, so overflow() is what tells whether
        // there is one, not this pointer.
        EXPECT_TRUE(plain->overflowPhyAttrs()) << "a fresh set";
    }
}

TEST_F(OracleTableReadersOnStandin, InformationPaneRowsByRelease)
{
    struct Case
    {
        const char *banner;
        // Has the type of QStringList::size(), so the comparison below mixes no signed and
        // unsigned numbers.
        qsizetype rows;
        const char *last;
    };
    // Later releases show more rows, and the last label differs with each banner, which catches
    // rows added in the wrong place as well as a wrong count.
    const Case cases[] = {
        {kBanner92, 44, "comment"}, {kBanner102, 47, "compression"}, {kBanner112, 48, "dropstatus"}};
    QFile file(qEnvironmentVariable("KORVANE_SOURCE_DIR") + "/resources/en.lproj/Localizable.strings");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString strings = QString::fromUtf8(file.readAll());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.banner);
        auto emp = table("EMP", c.banner, {kEmp, "COMMENT ON TABLE EMP IS 'staff'"});
        ASSERT_TRUE(emp);
        const QStringList labels = emp->getObjectLabels();
        const QVariantList values = emp->getObjectValues();
        EXPECT_EQ(labels.size(), c.rows);
        // Labels and values are two lists paired by position. Unequal sizes would shift the
        // lookups below, so the test stops here.
        ASSERT_EQ(values.size(), labels.size());
        EXPECT_EQ(labels.last(), Localized(c.last));
        // This test runs without the bundle, so the labels are their keys: each needs its text.
        for (const QString &label : labels)
            EXPECT_TRUE(strings.contains(QLatin1Char('"') + label + QStringLiteral("\" = \"")))
                << "no text for " << label.toStdString();
        // Finds a value through the position of its label. For an unknown label indexOf gives -1,
        // and value(-1) gives an empty QVariant, so the comparison fails without reading out of
        // range.
        const auto value = [&](const char *label) {
            return values.value(labels.indexOf(Localized(label))).toString();
        };
        EXPECT_EQ(value("tablename"), "EMP");
        EXPECT_EQ(value("comment"), "staff");
        EXPECT_EQ(value("degree"), "1");
        EXPECT_EQ(value("tablelock"), "ENABLED");
        EXPECT_EQ(value("temporary"), "NO");
        // A degree of -1 is shown as a word, not as a number. The values are fetched again to see
        // the change, while the label positions still hold.
        emp->setDegree(-1);
        EXPECT_EQ(emp->getObjectValues().value(labels.indexOf(Localized("degree"))), "DEFAULT");
    }
}

TEST_F(OracleTableReadersOnStandin, DdlPaneShowsTheServersText)
{
    auto emp = table("EMP", kBanner112, {"CREATE TABLE EMP (EMPNO NUMBER(4))"});
    ASSERT_TRUE(emp);
    const QString ddl = emp->getObjectDDL();
    EXPECT_TRUE(ddl.contains("CREATE TABLE")) << ddl.toStdString();
    EXPECT_TRUE(ddl.contains("EMPNO")) << ddl.toStdString();
    // Changed in memory alone, so the server is asked for a table it does not have. The pane must
    // then show a comment line and not stay empty.
    emp->setName("NO_SUCH_TABLE");
    EXPECT_TRUE(emp->getObjectDDL().startsWith("-- ")) << "the fallback comment line";
}

TEST_F(OracleTableReadersOnStandin, ViewDetailsGiveTheQueryOption)
{
    // EMP comes first because the views select from it. The dictionary file supplies the
    // restrictions, as the CREATE VIEW statements here carry none.
    auto emp =
        table("EMP", kBanner102,
              {"CREATE TABLE EMP (EMPNO NUMBER(4), SAL NUMBER)", "CREATE VIEW RO_V AS SELECT EMPNO FROM EMP",
               "CREATE VIEW CK_V AS SELECT EMPNO, SAL FROM EMP WHERE SAL > 0",
               "CREATE VIEW PLAIN_V AS SELECT SAL FROM EMP", "COMMENT ON TABLE PLAIN_V IS 'pay'"},
              {"--dictionary", fixture("view-restrictions.sql")});
    ASSERT_TRUE(emp);
    ASSERT_TRUE(schema->RealGetViews(false, true));
    // The outer joins keep a view that has neither constraint nor comment; with plain joins
    // PLAIN_V, which has no constraint, would drop out.
    EXPECT_EQ(
        TAdmSchema_oracle::viewDetailsStatement("'SCOTT'", "'RO_V'"),
        "SELECT V.TEXT, V.VIEW_NAME, C.CONSTRAINT_NAME, C.CONSTRAINT_TYPE, TC.COMMENTS FROM SYS.ALL_VIEWS V, "
        "SYS.ALL_CONSTRAINTS C, SYS.ALL_TAB_COMMENTS TC WHERE C.OWNER(+) = V.OWNER AND C.TABLE_NAME(+) = "
        "V.VIEW_NAME AND V.OWNER = 'SCOTT' AND V.VIEW_NAME = 'RO_V' AND TC.OWNER(+) = V.OWNER AND "
        "TC.TABLE_NAME(+) = V.VIEW_NAME");
    struct Case
    {
        const char *view;
        int option;
        const char *constraint, *comment;
    };
    // The option and the constraint name go together: PLAIN_V has no constraint, so it gives 0 and
    // an empty name.
    const Case cases[] = {
        {"RO_V", 1, "SYS_C0099001", ""}, {"CK_V", 2, "EMP_CHECKED", ""}, {"PLAIN_V", 0, "", "pay"}};
    // One view at a time, then every view at once.
    for (bool all : {false, true}) {
        SCOPED_TRACE(all);
        for (const Case &c : cases) {
            auto view = std::dynamic_pointer_cast<TAdmView>(schema->FindView(c.view, schema->views()));
            ASSERT_TRUE(view);
            // Overwrites what an earlier round read. The value -5 is none of the expected 0, 1 and
            // 2, so a view that the read passes over cannot pass by its old values.
            view->setQueryOption(-5);
            view->setText("");
            if (!all) {
                EXPECT_TRUE(schema->GetViewDetails(view.get(), true));
            }
        }
        if (all) {
            // Called once, after all three views were reset, since a null view reads them all
            // together.
            EXPECT_TRUE(schema->GetViewDetails(nullptr, true));
        }
        ASSERT_EQ(error(), "");
        // Checked in a loop of its own, after all the reads, so that reading one view at a time
        // must also leave the others as they were.
        for (const Case &c : cases) {
            SCOPED_TRACE(c.view);
            auto view = std::dynamic_pointer_cast<TAdmView>(schema->FindView(c.view, schema->views()));
            EXPECT_EQ(view->queryOption(), c.option);
            EXPECT_EQ(view->constraintName(), c.constraint);
            EXPECT_EQ(view->comment(), c.comment);
            EXPECT_TRUE(view->text().startsWith("SELECT")) << view->text().toStdString();
        }
    }
}

} // namespace

// Can use the fixture class from the unnamed namespace above because both are in the same
// translation unit.
TEST_F(OracleTableReadersOnStandin, SchemaIndexDetailsMakeNewIndexesEachTime)
{
    for (const char *banner : {kBanner92, kBanner112}) {
        SCOPED_TRACE(banner);
        ASSERT_TRUE(table("EMP", banner,
                          {kDept, kEmp, "CREATE INDEX EMP_NAME_IDX ON EMP (ENAME, SAL DESC)",
                           "CREATE UNIQUE INDEX EMP_DEPT_IDX ON EMP (DEPTNO)"}));
        // Reads the schema's list at the time of the call, so calling it again after a read shows
        // the new state. Sorting makes two such lists comparable.
        const auto names = [&] {
            QStringList listed;
            for (const TAdmNamedObjectPtr &index : schema->indexes())
                listed << index->name();
            listed.sort();
            return listed;
        };
        // With false as the first argument the indexes behind the keys are listed too, so PK_EMP
        // must appear; with true they are left out.
        schema->GetIndexDetails(false, true);
        ASSERT_EQ(error(), "");
        EXPECT_TRUE(names().contains("PK_EMP")) << names().join(',').toStdString();
        schema->GetIndexDetails(true, true);
        ASSERT_EQ(error(), "");
        const QStringList first = names();
        EXPECT_FALSE(first.contains("PK_EMP")) << "the keys' indexes left out";
        EXPECT_TRUE(first.contains("EMP_DEPT_IDX"));
        EXPECT_EQ(first.count("EMP_NAME_IDX"), 1) << "one index of two column rows";
        // Holding this pointer keeps the old index alive, so a new one cannot get the same address
        // and the comparison below tells them apart.
        const TAdmNamedObjectPtr before = schema->FindIndex("EMP_NAME_IDX");
        schema->GetIndexDetails(true, true);
        EXPECT_EQ(names(), first) << "reading again adds nothing";
        auto after = std::dynamic_pointer_cast<TAdmIndex_oracle>(schema->FindIndex("EMP_NAME_IDX"));
        ASSERT_TRUE(after);
        EXPECT_NE(after, before) << "made anew";
        // The index made anew must have its columns again, not just its name.
        EXPECT_EQ(after->getListFromColumns(), "ENAME ASC, \"SAL\" DESC");
        // An index read this way has the schema as its holder, even though it is on table EMP.
        EXPECT_EQ(after->holder(), schema);
    }
}
