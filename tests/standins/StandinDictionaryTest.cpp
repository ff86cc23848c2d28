// The dictionary as a real server keeps it for what a session made: the USER_ views beside the ALL_ and
// DBA_ ones, each view's text as written, one namespace for a schema's tables, views, sequences and
// units, comments only on what is there, and the ALL_ views of sources and constraints showing a session
// only what it may see, whatever another session reads at the same time.
#include "StandinClientSession.h"

#include <map>
#include <thread>

namespace {

using korvane::test::Client;
using korvane::test::rowsOf;
using korvane::test::StandinServerProcess;

class StandinDictionary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server = std::make_unique<StandinServerProcess>(
            korvane::test::TestHomePath() + "/standin-dictionary-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name(),
            std::vector<std::string>{"--user", "admin:pw:dba", "--user", "sales:pw", "--user", "clerk:pw"});
        ASSERT_TRUE(server->start());
        for (const char *user : {"admin", "sales", "clerk"}) {
            auto client = std::make_unique<Client>();
            ASSERT_EQ(client->connect(server->descriptor(), user, "pw"), OCI_SUCCESS) << client->error();
            clients[user] = std::move(client);
        }
    }
    // The ORA number a statement answers, 0 when it passes.
    sb4 code(const char *user, const std::string &sql)
    {
        sb4 number = 0;
        if (clients[user]->run(sql) != OCI_SUCCESS)
            clients[user]->error(&number);
        return number;
    }
    struct Step
    {
        const char *user;
        const char *sql;
        sb4 code;
    };
    void runSteps(std::initializer_list<Step> steps)
    {
        for (const Step &s : steps)
            EXPECT_EQ(code(s.user, s.sql), s.code) << s.user << ": " << s.sql;
    }
    struct Read
    {
        const char *user;
        std::string sql;
        std::vector<std::string> rows;
    };
    void expectReads(std::initializer_list<Read> reads)
    {
        for (const Read &r : reads)
            EXPECT_EQ(rowsOf(*clients[r.user], r.sql), r.rows) << r.user << ": " << r.sql;
    }
    std::unique_ptr<StandinServerProcess> server;
    std::map<std::string, std::unique_ptr<Client>> clients;
};

} // namespace

// A view made without quotes is named in capitals, and ALL_VIEWS keeps its query as it was written,
// never the engine's own form of it, so that the view designer and a dump show what the user wrote.
TEST_F(StandinDictionary, ViewsKeepTheirQueryAsWritten)
{
    runSteps({
        {"sales", "create table dept (id number primary key, name varchar2(10))", 0},
        {"sales", "create view dept_names as select id, name || 'x' as n, nvl(name, '') m from dept", 0},
        {"sales",
         "CREATE OR REPLACE VIEW \"Mixed\" (A, B) AS\n  SELECT id, 'a' || name FROM dept WITH READ ONLY", 0},
        {"sales", "create view Dept_Names as select 1 x from dual", 955},
    });
    expectReads({
        {"sales",
         "SELECT VIEW_NAME || '|' || TEXT_LENGTH || '|' || TEXT FROM ALL_VIEWS ORDER BY VIEW_NAME",
         {"DEPT_NAMES|54|select id, name || 'x' as n, nvl(name, '') m from dept",
          "Mixed|32|SELECT id, 'a' || name FROM dept"}},
        {"sales",
         "SELECT OBJECT_NAME FROM ALL_OBJECTS WHERE OBJECT_TYPE = 'VIEW' ORDER BY 1",
         {"DEPT_NAMES", "Mixed"}},
        {"sales", "SELECT COUNT(*) FROM DEPT_NAMES", {"0"}},
    });
}

