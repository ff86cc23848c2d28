// EXECUTE IMMEDIATE as real code writes it: DML and queries built as text, values bound by USING in the
// order of the placeholders, one row fetched INTO variables, blocks with OUT binds, and DDL, which
// commits as it runs.

#include "standins/StandinClientSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korvane::test::Client;
using korvane::test::rowsOf;
using korvane::test::StandinClient;

namespace {

// Runs a statement without the client's commit, so only what commits itself is kept: the first line of
// its error, empty when it ran.
std::string uncommitted(Client &c, const std::string &sql)
{
    OCIStmt *st = c.prepare(sql);
    const bool query = sql.rfind("SELECT", 0) == 0;
    const sword rc = OCIStmtExecute(c.svc, st, c.err, query ? 0 : 1, 0, nullptr, nullptr, OCI_DEFAULT);
    if (rc == OCI_SUCCESS && query)
        OCIStmtFetch2(st, c.err, 1, OCI_FETCH_NEXT, 0, OCI_DEFAULT);
    OCIHandleFree(st, OCI_HTYPE_STMT);
    const std::string error = rc == OCI_SUCCESS ? "" : c.error();
    return error.substr(0, error.find('\n'));
}

} // namespace

TEST_F(StandinClient, ExecuteImmediateRunsTextWithItsBinds)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("CREATE TABLE DYN (ID NUMBER, NAME VARCHAR2(10))"), OCI_SUCCESS) << c.error();
    const struct
    {
        const char *block;
        const char *error; // the message's first line; empty: it runs
    } cases[] = {
        {"DECLARE T VARCHAR2(10) := 'DYN'; BEGIN EXECUTE IMMEDIATE 'INSERT INTO ' || T || ' VALUES (:id, :name)' "
         "USING 1, 'one'; EXECUTE IMMEDIATE 'INSERT INTO DYN VALUES (:1, :2)' USING IN 2, 'it''s'; END;",
         ""},
        {"DECLARE N NUMBER; S VARCHAR2(10); BEGIN EXECUTE IMMEDIATE 'SELECT COUNT(*), MAX(NAME) FROM DYN WHERE "
         "ID <= :m' INTO N, S USING 2; INSERT INTO DYN VALUES (N + 10, S); END;",
         ""},
        {"DECLARE N NUMBER; BEGIN EXECUTE IMMEDIATE 'SELECT ID FROM DYN WHERE ID > 100' INTO N; END;",
         "ORA-01403: no data found"},
        {"DECLARE N NUMBER; BEGIN EXECUTE IMMEDIATE 'SELECT ID FROM DYN' INTO N; END;",
         "ORA-01422: exact fetch returns more than requested number of rows"},
        {"BEGIN EXECUTE IMMEDIATE 'DELETE FROM DYN WHERE ID = :a AND NAME = :b' USING 1; END;",
         "ORA-01008: not all variables bound"},
        {"BEGIN EXECUTE IMMEDIATE 'SELECT * FROM NOSUCH'; END;", "ORA-00942: table or view does not exist"},
        // A block as its text: its placeholders bound by name, OUT ones handed back.
        {"DECLARE N NUMBER; M NUMBER := 5; BEGIN EXECUTE IMMEDIATE 'BEGIN SELECT COUNT(*) INTO :n FROM DYN; "
         ":m := :m * 2; END;' USING OUT N, IN OUT M; INSERT INTO DYN VALUES (N * 100 + M, 'block'); END;",
         ""},
        {"BEGIN EXECUTE IMMEDIATE 'BEGIN NOPE; END;'; END;", "ORA-06550: line 1, column 7:"},
        {"DECLARE T VARCHAR2(20) := 'CALL NOPE()'; BEGIN EXECUTE IMMEDIATE T; END;",
         "ORA-03001: unimplemented feature"},
    };
    for (const auto &k : cases) {
        const sword rc = c.run(k.block);
        if (!*k.error) {
            EXPECT_EQ(rc, OCI_SUCCESS) << k.block << "\n" << c.error();
            continue;
        }
        EXPECT_NE(rc, OCI_SUCCESS) << k.block;
        const std::string error = c.error();
        EXPECT_EQ(error.substr(0, error.find('\n')), k.error) << k.block << "\n" << error;
    }
    EXPECT_EQ(rowsOf(c, "SELECT ID, NAME FROM DYN ORDER BY ID"),
              (std::vector<std::string>{"1|one", "2|it's", "12|one", "310|block"}));
}

