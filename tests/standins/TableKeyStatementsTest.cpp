// Golden statements of the table designer's indexes and foreign keys pages against the stand-in:
// the indexes and keys the server then lists, and the ORA errors of what it refuses.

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

struct Expected
{
    const char *name;
    const char *sql;
    sb4 code; // 0: runs
};

class TableKeyStatements : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server = std::make_unique<StandinServerProcess>(
            korvane::test::TestHomePath() + "/standin-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name(),
            std::vector<std::string>{"--user", "demo:demo", "--user", "scott:tiger"});
        ASSERT_TRUE(server->start());
        ASSERT_EQ(demo.connect(server->descriptor(), "demo", "demo"), OCI_SUCCESS) << demo.error();
    }
    void runAll(const std::vector<Expected> &rows)
    {
        for (const Expected &r : rows) {
            SCOPED_TRACE(std::string(r.name) + ": " + r.sql);
            const sword rc = demo.run(r.sql);
            if (r.code == 0) {
                EXPECT_EQ(rc, OCI_SUCCESS) << demo.error();
                continue;
            }
            EXPECT_EQ(rc, OCI_ERROR);
            sb4 code = 0;
            demo.error(&code);
            EXPECT_EQ(code, r.code) << demo.error();
        }
    }
    // Each statement run as SCOTT, which must succeed.
    void runAsScott(const std::vector<const char *> &sqls)
    {
        Client scott;
        ASSERT_EQ(scott.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << scott.error();
        for (const char *sql : sqls) {
            SCOPED_TRACE(sql);
            ASSERT_EQ(scott.run(sql), OCI_SUCCESS) << scott.error();
        }
    }
    struct Refused
    {
        const char *name;
        const char *sql;
        std::string error; // the whole text
    };
    void expectRefused(const std::vector<Refused> &rows)
    {
        for (const Refused &r : rows) {
            SCOPED_TRACE(std::string(r.name) + ": " + r.sql);
            EXPECT_EQ(demo.run(r.sql), OCI_ERROR);
            EXPECT_EQ(demo.error(), r.error);
        }
    }
    std::unique_ptr<StandinServerProcess> server;
    Client demo;
};

TEST_F(TableKeyStatements, IndexesAsTheIndexesPageWritesThem)
{
    runAll({
        {"the table", "CREATE TABLE T (A NUMBER, B NUMBER, C VARCHAR2(10))", 0},
        {"descending first, parallel",
         "CREATE INDEX \"DEMO\".\"IX_BA\" ON \"DEMO\".\"T\" (\"B\" DESC, \"A\") PARALLEL 4", 0},
        {"unique, parallel without degree",
         "CREATE UNIQUE INDEX \"DEMO\".\"UX_C\" ON \"DEMO\".\"T\" (\"C\") PARALLEL", 0},
        {"bitmap", "CREATE BITMAP INDEX \"DEMO\".\"BX_A\" ON \"DEMO\".\"T\" (\"A\")", 0},
        {"a name in use", "CREATE INDEX \"DEMO\".\"IX_BA\" ON \"DEMO\".\"T\" (\"C\")", 955},
        {"a column list already indexed",
         "CREATE INDEX \"DEMO\".\"IX_DUP\" ON \"DEMO\".\"T\" (\"B\" DESC, \"A\")", 1408},
        {"renamed", "ALTER INDEX \"DEMO\".\"IX_BA\" RENAME TO \"IX_B_A\"", 0},
        {"renamed onto a name in use", "ALTER INDEX \"DEMO\".\"IX_B_A\" RENAME TO \"UX_C\"", 955},
        {"serial again", "ALTER INDEX \"DEMO\".\"IX_B_A\" NOPARALLEL", 0},
        {"a loaded index created again with its segment",
         "CREATE UNIQUE INDEX DEMO.IX_AGAIN ON DEMO.T (\"B\") TABLESPACE \"USERS\" PARALLEL 4 LOGGING VISIBLE "
         "PCTFREE 10 INITRANS 2 MAXTRANS 255 STORAGE( INITIAL 65536 NEXT 1048576 MINEXTENTS 1 MAXEXTENTS "
         "2147483645)",
         0},
        {"and dropped unquoted", "DROP INDEX DEMO.IX_AGAIN", 0},
        {"dropped", "DROP INDEX \"DEMO\".\"BX_A\"", 0},
        {"dropped twice", "DROP INDEX \"DEMO\".\"BX_A\"", 1418},
        {"a table with keys",
         "CREATE TABLE K (A NUMBER PRIMARY KEY, B NUMBER, C NUMBER, CONSTRAINT K_BC UNIQUE (B, C))", 0},
        {"the primary key's columns", "CREATE INDEX IX_KA ON K (a)", 1408},
        {"the unique key's columns", "CREATE INDEX IX_KBC ON K (B, C)", 1408},
        {"the same in another order", "CREATE INDEX IX_KCB ON K (C, B)", 0},
    });
    EXPECT_EQ(
        rowsOf(demo, "SELECT INDEX_NAME, INDEX_TYPE, UNIQUENESS, TRIM(DEGREE) FROM SYS.ALL_INDEXES WHERE "
                     "TABLE_OWNER = 'DEMO' AND TABLE_NAME = 'T' ORDER BY 1"),
        (std::vector<std::string>{"IX_B_A|FUNCTION-BASED NORMAL|NONUNIQUE|1", "UX_C|NORMAL|UNIQUE|DEFAULT"}));
    // As on the server, a descending column is kept as an expression on a hidden column.
    EXPECT_EQ(
        rowsOf(
            demo,
            "SELECT C.DESCEND, E.COLUMN_EXPRESSION FROM SYS.ALL_IND_COLUMNS C, SYS.ALL_IND_EXPRESSIONS E "
            "WHERE C.INDEX_OWNER = 'DEMO' AND C.INDEX_NAME = 'IX_B_A' AND E.INDEX_OWNER(+) = C.INDEX_OWNER "
            "AND E.INDEX_NAME(+) = C.INDEX_NAME AND E.COLUMN_POSITION(+) = C.COLUMN_POSITION ORDER BY "
            "C.COLUMN_POSITION"),
        (std::vector<std::string>{"DESC|\"B\"", "ASC|<null>"}));
}