// A comment is on a table, a view or one of their columns that is there; nothing is kept otherwise.
TEST_F(StandinDictionary, CommentsNeedTheirTableAndColumn)
{
    runSteps({
        {"sales", "create table dept (id number, name varchar2(10))", 0},
        {"sales", "create view names as select name from dept", 0},
        {"sales", "comment on table dept is 'Departments'", 0},
        {"sales", "comment on column dept.name is 'Its name'", 0},
        {"sales", "comment on table names is 'Names only'", 0},
        {"sales", "comment on table missing is 'x'", 942},
        {"sales", "comment on column missing.id is 'x'", 942},
        {"sales", "comment on column dept.missing is 'x'", 904},
        {"sales", "comment on column dept.\"name\" is 'x'", 904},
        {"sales", "comment on column names.id is 'x'", 904},
        {"sales", "comment on table clerk.dept is 'x'", 942},
    });
    expectReads({
        {"sales",
         "SELECT TABLE_NAME || ': ' || COMMENTS FROM USER_TAB_COMMENTS ORDER BY 1",
         {"DEPT: Departments", "NAMES: Names only"}},
        {"sales",
         "SELECT TABLE_NAME || '.' || COLUMN_NAME || ': ' || COMMENTS FROM ALL_COL_COMMENTS WHERE OWNER = "
         "'SALES' AND COMMENTS IS NOT NULL ORDER BY 1",
         {"DEPT.NAME: Its name"}},
        {"admin", "SELECT COUNT(*) FROM DBA_COL_COMMENTS WHERE COMMENTS = 'x'", {"0"}},
    });
    EXPECT_EQ(rowsOf(*clients["sales"], "SELECT COUNT(*) FROM ALL_TAB_COMMENTS WHERE COMMENTS = 'x'"),
              std::vector<std::string>{"0"});
}

// Tables, views, sequences, synonyms, procedures, functions, packages and types of a schema share their
// names; an index, a trigger or a body has its own, and another schema may reuse any name.
TEST_F(StandinDictionary, ObjectsOfASchemaShareOneNamespace)
{
    runSteps({
        {"sales", "create table dept (id number constraint dept_pk primary key, name varchar2(10))", 0},
        {"sales", "create view dept_view as select id from dept", 0},
        {"sales", "create sequence dept_seq", 0},
        {"sales", "create procedure dept_proc as begin null; end;", 0},
        {"sales", "create package dept_pkg as procedure run; end;", 0},
        {"sales", "create type dept_type as object (id number)", 0},
        {"sales", "create synonym dept_syn for dept", 0},
        // Each other kind on each taken name.
        {"sales", "create procedure dept as begin null; end;", 955},
        {"sales", "create or replace procedure dept as begin null; end;", 955},
        {"sales", "create function dept_view return number as begin return 1; end;", 955},
        {"sales", "create or replace package dept as end;", 955},
        {"sales", "create sequence dept", 955},
        {"sales", "create synonym dept for dept_view", 955},
        {"sales", "create type dept as object (id number)", 955},
        {"sales", "create table dept_seq (id number)", 955},
        {"sales", "create view dept_proc as select 1 x from dual", 955},
        {"sales", "create or replace view dept_pkg as select 1 x from dual", 955},
        {"sales", "create table dept_type (id number)", 955},
        {"sales", "create global temporary table dept_syn (id number)", 955},
        {"sales", "create sequence sales.\"DEPT_PROC\"", 955},
        {"admin", "create procedure sales.dept as begin null; end;", 955},
        // Names of their own namespaces, and of another schema.
        {"sales", "create package body dept_pkg as procedure run is begin null; end; end;", 0},
        {"sales", "create trigger dept before insert on dept begin null; end;", 0},
        {"clerk", "create table dept_proc (id number)", 0},
        {"clerk", "create procedure dept as begin null; end;", 0},
        // The same kind answers for itself.
        {"sales", "create or replace procedure dept_proc as begin null; end;", 0},
        {"sales", "create or replace view dept_view as select id from dept", 0},
        {"sales", "create sequence dept_seq", 955},
    });
    expectReads({
        {"admin",
         "SELECT OWNER || '.' || OBJECT_NAME || ' ' || OBJECT_TYPE FROM DBA_OBJECTS WHERE OWNER IN ('SALES', "
         "'CLERK') AND OBJECT_TYPE NOT IN ('INDEX', 'TRIGGER') ORDER BY 1",
         {"CLERK.DEPT PROCEDURE", "CLERK.DEPT_PROC TABLE", "SALES.DEPT TABLE", "SALES.DEPT_PKG PACKAGE",
          "SALES.DEPT_PKG PACKAGE BODY", "SALES.DEPT_PROC PROCEDURE", "SALES.DEPT_SEQ SEQUENCE",
          "SALES.DEPT_SYN SYNONYM", "SALES.DEPT_TYPE TYPE", "SALES.DEPT_VIEW VIEW"}},
        {"sales",
         "SELECT SYNONYM_NAME || ' ' || TABLE_NAME FROM ALL_SYNONYMS WHERE OWNER = 'SALES'",
         {"DEPT_SYN DEPT"}},
    });
}

