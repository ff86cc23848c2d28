// Duplicating a table, its maintenance actions and privileges, on the stand-in server.

#include "ModelFixtures.h"
#include "OracleStandinFixture.h"

#include "access/SQLResult.h"
#include "model/TAdmConstraintDef.h"
#include "model/TAdmForeignKeyDef.h"
#include "model/TAdmPrimaryKeyDef.h"
#include "model/TAdmSchema.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmTable_oracle.h"

#include <gtest/gtest.h>

namespace {

using korvane::test::PlainConnection;

class OracleTableActionsOnStandin : public OracleServerOnStandin
{
protected:
    // scott's schema on a server of the banner (scott with the flags), after the statements ran.
    bool scott(const std::string &banner, std::initializer_list<const char *> statements,
               const std::string &flags = "")
    {
        server = open(banner, flags);
        if (!server || !server->Activate())
            return false;
        // A refused statement is recorded as a failure but does not stop the setup, so the tables
        // made by the other statements are still loaded.
        for (const char *statement : statements)
            EXPECT_EQ(run(statement), "") << statement;
        server->GetSchemas(true);
        schema = std::dynamic_pointer_cast<TAdmSchema_oracle>(server->FindDatabase("SCOTT"));
        // Evaluated left to right: a schema that was not found gives false before it is
        // dereferenced, and the tables are read only after the schema is active.
        return schema && schema->Activate() && reload();
    }
    // Reads the table list again from the server. A table pointer taken earlier stays usable
    // through its shared ownership but need not show the new state.
    bool reload() { return schema->RealGetTables(false, true); }
    std::shared_ptr<TAdmTable_oracle> table(const char *name)
    {
        // Null when the list has no table of that name, which tests also use to show that no copy
        // was made.
        return std::dynamic_pointer_cast<TAdmTable_oracle>(schema->FindTable(name));
    }
    QString run(const char *statement)
    {
        SQLConnectionBase *c = server->sqlConnection().get();
        c->queryString(statement);
        return c->getLastErrorMessage();
    }
    QString firstValue(const char *statement)
    {
        // Gives the first column of the first row as text. Without a result or a row the list is
        // empty and value(0) yields an empty string, so a failed query differs from every expected
        // value used here.
        std::unique_ptr<SQLResult> result = server->sqlConnection()->queryString(statement);
        const QVariant row = result ? result->fetchRowAsArray() : QVariant();
        if (result)
            result->fetchIsOver();
        return row.toList().value(0).toString();
    }
    std::shared_ptr<TAdmServer_oracle> server;
    std::shared_ptr<TAdmSchema_oracle> schema;
};

// Has to be created before EMP, whose foreign key refers to its primary key.
const char *const kDept =
    "CREATE TABLE DEPT (DEPTNO NUMBER(2) CONSTRAINT PK_DEPT PRIMARY KEY, DNAME VARCHAR2(14))";
// Holds a named constraint of each kind: primary key, check, unique and foreign key. The tests of
// the copy rely on its four columns, its one key column and its one foreign key.
const char *const kEmp =
    "CREATE TABLE EMP (EMPNO NUMBER(4) CONSTRAINT PK_EMP PRIMARY KEY, ENAME VARCHAR2(10), SAL NUMBER(7,2), "
    "DEPTNO NUMBER(2), CONSTRAINT CK_SAL CHECK (SAL > 0), CONSTRAINT UQ_ENAME UNIQUE (ENAME), CONSTRAINT FK_DEPT "
    "FOREIGN KEY (DEPTNO) REFERENCES DEPT (DEPTNO))";

TEST(OracleTableActionStatements, MaintenanceWordsMakeTheirStatements)
{
    // The statements are compared as text only. The owner and table names are wrapped in double
    // quotes, and for the statistics call these quoted names are placed inside string literals.
    const std::shared_ptr<SQLConnectionBase> oracle = PlainConnection(3, 112000);
    const struct
    {
        const char *word, *table, *statement;
    } cases[] = {
        {"MOVE", "EMP", "ALTER TABLE \"SCOTT\".\"EMP\" MOVE"},
        {"ENABLE ROW MOVEMENT", "EMP", "ALTER TABLE \"SCOTT\".\"EMP\" ENABLE ROW MOVEMENT"},
        {"VALIDATE STRUCTURE", "EMP", "ANALYZE TABLE \"SCOTT\".\"EMP\" VALIDATE STRUCTURE"},
        {"COLLECT STATISTICS", "EMP", "BEGIN DBMS_STATS.GATHER_TABLE_STATS('\"SCOTT\"', '\"EMP\"'); END;"},
        // A quote in a name stays inside its literal.
        {"COLLECT STATISTICS", "O'X", "BEGIN DBMS_STATS.GATHER_TABLE_STATS('\"SCOTT\"', '\"O''X\"'); END;"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TAdmTable_oracle::maintenanceStatement(c.word, "SCOTT", c.table, oracle.get()),
                  c.statement);
}

TEST(OracleTableActionStatements, PrivilegesByRelease)
{
    // List equality includes the order. Version 81700 has seven entries; from 90000 on there are
    // eleven, with 211, 214, 93 and 91 in between rather than at the end.
    EXPECT_EQ(TAdmTable_oracle::supportedPrivileges(PlainConnection(3, 81700).get()),
              QList<int>({1, 9, 15, 16, 19, 23, 29}));
    for (int version : {90000, 112000})
        EXPECT_EQ(TAdmTable_oracle::supportedPrivileges(PlainConnection(3, version).get()),
                  QList<int>({1, 211, 9, 214, 15, 16, 93, 91, 19, 23, 29}));
}

TEST_F(OracleTableActionsOnStandin, MaintenanceActionsChangeTheTable)
{
    ASSERT_TRUE(scott(kBanner112, {"CREATE TABLE EMP (EMPNO NUMBER(4))"}));
    auto emp = table("EMP");
    ASSERT_TRUE(emp);
    EXPECT_TRUE(emp->tableLock());
    EXPECT_TRUE(emp->lastAnalyzed().isEmpty());
    for (const char *row : {"INSERT INTO EMP VALUES (1)", "INSERT INTO EMP VALUES (2)", "COMMIT"})
        ASSERT_EQ(run(row), "") << row;
    // Without statistics the server knows no row count.
    EXPECT_EQ(firstValue("SELECT NVL(TO_CHAR(NUM_ROWS), 'none') FROM ALL_TABLES WHERE TABLE_NAME = 'EMP'"),
              "none");
    // Shrinking needs row movement, which a new table does not have. The same action succeeds in
    // the loop below because ENABLE ROW MOVEMENT comes before it there.
    EXPECT_TRUE(korvane::test::FailsWithAlert(
        [&] { return emp->runAlterAction(QStringLiteral("SHRINK SPACE")); }, "ORA-10636"));
    for (const char *word : {"DISABLE TABLE LOCK", "ENABLE ROW MOVEMENT", "SHRINK SPACE", "MOVE",
                             "VALIDATE STRUCTURE", "COLLECT STATISTICS"})
        EXPECT_TRUE(emp->runAlterAction(QString::fromLatin1(word))) << word;
    ASSERT_TRUE(reload());
    // The object fetched before holds the values from its own load, so the changed lock, row
    // movement and statistics are read from a new one.
    emp = table("EMP");
    EXPECT_FALSE(emp->tableLock());
    EXPECT_TRUE(emp->rowMovement());
    EXPECT_FALSE(emp->lastAnalyzed().isEmpty());
    EXPECT_EQ(emp->rows().toLongLong(), 2) << "the statistics counted the rows";

    // What the server refuses.
    EXPECT_TRUE(run("ALTER TABLE NO_SUCH MOVE").startsWith("ORA-00942"));
    EXPECT_TRUE(run("ANALYZE TABLE SCOTT.NO_SUCH VALIDATE STRUCTURE").startsWith("ORA-00942"));
    EXPECT_EQ(
        run("BEGIN DBMS_STATS.GATHER_TABLE_STATS('SCOTT', 'NO_SUCH'); END;"),
        "ORA-20000: Unable to analyze TABLE \"SCOTT\".\"NO_SUCH\", insufficient privileges or does not exist");
    // Names without inner double quotes are turned to capitals, so 'emp' finds EMP. The quoted
    // names that the model sends are taken exactly as written.
    EXPECT_EQ(run("BEGIN DBMS_STATS.GATHER_TABLE_STATS('scott', 'emp'); END;"), "")
        << "unquoted names in capitals";
    // The third row makes the next gathering visible: the earlier ones counted 2, so a 3 can only
    // come from the call with USER.
    EXPECT_EQ(run("INSERT INTO EMP VALUES (3)"), "");
    EXPECT_EQ(run("BEGIN DBMS_STATS.GATHER_TABLE_STATS(USER, 'EMP'); END;"), "") << "the session's own table";
    EXPECT_EQ(firstValue("SELECT NUM_ROWS FROM ALL_TABLES WHERE TABLE_NAME = 'EMP'"), "3");
    EXPECT_EQ(run("ALTER TABLE EMP ENABLE TABLE LOCK"), "");
    EXPECT_EQ(firstValue("SELECT TABLE_LOCK FROM ALL_TABLES WHERE TABLE_NAME = 'EMP'"), "ENABLED");
}

TEST_F(OracleTableActionsOnStandin, DuplicatesTakeTheNextFreeName)
{
    ASSERT_TRUE(
        scott(kBanner112, {kDept, kEmp, "CREATE INDEX EMP_IDX ON EMP (SAL)",
                           "CREATE TABLE BONUS (ID NUMBER(4) PRIMARY KEY, AMOUNT NUMBER CHECK (AMOUNT > 0))",
                           "INSERT INTO BONUS VALUES (1, 5)", "COMMIT"}));
    auto bonus = table("BONUS");
    ASSERT_TRUE(bonus);
    // Lives to the end of the test, so a failing duplication can print the alert text as its
    // reason.
    korvane::test::AlertCatcher alerts;
    EXPECT_TRUE(bonus->duplicateStructureOnly()) << alerts.texts().join(" ").toStdString();
    ASSERT_TRUE(reload());
    ASSERT_TRUE(table("BONUS_copy"));
    EXPECT_EQ(firstValue("SELECT COUNT(*) FROM \"BONUS_copy\""), "0") << "no data";
    // BONUS_copy is taken by now, so this copy becomes BONUS_copy2, and unlike the first it brings
    // the one row along.
    EXPECT_TRUE(bonus->duplicate()) << alerts.texts().join(" ").toStdString();
    ASSERT_TRUE(reload());
    auto second = table("BONUS_copy2");
    ASSERT_TRUE(second);
    EXPECT_EQ(firstValue("SELECT COUNT(*) FROM \"BONUS_copy2\""), "1") << "the rows follow the DDL";
    second->GetFieldsInfo();
    EXPECT_EQ(second->GetFieldDefs().size(), 2);
    // The key is looked at after this call has loaded the table's constraints. Its SYS_C name
    // shows that the copy was created with an unnamed key.
    second->GetForeignKeysInfo();
    ASSERT_TRUE(second->primaryKeyDef());
    EXPECT_TRUE(second->primaryKeyDef()->name().startsWith("SYS_C")) << "named by the server";

    auto emp = table("EMP");
    ASSERT_TRUE(emp);
    // The copy the duplication makes: constraint names freed, a clashing index renamed.
    const std::shared_ptr<TAdmTable_oracle> copy = emp->duplicateCopy(*schema);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetFieldDefs().size(), 4);
    ASSERT_TRUE(copy->primaryKeyDef());
    EXPECT_EQ(copy->primaryKeyDef()->name(), "");
    EXPECT_EQ(copy->primaryKeyDef()->numberOfColumns(), 1);
    ASSERT_EQ(copy->GetForeignKeyDefs().size(), 1);
    EXPECT_EQ(copy->GetForeignKeyDefs().value(0)->name(), "");
    // The last component of the path is the table and the one before it the schema, so the copied
    // key still points to SCOTT's DEPT.
    EXPECT_EQ(copy->GetForeignKeyDefs().value(0)->referTable.pathComponentAtIndex(-2), "SCOTT");
    for (const TAdmConstraintDefPtr &constraint : copy->GetUniqueDefs() + copy->GetCheckDefs())
        EXPECT_EQ(constraint->constraintSymbol, "");
    QStringList indexes;
    for (const TAdmIndexPtr &index : copy->GetIndexDefs())
        indexes << index->name();
    // Index names share the same limit, but an index needs a name, so EMP_IDX becomes EMP_IDX_copy
    // instead of being emptied.
    EXPECT_TRUE(indexes.contains("EMP_IDX_copy")) << indexes.join(',').toStdString();
    EXPECT_EQ(emp->FindIndexOfOwner("EMP_IDX", "SCOTT"), nullptr) << "the table's own list untouched";
}

TEST_F(OracleTableActionsOnStandin, TableWithAForeignKeyIsDuplicatedWithItsKeyAndRows)
{
    ASSERT_TRUE(scott(kBanner112, {kDept, kEmp, "INSERT INTO DEPT VALUES (10, 'ACCOUNTING')",
                                   "INSERT INTO EMP VALUES (7782, 'CLARK', 2450, 10)", "COMMIT"}));
    auto emp = table("EMP");
    ASSERT_TRUE(emp);
    korvane::test::AlertCatcher alerts;
    // Both rounds duplicate the original EMP. The second finds EMP_copy taken, and must again
    // bring the row and the foreign key.
    for (const char *name : {"EMP_copy", "EMP_copy2"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(emp->duplicate()) << alerts.texts().join(" ").toStdString();
        ASSERT_TRUE(reload());
        auto copy = table(name);
        ASSERT_TRUE(copy);
        // The byte array made by toUtf8() lives until the whole expression ends, so the pointer
        // firstValue() receives stays valid during the call. The quotes keep the lower-case part
        // of the name.
        EXPECT_EQ(firstValue(QString("SELECT COUNT(*) FROM \"%1\"").arg(name).toUtf8()), "1");
        copy->GetForeignKeysInfo();
        ASSERT_EQ(copy->GetForeignKeyDefs().size(), 1);
        const TAdmForeignKeyDefPtr key = copy->GetForeignKeyDefs().value(0);
        EXPECT_TRUE(key->name().startsWith("SYS_C")) << key->name().toStdString();
        EXPECT_EQ(key->fieldNames, QStringList({"DEPTNO"}));
        EXPECT_EQ(key->referenceFields, QStringList({"DEPTNO"}));
        EXPECT_EQ(key->referTable.lastPathComponent(), "DEPT");
    }
}

TEST_F(OracleTableActionsOnStandin, UnsupportedTableTypesAreRefused)
{
    ASSERT_TRUE(scott(kBanner112, {"CREATE TABLE EMP (EMPNO NUMBER(4))"}));
    for (int type : {4, 5}) {
        SCOPED_TRACE(type);
        // Fetched anew in each round, since the type set below changes only the loaded object and
        // the reload at the end reads the real one again.
        auto emp = table("EMP");
        emp->setTableTypeID(type);
        korvane::test::AlertCatcher alerts;
        EXPECT_FALSE(emp->duplicateStructureOnly());
        // The alert is waited for before its text is read, as it may arrive after the call has
        // returned.
        EXPECT_TRUE(alerts.waitFor(1));
        EXPECT_EQ(alerts.texts().join(" "), "Table Type is not supported!");
        ASSERT_TRUE(reload());
        EXPECT_FALSE(table("EMP_copy"));
    }
}

} // namespace

// A table in a tablespace renamed since it was made is copied into it under its new name: the copy's
// DDL named the old one and the server refused it with ORA-00959.
TEST_F(OracleTableActionsOnStandin, ATableInARenamedTablespaceIsDuplicated)
{
    // The order matters: the table is created while the tablespace is still TS1, and the rename
    // then changes what the server calls it. The "dba" flag gives scott the rights for the
    // tablespace statements.
    ASSERT_TRUE(scott(kBanner112,
                      {"CREATE TABLESPACE TS1 DATAFILE '/u01/ts1.dbf' SIZE 10M",
                       "CREATE TABLE T1 (ID NUMBER(4) PRIMARY KEY) TABLESPACE TS1",
                       "ALTER TABLESPACE TS1 RENAME TO TS2"},
                      "dba"));
    auto t1 = table("T1");
    ASSERT_TRUE(t1);
    korvane::test::AlertCatcher alerts;
    EXPECT_TRUE(t1->duplicateStructureOnly()) << alerts.texts().join(" ").toStdString();
    EXPECT_TRUE(alerts.texts().isEmpty()) << alerts.texts().join(" ").toStdString();
    // The copy's name is stored with its lower-case letters, so the literal has to match them
    // exactly.
    EXPECT_EQ(firstValue("SELECT TABLESPACE_NAME FROM ALL_TABLES WHERE TABLE_NAME = 'T1_copy'"), "TS2");
}