TEST_F(TableKeyStatements, ForeignKeysAsTheForeignKeysPageWritesThem)
{
    runAll({
        {"the parent",
         "CREATE TABLE P (ID NUMBER CONSTRAINT PK_P PRIMARY KEY, CODE VARCHAR2(4), N NUMBER, "
         "CONSTRAINT UQ_P UNIQUE (CODE, N))",
         0},
        {"the child", "CREATE TABLE C (ID NUMBER, P_ID NUMBER, P_CODE VARCHAR2(4), P_N NUMBER)", 0},
        {"a named primary key", "ALTER TABLE \"DEMO\".\"C\" ADD CONSTRAINT \"PK_C\" PRIMARY KEY(\"ID\")", 0},
        {"on delete cascade",
         "ALTER TABLE \"DEMO\".\"C\" ADD CONSTRAINT \"FK_C_P\" FOREIGN KEY (\"P_ID\") "
         "REFERENCES \"P\" (\"ID\") ON DELETE CASCADE ENABLE",
         0},
        {"on delete set null, disabled",
         "ALTER TABLE \"DEMO\".\"C\" ADD CONSTRAINT \"FK_C_UQ\" FOREIGN KEY "
         "(\"P_CODE\", \"P_N\") REFERENCES \"DEMO\".\"P\" (\"CODE\", \"N\") ON "
         "DELETE SET NULL DISABLE",
         0},
        {"no key over the referenced columns",
         "ALTER TABLE \"DEMO\".\"C\" ADD CONSTRAINT \"FK_BAD\" FOREIGN KEY "
         "(\"P_N\") REFERENCES \"P\" (\"N\") ENABLE",
         2270},
        {"a constraint name in use",
         "ALTER TABLE \"DEMO\".\"C\" ADD CONSTRAINT \"FK_C_P\" FOREIGN KEY (\"P_ID\") "
         "REFERENCES \"P\" (\"ID\") ENABLE",
         2264},
        {"dropped", "ALTER TABLE \"DEMO\".\"C\" DROP CONSTRAINT \"FK_C_UQ\"", 0},
        {"dropped twice", "ALTER TABLE \"DEMO\".\"C\" DROP CONSTRAINT \"FK_C_UQ\"", 2443},
    });
    EXPECT_EQ(rowsOf(demo,
                     "SELECT CONSTRAINT_NAME, CONSTRAINT_TYPE, R_CONSTRAINT_NAME, DELETE_RULE, STATUS FROM "
                     "SYS.ALL_CONSTRAINTS WHERE OWNER = 'DEMO' AND TABLE_NAME = 'C' ORDER BY 1"),
              (std::vector<std::string>{"FK_C_P|R|PK_P|CASCADE|ENABLED", "PK_C|P|<null>|<null>|ENABLED"}));
    // The lookups of the page: the referenced table's keys, and a key's columns by position.
    EXPECT_EQ(
        demo.column("SELECT CONSTRAINT_NAME FROM SYS.ALL_CONSTRAINTS WHERE OWNER = 'DEMO' AND TABLE_NAME = "
                    "'P' AND CONSTRAINT_TYPE IN ('U', 'P')"),
        (std::vector<std::string>{"PK_P", "UQ_P"}));
    EXPECT_EQ(
        demo.column("SELECT F.COLUMN_NAME FROM SYS.ALL_CONS_COLUMNS F, SYS.ALL_CONSTRAINTS C WHERE F.OWNER "
                    "= C.OWNER AND F.TABLE_NAME = C.TABLE_NAME AND F.CONSTRAINT_NAME = C.CONSTRAINT_NAME AND "
                    "C.OWNER = 'DEMO' AND C.TABLE_NAME = 'P' AND C.CONSTRAINT_NAME = 'UQ_P' ORDER BY "
                    "F.POSITION"),
        (std::vector<std::string>{"CODE", "N"}));
}

// A table that other tables' keys reference is dropped only with CASCADE CONSTRAINTS, which takes
// those keys off their tables and keeps their rows; a key to the table itself does not hold it.
TEST_F(TableKeyStatements, AReferencedTableIsDroppedOnlyWithCascadeConstraints)
{
    runAll({
        {"the parent", "CREATE TABLE P (ID NUMBER CONSTRAINT PK_P PRIMARY KEY, NOTE VARCHAR2(10))", 0},
        {"a child, its key inline", "CREATE TABLE C (ID NUMBER, P_ID NUMBER REFERENCES P (ID))", 0},
        {"a child, its key named in the list",
         "CREATE TABLE D (ID NUMBER, P_ID NUMBER, CONSTRAINT FK_D_P FOREIGN KEY (P_ID) REFERENCES DEMO.P (ID))",
         0},
        {"a table keyed to itself", "CREATE TABLE S (ID NUMBER PRIMARY KEY, UP NUMBER REFERENCES S (ID))", 0},
        {"rows", "INSERT INTO P VALUES (1, 'one')", 0},
        {"rows of a child", "INSERT INTO D VALUES (7, 1)", 0},
        {"referenced", "DROP TABLE P", 2449},
        {"referenced, by its schema and purged", "DROP TABLE \"DEMO\".\"P\" PURGE", 2449},
        {"keyed to itself only", "DROP TABLE S", 0},
        {"a child goes", "DROP TABLE C PURGE", 0},
        {"still referenced by the other", "DROP TABLE P", 2449},
        {"with its referencing keys", "DROP TABLE \"DEMO\".\"P\" CASCADE CONSTRAINTS", 0},
        {"the child's key went with it", "INSERT INTO D VALUES (8, 99)", 0},
    });
    EXPECT_EQ(rowsOf(demo, "SELECT TABLE_NAME FROM SYS.ALL_TABLES WHERE OWNER = 'DEMO' ORDER BY 1"),
              (std::vector<std::string>{"D"}));
    EXPECT_EQ(rowsOf(demo, "SELECT CONSTRAINT_NAME FROM SYS.ALL_CONSTRAINTS WHERE OWNER = 'DEMO' AND "
                           "CONSTRAINT_TYPE = 'R'"),
              std::vector<std::string>{});
    EXPECT_EQ(rowsOf(demo, "SELECT ID || '|' || P_ID FROM D ORDER BY ID"),
              (std::vector<std::string>{"7|1", "8|99"}));
    // The message is the server's.
    runAll({{"a parent again", "CREATE TABLE Q (ID NUMBER PRIMARY KEY)", 0},
            {"its child", "CREATE TABLE R (Q_ID NUMBER REFERENCES Q (ID))", 0}});
    EXPECT_EQ(demo.run("DROP TABLE Q"), OCI_ERROR);
    EXPECT_EQ(demo.error(), "ORA-02449: unique/primary keys in table referenced by foreign keys");
}

