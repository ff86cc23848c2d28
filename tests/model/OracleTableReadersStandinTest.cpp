// A table's definition readers on the stand-in server: keys, foreign keys, checks and uniques,
// indexes, triggers, and the external and index-organized settings, as the dictionary lists them.
#include "ModelFixtures.h"
#include "OracleStandinFixture.h"

#include "model/TAdmConstraintDef.h"
#include "model/TAdmForeignKeyDef.h"
#include "model/TAdmPrimaryKeyDef.h"
#include "model/TAdmSchema.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmTable_oracle.h"

namespace {

class OracleTableReadersOnStandin : public OracleServerOnStandin
{
protected:
    // scott's table on a server of the banner, after the statements ran.
    std::shared_ptr<TAdmTable_oracle> table(const char *name, const std::string &banner,
                                            std::initializer_list<const char *> statements,
                                            const std::vector<std::string> &serverOptions = {})
    {
        server = open(banner, "", serverOptions);
        if (!server || !server->Activate())
            return nullptr;
        SQLConnectionBase *c = server->sqlConnection().get();
        for (const char *statement : statements) {
            c->queryString(statement);
            if (!c->getLastErrorMessage().isEmpty())
                ADD_FAILURE() << statement << ": " << c->getLastErrorMessage().toStdString();
        }
        server->GetSchemas(true);
        schema = std::dynamic_pointer_cast<TAdmSchema_oracle>(server->FindDatabase("SCOTT"));
        if (!schema || !schema->Activate() || !schema->RealGetTables(false, true))
            return nullptr;
        return std::dynamic_pointer_cast<TAdmTable_oracle>(schema->FindTable(name));
    }
    QString error() { return server->sqlConnection()->getLastErrorMessage(); }
    std::shared_ptr<TAdmServer_oracle> server;
    std::shared_ptr<TAdmSchema_oracle> schema;
};

const char *const kDept =
    "CREATE TABLE DEPT (DEPTNO NUMBER(2), LOC VARCHAR2(13), DNAME VARCHAR2(14) NOT NULL, CONSTRAINT PK_DEPT "
    "PRIMARY KEY (LOC, DEPTNO), CONSTRAINT UQ_DNAME UNIQUE (DNAME))";
const char *const kEmp =
    "CREATE TABLE EMP (EMPNO NUMBER(4) CONSTRAINT PK_EMP PRIMARY KEY, ENAME VARCHAR2(10) NOT NULL, SAL "
    "NUMBER(7,2), DEPTNO NUMBER(2), LOC VARCHAR2(13), MGR NUMBER(4) REFERENCES EMP, CONSTRAINT CK_SAL CHECK "
    "(SAL > 0 AND SAL < 100000), CONSTRAINT UQ_EMP UNIQUE (ENAME, SAL), CONSTRAINT FK_DEPT FOREIGN KEY (LOC, "
    "DEPTNO) REFERENCES DEPT (LOC, DEPTNO) ON DELETE CASCADE)";

TEST(OracleTableReaderStatements, ConstraintStatementForATableOrTheSchema)
{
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
    EXPECT_TRUE(TAdmSchema_oracle::tableConstraintsStatement("'SCOTT'", "")
                    .contains("WHERE CONS.OWNER = 'SCOTT'  AND COLS.OWNER(+)"));
}

TEST_F(OracleTableReadersOnStandin, KeysChecksAndUniquesOfATable)
{
    for (const char *banner : {kBanner817, kBanner112}) {
        SCOPED_TRACE(banner);
        auto emp = table("EMP", banner, {kDept, kEmp});
        ASSERT_TRUE(emp);
        emp->GetFieldsInfo();
        for (int pass = 0; pass < 2; ++pass) { // reading again adds nothing
            SCOPED_TRACE(pass);
            emp->GetForeignKeysInfo();
            ASSERT_EQ(error(), "");
            ASSERT_TRUE(emp->primaryKeyDef());
            EXPECT_EQ(emp->primaryKeyDef()->name(), "PK_EMP");
            EXPECT_EQ(emp->GetPrikeyDegree(), 1);
            EXPECT_EQ(emp->FindField("EMPNO")->primaryKeyOrder(), 1);

            const QList<TAdmForeignKeyDefPtr> keys = emp->GetForeignKeyDefs();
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
            const TAdmForeignKeyDefPtr self = keys.value(0) == dept ? keys.value(1) : keys.value(0);
            EXPECT_TRUE(self->name().startsWith("SYS_C")) << self->name().toStdString();
            EXPECT_EQ(self->fieldNames, QStringList({"MGR"}));
            EXPECT_EQ(self->referenceFields, QStringList({"EMPNO"}));
            EXPECT_EQ(self->deleteTrigger, 0) << "NO ACTION";

            // The server reports NOT NULL as a check too.
            QStringList checks;
            for (const TAdmConstraintDefPtr &check : emp->GetCheckDefs()) {
                EXPECT_EQ(check->type, TAdmConstraintDef::TypeCheck);
                checks << check->checkExpression;
            }
            checks.sort();
            EXPECT_EQ(checks, QStringList({"\"ENAME\" IS NOT NULL", "SAL > 0 AND SAL < 100000"}));
            ASSERT_EQ(emp->GetUniqueDefs().size(), 1);
            const TAdmConstraintDefPtr unique = emp->GetUniqueDefs().value(0);
            EXPECT_EQ(unique->constraintSymbol, "UQ_EMP");
            EXPECT_EQ(unique->type, TAdmConstraintDef::TypeUnique);
            EXPECT_EQ(unique->getListFromColumns(), "\"ENAME\", \"SAL\"");
        }

        // A composite key keeps its column order.
        auto dept = std::dynamic_pointer_cast<TAdmTable_oracle>(schema->FindTable("DEPT"));
        dept->GetFieldsInfo();
        dept->GetForeignKeysInfo();
        ASSERT_TRUE(dept->primaryKeyDef());
        EXPECT_EQ(dept->primaryKeyDef()->columnNameAtIndex(0), "LOC");
        EXPECT_EQ(dept->primaryKeyDef()->columnNameAtIndex(1), "DEPTNO");
        EXPECT_EQ(dept->FindField("DEPTNO")->primaryKeyOrder(), 2);
        EXPECT_EQ(dept->FindField("LOC")->primaryKeyOrder(), 1);
    }
}

TEST_F(OracleTableReadersOnStandin, ConstraintsOfEveryTableAtOnce)
{
    auto emp = table("EMP", kBanner102, {kDept, kEmp});
    ASSERT_TRUE(emp);
    schema->GetTableConstraints(nullptr, true);
    ASSERT_EQ(error(), "");
    EXPECT_EQ(emp->GetForeignKeyDefs().size(), 2);
    auto dept = schema->FindTable("DEPT");
    EXPECT_EQ(dept->GetUniqueDefs().size(), 1);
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
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            emp->GetIndexesInfoWithUpdatePrimaryKeyInfo(false);
            ASSERT_EQ(error(), "");
            QStringList names;
            for (const TAdmIndexPtr &index : emp->GetIndexDefs())
                names << index->name();
            EXPECT_EQ(names, QStringList({"EMP_DEPT_IDX", "EMP_NAME_IDX"}));
        }
        auto named =
            std::dynamic_pointer_cast<TAdmIndex_oracle>(emp->FindIndexOfOwner("EMP_NAME_IDX", "SCOTT"));
        ASSERT_TRUE(named);
        // A DESC column is an expression on a hidden column, as the server reports it.
        EXPECT_EQ(named->getListFromColumns(), "ENAME ASC, \"SAL\" DESC");
        named->setName("RENAMED");
        EXPECT_EQ(emp->FindIndexOfOwner("EMP_NAME_IDX", "SCOTT"), named) << "found by its loaded name";
        EXPECT_FALSE(emp->FindIndexOfOwner("EMP_NAME_IDX", "HR"));
        EXPECT_EQ(
            std::dynamic_pointer_cast<TAdmIndex_oracle>(emp->FindIndexOfOwner("EMP_DEPT_IDX", "SCOTT"))->type,
            2);
    }
}

} // namespace