// The USER_ views show the current schema's own objects: without the owner column where the server's
// leave it out, with it where they keep it (constraints); the keys' indexes are objects of their own.
TEST_F(StandinDictionary, UserViewsShowTheSchemasOwnObjects)
{
    runSteps({
        {"sales", "create table dept (id number primary key, code varchar2(4) constraint dept_code unique)",
         0},
        {"sales", "create table emp (id number constraint emp_pk primary key, dept number references dept)",
         0},
        {"sales", "create index emp_dept on emp (dept)", 0},
        {"sales", "create view emp_view as select id from emp", 0},
        {"sales", "create procedure raise_pay as begin null; end;", 0},
        {"sales", "create sequence emp_ids", 0},
        {"sales", "create synonym staff for emp", 0},
        {"clerk", "create table notes (id number primary key)", 0},
    });
    const std::string tables = "SELECT TABLE_NAME FROM USER_TABLES ORDER BY 1";
    expectReads({
        {"sales",
         "SELECT DECODE(GENERATED, 'Y', 'generated', OBJECT_NAME) || ' ' || OBJECT_TYPE FROM USER_OBJECTS ORDER "
         "BY OBJECT_TYPE, OBJECT_NAME",
         {"DEPT_CODE INDEX", "EMP_DEPT INDEX", "EMP_PK INDEX", "generated INDEX", "RAISE_PAY PROCEDURE",
          "EMP_IDS SEQUENCE", "STAFF SYNONYM", "DEPT TABLE", "EMP TABLE", "EMP_VIEW VIEW"}},
        // The key's index is named after its constraint, to which the foreign key refers.
        {"sales",
         "SELECT COUNT(*) FROM USER_OBJECTS O, USER_CONSTRAINTS P, USER_CONSTRAINTS R WHERE P.TABLE_NAME = "
         "'DEPT' AND P.CONSTRAINT_TYPE = 'P' AND O.OBJECT_NAME = P.CONSTRAINT_NAME AND O.OBJECT_TYPE = 'INDEX' "
         "AND R.TABLE_NAME = 'EMP' AND R.CONSTRAINT_TYPE = 'R' AND R.R_CONSTRAINT_NAME = P.CONSTRAINT_NAME",
         {"1"}},
        {"sales", "SELECT OWNER FROM USER_OBJECTS", {"<error> ORA-00904: \"OWNER\": invalid identifier"}},
        {"sales", tables, {"DEPT", "EMP"}},
        {"clerk", tables, {"NOTES"}},
        {"sales", "SELECT VIEW_NAME || ' ' || TEXT FROM USER_VIEWS", {"EMP_VIEW select id from emp"}},
        {"sales",
         "SELECT NAME || ' ' || TYPE || ' ' || TEXT FROM USER_SOURCE",
         {"RAISE_PAY PROCEDURE procedure raise_pay as begin null; end;"}},
        {"sales",
         "SELECT OWNER || ' ' || TABLE_NAME || ' ' || CONSTRAINT_TYPE FROM USER_CONSTRAINTS ORDER BY TABLE_NAME, "
         "CONSTRAINT_TYPE",
         {"SALES DEPT P", "SALES DEPT U", "SALES EMP P", "SALES EMP R"}},
        {"sales",
         "SELECT INDEX_NAME || ' ' || TABLE_NAME || ' ' || COLUMN_NAME FROM USER_IND_COLUMNS WHERE INDEX_NAME "
         "NOT LIKE 'SYS%' ORDER BY 1",
         {"DEPT_CODE DEPT CODE", "EMP_DEPT EMP DEPT", "EMP_PK EMP ID"}},
        {"sales",
         "SELECT INDEX_OWNER FROM USER_IND_COLUMNS",
         {"<error> ORA-00904: \"INDEX_OWNER\": invalid identifier"}},
        {"sales",
         "SELECT COLUMN_NAME FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'EMP' ORDER BY COLUMN_ID",
         {"ID", "DEPT"}},
        {"clerk", "SELECT OBJECT_NAME FROM SYS.USER_OBJECTS WHERE OBJECT_TYPE = 'TABLE'", {"NOTES"}},
        {"sales", "SELECT SEQUENCE_NAME || ' ' || INCREMENT_BY FROM USER_SEQUENCES", {"EMP_IDS 1"}},
        {"sales",
         "SELECT SYNONYM_NAME || ' ' || TABLE_OWNER || '.' || TABLE_NAME FROM USER_SYNONYMS",
         {"STAFF SALES.EMP"}},
        {"clerk", "SELECT COUNT(*) FROM USER_SEQUENCES", {"0"}},
        {"admin", "SELECT COUNT(*) FROM USER_OBJECTS", {"0"}},
        {"admin", "SELECT GENERATED FROM DBA_OBJECTS WHERE OWNER = 'CLERK' AND OBJECT_TYPE = 'INDEX'", {"Y"}},
    });
    // They follow the current schema, as the server's do.
    runSteps({{"admin", "ALTER SESSION SET CURRENT_SCHEMA = clerk", 0}});
    expectReads({{"admin", tables, {"NOTES"}}});
}