// A script run in another schema names its tables with their own: a key between two tables of one
// schema is made whatever the session's current schema.
TEST_F(TableKeyStatements, KeysBetweenTablesOfASchemaThatIsNotTheCurrentOne)
{
    runAll({
        {"the parent", "CREATE TABLE P (ID NUMBER PRIMARY KEY)", 0},
        {"the child", "CREATE TABLE C (ID NUMBER, P_ID NUMBER)", 0},
        {"another schema current", "ALTER SESSION SET CURRENT_SCHEMA = SCOTT", 0},
        {"a key added by the schema's names",
         "ALTER TABLE \"DEMO\".\"C\" ADD CONSTRAINT \"FK_C_P\" FOREIGN KEY (\"P_ID\") REFERENCES \"DEMO\".\"P\" "
         "(\"ID\") ENABLE",
         0},
        {"a table made with its key", "CREATE TABLE DEMO.D (P_ID NUMBER REFERENCES DEMO.P (ID))", 0},
        {"a key to a table of another schema that is not there",
         "CREATE TABLE DEMO.E (X NUMBER REFERENCES SCOTT.T (ID))", 942},
        {"back home", "ALTER SESSION SET CURRENT_SCHEMA = DEMO", 0},
    });
    EXPECT_EQ(
        rowsOf(demo,
               "SELECT C.TABLE_NAME || '|' || P.TABLE_NAME FROM SYS.ALL_CONSTRAINTS C JOIN "
               "SYS.ALL_CONSTRAINTS P ON P.OWNER = C.R_OWNER AND P.CONSTRAINT_NAME = C.R_CONSTRAINT_NAME "
               "WHERE C.OWNER = 'DEMO' AND C.CONSTRAINT_TYPE = 'R' ORDER BY 1"),
        (std::vector<std::string>{"C|P", "D|P"}));
}

// Keys as install scripts of the command-line client add them: in parentheses, over a unique index
// made first under the key's name, which the key then uses.
TEST_F(TableKeyStatements, KeysAddedInParenthesesOverAnIndexOfTheirName)
{
    runAll({
        {"a table",
         "CREATE TABLE regions\n    ( region_id NUMBER\n       CONSTRAINT region_id_nn NOT NULL\n"
         "    , region_name VARCHAR2(25)\n    )",
         0},
        {"its key's index", "CREATE UNIQUE INDEX reg_id_pk\nON regions (region_id)", 0},
        {"the key over it",
         "ALTER TABLE regions\nADD ( CONSTRAINT reg_id_pk\n\t\t PRIMARY KEY (region_id)\n    )", 0},
        {"a table keyed to it",
         "CREATE TABLE countries (country_id CHAR(2) CONSTRAINT country_id_nn NOT NULL, "
         "region_id NUMBER, CONSTRAINT country_c_id_pk PRIMARY KEY (country_id)) "
         "ORGANIZATION INDEX",
         0},
        {"its foreign key",
         "ALTER TABLE countries\nADD ( CONSTRAINT countr_reg_fk\n FOREIGN KEY (region_id)\n"
         "  REFERENCES regions(region_id)\n    )",
         0},
        {"two in one", "CREATE TABLE locations (location_id NUMBER(4), country_id CHAR(2))", 0},
        {"their index", "CREATE UNIQUE INDEX loc_id_pk ON locations (location_id)", 0},
        {"the key and a foreign key",
         "ALTER TABLE locations ADD ( CONSTRAINT loc_id_pk PRIMARY KEY (location_id), "
         "CONSTRAINT loc_c_id_fk FOREIGN KEY (country_id) REFERENCES countries(country_id))",
         0},
        {"a table keyed to itself", "CREATE TABLE employees (employee_id NUMBER(6), manager_id NUMBER(6))",
         0},
        {"its key and the key to itself in one",
         "ALTER TABLE employees ADD ( CONSTRAINT emp_emp_id_pk PRIMARY KEY (employee_id), CONSTRAINT "
         "emp_manager_fk FOREIGN KEY (manager_id) REFERENCES employees)",
         0},
        {"a foreign key without a key to refer to", "CREATE TABLE T_NOKEY (ID NUMBER)", 0},
        {"refused",
         "ALTER TABLE locations ADD (CONSTRAINT loc_nokey_fk FOREIGN KEY (location_id) REFERENCES "
         "T_NOKEY (ID))",
         2270},
    });
    // Names made without quotes are in capitals, as every statement after names them.
    EXPECT_EQ(
        korvane::test::rowsOf(demo, "SELECT TABLE_NAME FROM ALL_TABLES WHERE OWNER = 'DEMO' ORDER BY 1"),
        (std::vector<std::string>{"COUNTRIES", "EMPLOYEES", "LOCATIONS", "REGIONS", "T_NOKEY"}));
    EXPECT_EQ(korvane::test::rowsOf(demo,
                                    "SELECT INDEX_NAME || ' ' || TABLE_NAME FROM ALL_INDEXES WHERE OWNER = "
                                    "'DEMO' AND INDEX_NAME LIKE '%ID_PK' ORDER BY 1"),
              (std::vector<std::string>{"COUNTRY_C_ID_PK COUNTRIES", "EMP_EMP_ID_PK EMPLOYEES",
                                        "LOC_ID_PK LOCATIONS", "REG_ID_PK REGIONS"}));
}

