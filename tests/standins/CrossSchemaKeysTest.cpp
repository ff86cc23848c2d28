// Golden statements of foreign keys from one schema's tables to another's, as the server takes them:
// the REFERENCES privilege they need, their hold on every change of either table, the dictionary rows
// that name the referenced key, and the DROP, TRUNCATE and REVOKE they stand in the way of.

#include "standins/StandinClientSession.h"
#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korvane::test::Client;
using korvane::test::rowsOf;
using korvane::test::StandinServerProcess;

namespace {

// Plays scripts of SQL steps from two users, demo who owns the parent tables and scott who owns
// the children, against a server started for each test. A step names its session, its statement
// and the error code it must end with, and runAll sends the steps in order and checks each one.
// The steps share the server's tables, so a later step relies on what earlier ones created,
// changed or were refused. After a script, queries on the rows and on USER_CONSTRAINTS check what
// the steps left behind.
struct CrossKeyStep
{
    const char *name;
    char who; // 'd' demo, 's' scott
    const char *sql;
    sb4 code;        // 0: runs
    const char *key; // the key the error names, when it names one
};

// SetUp starts the server before it connects, since both clients need its descriptor, and its
// assertions end the set-up at the first failure.
class CrossSchemaKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The running test's name is part of the path, which keeps the tests of this fixture in
        // separate places.
        server = std::make_unique<StandinServerProcess>(
            korvane::test::TestHomePath() + "/standin-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name(),
            std::vector<std::string>{"--user", "demo:demo", "--user", "scott:tiger"});
        ASSERT_TRUE(server->start());
        ASSERT_EQ(demo.connect(server->descriptor(), "demo", "demo"), OCI_SUCCESS) << demo.error();
        ASSERT_EQ(scott.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << scott.error();
    }
    // Runs every step even after one has failed, so one wrong step can bring down later ones that
    // need its result; the first failure reported is the one to look at.
    void runAll(const std::vector<CrossKeyStep> &steps)
    {
        for (const CrossKeyStep &step : steps) {
            SCOPED_TRACE(std::string(step.name) + ": " + step.sql);
            // The error must be read from the same client that ran the statement, which is why the
            // session is picked once here.
            Client &c = step.who == 'd' ? demo : scott;
            const sword rc = c.run(step.sql);
            if (step.code == 0) {
                EXPECT_EQ(rc, OCI_SUCCESS) << c.error();
                continue;
            }
            EXPECT_EQ(rc, OCI_ERROR);
            sb4 code = 0;
            const std::string text = c.error(&code);
            EXPECT_EQ(code, step.code) << text;
            if (step.key) {
                // The parentheses belong to the searched text, so SCOTT.EMP_DEPT_FK is found only
                // as the whole name and not as part of a longer one.
                EXPECT_NE(text.find(std::string("(") + step.key + ")"), std::string::npos) << text;
            }
        }
    }
    // Declared before the clients, so it is destroyed after them.
    std::unique_ptr<StandinServerProcess> server;
    Client demo, scott;
};