TEST_F(StandinClient, ExecuteImmediateRunsDdlThatCommits)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    for (
        const char *sql : {
            "CREATE TABLE KEPT (ID NUMBER)",
            "CREATE PROCEDURE MAKE_TABLE (P_NAME VARCHAR2) IS BEGIN EXECUTE IMMEDIATE 'CREATE TABLE ' || P_NAME || "
            "' (X NUMBER)'; EXECUTE IMMEDIATE 'COMMENT ON TABLE MADE IS ''by PL/SQL'''; END;",
            "CREATE FUNCTION DROPS RETURN NUMBER IS BEGIN EXECUTE IMMEDIATE 'DROP TABLE KEPT'; RETURN 1; END;",
            "CREATE TRIGGER KEPT_AI AFTER INSERT ON KEPT FOR EACH ROW WHEN (NEW.ID = 99) BEGIN "
            "EXECUTE IMMEDIATE 'CREATE TABLE FROM_TRIGGER (X NUMBER)'; END;",
        })
        ASSERT_EQ(c.run(sql), OCI_SUCCESS) << sql << ": " << c.error();
    const struct
    {
        const char *statement;
        const char *error; // the message's first line; empty: it runs
    } cases[] = {
        // The row inserted before the DDL is committed by it, so the error after it undoes nothing.
        {"BEGIN INSERT INTO KEPT VALUES (1); MAKE_TABLE('MADE'); RAISE NO_DATA_FOUND; END;",
         "ORA-01403: no data found"},
        {"BEGIN EXECUTE IMMEDIATE 'CREATE TABLE MADE (Y NUMBER)'; END;",
         "ORA-00955: name is already used by an existing object"},
        {"BEGIN EXECUTE IMMEDIATE 'DROP TABLE NOSUCH'; END;", "ORA-00942: table or view does not exist"},
        {"BEGIN EXECUTE IMMEDIATE 'CREATE OR REPLACE PROCEDURE BROKEN IS BEGIN NOPE; END;'; END;",
         "ORA-24344: success with compilation error"},
        {"BEGIN EXECUTE IMMEDIATE 'DROP TABLE MADE' USING 1; END;",
         "ORA-01006: bind variable does not exist"},
        // ALTER SESSION commits nothing: the row is rolled back below.
        {"BEGIN INSERT INTO KEPT VALUES (2); EXECUTE IMMEDIATE 'ALTER SESSION SET NLS_DATE_FORMAT = ''YYYY'''; "
         "END;",
         ""},
        {"ROLLBACK", ""},
        {"SELECT DROPS() FROM DUAL",
         "ORA-14552: cannot perform a DDL, commit or rollback inside a query or DML "},
        {"INSERT INTO KEPT VALUES (99)", "ORA-04092: cannot COMMIT in a trigger"},
    };
    for (const auto &k : cases)
        EXPECT_EQ(uncommitted(c, k.statement), k.error) << k.statement;
    EXPECT_EQ(rowsOf(c, "SELECT ID FROM KEPT ORDER BY ID"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(rowsOf(c, "SELECT TABLE_NAME, COMMENTS FROM USER_TAB_COMMENTS WHERE TABLE_NAME IN ('MADE', "
                        "'FROM_TRIGGER')"),
              (std::vector<std::string>{"MADE|by PL/SQL"}));
    EXPECT_EQ(rowsOf(c, "SELECT OBJECT_NAME, STATUS FROM USER_OBJECTS WHERE OBJECT_NAME IN ('MAKE_TABLE', "
                        "'BROKEN') ORDER BY 1"),
              (std::vector<std::string>{"BROKEN|INVALID", "MAKE_TABLE|VALID"}));
}

// An autonomous routine commits its own work apart from its caller's transaction, and must end what it
// began; while the caller holds work of its own the stand-in refuses it.
TEST_F(StandinClient, AnAutonomousRoutineCommitsItsOwnWork)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    for (
        const char *sql : {
            "CREATE TABLE LOGGED (MSG VARCHAR2(30))",
            "CREATE PROCEDURE LOG_IT (M VARCHAR2) IS PRAGMA AUTONOMOUS_TRANSACTION; BEGIN INSERT INTO LOGGED "
            "VALUES (M); COMMIT; END;",
            "CREATE PROCEDURE FORGETS IS PRAGMA AUTONOMOUS_TRANSACTION; BEGIN INSERT INTO LOGGED VALUES "
            "('pending'); END;",
        })
        ASSERT_EQ(c.run(sql), OCI_SUCCESS) << sql << ": " << c.error();
    const struct
    {
        const char *statement, *error;
    } cases[] = {
        // Its commit is its own: the caller's rollback after it keeps the row.
        {"BEGIN LOG_IT('kept'); END;", ""},
        {"ROLLBACK", ""},
        {"BEGIN FORGETS; END;", "ORA-06519: active autonomous transaction detected and rolled back"},
        {"BEGIN INSERT INTO LOGGED VALUES ('caller'); LOG_IT('inside'); END;",
         "ORA-03001: unimplemented feature"},
    };
    for (const auto &k : cases)
        EXPECT_EQ(uncommitted(c, k.statement), k.error) << k.statement;
    EXPECT_EQ(rowsOf(c, "SELECT MSG FROM LOGGED"), (std::vector<std::string>{"kept"}));
}