// Another schema's source is shown to a session that may run or debug the unit: a body only with the
// right to debug it or to create any unit, as the server hides a package's body from those who may
// only run it.
TEST_F(StandinDictionary, SourceIsShownToThoseWhoMaySeeTheUnit)
{
    runSteps({
        {"sales", "create procedure pay as begin null; end;", 0},
        {"sales", "create function rate return number as begin return 1; end;", 0},
        {"sales", "create package tools as procedure run; end;", 0},
        {"sales", "create package body tools as procedure run is begin null; end; end;", 0},
        {"sales", "create table dept (id number)", 0},
    });
    const std::string source = "SELECT NAME || ' ' || TYPE FROM ALL_SOURCE WHERE OWNER = 'SALES' ORDER BY 1";
    const std::vector<std::string> all = {"PAY PROCEDURE", "RATE FUNCTION", "TOOLS PACKAGE",
                                          "TOOLS PACKAGE BODY"};
    expectReads({{"sales", source, all}, {"admin", source, all}, {"clerk", source, {}}});
    runSteps({
        {"sales", "grant execute on pay to clerk", 0},
        {"sales", "grant execute on tools to public", 0},
        {"sales", "grant select on dept to clerk", 0},
    });
    expectReads({{"clerk", source, {"PAY PROCEDURE", "TOOLS PACKAGE"}}});
    runSteps(
        {{"sales", "grant debug on tools to clerk", 0}, {"sales", "revoke execute on pay from clerk", 0}});
    expectReads({
        {"clerk", source, {"TOOLS PACKAGE", "TOOLS PACKAGE BODY"}},
        {"admin", "SELECT COUNT(*) FROM DBA_SOURCE WHERE OWNER = 'SALES'", {"4"}},
    });
}