// A script loading rows in any order turns a foreign key off and on again: off, a row needs no
// parent; turned on again, every row must have one.
TEST_F(TableKeyStatements, AConstraintIsDisabledAndEnabledByName)
{
    runAll({
        {"a parent", "CREATE TABLE employees (employee_id NUMBER(6) CONSTRAINT emp_pk PRIMARY KEY)", 0},
        {"a child", "CREATE TABLE departments (department_id NUMBER(4), manager_id NUMBER(6))", 0},
        {"its key",
         "ALTER TABLE departments ADD ( CONSTRAINT dept_mgr_fk FOREIGN KEY (manager_id) REFERENCES "
         "employees (employee_id) )",
         0},
        {"off", "ALTER TABLE departments\n  DISABLE CONSTRAINT dept_mgr_fk", 0},
        {"off again", "ALTER TABLE departments DISABLE CONSTRAINT dept_mgr_fk", 0},
        {"the row goes in while off", "INSERT INTO departments VALUES (10, 200)", 0},
        {"on again over a row without a parent", "ALTER TABLE departments ENABLE CONSTRAINT dept_mgr_fk",
         2298},
        {"its parent", "INSERT INTO employees VALUES (200)", 0},
        {"on again", "ALTER TABLE departments\n  ENABLE CONSTRAINT dept_mgr_fk", 0},
        {"no such constraint", "ALTER TABLE departments DISABLE CONSTRAINT nope", 2431},
        {"nor to enable", "ALTER TABLE departments ENABLE CONSTRAINT nope", 2430},
    });
    EXPECT_EQ(korvane::test::rowsOf(
                  demo, "SELECT STATUS FROM ALL_CONSTRAINTS WHERE CONSTRAINT_NAME = 'DEPT_MGR_FK'"),
              std::vector<std::string>{"ENABLED"});
    ASSERT_EQ(demo.run("ALTER TABLE departments DISABLE CONSTRAINT dept_mgr_fk"), OCI_SUCCESS)
        << demo.error();
    EXPECT_EQ(korvane::test::rowsOf(
                  demo, "SELECT STATUS FROM ALL_CONSTRAINTS WHERE CONSTRAINT_NAME = 'DEPT_MGR_FK'"),
              std::vector<std::string>{"DISABLED"});
    EXPECT_EQ(korvane::test::rowsOf(demo, "SELECT COUNT(*) FROM departments"), std::vector<std::string>{"1"});
}