// Goes through a key's life in one script: refused without the privilege, created in three ways,
// enforced on both tables, switched off and on, and taken away by the REVOKE. The refused CREATE
// TABLE emp steps must leave no table behind, or the later one that succeeds would meet an
// existing name.
TEST_F(CrossSchemaKeys, AKeyNeedsTheReferencesPrivilegeAndHoldsOnBothTables)
{
    runAll({
        {"the parent", 'd',
         "CREATE TABLE dept (deptno NUMBER CONSTRAINT dept_pk PRIMARY KEY, dname VARCHAR2(10))", 0, nullptr},
        {"its rows", 'd', "INSERT INTO dept SELECT 10, 'A' FROM DUAL UNION ALL SELECT 20, 'B' FROM DUAL", 0,
         nullptr},
        {"a key to a table the owner cannot see", 's',
         "CREATE TABLE emp (empno NUMBER PRIMARY KEY, deptno NUMBER REFERENCES demo.dept)", 942, nullptr},
        {"a key to a table there is not", 's', "CREATE TABLE emp (deptno NUMBER REFERENCES demo.nothing)",
         942, nullptr},
        {"seen, not referable", 'd', "GRANT SELECT ON dept TO scott", 0, nullptr},
        {"a key to a table the owner sees", 's',
         "CREATE TABLE emp (empno NUMBER PRIMARY KEY, deptno NUMBER REFERENCES demo.dept)", 1031, nullptr},
        {"made off, still without the right", 's',
         "CREATE TABLE memo (deptno NUMBER, CONSTRAINT memo_fk FOREIGN KEY (deptno) REFERENCES demo.dept DISABLE)",
         1031, nullptr},
        {"added to a table made before", 's', "CREATE TABLE note (id NUMBER, deptno NUMBER)", 0, nullptr},
        {"without the right", 's',
         "ALTER TABLE note ADD CONSTRAINT note_dept_fk FOREIGN KEY (deptno) REFERENCES demo.dept", 1031,
         nullptr},
        {"the right to refer to it", 'd', "GRANT REFERENCES ON dept TO scott", 0, nullptr},
        {"a key written in its column", 's',
         "CREATE TABLE emp (empno NUMBER PRIMARY KEY, deptno NUMBER DEFAULT 10 CONSTRAINT emp_dept_fk "
         "REFERENCES demo.dept NOT NULL)",
         0, nullptr},
        {"a key of the list that takes its children with it", 's',
         "CREATE TABLE bonus (empno NUMBER, deptno NUMBER, CONSTRAINT bonus_dept_fk FOREIGN KEY (deptno) "
         "REFERENCES demo.dept (deptno) ON DELETE CASCADE)",
         0, nullptr},
        {"a key added that leaves its children", 's',
         "ALTER TABLE note ADD CONSTRAINT note_dept_fk FOREIGN KEY (deptno) REFERENCES demo.dept ON DELETE SET "
         "NULL",
         0, nullptr},
        {"a key to no key of the parent", 's',
         "CREATE TABLE bad (x VARCHAR2(10) REFERENCES demo.dept (dname))", 2270, nullptr},
        {"a child without its parent", 's', "INSERT INTO emp VALUES (1, 30)", 2291, "SCOTT.EMP_DEPT_FK"},
        {"with it", 's', "INSERT INTO emp VALUES (1, 10)", 0, nullptr},
        {"by its default", 's', "INSERT INTO emp (empno) VALUES (2)", 0, nullptr},
        {"moved to no parent", 's', "UPDATE emp SET deptno = 40 WHERE empno = 1", 2291, "SCOTT.EMP_DEPT_FK"},
        {"inside a block", 's', "BEGIN INSERT INTO bonus VALUES (9, 77); END;", 2291, "SCOTT.BONUS_DEPT_FK"},
        {"a bonus", 's', "INSERT INTO bonus VALUES (1, 20)", 0, nullptr},
        {"a note", 's', "INSERT INTO note VALUES (1, 20)", 0, nullptr},
        {"a parent with children", 'd', "DELETE FROM dept WHERE deptno = 10", 2292, "SCOTT.EMP_DEPT_FK"},
        {"its key changed under them", 'd', "UPDATE dept SET deptno = 11 WHERE deptno = 10", 2292,
         "SCOTT.EMP_DEPT_FK"},
        {"another column of it", 'd', "UPDATE dept SET dname = 'C' WHERE deptno = 10", 0, nullptr},
        {"a parent whose children follow it", 'd', "DELETE FROM dept WHERE deptno = 20", 0, nullptr},
        {"emptied whole", 'd', "TRUNCATE TABLE dept", 2266, nullptr},
        {"dropped", 'd', "DROP TABLE dept", 2449, nullptr},
    });
    // The bonus row pointed at department 20 and went with it, by ON DELETE CASCADE.
    EXPECT_EQ(rowsOf(scott, "SELECT COUNT(*) FROM bonus"), std::vector<std::string>{"0"});
    // The note pointed at department 20 too, but its key is ON DELETE SET NULL, so the row stays
    // with an empty deptno.
    EXPECT_EQ(rowsOf(scott, "SELECT id || ':' || NVL(TO_CHAR(deptno), '-') FROM note"),
              std::vector<std::string>{"1:-"});
    // Department 20 could be deleted because both emp rows point at 10, the second through its
    // column default. Department 10 keeps its number, as that change was refused, and has the new
    // name C, as a change to a column outside the key is allowed.
    EXPECT_EQ(rowsOf(demo, "SELECT deptno || dname FROM dept"), std::vector<std::string>{"10C"});
    // All three keys name DEPT_PK, whether or not the statement listed the parent's column.
    EXPECT_EQ(rowsOf(scott, "SELECT CONSTRAINT_NAME || '|' || R_OWNER || '|' || R_CONSTRAINT_NAME || '|' || "
                            "DELETE_RULE || '|' || STATUS FROM USER_CONSTRAINTS WHERE CONSTRAINT_TYPE = 'R' "
                            "ORDER BY 1"),
              (std::vector<std::string>{"BONUS_DEPT_FK|DEMO|DEPT_PK|CASCADE|ENABLED",
                                        "EMP_DEPT_FK|DEMO|DEPT_PK|NO ACTION|ENABLED",
                                        "NOTE_DEPT_FK|DEMO|DEPT_PK|SET NULL|ENABLED"}));

    // Carries on with the tables as the first script left them. Row 3 is accepted while the key is
    // off, so enabling it fails until that row is deleted. The rebuilt emp has a third column,
    // which is why the insert of row 5 lists its columns.
    runAll({
        {"off", 's', "ALTER TABLE emp DISABLE CONSTRAINT emp_dept_fk", 0, nullptr},
        {"a row without its parent while off", 's', "INSERT INTO emp VALUES (3, 99)", 0, nullptr},
        {"on again over it", 's', "ALTER TABLE emp ENABLE CONSTRAINT emp_dept_fk", 2298, "SCOTT.EMP_DEPT_FK"},
        {"the row gone", 's', "DELETE FROM emp WHERE empno = 3", 0, nullptr},
        {"on again", 's', "ALTER TABLE emp ENABLE CONSTRAINT emp_dept_fk", 0, nullptr},
        {"checked again", 's', "INSERT INTO emp VALUES (4, 99)", 2291, "SCOTT.EMP_DEPT_FK"},
        {"a table rebuilt keeps its key", 's', "ALTER TABLE emp ADD (ename VARCHAR2(10))", 0, nullptr},
        {"its parent still held", 'd', "DELETE FROM dept", 2292, "SCOTT.EMP_DEPT_FK"},
        {"the privilege its keys need", 'd', "REVOKE REFERENCES ON dept FROM scott", 1981, nullptr},
        {"with the keys", 'd', "REVOKE REFERENCES ON dept FROM scott CASCADE CONSTRAINTS", 0, nullptr},
        {"no key left", 's', "INSERT INTO emp (empno, deptno) VALUES (5, 99)", 0, nullptr},
        {"the parent free", 'd', "DELETE FROM dept", 0, nullptr},
    });
    // The REVOKE took the keys of bonus and note as well, not just the one on emp.
    EXPECT_EQ(rowsOf(scott, "SELECT COUNT(*) FROM USER_CONSTRAINTS WHERE CONSTRAINT_TYPE = 'R'"),
              std::vector<std::string>{"0"});
    // Row 3 was deleted and row 4 refused; row 5, with no department 99, went in only after the
    // key was gone.
    EXPECT_EQ(rowsOf(scott, "SELECT empno || ':' || deptno FROM emp ORDER BY 1"),
              (std::vector<std::string>{"1:10", "2:10", "5:99"}));
}