// Another schema's tables show in the ALL_ views, with their columns, comments and keys, only to a
// session that may read them; one view never lists a table whose key another hides.
TEST_F(StandinDictionary, AnotherSchemasTablesAndTheirKeysShowWhereTheSessionMayReadThem)
{
    runSteps({
        {"sales", "create table dept (id number primary key, name varchar2(9))", 0},
        {"sales", "create table emp (id number primary key)", 0},
        {"sales", "grant select on dept to clerk", 0},
    });
    const std::string reads[] = {
        "SELECT TABLE_NAME FROM ALL_TABLES WHERE OWNER = 'SALES' ORDER BY TABLE_NAME",
        "SELECT TABLE_NAME FROM ALL_TABLES WHERE OWNER = 'SALES' AND TABLE_NAME > ' ' ORDER BY 1",
        "SELECT DISTINCT TABLE_NAME FROM ALL_TAB_COLUMNS WHERE OWNER = 'SALES' ORDER BY 1",
        "SELECT DISTINCT TABLE_NAME FROM ALL_TAB_COLS WHERE OWNER = 'SALES' ORDER BY 1",
        "SELECT DISTINCT TABLE_NAME FROM ALL_TAB_COMMENTS WHERE OWNER = 'SALES' ORDER BY 1",
        "SELECT DISTINCT TABLE_NAME FROM ALL_COL_COMMENTS WHERE OWNER = 'SALES' ORDER BY 1",
        "SELECT TABLE_NAME FROM ALL_CONSTRAINTS WHERE OWNER = 'SALES' AND CONSTRAINT_TYPE = 'P' ORDER BY 1",
        "SELECT DISTINCT TABLE_NAME FROM ALL_CONS_COLUMNS WHERE OWNER = 'SALES' ORDER BY 1",
    };
    for (const std::string &read : reads) {
        SCOPED_TRACE(read);
        expectReads(
            {{"clerk", read, {"DEPT"}}, {"admin", read, {"DEPT", "EMP"}}, {"sales", read, {"DEPT", "EMP"}}});
    }
}

// Two sessions that may see different constraints read ALL_CONSTRAINTS at the same time: each sees
// its own answer at every read, never the one the other session's read was given.
TEST_F(StandinDictionary, EachSessionSeesItsOwnConstraintsWhileAnotherReads)
{
    runSteps({
        {"sales", "create table dept (id number primary key, code varchar2(4) unique)", 0},
        {"sales", "create table emp (id number primary key, dept number references dept)", 0},
        {"clerk", "create table notes (id number primary key)", 0},
    });
    const std::string counts =
        "SELECT OWNER || ' ' || COUNT(*) FROM ALL_CONSTRAINTS WHERE OWNER IN ('SALES', "
        "'CLERK') GROUP BY OWNER ORDER BY OWNER";
    const std::map<std::string, std::vector<std::string>> expected = {{"sales", {"SALES 4"}},
                                                                      {"clerk", {"CLERK 1"}}};
    std::map<std::string, std::vector<std::string>> wrong;
    const auto reader = [&](const std::string &user) {
        for (int i = 0; i < 60; ++i)
            if (std::vector<std::string> rows = rowsOf(*clients[user], counts); rows != expected.at(user)) {
                wrong[user] = std::move(rows);
                return;
            }
    };
    std::thread sales(reader, "sales"), clerk(reader, "clerk");
    sales.join();
    clerk.join();
    EXPECT_TRUE(wrong.empty()) << (wrong.count("sales") ? "sales read a wrong answer"
                                                        : "clerk read a wrong answer");
}

// A session reads another schema's table with a privilege to read it; holding another privilege on it
// tells it the table is there (ORA-01031), holding none does not (ORA-00942). The DBA_ views are for
// the sessions with the dictionary rights only.
TEST_F(StandinDictionary, ReadsNeedTheirPrivilege)
{
    runSteps({
        {"sales", "CREATE TABLE T (A NUMBER)", 0},
        {"sales", "CREATE TABLE U (A NUMBER)", 0},
        {"sales", "GRANT INSERT ON T TO clerk", 0},
        {"clerk", "SELECT A FROM sales.t", 1031},
        {"clerk", "SELECT COUNT(*) FROM sales.t", 1031},
        {"clerk", "INSERT INTO sales.t VALUES (1)", 0},
        {"clerk", "SELECT COUNT(*) FROM sales.u", 942},
        {"clerk", "SELECT COUNT(*) FROM sales.nope", 942},
        {"admin", "SELECT COUNT(*) FROM sales.t", 0},
        {"clerk", "SELECT COUNT(*) FROM DBA_TABLES", 942},
        {"clerk", "SELECT COUNT(*) FROM DBA_TAB_COLUMNS", 942},
        {"clerk", "SELECT COUNT(*) FROM SYS.DBA_CONSTRAINTS", 942},
        {"clerk", "SELECT COUNT(*) FROM DBA_VIEWS", 942},
        {"clerk", "SELECT COUNT(*) FROM ALL_TABLES", 0},
        {"admin", "SELECT COUNT(*) FROM DBA_TABLES", 0},
        {"admin", "SELECT COUNT(*) FROM DBA_TAB_COLUMNS", 0},
        {"admin", "SELECT COUNT(*) FROM DBA_VIEWS", 0},
    });
}