// Every change leaves each enabled foreign key whole, as the server checks it at the end of the
// statement: the key refused is named, and the statement alone is undone.
TEST_F(TableKeyStatements, ForeignKeysHoldAtEveryChange)
{
    struct Change
    {
        const char *name;
        const char *sql;
        sb4 code;
        const char *key; // the key the error names
    };
    const auto runChanges = [this](const std::vector<Change> &rows) {
        for (const Change &r : rows) {
            SCOPED_TRACE(std::string(r.name) + ": " + r.sql);
            if (r.code == 0) {
                EXPECT_EQ(demo.run(r.sql), OCI_SUCCESS) << demo.error();
                continue;
            }
            EXPECT_EQ(demo.run(r.sql), OCI_ERROR);
            sb4 code = 0;
            const std::string text = demo.error(&code);
            EXPECT_EQ(code, r.code) << text;
            EXPECT_NE(text.find(std::string("(") + r.key + ")"), std::string::npos) << text;
        }
    };
    runAll({
        {"a parent", "CREATE TABLE dept (deptno NUMBER CONSTRAINT dept_pk PRIMARY KEY, loc VARCHAR2(10))", 0},
        {"a child with a key to it and one to itself",
         "CREATE TABLE emp (empno NUMBER PRIMARY KEY, deptno NUMBER, mgr NUMBER CONSTRAINT emp_mgr_fk "
         "REFERENCES emp, CONSTRAINT emp_dept_fk FOREIGN KEY (deptno) REFERENCES dept (deptno))",
         0},
        {"rows that go when their parent goes",
         "CREATE TABLE item (id NUMBER, empno NUMBER REFERENCES emp ON DELETE CASCADE)", 0},
        {"rows that lose their parent's key",
         "CREATE TABLE note (id NUMBER, empno NUMBER CONSTRAINT note_emp_fk REFERENCES emp ON DELETE SET NULL)",
         0},
        {"a key made off",
         "CREATE TABLE memo (id NUMBER, deptno NUMBER, CONSTRAINT memo_dept_fk FOREIGN KEY "
         "(deptno) REFERENCES dept DISABLE)",
         0},
        {"the department", "INSERT INTO dept VALUES (10, 'A')", 0},
    });
    const std::string itemKey =
        "DEMO." + demo.scalar("SELECT CONSTRAINT_NAME FROM USER_CONSTRAINTS WHERE TABLE_NAME = 'ITEM' AND "
                              "CONSTRAINT_TYPE = 'R'");
    runChanges({
        {"a child without its parent", "INSERT INTO emp VALUES (1, 20, NULL)", 2291, "DEMO.EMP_DEPT_FK"},
        {"with it", "INSERT INTO emp VALUES (1, 10, NULL)", 0, ""},
        {"the second key broken", "INSERT INTO emp VALUES (2, 10, 9)", 2291, "DEMO.EMP_MGR_FK"},
        {"an empty key needs no parent", "INSERT INTO emp VALUES (2, NULL, 1)", 0, ""},
        {"a child moved to no parent", "UPDATE emp SET deptno = 30 WHERE empno = 1", 2291,
         "DEMO.EMP_DEPT_FK"},
        {"a parent with children", "DELETE FROM dept", 2292, "DEMO.EMP_DEPT_FK"},
        {"its key changed under them", "UPDATE dept SET deptno = 11", 2292, "DEMO.EMP_DEPT_FK"},
        {"another column of it", "UPDATE dept SET loc = 'B'", 0, ""},
        {"a row of its own table refers to it", "DELETE FROM emp WHERE empno = 1", 2292, "DEMO.EMP_MGR_FK"},
        {"a server-named key", "INSERT INTO item VALUES (1, 99)", 2291, itemKey.c_str()},
        {"an item", "INSERT INTO item VALUES (1, 2)", 0, ""},
        {"a note", "INSERT INTO note VALUES (1, 2)", 0, ""},
        {"a key that is off", "INSERT INTO memo VALUES (1, 99)", 0, ""},
        {"the employee with an item and a note", "DELETE FROM emp WHERE empno = 2", 0, ""},
    });
    EXPECT_EQ(rowsOf(demo, "SELECT COUNT(*) FROM item"), std::vector<std::string>{"0"});
    EXPECT_EQ(rowsOf(demo, "SELECT id || ':' || NVL(TO_CHAR(empno), '-') FROM note"),
              std::vector<std::string>{"1:-"});
    EXPECT_EQ(rowsOf(demo, "SELECT empno || ':' || deptno FROM emp ORDER BY 1"),
              std::vector<std::string>{"1:10"});
    EXPECT_EQ(rowsOf(demo, "SELECT deptno || loc FROM dept"), std::vector<std::string>{"10B"});

    // Turned off, the key lets rows in; on again, it is checked over the rows unless not validated.
    runChanges({
        {"off", "ALTER TABLE emp DISABLE CONSTRAINT emp_dept_fk", 0, ""},
        {"a row without its parent while off", "INSERT INTO emp VALUES (3, 99, NULL)", 0, ""},
        {"on again over it", "ALTER TABLE emp ENABLE CONSTRAINT emp_dept_fk", 2298, "DEMO.EMP_DEPT_FK"},
        {"on without looking at the rows", "ALTER TABLE emp ENABLE NOVALIDATE CONSTRAINT emp_dept_fk", 0, ""},
        {"a new row is checked", "INSERT INTO emp VALUES (4, 98, NULL)", 2291, "DEMO.EMP_DEPT_FK"},
        {"a row with its parent", "INSERT INTO emp VALUES (4, 10, 1)", 0, ""},
        {"validated over the old row", "ALTER TABLE emp ENABLE VALIDATE CONSTRAINT emp_dept_fk", 2298,
         "DEMO.EMP_DEPT_FK"},
        {"the old row mended", "UPDATE emp SET deptno = 10 WHERE empno = 3", 0, ""},
        {"validated", "ALTER TABLE emp ENABLE VALIDATE CONSTRAINT emp_dept_fk", 0, ""},
        {"a table rebuilt keeps its rows and their children", "ALTER TABLE dept ADD (budget NUMBER)", 0, ""},
        {"and its children's keys", "DELETE FROM dept", 2292, "DEMO.EMP_DEPT_FK"},
        {"a key written in its column, off", "ALTER TABLE note DISABLE CONSTRAINT note_emp_fk", 0, ""},
        {"a note without its employee", "INSERT INTO note VALUES (2, 77)", 0, ""},
        {"on again over it", "ALTER TABLE note ENABLE CONSTRAINT note_emp_fk", 2298, "DEMO.NOTE_EMP_FK"},
        {"the note gone", "DELETE FROM note WHERE id = 2", 0, ""},
        {"on again", "ALTER TABLE note ENABLE CONSTRAINT note_emp_fk", 0, ""},
        {"checked again", "INSERT INTO note VALUES (3, 77)", 2291, "DEMO.NOTE_EMP_FK"},
        {"a note of employee 4", "INSERT INTO note VALUES (4, 4)", 0, ""},
        {"its employee gone, the note keeps no key", "DELETE FROM emp WHERE empno = 4", 0, ""},
    });
    EXPECT_EQ(rowsOf(demo, "SELECT id || ':' || NVL(TO_CHAR(empno), '-') FROM note ORDER BY id"),
              (std::vector<std::string>{"1:-", "4:-"}));
    EXPECT_EQ(rowsOf(demo,
                     "SELECT DELETE_RULE || ':' || STATUS FROM USER_CONSTRAINTS WHERE CONSTRAINT_NAME = "
                     "'NOTE_EMP_FK'"),
              std::vector<std::string>{"SET NULL:ENABLED"});
    runAll({{"a parent emptied whole", "TRUNCATE TABLE dept", 2266}});
    EXPECT_EQ(rowsOf(demo, "SELECT empno || ':' || deptno FROM emp ORDER BY 1"),
              (std::vector<std::string>{"1:10", "3:10"}));
    EXPECT_EQ(rowsOf(demo, "SELECT COUNT(*) FROM dept"), std::vector<std::string>{"1"});
}

TEST_F(TableKeyStatements, ANullIntoAColumnThatTakesNoneIsRefusedByInsertAndUpdateApart)
{
    runAll({
        {"the table", "CREATE TABLE FT (ID NUMBER NOT NULL, NOTE VARCHAR2(10))", 0},
        {"two not null columns",
         "CREATE TABLE F2 (A NUMBER NOT NULL, B VARCHAR2(5) DEFAULT 'x' NOT NULL, N NUMBER)", 0},
        {"a row", "INSERT INTO FT (ID, NOTE) VALUES (1, 'a')", 0},
        {"a null", "INSERT INTO FT (ID, NOTE) VALUES (NULL, 'x')", 1400},
        {"a column left out", "INSERT INTO FT (NOTE) VALUES ('x')", 1400},
        {"updated to null", "UPDATE FT SET ID = NULL", 1407},
        {"the other column to null", "UPDATE FT SET NOTE = NULL", 0},
        {"both given", "INSERT INTO F2 (A, B) VALUES (1, 'y')", 0},
        {"a default fills one", "INSERT INTO F2 (A) VALUES (2)", 0},
        {"one of two left out", "INSERT INTO F2 (B, N) VALUES ('z', 1)", 1400},
        {"the second to null", "UPDATE F2 SET B = NULL WHERE A = 1", 1407},
        {"a column that takes null", "INSERT INTO F2 (A, B, N) VALUES (3, 'q', NULL)", 0},
    });
    demo.run("INSERT INTO FT (ID, NOTE) VALUES (NULL, 'x')");
    EXPECT_EQ(demo.error(), "ORA-01400: cannot insert NULL into (\"DEMO\".\"FT\".\"ID\")");
    demo.run("UPDATE FT SET ID = NULL");
    EXPECT_EQ(demo.error(), "ORA-01407: cannot update (\"DEMO\".\"FT\".\"ID\") to NULL");
    EXPECT_EQ(rowsOf(demo, "SELECT ID, NOTE FROM FT"), (std::vector<std::string>{"1|<null>"}));
    EXPECT_EQ(rowsOf(demo, "SELECT A || B FROM F2 ORDER BY A"), (std::vector<std::string>{"1y", "2x", "3q"}));
}