// FORALL runs its EXECUTE IMMEDIATE once for each index, the index's values bound by USING, with the
// rows of each in SQL%BULK_ROWCOUNT; SAVE EXCEPTIONS goes on past a failed index. A dynamic query INTO
// variables is not run for each index here.
TEST_F(StandinClient, ForallRunsItsDynamicStatementForEachIndex)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("CREATE TABLE DYN (ID NUMBER PRIMARY KEY, NAME VARCHAR2(10))"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("INSERT INTO DYN VALUES (5, 'five')"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("DECLARE\n"
                    "  TYPE ids IS TABLE OF NUMBER; t ids := ids(1, 2, 7); rc NUMBER; third NUMBER;\n"
                    "BEGIN\n"
                    "  FORALL i IN 1 .. t.COUNT EXECUTE IMMEDIATE 'INSERT INTO DYN VALUES (:1, :2)'\n"
                    "    USING t(i), 'n' || t(i);\n"
                    "  FORALL i IN INDICES OF t\n"
                    "    EXECUTE IMMEDIATE 'UPDATE DYN SET NAME = NAME || ''!'' WHERE ID <= :1' USING t(i);\n"
                    "  rc := SQL%ROWCOUNT; third := SQL%BULK_ROWCOUNT(3);\n"
                    "  INSERT INTO DYN VALUES (100 + rc, TO_CHAR(third));\n"
                    "END;"),
              OCI_SUCCESS)
        << c.error();
    // 1 + 2 + 4 rows updated, the third index's four.
    EXPECT_EQ(rowsOf(c, "SELECT ID, NAME FROM DYN ORDER BY ID"),
              (std::vector<std::string>{"1|n1!!!", "2|n2!!", "5|five!", "7|n7!", "107|4"}));

    ASSERT_EQ(c.run("CREATE TABLE FAILS (N NUMBER)"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(
        c.run("DECLARE\n"
              "  TYPE ids IS TABLE OF NUMBER; t ids := ids(8, 5, 9); code NUMBER; failed NUMBER;\n"
              "BEGIN\n"
              "  FORALL i IN 1 .. 3 SAVE EXCEPTIONS EXECUTE IMMEDIATE 'INSERT INTO DYN (ID) VALUES (:1)' "
              "USING t(i);\n"
              "EXCEPTION WHEN OTHERS THEN\n"
              "  code := SQLCODE;\n"
              "  INSERT INTO FAILS VALUES (code);\n"
              "  FOR j IN 1 .. SQL%BULK_EXCEPTIONS.COUNT LOOP\n"
              "    failed := SQL%BULK_EXCEPTIONS(j).ERROR_INDEX;\n"
              "    INSERT INTO FAILS VALUES (failed);\n"
              "  END LOOP;\n"
              "END;"),
        OCI_SUCCESS)
        << c.error();
    EXPECT_EQ(rowsOf(c, "SELECT N FROM FAILS"), (std::vector<std::string>{"-24381", "2"}));
    EXPECT_EQ(rowsOf(c, "SELECT ID FROM DYN WHERE ID IN (8, 9) ORDER BY ID"),
              (std::vector<std::string>{"8", "9"}));

    sb4 code = 0;
    EXPECT_NE(
        c.run(
            "DECLARE n NUMBER; BEGIN\n  FORALL i IN 1 .. 2 EXECUTE IMMEDIATE 'SELECT 1 FROM DUAL' INTO n;\nEND;"),
        OCI_SUCCESS);
    const std::string error = c.error(&code);
    EXPECT_EQ(code, 6550);
    EXPECT_NE(error.find("line 2, column 22:\nPLS-00999"), std::string::npos) << error;
}