// Another schema's sequence is made, changed and dropped with the system privilege on any sequence,
// which the DBA role holds.
TEST_F(StandinDictionary, AnotherSchemasSequenceTakesTheAnyPrivilege)
{
    runSteps({
        {"sales", "CREATE SEQUENCE S", 0},
        {"clerk", "ALTER SEQUENCE sales.s INCREMENT BY 2", 1031},
        {"clerk", "DROP SEQUENCE sales.s", 1031},
        {"clerk", "CREATE SEQUENCE sales.s2", 1031},
        {"admin", "ALTER SEQUENCE sales.s INCREMENT BY 2", 0},
        {"admin", "CREATE SEQUENCE sales.s2", 0},
        {"admin", "DROP SEQUENCE sales.s", 0},
    });
    expectReads({{"sales", "SELECT SEQUENCE_NAME || ':' || INCREMENT_BY FROM USER_SEQUENCES", {"S2:1"}}});
}

// A view may read DUAL, and lists its columns in capitals as the server derives them, a column of an
// expression under its alias.
TEST_F(StandinDictionary, ViewsOverDualAndExpressionsListTheirColumns)
{
    runSteps({
        {"sales", "CREATE VIEW ONE AS SELECT 1 AS n FROM dual", 0},
        {"sales", "CREATE VIEW MARK AS SELECT d.dummy FROM dual d WHERE 1 = 1", 0},
        {"sales", "CREATE TABLE P (id NUMBER, name VARCHAR2(10))", 0},
        {"sales", "CREATE VIEW PV AS SELECT id, name, nvl(name, 'x') AS shown FROM p", 0},
    });
    expectReads({
        {"sales", "SELECT n FROM one", {"1"}},
        {"sales", "SELECT dummy FROM mark", {"X"}},
        {"sales", "SELECT TEXT FROM USER_VIEWS WHERE VIEW_NAME = 'ONE'", {"SELECT 1 AS n FROM dual"}},
        {"sales",
         "SELECT TABLE_NAME || '.' || COLUMN_NAME FROM USER_TAB_COLUMNS WHERE TABLE_NAME IN ('ONE', 'MARK', "
         "'PV') ORDER BY TABLE_NAME, COLUMN_ID",
         {"MARK.DUMMY", "ONE.N", "PV.ID", "PV.NAME", "PV.SHOWN"}},
    });
}

// A synonym is an object of its owner, public ones of PUBLIC.
TEST_F(StandinDictionary, SynonymsAreListedAsObjects)
{
    runSteps({
        {"sales", "CREATE TABLE P (ID NUMBER)", 0},
        {"sales", "CREATE SYNONYM PS FOR P", 0},
        {"admin", "CREATE PUBLIC SYNONYM SALES_P FOR sales.p", 0},
    });
    expectReads({
        {"sales",
         "SELECT OWNER || '.' || OBJECT_NAME || ':' || NAMESPACE FROM ALL_OBJECTS WHERE OBJECT_TYPE = 'SYNONYM' "
         "AND OBJECT_NAME IN ('PS', 'SALES_P') ORDER BY 1",
         {"PUBLIC.SALES_P:1", "SALES.PS:1"}},
        {"sales", "SELECT OBJECT_NAME FROM USER_OBJECTS WHERE OBJECT_TYPE = 'SYNONYM'", {"PS"}},
    });
}