// A primary key's columns take no NULL though not declared NOT NULL; the dictionary still lists the
// key alone, with its columns not nullable. Each refused change leaves every row as it was.
TEST_F(TableKeyStatements, ANullIntoAPrimaryKeyColumnIsRefusedWithTheColumnNamed)
{
    runAsScott({"CREATE TABLE KS (ID NUMBER PRIMARY KEY, C NUMBER NOT NULL)",
                "GRANT INSERT, UPDATE, SELECT ON KS TO DEMO", "INSERT INTO KS VALUES (1, 1)",
                "CREATE TABLE KI (ID NUMBER PRIMARY KEY)", "GRANT INSERT ON KI TO DEMO"});
    runAll({
        {"a key declared with its column", "CREATE TABLE K1 (ID NUMBER PRIMARY KEY, NOTE VARCHAR2(10))", 0},
        {"a key of two columns",
         "CREATE TABLE K2 (A NUMBER, B VARCHAR2(5), N NUMBER, CONSTRAINT PK_K2 PRIMARY KEY (A, B))", 0},
        {"a disabled key", "CREATE TABLE K3 (ID NUMBER, CONSTRAINT PK_K3 PRIMARY KEY (ID) DISABLE)", 0},
        {"a table of the other schema's name", "CREATE TABLE KS (ID NUMBER, C NUMBER NOT NULL)", 0},
        {"a sequence", "CREATE SEQUENCE K4_SEQ", 0},
        {"a key a trigger fills", "CREATE TABLE K4 (ID NUMBER PRIMARY KEY, NOTE VARCHAR2(10))", 0},
        {"the trigger",
         "CREATE TRIGGER K4_ID BEFORE INSERT ON K4 FOR EACH ROW BEGIN :NEW.ID := K4_SEQ.NEXTVAL; END;", 0},
        {"names written in small letters", "create table k5 (id number primary key, note varchar2(5))", 0},
        {"a name in quotes", "CREATE TABLE \"Keyed\" (\"Key\" NUMBER PRIMARY KEY, NOTE VARCHAR2(5))", 0},
        {"a row", "INSERT INTO K1 VALUES (1, 'a')", 0},
        {"a row of two", "INSERT INTO K2 VALUES (1, 'x', 0)", 0},
        {"a disabled key takes a null", "INSERT INTO K3 VALUES (NULL)", 0},
        {"the trigger gives the key", "INSERT INTO K4 (NOTE) VALUES ('t')", 0},
        {"a key column left as it is", "UPDATE K2 SET N = NULL", 0},
    });
    const char *const intoK1 = "ORA-01400: cannot insert NULL into (\"DEMO\".\"K1\".\"ID\")";
    expectRefused({
        {"a null", "INSERT INTO K1 (ID, NOTE) VALUES (NULL, 'x')", intoK1},
        {"the key left out", "INSERT INTO K1 (NOTE) VALUES ('x')", intoK1},
        {"the schema named", "INSERT INTO DEMO.K1 (NOTE) VALUES ('x')", intoK1},
        {"the second row of two",
         "INSERT INTO K1 SELECT 2, 'b' FROM DUAL UNION ALL SELECT NULL, 'c' FROM DUAL", intoK1},
        {"updated to null", "UPDATE K1 SET ID = NULL",
         "ORA-01407: cannot update (\"DEMO\".\"K1\".\"ID\") to NULL"},
        {"the second column of a key", "INSERT INTO K2 (A, N) VALUES (2, 5)",
         "ORA-01400: cannot insert NULL into (\"DEMO\".\"K2\".\"B\")"},
        {"the first column of a key updated", "UPDATE K2 SET A = NULL, N = 1",
         "ORA-01407: cannot update (\"DEMO\".\"K2\".\"A\") to NULL"},
        {"from a block", "BEGIN INSERT INTO K1 (NOTE) VALUES ('p'); END;",
         "ORA-01400: cannot insert NULL into "
         "(\"DEMO\".\"K1\".\"ID\")\nORA-06512: "
         "at line 1"},
        {"updated from a block", "BEGIN UPDATE K2 SET B = NULL; END;",
         "ORA-01407: cannot update (\"DEMO\".\"K2\".\"B\") to NULL\nORA-06512: at line 1"},
        {"inserted by a merge",
         "MERGE INTO K1 USING DUAL ON (1 = 0) WHEN NOT MATCHED THEN INSERT (NOTE) VALUES ('m')", intoK1},
        {"another schema's key", "INSERT INTO SCOTT.KS (C) VALUES (2)",
         "ORA-01400: cannot insert NULL into (\"SCOTT\".\"KS\".\"ID\")"},
        {"another schema's column declared not null", "INSERT INTO SCOTT.KS (ID) VALUES (2)",
         "ORA-01400: cannot insert NULL into (\"SCOTT\".\"KS\".\"C\")"},
        {"a key of a table the user may only insert into", "INSERT INTO SCOTT.KI VALUES (NULL)",
         "ORA-01400: cannot insert NULL into (\"SCOTT\".\"KI\".\"ID\")"},
        {"another schema's key updated", "UPDATE SCOTT.KS SET ID = NULL",
         "ORA-01407: cannot update (\"SCOTT\".\"KS\".\"ID\") to NULL"},
        {"names written in small letters", "insert into k5 (note) values ('x')",
         "ORA-01400: cannot insert NULL into (\"DEMO\".\"K5\".\"ID\")"},
        {"names in quotes", "INSERT INTO \"Keyed\" (NOTE) VALUES ('x')",
         "ORA-01400: cannot insert NULL into (\"DEMO\".\"Keyed\".\"Key\")"},
        {"another schema's column updated from a block", "BEGIN UPDATE SCOTT.KS SET C = NULL; END;",
         "ORA-01407: cannot update (\"SCOTT\".\"KS\".\"C\") to NULL\nORA-06512: at line 1"},
        {"the own table of that name", "INSERT INTO KS (ID) VALUES (2)",
         "ORA-01400: cannot insert NULL into (\"DEMO\".\"KS\".\"C\")"},
    });
    EXPECT_EQ(rowsOf(demo, "SELECT ID || ':' || NOTE FROM K1"), std::vector<std::string>{"1:a"});
    EXPECT_EQ(rowsOf(demo, "SELECT A || ':' || B || ':' || NVL(TO_CHAR(N), '-') FROM K2"),
              std::vector<std::string>{"1:x:-"});
    EXPECT_EQ(rowsOf(demo, "SELECT ID || ':' || C FROM SCOTT.KS"), std::vector<std::string>{"1:1"});
    EXPECT_EQ(rowsOf(demo, "SELECT ID || ':' || NOTE FROM K4"), std::vector<std::string>{"1:t"});
    EXPECT_EQ(rowsOf(demo, "SELECT COUNT(*) FROM K3 WHERE ID IS NULL"), std::vector<std::string>{"1"});
    // The key alone, no check constraint for its columns, which read as not nullable.
    EXPECT_EQ(rowsOf(demo,
                     "SELECT TABLE_NAME || ':' || CONSTRAINT_TYPE FROM USER_CONSTRAINTS WHERE TABLE_NAME "
                     "IN ('K1', 'K2') ORDER BY 1"),
              (std::vector<std::string>{"K1:P", "K2:P"}));
    EXPECT_EQ(rowsOf(demo,
                     "SELECT TABLE_NAME || '.' || COLUMN_NAME || ':' || NULLABLE FROM ALL_TAB_COLUMNS "
                     "WHERE OWNER = 'DEMO' AND TABLE_NAME IN ('K1', 'K2') ORDER BY TABLE_NAME, COLUMN_ID"),
              (std::vector<std::string>{"K1.ID:N", "K1.NOTE:Y", "K2.A:N", "K2.B:N", "K2.N:Y"}));
}