// Sends the same row (2, 2) before and after the drop: refused while the key exists, accepted once
// CASCADE CONSTRAINTS has removed it.
TEST_F(CrossSchemaKeys, ADropWithCascadeConstraintsTakesTheKeysOfOtherSchemas)
{
    runAll({
        {"the parent", 'd', "CREATE TABLE region (id NUMBER PRIMARY KEY)", 0, nullptr},
        {"a row", 'd', "INSERT INTO region VALUES (1)", 0, nullptr},
        {"granted", 'd', "GRANT REFERENCES ON region TO scott", 0, nullptr},
        {"the child", 's',
         "CREATE TABLE office (id NUMBER, region_id NUMBER CONSTRAINT office_region_fk REFERENCES demo.region)",
         0, nullptr},
        {"a child row", 's', "INSERT INTO office VALUES (1, 1)", 0, nullptr},
        {"an orphan", 's', "INSERT INTO office VALUES (2, 2)", 2291, "SCOTT.OFFICE_REGION_FK"},
        {"dropped", 'd', "DROP TABLE region", 2449, nullptr},
        {"dropped with the keys", 'd', "DROP TABLE region CASCADE CONSTRAINTS", 0, nullptr},
        {"a row of no region", 's', "INSERT INTO office VALUES (2, 2)", 0, nullptr},
    });
    // The office table has no other constraint, so a count of zero of any type shows that the
    // foreign key is gone.
    EXPECT_EQ(rowsOf(scott, "SELECT COUNT(*) FROM USER_CONSTRAINTS WHERE TABLE_NAME = 'OFFICE'"),
              std::vector<std::string>{"0"});
    // Dropping the parent takes the key but not the child's rows: (1, 1) is still there beside (2,
    // 2).
    EXPECT_EQ(rowsOf(scott, "SELECT COUNT(*) FROM office"), std::vector<std::string>{"2"});
}