// A global temporary table is listed as one in every table view and in the objects, with how long
// its rows last (DURATION SYS$SESSION or SYS$TRANSACTION, the kind without the clause); a plain table
// is not temporary and has no duration.
TEST_F(StandinDictionary, TemporaryTablesAreListedAsTemporary)
{
    runSteps({
        {"sales", "CREATE TABLE P (ID NUMBER)", 0},
        {"sales", "CREATE GLOBAL TEMPORARY TABLE G (ID NUMBER) ON COMMIT PRESERVE ROWS", 0},
        {"admin", "CREATE GLOBAL TEMPORARY TABLE SALES.H (ID NUMBER) ON COMMIT PRESERVE ROWS", 0},
        {"sales", "CREATE GLOBAL TEMPORARY TABLE D (ID NUMBER) ON COMMIT DELETE ROWS", 0},
        {"admin", "CREATE GLOBAL TEMPORARY TABLE SALES.E (ID NUMBER)", 0},
    });
    const std::vector<std::string> listed = {"D:Y:SYS$TRANSACTION", "E:Y:SYS$TRANSACTION", "G:Y:SYS$SESSION",
                                             "H:Y:SYS$SESSION", "P:N:<null>"};
    const std::string columns =
        "SELECT TABLE_NAME || ':' || TEMPORARY || ':' || NVL(DURATION, '<null>') FROM ";
    expectReads({
        {"sales", columns + "USER_TABLES ORDER BY 1", listed},
        {"sales", columns + "ALL_TABLES WHERE OWNER = 'SALES' ORDER BY 1", listed},
        {"admin", columns + "DBA_TABLES WHERE OWNER = 'SALES' ORDER BY 1", listed},
        {"sales",
         "SELECT OBJECT_NAME || ':' || TEMPORARY FROM USER_OBJECTS ORDER BY 1",
         {"D:Y", "E:Y", "G:Y", "H:Y", "P:N"}},
    });
    // An index of a temporary table is the table's, listed as any other.
    runSteps({
        {"sales", "CREATE INDEX IX_G ON G (ID)", 0},
        {"admin", "CREATE INDEX SALES.IX_H ON SALES.H (ID)", 0},
    });
    expectReads({
        {"sales",
         "SELECT INDEX_NAME || ':' || TABLE_NAME FROM ALL_INDEXES WHERE OWNER = 'SALES' ORDER BY 1",
         {"IX_G:G", "IX_H:H"}},
        {"sales",
         "SELECT INDEX_NAME || ':' || COLUMN_NAME FROM ALL_IND_COLUMNS WHERE TABLE_OWNER = 'SALES' ORDER BY 1",
         {"IX_G:ID", "IX_H:ID"}},
    });
    // Dropped, it is no longer listed; a plain table made again under its name is not temporary.
    runSteps({
        {"sales", "DROP TABLE G", 0},
        {"sales", "CREATE TABLE G (ID NUMBER)", 0},
    });
    expectReads({{"sales", columns + "USER_TABLES WHERE TABLE_NAME = 'G'", {"G:N:<null>"}}});
}

// A column's default may be an expression or a function of the session, taken at each insert.
TEST_F(StandinDictionary, DefaultsOfMoreThanALiteral)
{
    runSteps({
        {"sales",
         "create table t (a number, d date default SYSDATE, s timestamp default SYSTIMESTAMP, u varchar2(30) "
         "default USER, n number default 1 + 1 not null, k varchar2(5) default 'k')",
         0},
        {"sales", "insert into t (a) values (1)", 0},
    });
    expectReads({
        {"sales", "SELECT a || u || n || k || NVL2(d, 'd', '-') || NVL2(s, 's', '-') FROM t", {"1SALES2kds"}},
        {"sales", "SELECT COUNT(*) FROM t WHERE d > SYSDATE - 1 AND d <= SYSDATE", {"1"}},
        {"sales",
         "SELECT COLUMN_NAME || '=' || DATA_DEFAULT FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'T' AND COLUMN_NAME "
         "IN ('D', 'S', 'U', 'K') ORDER BY COLUMN_ID",
         {"D=SYSDATE", "S=SYSTIMESTAMP", "U=USER", "K='k'"}},
    });
}