// A key or unique index a change breaks is named with its owner, as the dictionary names it: a
// constraint's name (the server's own SYS_C name for one written without), or the unique index's.
TEST_F(TableKeyStatements, AUniqueKeyBrokenIsNamedWithItsOwner)
{
    runAsScott({"CREATE TABLE U (ID NUMBER CONSTRAINT PK_U PRIMARY KEY)", "GRANT INSERT, UPDATE ON U TO DEMO",
                "INSERT INTO U VALUES (1)"});
    runAll({
        {"a key named", "CREATE TABLE U1 (ID NUMBER, CONSTRAINT PK_U1 PRIMARY KEY (ID))", 0},
        {"keys the server names",
         "CREATE TABLE U2 (ID NUMBER PRIMARY KEY, A NUMBER, B NUMBER, UNIQUE (A, B))", 0},
        {"a unique index", "CREATE TABLE U3 (ID NUMBER, C VARCHAR2(5))", 0},
        {"the index", "CREATE UNIQUE INDEX UX_U3 ON U3 (C)", 0},
        {"rows", "INSERT INTO U1 VALUES (1)", 0},
        {"rows of two", "INSERT INTO U2 VALUES (1, 1, 1)", 0},
        {"a second", "INSERT INTO U2 VALUES (2, 1, 2)", 0},
        {"rows of the index", "INSERT INTO U3 VALUES (1, 'a')", 0},
        {"the same text unique", "INSERT INTO U3 VALUES (2, 'b')", 0},
    });
    const auto named = [this](const std::string &table, const char *type) {
        return demo.scalar("SELECT CONSTRAINT_NAME FROM USER_CONSTRAINTS WHERE TABLE_NAME = '" + table +
                           "' AND CONSTRAINT_TYPE = '" + type + "'");
    };
    const std::string u2Key = named("U2", "P"), u2Unique = named("U2", "U");
    ASSERT_EQ(u2Key.rfind("SYS_C", 0), 0u) << u2Key;
    ASSERT_EQ(u2Unique.rfind("SYS_C", 0), 0u) << u2Unique;
    expectRefused({
        {"a named key", "INSERT INTO U1 VALUES (1)", "ORA-00001: unique constraint (DEMO.PK_U1) violated"},
        {"the server's name", "INSERT INTO U2 VALUES (1, 5, 5)",
         "ORA-00001: unique constraint (DEMO." + u2Key + ") violated"},
        {"a unique key of two", "UPDATE U2 SET B = 1 WHERE ID = 2",
         "ORA-00001: unique constraint (DEMO." + u2Unique + ") violated"},
        {"a unique index", "UPDATE U3 SET C = 'a'", "ORA-00001: unique constraint (DEMO.UX_U3) violated"},
        {"another schema's", "INSERT INTO SCOTT.U VALUES (1)",
         "ORA-00001: unique constraint (SCOTT.PK_U) violated"},
        {"from a block", "BEGIN INSERT INTO U1 VALUES (1); END;",
         "ORA-00001: unique constraint (DEMO.PK_U1) violated\nORA-06512: at line 1"},
        {"raised by its exception's name", "BEGIN RAISE DUP_VAL_ON_INDEX; END;",
         "ORA-00001: unique constraint (.) violated\nORA-06512: at line 1"},
    });
    EXPECT_EQ(rowsOf(demo, "SELECT C FROM U3 ORDER BY ID"), (std::vector<std::string>{"a", "b"}));
}