// A session holds the keys in its own connection, made inside the transaction open when they were
// needed: a rollback of that transaction takes them along, and the next change finds them made again.
TEST_F(CrossSchemaKeys, AKeyStillHoldsAfterTheTransactionThatMadeItsHoldRolledBack)
{
    runAll({
        {"the parent", 'd', "CREATE TABLE dept (deptno NUMBER PRIMARY KEY)", 0, nullptr},
        {"a row", 'd', "INSERT INTO dept VALUES (10)", 0, nullptr},
        {"another table", 'd', "CREATE TABLE pad (x NUMBER)", 0, nullptr},
        {"granted", 'd', "GRANT REFERENCES ON dept TO scott", 0, nullptr},
    });
    // A session of its own, connected before the child table exists, so that the key is new to it.
    Client fresh;
    ASSERT_EQ(fresh.connect(server->descriptor(), "demo", "demo"), OCI_SUCCESS) << fresh.error();
    // Runs a statement without committing, as OCI_DEFAULT leaves the transaction open, and returns
    // the error code or 0. The code is read after the statement handle is freed, which works
    // because the error is kept on the session's error handle.
    const auto runOpen = [&fresh](const char *sql) {
        OCIStmt *st = fresh.prepare(sql);
        const sword rc = OCIStmtExecute(fresh.svc, st, fresh.err, 1, 0, nullptr, nullptr, OCI_DEFAULT);
        OCIHandleFree(st, OCI_HTYPE_STMT);
        sb4 code = 0;
        if (rc != OCI_SUCCESS)
            fresh.error(&code);
        return code;
    };
    // The session's transaction is open when the key comes.
    EXPECT_EQ(runOpen("INSERT INTO pad VALUES (1)"), 0);
    // The other session creates the key and a child row while the insert into pad is still
    // uncommitted.
    runAll({
        {"the child", 's', "CREATE TABLE emp (empno NUMBER, deptno NUMBER REFERENCES demo.dept)", 0, nullptr},
        {"a child row", 's', "INSERT INTO emp VALUES (1, 10)", 0, nullptr},
    });
    // The refusal must come in the still open transaction, so that the rollback that follows
    // undoes whatever was set up for it.
    EXPECT_EQ(runOpen("DELETE FROM dept"), 2292);
    EXPECT_EQ(runOpen("ROLLBACK"), 0);
    // The same delete again, now in a new transaction: without the key made again it would succeed
    // and leave the child row with no parent.
    EXPECT_EQ(runOpen("DELETE FROM dept"), 2292);
    // The parent row is still there after both refused deletes.
    EXPECT_EQ(rowsOf(fresh, "SELECT COUNT(*) FROM dept"), std::vector<std::string>{"1"});
}

} // namespace