TEST_F(TableKeyStatements, TheSessionCountsTheStatementsItRan)
{
    const std::string count =
        "SELECT S.VALUE FROM V$MYSTAT S, V$STATNAME N WHERE S.STATISTIC# = N.STATISTIC# AND "
        "N.NAME = 'execute count'";
    const long before = std::stol(demo.scalar(count));
    ASSERT_EQ(demo.run("CREATE TABLE COUNTED (A NUMBER)"), OCI_SUCCESS) << demo.error();
    demo.scalar("SELECT COUNT(*) FROM COUNTED");
    EXPECT_EQ(std::stol(demo.scalar(count)), before + 3);
    // Another session counts its own.
    Client other;
    ASSERT_EQ(other.connect(server->descriptor(), "demo", "demo"), OCI_SUCCESS) << other.error();
    EXPECT_LT(std::stol(other.scalar(count)), before + 3);
    // The session's id is still read from its first row.
    EXPECT_EQ(rowsOf(demo, "SELECT SID FROM V$MYSTAT WHERE ROWNUM = 1").size(), 1u);
}

} // namespace

// Keys of another schema's tables to a table: ALL_CONSTRAINTS shows each session only the constraints
// of the tables it may see, a drop without CASCADE CONSTRAINTS is refused and one with it removes them,
// disabled or not; a name the server makes is never one a script gave.
TEST_F(TableKeyStatements, KeysOfAnotherSchemaToATable)
{
    Client scott;
    ASSERT_EQ(scott.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << scott.error();
    runAll({{"the parent", "CREATE TABLE P (ID NUMBER PRIMARY KEY)", 0},
            {"a key its scripts named as the server would",
             "CREATE TABLE N (ID NUMBER CONSTRAINT SYS_C0010000 "
             "PRIMARY KEY)",
             0},
            {"the right to refer to it", "GRANT REFERENCES ON P TO SCOTT", 0}});
    for (
        const char *sql :
        {"CREATE TABLE C (ID NUMBER, P_ID NUMBER, CONSTRAINT FK_C_P FOREIGN KEY (P_ID) REFERENCES DEMO.P (ID) "
         "DISABLE)",
         "CREATE TABLE D (ID NUMBER, P_ID NUMBER)",
         "ALTER TABLE D ADD CONSTRAINT FK_D_P FOREIGN KEY (P_ID) REFERENCES DEMO.P (ID) DISABLE"}) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(scott.run(sql), OCI_SUCCESS) << scott.error();
    }
    // The statement the dump reads them with, for the schema of the parent.
    const std::string keysToDemo =
        "SELECT C.OWNER || '|' || C.TABLE_NAME || '|' || P.TABLE_NAME FROM SYS.ALL_CONSTRAINTS C, "
        "SYS.ALL_CONSTRAINTS P WHERE C.CONSTRAINT_TYPE = 'R' AND C.R_OWNER = 'DEMO' AND C.OWNER <> 'DEMO' AND "
        "P.OWNER = C.R_OWNER AND P.CONSTRAINT_NAME = C.R_CONSTRAINT_NAME ORDER BY C.OWNER, C.TABLE_NAME";
    const std::string constraints = "SELECT OWNER || '|' || TABLE_NAME || '|' || CONSTRAINT_NAME || '|' || "
                                    "STATUS FROM SYS.ALL_CONSTRAINTS ORDER BY 1";
    const std::vector<std::string> scottSees{"SCOTT|C|P", "SCOTT|D|P"};
    EXPECT_EQ(rowsOf(scott, keysToDemo), scottSees);
    // The schemas that may refer to DEMO's tables, as the grantor reads them.
    EXPECT_EQ(
        rowsOf(demo,
               "SELECT GRANTEE || '|' || TABLE_NAME FROM ALL_TAB_PRIVS WHERE TABLE_SCHEMA = 'DEMO' AND "
               "PRIVILEGE = 'REFERENCES' AND GRANTEE <> 'DEMO' UNION SELECT GRANTEE || '|' || TABLE_NAME "
               "FROM ALL_COL_PRIVS WHERE TABLE_SCHEMA = 'DEMO' AND PRIVILEGE = 'REFERENCES' AND "
               "GRANTEE <> 'DEMO' ORDER BY 1"),
        std::vector<std::string>{"SCOTT|P"});
    EXPECT_EQ(rowsOf(demo, keysToDemo), std::vector<std::string>{}) << "demo holds nothing on SCOTT's tables";
    EXPECT_EQ(rowsOf(scott, constraints),
              (std::vector<std::string>{"DEMO|P|SYS_C0010001|ENABLED", "SCOTT|C|FK_C_P|DISABLED",
                                        "SCOTT|D|FK_D_P|DISABLED"}))
        << "not DEMO's N, on which scott holds nothing";
    EXPECT_EQ(rowsOf(demo, constraints),
              (std::vector<std::string>{"DEMO|N|SYS_C0010000|ENABLED", "DEMO|P|SYS_C0010001|ENABLED"}));
    // A privilege on the table shows its constraints.
    ASSERT_EQ(scott.run("GRANT SELECT ON C TO DEMO"), OCI_SUCCESS) << scott.error();
    EXPECT_EQ(rowsOf(demo, keysToDemo), std::vector<std::string>{"SCOTT|C|P"});

    runAll({{"refused while other schemas' keys refer to it", "DROP TABLE P", 2449},
            {"their keys go with it", "DROP TABLE P CASCADE CONSTRAINTS", 0}});
    EXPECT_EQ(rowsOf(scott, constraints), std::vector<std::string>{});
    // The grant went with the table dropped: the key made again needs it again.
    runAll({{"made again", "CREATE TABLE P (ID NUMBER PRIMARY KEY)", 0},
            {"the right to refer to it again", "GRANT REFERENCES ON P TO SCOTT", 0}});
    EXPECT_EQ(
        scott.run("ALTER TABLE C ADD CONSTRAINT FK_C_P FOREIGN KEY (P_ID) REFERENCES DEMO.P (ID) DISABLE"),
        OCI_SUCCESS)
        << scott.error() << ": the old key's name is free again";
}
