// PL/SQL on the stand-in server through its client library: units compiled on CREATE with their
// errors in ALL_ERRORS, and blocks and stored routines run with their output and error stacks.

#include "standins/StandinClientSession.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace korvane::test;

namespace {

// The designer's error query, as the program sends it from 10.0 on.
std::vector<std::string> errorRows(Client &c, const std::string &name, const std::string &type)
{
    // Name and type are placed in the SQL as literals, so they must be written as the dictionary
    // stores them, in upper case. Each row comes back as one string with its columns joined by
    // "|", the form the expected rows use. TEXT may span several lines.
    return rowsOf(
        c, "SELECT LINE,POSITION,TEXT,ATTRIBUTE FROM SYS.ALL_ERRORS WHERE OWNER = 'SCOTT' AND NAME = '" +
               name + "' AND TYPE = '" + type + "' ORDER BY LINE, POSITION");
}

// What a statement answered: "" for success, "info NNNNN" for success with information, else the
// error text.
std::string answerOf(Client &c, const std::string &sql)
{
    // Running and classifying are kept in one place so that tests can compare a single string. ""
    // means complete success; a unit stored with compilation errors gives "info 24344", which a
    // test can tell apart from a refused statement.
    const sword rc = c.run(sql);
    if (rc == OCI_SUCCESS)
        return "";
    // Code and text come from one call, right after the statement. Only success with information
    // is reduced to its number; for the rest the full text with its stack is returned, since the
    // tests compare those lines exactly.
    sb4 code = 0;
    const std::string text = c.error(&code);
    return rc == OCI_SUCCESS_WITH_INFO ? "info " + std::to_string(code) : text;
}

// The lines DBMS_OUTPUT holds, read with the program's own GET_LINE block.
std::vector<std::string> outputLines(Client &c)
{
    // The block reports through three binds: :1 is GET_LINE's status, 0 while there was a line, :2
    // tells whether that line was NULL, and :3 is the text. A NULL line is replaced by a single
    // space in :3, so :2 is what distinguishes an empty line from one that really holds a space.
    static const std::string block =
        "DECLARE \t\t\t\tKORVANE_BUFFER VARCHAR2(32767) := ''; \t\t\t\tBEGIN \t\t\t\t"
        "DBMS_OUTPUT.GET_LINE(KORVANE_BUFFER, :1); \t\t\t\tIF (KORVANE_BUFFER IS NULL) \t\t\t\t"
        "THEN KORVANE_BUFFER := ' '; \t\t\t\t:2 := 1; \t\t\t\tELSE :2 := 0; \t\t\t\tEND IF; \t\t\t\t"
        ":3 := KORVANE_BUFFER; \t\t\t\tEND;";
    std::vector<std::string> lines;
    // Fetches one line per execution until GET_LINE reports that none is left. Reading takes the
    // lines out of the session's buffer, so a second call returns only what was printed since the
    // first one.
    for (;;) {
        // The line buffer is one byte larger than the block's VARCHAR2(32767), because SQLT_STR
        // adds a terminating zero. The buffers are declared inside the loop and zeroed each time,
        // so nothing of the previous line can remain in them.
        char status[8] = {0}, empty[8] = {0}, line[32768] = {0};
        OCIStmt *st = c.prepare(block);
        OCIBind *b1 = nullptr, *b2 = nullptr, *b3 = nullptr;
        OCIBindByPos(st, &b1, c.err, 1, status, sizeof status, SQLT_STR, nullptr, nullptr, nullptr, 0,
                     nullptr, OCI_DEFAULT);
        OCIBindByPos(st, &b2, c.err, 2, empty, sizeof empty, SQLT_STR, nullptr, nullptr, nullptr, 0, nullptr,
                     OCI_DEFAULT);
        OCIBindByPos(st, &b3, c.err, 3, line, sizeof line, SQLT_STR, nullptr, nullptr, nullptr, 0, nullptr,
                     OCI_DEFAULT);
        // The result is saved before the statement handle is freed; freeing the handle also
        // releases its bind handles, so b1 to b3 need no call of their own.
        const sword rc = OCIStmtExecute(c.svc, st, c.err, 1, 0, nullptr, nullptr, OCI_DEFAULT);
        OCIHandleFree(st, OCI_HTYPE_STMT);
        // A failed execution ends the loop as well and returns the lines read so far, so it
        // appears to the caller as missing output and not as an error text.
        if (rc != OCI_SUCCESS || std::string(status) != "0")
            return lines;
        // Turns the space that stands for a NULL line back into an empty string, using the flag
        // from :2.
        lines.push_back(std::string(empty) == "1" ? "" : line);
    }
}

// Fixture with one connected session and a small DEPT and EMP schema. The tests send statements
// through answerOf(), read compile errors through errorRows() and printed lines through
// outputLines(), and a test that needs a second session opens its own Client on the same server.
class StandinPlsql : public StandinClient
{
protected:
    // Connecting needs the server that the base SetUp provides, so that call comes first. A
    // failure here is fatal and the test body is then skipped.
    void SetUp() override
    {
        StandinClient::SetUp();
        ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
        // Many expected values follow from these rows: three employees, one in department 10 and
        // two in department 20, with pay adding up to 2450 and 2400. Changing a row or adding one
        // shifts headcounts, sums and the MAX(SAL) results in the tests below.
        for (const char *sql :
             {"CREATE TABLE DEPT (DEPTNO NUMBER PRIMARY KEY, DNAME VARCHAR2(14))",
              "CREATE TABLE EMP (EMPNO NUMBER PRIMARY KEY, ENAME VARCHAR2(10), SAL NUMBER(7,2),"
              " DEPTNO NUMBER)",
              "INSERT INTO DEPT VALUES (10, 'ACCOUNTING')", "INSERT INTO DEPT VALUES (20, 'RESEARCH')",
              "INSERT INTO EMP VALUES (7369, 'SMITH', 800, 20)",
              "INSERT INTO EMP VALUES (7499, 'ALLEN', 1600, 20)",
              "INSERT INTO EMP VALUES (7782, 'CLARK', 2450, 10)"})
            ASSERT_EQ(c.run(sql), OCI_SUCCESS) << sql << ": " << c.error();
    }
    // The session the helpers work on. Package state, the DBMS_OUTPUT buffer and the open
    // transaction belong to it, so they carry over from one statement of a test to the next.
    Client c;
};

} // namespace

// Creates units with one kind of mistake after another and checks three things for each: the
// answer to CREATE, the rows in ALL_ERRORS and the INVALID status. The units stay in the schema
// after the loop, and the checks behind it go on with P1, P2 and P3.
TEST_F(StandinPlsql, UnitsCompileWithTheirErrorsInTheDictionary)
{
    // HALF declares A and B, and a later case gives it a body with A alone. ADDR_T and NUMS_T must
    // exist so that procedure P4 fails for its missing package type and for nothing else.
    ASSERT_EQ(answerOf(c, "CREATE PACKAGE HALF AS\n  PROCEDURE A;\n  PROCEDURE B (N NUMBER);\nEND;"), "");
    ASSERT_EQ(answerOf(c, "CREATE TYPE ADDR_T AS OBJECT (STREET VARCHAR2(30))"), "");
    ASSERT_EQ(answerOf(c, "CREATE TYPE NUMS_T AS TABLE OF NUMBER"), "");
    const struct
    {
        const char *name, *sql, *unit, *type;
        std::vector<std::string> rows; // LINE|POSITION|TEXT|ATTRIBUTE
    } cases[] = {
        {"a syntax error at stored line 3",
         "CREATE OR REPLACE PROCEDURE P1 IS\n  N NUMBER;\nBEGIN\n  N := 1\nEND;",
         "P1",
         "PROCEDURE",
         {"5|1|PLS-00103: Encountered the symbol \"END\" when expecting one of the following:\n\n   * & = - + ; < / > "
          "at in is mod remainder not rem <an exponent (**)> <> or != or ~= >= <= <> and or like like2 like4 "
          "likec between || multiset member submultiset|ERROR"}},
        {"a syntax error at stored line 3, CREATE OR REPLACE on a line of its own",
         "CREATE OR REPLACE\nPROCEDURE P0 (P IN NUMBER) IS\nBEGIN\n  P := ;\nEND;",
         "P0",
         "PROCEDURE",
         {"3|8|PLS-00103: Encountered the symbol \";\" when expecting one of the following:\n\n   ( - + case mod new "
          "not null <an identifier> <a double-quoted delimited-identifier> <a bind variable> <a number> <a "
          "single-quoted SQL string>|ERROR"}},
        {"object-, SYS_REFCURSOR- and collection-typed variables compile; a type of a missing package does not",
         "CREATE PROCEDURE P4 IS\n  A ADDR_T;\n  C SYS_REFCURSOR;\n  L NUMS_T;\n  K NO_PKG.T;\nBEGIN\n  NULL;\nEND;",
         "P4",
         "PROCEDURE",
         {"5|3|PL/SQL: Item ignored|ERROR", "5|5|PLS-00201: identifier 'NO_PKG.T' must be declared|ERROR"}},
        {"an undeclared variable",
         "CREATE PROCEDURE P2 IS\nBEGIN\n  X := 1;\nEND;",
         "P2",
         "PROCEDURE",
         {"3|3|PL/SQL: Statement ignored|ERROR", "3|3|PLS-00201: identifier 'X' must be declared|ERROR"}},
        {"an undeclared type",
         "CREATE FUNCTION F1 RETURN NUMBER IS\n  V NO_SUCH_T;\nBEGIN\n  RETURN 1;\nEND;",
         "F1",
         "FUNCTION",
         {"2|3|PL/SQL: Item ignored|ERROR", "2|5|PLS-00201: identifier 'NO_SUCH_T' must be declared|ERROR"}},
        {"an END that names another function",
         "CREATE FUNCTION F9 RETURN NUMBER IS\nBEGIN\n  RETURN 1;\nEND F8;",
         "F9",
         "FUNCTION",
         {"4|5|PLS-00113: END identifier 'F8' must match 'F9' at line 1, column 10|ERROR"}},
        {"an END that names another package",
         "CREATE PACKAGE PK9 AS\n  PROCEDURE A;\nEND PK8;",
         "PK9",
         "PACKAGE",
         {"3|5|PLS-00113: END identifier 'PK8' must match 'PK9' at line 1, column 9|ERROR"}},
        {"a body without its package spec",
         "CREATE PACKAGE BODY NOSPEC AS\n  PROCEDURE A IS BEGIN NULL; END;\nEND;",
         "NOSPEC",
         "PACKAGE BODY",
         {"1|14|PLS-00304: cannot compile body of 'NOSPEC' without its package spec|ERROR"}},
        {"a member missing in the body",
         "CREATE PACKAGE BODY HALF AS\n  PROCEDURE A IS BEGIN NULL; END;\nEND;",
         "HALF",
         "PACKAGE BODY",
         {"1|14|PLS-00323: subprogram or cursor 'B' is declared in the package spec and must be defined "
          "in the package body|ERROR"}},
        {"a construct the stand-in does not run",
         "CREATE PROCEDURE P3 IS\nBEGIN\n  EXECUTE IMMEDIATE 'CALL X()';\nEND;",
         "P3",
         "PROCEDURE",
         {"3|3|PLS-00999: implementation restriction (may be temporary) |ERROR"}},
        {"a trigger's error counted from its block",
         "CREATE TRIGGER EMP_T BEFORE INSERT ON EMP FOR EACH ROW\nBEGIN\n  :NEW.SAL := NOPE;\nEND;",
         "EMP_T",
         "TRIGGER",
         {"2|3|PL/SQL: Statement ignored|ERROR", "2|15|PLS-00201: identifier 'NOPE' must be declared|ERROR"}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        // The unit is created in spite of its errors, which is why the answer is information and
        // not an error, and why the status query below finds an object.
        EXPECT_EQ(answerOf(c, k.sql), "info 24344");
        EXPECT_EQ(errorRows(c, k.unit, k.type), k.rows);
        // The type is part of the condition because a package and its body share one name: HALF's
        // spec compiled without errors while its body is INVALID.
        EXPECT_EQ(c.scalar(std::string("SELECT STATUS FROM ALL_OBJECTS WHERE OBJECT_NAME = '") + k.unit +
                           "' AND OBJECT_TYPE = '" + k.type + "'"),
                  "INVALID");
    }
    // A good recompile empties the rows and makes the unit VALID; a drop takes the rows with it.
    EXPECT_EQ(answerOf(c, "CREATE OR REPLACE PROCEDURE P2 IS\n  X NUMBER;\nBEGIN\n  X := 1;\nEND;"), "");
    // P2 failed in the loop because X was not declared. The new text declares it, and the old rows
    // must disappear along with the old text.
    EXPECT_TRUE(errorRows(c, "P2", "PROCEDURE").empty());
    EXPECT_EQ(c.scalar("SELECT STATUS FROM ALL_OBJECTS WHERE OBJECT_NAME = 'P2'"), "VALID");
    EXPECT_EQ(answerOf(c, "DROP PROCEDURE P1"), "");
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM USER_ERRORS WHERE NAME = 'P1'"), "0");
    // P3 was not touched since the loop, so its row must still be there. This shows that dropping
    // P1 removed P1's rows and not the whole view's.
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM USER_ERRORS WHERE NAME = 'P3'"), "1");
}

// Every syntax error of a plain statement or declaration is listed, the parse going on after its ";";
// one inside a branch or block's own words ends the parse there, the first error as before.
TEST_F(StandinPlsql, EverySyntaxErrorOfAPlainStatementIsListed)
{
    const struct
    {
        const char *name;
        const char *sql;
        const char *unit;
        // P7 never declares N, yet the list holds the syntax error alone: while the text does not
        // parse, undeclared names are not reported.
        std::vector<std::string> rows; // LINE|POSITION|the text's first line
    } cases[] = {
        {"a declaration and two statements",
         "CREATE OR REPLACE PROCEDURE P5 AS\n  N NUMBER := ;\n  M NUMBER;\nBEGIN\n  M := 1 +;\n  N := 2;\n"
         "  DBMS_OUTPUT.PUT_LINE(N M);\nEND;",
         "P5",
         {"2|15|PLS-00103: Encountered the symbol \";\" when expecting one of the following:",
          "5|11|PLS-00103: Encountered the symbol \";\" when expecting one of the following:",
          "7|26|PLS-00103: Encountered the symbol \"M\" when expecting one of the following:"}},
        {"every statement of the body failing leaves no empty body behind",
         "CREATE OR REPLACE PROCEDURE P7 AS\nBEGIN\n  N := ;\nEND;",
         "P7",
         {"3|8|PLS-00103: Encountered the symbol \";\" when expecting one of the following:"}},
        {"an IF without its condition ends the parse",
         "CREATE OR REPLACE PROCEDURE P6 AS\nBEGIN\n  IF THEN NULL; END IF;\n  N := ;\nEND;",
         "P6",
         {"3|6|PLS-00103: Encountered the symbol \"THEN\" when expecting one of the following:"}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(answerOf(c, k.sql), "info 24344");
        // A PLS-00103 text continues with a long list of the symbols that would have been
        // accepted. Cutting each row at its first line end keeps the comparison to the position
        // and the symbol met.
        std::vector<std::string> rows;
        for (const std::string &row : errorRows(c, k.unit, "PROCEDURE"))
            rows.push_back(row.substr(0, row.find('\n')));
        EXPECT_EQ(rows, k.rows);
        // One syntax error or several, the unit is stored and must be INVALID.
        EXPECT_EQ(ObjectStatus(c, k.unit, "PROCEDURE"), "INVALID");
    }
    // An anonymous block answers each of them.
    const std::string error = answerOf(c, "BEGIN\n  X := ;\n  Y := 1 +;\nEND;");
    // The text is searched and not compared whole, because the lists of expected symbols stand
    // between the two errors. The positions are those of the semicolons: column 8 in "  X := ;"
    // and column 11 in "  Y := 1 +;".
    EXPECT_NE(error.find("ORA-06550: line 2, column 8:"), std::string::npos) << error;
    EXPECT_NE(error.find("ORA-06550: line 3, column 11:"), std::string::npos) << error;
    EXPECT_EQ(error.find("line 4"), std::string::npos) << error;
}

TEST_F(StandinPlsql, BlocksAndRoutinesRunWithTheirOutputAndErrorStacks)
{
    // The check is for "not an error" and not for success, because BROKEN calls an unknown
    // procedure and is meant to be stored with compilation errors. A later case calls it and
    // expects the answer for an invalid object.
    for (
        const char *unit : {
            "CREATE FUNCTION DEPT_HEADCOUNT (P_DEPTNO IN NUMBER) RETURN NUMBER IS\n  N NUMBER;\nBEGIN\n"
            "  SELECT COUNT(*) INTO N FROM EMP WHERE DEPTNO = P_DEPTNO;\n  RETURN N;\nEND;",
            "CREATE PROCEDURE FAIL_DEEP IS\nBEGIN\n  RAISE_APPLICATION_ERROR(-20001, 'too deep');\nEND;",
            "CREATE PROCEDURE CALLS_FAIL IS\nBEGIN\n  NULL;\n  FAIL_DEEP;\nEND;",
            "CREATE FUNCTION NO_RETURN RETURN NUMBER IS\nBEGIN\n  NULL;\nEND;",
            "CREATE PROCEDURE ADJUST (P IN OUT NUMBER, BY_N IN NUMBER DEFAULT 10) IS\nBEGIN\n  P := P + BY_N;\nEND;",
            "CREATE FUNCTION LONG_TEXT RETURN VARCHAR2 IS\n  S VARCHAR2(4000);\nBEGIN\n"
            "  FOR I IN 1 .. 2001 LOOP\n    S := S || 'x';\n  END LOOP;\n  RETURN S;\nEND;",
            "CREATE PROCEDURE BROKEN IS\nBEGIN\n  NOPE;\nEND;",
            "CREATE TABLE NOTES (T VARCHAR2(100))",
        })
        ASSERT_NE(c.run(unit), OCI_ERROR) << unit << ": " << c.error();
    // Some values traced: N grows 7, 14, 21 and leaves the loop at 21; ADJUST turns 1 into 6 with
    // BY_N => 5 and then into 16 with the default of 10. 2020-02-28 18:00 plus 1.25 days is
    // midnight of 1 March, as 2020 is a leap year, and minus 59 days is 31 December 2019. "WHERE
    // ENAME = ENAME" compares the column with itself, so it counts 3 rows.
    const struct
    {
        const char *name, *block;
        // Compared only when no error is expected. The limits are met exactly: a 32767-byte PUT
        // followed by one more character overflows the line, 2001 characters do not fit
        // VARCHAR2(2000), and 100 lines of 40 characters exceed a buffer of 2000 bytes.
        std::vector<std::string> output;
        const char *error; // the whole text, empty when the block succeeds
    } cases[] = {
        {"FOR, IF and MOD",
         "DECLARE\n  S PLS_INTEGER := 0;\nBEGIN\n  FOR I IN 1 .. 10 LOOP\n    IF MOD(I, 2) = 0 THEN "
         "S := S + I; END IF;\n  END LOOP;\n  DBMS_OUTPUT.PUT_LINE('sum=' || S);\nEND;",
         {"sum=30"},
         ""},
        {"WHILE, EXIT WHEN, REVERSE and labels",
         "DECLARE N NUMBER := 0; BEGIN WHILE N < 100 LOOP N := N + 7; EXIT WHEN N > 20; END LOOP; "
         "FOR I IN REVERSE 1 .. 3 LOOP DBMS_OUTPUT.PUT(I); END LOOP; DBMS_OUTPUT.NEW_LINE; "
         "<<outer>> LOOP LOOP EXIT outer; END LOOP; END LOOP; DBMS_OUTPUT.PUT_LINE(N); END;",
         {"321", "21"},
         ""},
        {"a labelled block with a labelled block inside",
         "<<outer>>\nDECLARE N NUMBER := 1; BEGIN <<inner>> BEGIN N := N + 1; END inner; DBMS_OUTPUT.PUT_LINE(N); "
         "END outer;",
         {"2"},
         ""},
        {"three-valued logic, '' as NULL, LIKE, BETWEEN, IN and CASE",
         "DECLARE V VARCHAR2(10) := ''; B BOOLEAN; BEGIN IF V IS NULL THEN DBMS_OUTPUT.PUT_LINE('null'); END IF; "
         "B := V = 'x'; IF B IS NULL THEN DBMS_OUTPUT.PUT_LINE('unknown'); END IF; "
         "IF NOT (NULL AND FALSE) THEN DBMS_OUTPUT.PUT_LINE('false wins'); END IF; "
         "IF 'SMITH' LIKE 'SM_T%' AND 5 BETWEEN 1 AND 9 AND 3 IN (1, 2, 3) THEN DBMS_OUTPUT.PUT_LINE('match'); "
         "END IF; DBMS_OUTPUT.PUT_LINE(CASE WHEN 1 > 2 THEN 'a' ELSE 'b' END || CASE 2 WHEN 2 THEN 'c' END); END;",
         {"null", "unknown", "false wins", "match", "bc"},
         ""},
        {"SELECT INTO, %TYPE, %ROWTYPE and SQL%ROWCOUNT",
         "DECLARE N EMP.ENAME%TYPE; R EMP%ROWTYPE; BEGIN SELECT ENAME INTO N FROM EMP WHERE EMPNO = 7369; "
         "SELECT * INTO R FROM EMP WHERE EMPNO = 7782; UPDATE EMP SET SAL = SAL + 1 WHERE DEPTNO = 20; "
         "DBMS_OUTPUT.PUT_LINE(N || ' ' || R.ENAME || ' ' || R.SAL || ' ' || SQL%ROWCOUNT); ROLLBACK; END;",
         {"SMITH CLARK 2450 2"},
         ""},
        {"a column wins over a variable of its name",
         "DECLARE ENAME VARCHAR2(10) := 'nobody'; N NUMBER; BEGIN SELECT COUNT(*) INTO N FROM EMP WHERE ENAME = "
         "ENAME; DBMS_OUTPUT.PUT_LINE(N); END;",
         {"3"},
         ""},
        {"cursors with parameters, FOR and OPEN/FETCH/CLOSE",
         "DECLARE CURSOR C (D NUMBER) IS SELECT ENAME FROM EMP WHERE DEPTNO = D ORDER BY ENAME; V VARCHAR2(10); "
         "BEGIN FOR R IN C(20) LOOP DBMS_OUTPUT.PUT_LINE(R.ENAME); END LOOP; OPEN C(10); LOOP FETCH C INTO V; "
         "EXIT WHEN C%NOTFOUND; DBMS_OUTPUT.PUT_LINE(V || C%ROWCOUNT); END LOOP; CLOSE C; "
         "FOR R IN (SELECT DNAME FROM DEPT ORDER BY 1) LOOP DBMS_OUTPUT.PUT_LINE(R.DNAME); END LOOP; END;",
         {"ALLEN", "SMITH", "CLARK1", "ACCOUNTING", "RESEARCH"},
         ""},
        {"index-by tables and their methods",
         "DECLARE TYPE T IS TABLE OF VARCHAR2(10) INDEX BY PLS_INTEGER; A T; I PLS_INTEGER; BEGIN A(5) := 'e'; "
         "A(1) := 'a'; A(3) := 'c'; A.DELETE(3); I := A.FIRST; WHILE I IS NOT NULL LOOP DBMS_OUTPUT.PUT(A(I)); "
         "I := A.NEXT(I); END LOOP; DBMS_OUTPUT.PUT_LINE(' ' || A.COUNT || ' ' || A.LAST); "
         "IF NOT A.EXISTS(3) THEN DBMS_OUTPUT.PUT_LINE('gone'); END IF; END;",
         {"ae 2 5", "gone"},
         ""},
        {"a handled NO_DATA_FOUND with SQLCODE and SQLERRM",
         "DECLARE V VARCHAR2(10); BEGIN SELECT ENAME INTO V FROM EMP WHERE EMPNO = 1; EXCEPTION WHEN NO_DATA_FOUND "
         "THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;",
         {"100 ORA-01403: no data found"},
         ""},
        {"TOO_MANY_ROWS unhandled",
         "DECLARE\n  V VARCHAR2(10);\nBEGIN\n  SELECT ENAME INTO V FROM EMP;\nEND;",
         {},
         "ORA-01422: exact fetch returns more than requested number of rows\nORA-06512: at line 4"},
        {"ZERO_DIVIDE",
         "DECLARE N NUMBER := 0; BEGIN N := 1 / N; END;",
         {},
         "ORA-01476: divisor is equal to zero\nORA-06512: at line 1"},
        {"VARCHAR2 limit",
         "DECLARE\n  V VARCHAR2(3);\nBEGIN\n  V := 'abcd';\nEND;",
         {},
         "ORA-06502: PL/SQL: numeric or value error: character string buffer too small\nORA-06512: at line 4"},
        {"NUMBER precision",
         "DECLARE N NUMBER(3,1); BEGIN N := 12.34; DBMS_OUTPUT.PUT_LINE(N); N := 123; END;",
         {},
         "ORA-06502: PL/SQL: numeric or value error: number precision too large\nORA-06512: at line 1"},
        {"text to number",
         "DECLARE N NUMBER; BEGIN N := 'abc'; END;",
         {},
         "ORA-06502: PL/SQL: numeric or value error: character to number conversion error\nORA-06512: at line 1"},
        {"a user exception unhandled",
         "DECLARE\n  E EXCEPTION;\nBEGIN\n  RAISE E;\nEND;",
         {},
         "ORA-06510: PL/SQL: unhandled user-defined exception\nORA-06512: at line 4"},
        {"PRAGMA EXCEPTION_INIT and OTHERS",
         "DECLARE E EXCEPTION; PRAGMA EXCEPTION_INIT(E, -20005); BEGIN BEGIN RAISE_APPLICATION_ERROR(-20005, 'mine'); "
         "EXCEPTION WHEN E THEN DBMS_OUTPUT.PUT_LINE('caught ' || SQLCODE); END; BEGIN RAISE ZERO_DIVIDE; "
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END; END;",
         {"caught -20005", "ORA-01476: divisor is equal to zero"},
         ""},
        {"DATE arithmetic in days",
         "DECLARE D DATE := TO_DATE('2020-02-28 18:00', 'YYYY-MM-DD HH24:MI'); E DATE; BEGIN E := D + 1.25; "
         "DBMS_OUTPUT.PUT_LINE(E || ' ' || (E - D) || ' ' || (D - 59) || ' ' || (2 + D)); "
         "IF E > D THEN DBMS_OUTPUT.PUT_LINE(TRUNC(SYSDATE + 1) - TRUNC(SYSDATE)); END IF; END;",
         {"2020-03-01 00:00:00 1.25 2019-12-31 18:00:00 2020-03-01 18:00:00", "1"},
         ""},
        {"DUP_VAL_ON_INDEX unhandled",
         "BEGIN\n  INSERT INTO EMP (EMPNO) VALUES (7369);\nEND;",
         {},
         "ORA-00001: unique constraint (SCOTT.SYS_C0010001) violated\nORA-06512: at line 2"}, // EMP's key
        {"cursor exceptions and INVALID_NUMBER handled with their codes",
         "DECLARE CURSOR C IS SELECT ENAME FROM EMP; V VARCHAR2(10); N NUMBER; BEGIN "
         "BEGIN FETCH C INTO V; EXCEPTION WHEN INVALID_CURSOR THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); END; "
         "BEGIN OPEN C; OPEN C; EXCEPTION WHEN CURSOR_ALREADY_OPEN THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); END; "
         "BEGIN SELECT TO_NUMBER(ENAME) INTO N FROM EMP WHERE EMPNO = 7369; EXCEPTION WHEN INVALID_NUMBER THEN "
         "DBMS_OUTPUT.PUT_LINE(SQLERRM); END; "
         "BEGIN N := TO_NUMBER('x'); EXCEPTION WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); END; END;",
         {"-1001", "-6511", "ORA-01722: invalid number", "-6502"},
         ""},
        {"INVALID_NUMBER unhandled",
         "DECLARE\n  N NUMBER;\nBEGIN\n  SELECT TO_NUMBER(ENAME) INTO N FROM EMP WHERE EMPNO = 7369;\nEND;",
         {},
         "ORA-01722: invalid number\nORA-06512: at line 4"},
        {"a text past 32767 bytes",
         "DECLARE\n  N NUMBER;\nBEGIN\n  N := LENGTH(RPAD('x', 32767, 'x') || 'y');\nEND;",
         {},
         "ORA-06502: PL/SQL: numeric or value error: character string buffer too small\nORA-06512: at line 4"},
        {"a line past 32767 bytes",
         "DECLARE S VARCHAR2(32767) := RPAD('x', 32767, 'x'); BEGIN DBMS_OUTPUT.ENABLE(NULL); DBMS_OUTPUT.PUT(S); "
         "DBMS_OUTPUT.PUT_LINE('y'); END;",
         {},
         "ORA-20000: ORU-10028: line length overflow, limit of 32767 bytes per line\nORA-06512: at line 1"},
        {"an unlimited buffer and SAVEPOINT",
         "DECLARE L DBMS_OUTPUT.CHARARR; N INTEGER := 1000; M INTEGER; BEGIN DBMS_OUTPUT.ENABLE(NULL); "
         "FOR I IN 1 .. 300 LOOP DBMS_OUTPUT.PUT_LINE(RPAD('x', 100, 'x')); END LOOP; DBMS_OUTPUT.GET_LINES(L, N); "
         "INSERT INTO NOTES VALUES ('kept'); SAVEPOINT S; INSERT INTO NOTES VALUES ('gone'); ROLLBACK TO S; "
         "SELECT COUNT(*) INTO M FROM NOTES; ROLLBACK; DBMS_OUTPUT.PUT_LINE(N || ' ' || LENGTH(L(300)) || ' ' || M); "
         "END;",
         {"300 100 1"},
         ""},
        {"RAISE_APPLICATION_ERROR out of range",
         "BEGIN RAISE_APPLICATION_ERROR(-1, 'x'); END;",
         {},
         "ORA-21000: error number argument to raise_application_error of -1 is out of range\nORA-06512: at line 1"},
        {"the stack of stored calls",
         "BEGIN\n  CALLS_FAIL;\nEND;",
         {},
         "ORA-20001: too deep\nORA-06512: at \"SCOTT.FAIL_DEEP\", line 3\nORA-06512: at \"SCOTT.CALLS_FAIL\", line 4\n"
         "ORA-06512: at line 2"},
        {"a function ending without RETURN",
         "DECLARE N NUMBER; BEGIN N := NO_RETURN; END;",
         {},
         "ORA-06503: PL/SQL: Function returned without value\nORA-06512: at \"SCOTT.NO_RETURN\", line 3\n"
         "ORA-06512: at line 1"},
        {"CASE without a match",
         "BEGIN CASE 1 WHEN 2 THEN NULL; END CASE; END;",
         {},
         "ORA-06592: CASE not found while executing CASE statement\nORA-06512: at line 1"},
        {"named arguments, defaults and IN OUT",
         "DECLARE X NUMBER := 1; BEGIN ADJUST(BY_N => 5, P => X); ADJUST(X); DBMS_OUTPUT.PUT_LINE(X || ' ' || "
         "DEPT_HEADCOUNT(20)); END;",
         {"16 2"},
         ""},
        {"an undeclared name",
         "BEGIN NOPE := 1; END;",
         {},
         "ORA-06550: line 1, column 7:\nPL/SQL: Statement ignored\nORA-06550: line 1, column 7:\nPLS-00201: "
         "identifier 'NOPE' must be declared"},
        {"wrong arguments",
         "BEGIN ADJUST; END;",
         {},
         "ORA-06550: line 1, column 7:\nPL/SQL: Statement ignored\nORA-06550: line 1, column 7:\nPLS-00306: wrong "
         "number or types of arguments in call to 'ADJUST'"},
        {"an invalid unit",
         "BEGIN BROKEN; END;",
         {},
         "ORA-06550: line 1, column 7:\nPL/SQL: Statement ignored\nORA-06550: line 1, column 7:\nPLS-00905: object "
         "SCOTT.BROKEN is invalid"},
        {"a construct the stand-in does not run",
         "BEGIN EXECUTE IMMEDIATE 'CALL NOPE()'; END;",
         {},
         "ORA-06550: line 1, column 7:\nPLS-00999: implementation restriction (may be temporary) "},
        {"a quote and a comment stored as typed",
         "DECLARE V VARCHAR2(100) := 'O''Brien''; DROP TABLE EMP; --'; BEGIN INSERT INTO NOTES (T) VALUES (V); "
         "SELECT T INTO V FROM NOTES; DBMS_OUTPUT.PUT_LINE(V); DELETE FROM NOTES; END;",
         {"O'Brien'; DROP TABLE EMP; --"},
         ""},
        {"an unhandled error undoes the block's changes",
         "BEGIN\n  INSERT INTO NOTES (T) VALUES ('kept?');\n  RAISE_APPLICATION_ERROR(-20002, 'no');\nEND;",
         {},
         "ORA-20002: no\nORA-06512: at line 3"},
        {"the buffer's limit",
         "BEGIN DBMS_OUTPUT.ENABLE(2000); FOR I IN 1 .. 100 LOOP "
         "DBMS_OUTPUT.PUT_LINE('0123456789012345678901234567890123456789'); END LOOP; END;",
         {},
         "ORA-20000: ORU-10027: buffer overflow, limit of 2000 bytes\nORA-06512: at line 1"},
        {"a 2000-character OUT value overflows",
         "DECLARE \n\t\"KORVANE_RETURN\" VARCHAR2(2000);\nBEGIN\n\n\t\"KORVANE_RETURN\" := \"SCOTT\".\"LONG_TEXT\"(\n\t);"
         "\n\tDBMS_OUTPUT.PUT_LINE('Returned value'||' = '||\"KORVANE_RETURN\");\nEND;",
         {},
         "ORA-06502: PL/SQL: numeric or value error: character string buffer too small\nORA-06512: at line 5"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        // Output is switched on anew for each case, since a block may have changed the buffer's
        // size with its own ENABLE, as the 2000-byte and the unlimited cases do.
        ASSERT_EQ(c.run("CALL DBMS_OUTPUT.ENABLE()"), OCI_SUCCESS) << c.error();
        EXPECT_EQ(answerOf(c, k.block), k.error);
        // Blocks that fail may have printed something before the error; that output is left unread
        // here, and the DISABLE below discards it.
        if (!*k.error) {
            EXPECT_EQ(outputLines(c), k.output);
        }
        // Disabling empties the buffer, so lines of a failed case cannot turn up in the output of
        // the next one.
        ASSERT_EQ(c.run("CALL DBMS_OUTPUT.DISABLE()"), OCI_SUCCESS) << c.error();
    }
    // The cases that insert into NOTES delete their rows, roll back or fail, so a row found here
    // means that one of them left a change behind. The case whose text contains "DROP TABLE EMP"
    // inserts it from a variable as plain data, and the next query needs EMP to be there still.
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM NOTES"), "0");
    // One case raised the pay of department 20 by 1 and rolled back, so SMITH must be at 800
    // again.
    EXPECT_EQ(c.scalar("SELECT SAL FROM EMP WHERE EMPNO = 7369"), "800");
}

// An unhandled error undoes the failing block's own changes: what the open transaction held before the
// block stays, uncommitted; a block that began the transaction leaves nothing of a loop of changes.
TEST_F(StandinPlsql, AFailingBlockUndoesItsOwnChangesOnly)
{
    // Executes with OCI_DEFAULT, which does not commit, so the transaction stays open between the
    // calls. Error text comes from the client's error handle and not from the statement, so it can
    // still be read after the statement is freed.
    const auto uncommitted = [this](const std::string &sql) {
        OCIStmt *st = c.prepare(sql);
        const sword rc = OCIStmtExecute(c.svc, st, c.err, 1, 0, nullptr, nullptr, OCI_DEFAULT);
        OCIHandleFree(st, OCI_HTYPE_STMT);
        return rc == OCI_SUCCESS ? std::string() : c.error();
    };
    // A second session sees committed data only, which makes it the witness for whether the first
    // one has committed.
    Client other;
    ASSERT_EQ(other.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << other.error();

    // This change opens the transaction. It is the work from before the failing block that has to
    // survive.
    ASSERT_EQ(uncommitted("UPDATE EMP SET SAL = 900 WHERE EMPNO = 7369"), "");
    // The block changes another row than the one above and then raises an error. Both changes can
    // therefore be checked separately: 7499 must return to 1600 while 7369 keeps its new 900.
    EXPECT_EQ(uncommitted("BEGIN UPDATE EMP SET SAL = 1 WHERE EMPNO = 7499; "
                          "RAISE_APPLICATION_ERROR(-20001, 'no'); END;"),
              "ORA-20001: no\nORA-06512: at line 1");
    EXPECT_EQ(c.scalar("SELECT SAL FROM EMP WHERE EMPNO = 7369"), "900");
    EXPECT_EQ(c.scalar("SELECT SAL FROM EMP WHERE EMPNO = 7499"), "1600");
    // Seen together, 900 in one session and 800 in the other mean that the failing block neither
    // rolled back nor committed the transaction around it.
    EXPECT_EQ(other.scalar("SELECT SAL FROM EMP WHERE EMPNO = 7369"), "800") << "still not committed";
    // After the commit the other session must see 900, so the earlier update was still pending and
    // not lost.
    ASSERT_EQ(c.run("COMMIT"), OCI_SUCCESS) << c.error();
    EXPECT_EQ(other.scalar("SELECT SAL FROM EMP WHERE EMPNO = 7369"), "900");

    // Here nothing is open when the block starts, so the block begins the transaction itself. It
    // makes 400 changes, an insert and an update for each of 200 new numbers, before it fails; the
    // count must be back at the 3 rows of SetUp.
    EXPECT_EQ(uncommitted("BEGIN FOR I IN 1 .. 200 LOOP INSERT INTO EMP (EMPNO, SAL) VALUES (I, I); "
                          "UPDATE EMP SET SAL = SAL + 1 WHERE EMPNO = I; END LOOP; "
                          "RAISE_APPLICATION_ERROR(-20001, 'no'); END;"),
              "ORA-20001: no\nORA-06512: at line 1");
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM EMP"), "3");
    // Rolling back afterwards must find nothing more to undo and must not disturb the rows, in
    // this session or in the other one.
    ASSERT_EQ(c.run("ROLLBACK"), OCI_SUCCESS) << c.error();
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM EMP"), "3");
    EXPECT_EQ(other.scalar("SELECT COUNT(*) FROM EMP"), "3");
}

// A package with a public constant and variable, a private function, two procedures of one name
// and an initialization section. The checks follow its TOTAL through two blocks, a second session
// and a recompile.
TEST_F(StandinPlsql, PackagesKeepTheirStatePerSession)
{
    // The two HIRE procedures differ in their arguments, and the one-argument form calls the
    // other, so overloads have to be told apart by argument count. BUMP is left out of the spec,
    // which makes it private to the body.
    ASSERT_EQ(answerOf(c, "CREATE PACKAGE COUNTER AS\n  STEP CONSTANT NUMBER := 10;\n  TOTAL NUMBER := 0;\n"
                          "  FUNCTION NEXT_VALUE RETURN NUMBER;\n  PROCEDURE HIRE (NAME IN VARCHAR2);\n"
                          "  PROCEDURE HIRE (NO IN NUMBER, NAME IN VARCHAR2);\nEND COUNTER;"),
              "");
    // NEXT_VALUE reads STEP and TOTAL from the spec and CALLS from the body. CALLS has no initial
    // value; it gets its 0 from the section at the end of the body, which runs when a session
    // first uses the package.
    ASSERT_EQ(
        answerOf(c, "CREATE PACKAGE BODY COUNTER AS\n  CALLS NUMBER;\n"
                    "  FUNCTION BUMP (N NUMBER) RETURN NUMBER IS BEGIN RETURN N + STEP; END;\n"
                    "  FUNCTION NEXT_VALUE RETURN NUMBER IS\n  BEGIN\n    TOTAL := BUMP(TOTAL);\n"
                    "    CALLS := CALLS + 1;\n    RETURN TOTAL;\n  END;\n"
                    "  PROCEDURE HIRE (NAME IN VARCHAR2) IS BEGIN HIRE(NEXT_VALUE, NAME); END;\n"
                    "  PROCEDURE HIRE (NO IN NUMBER, NAME IN VARCHAR2) IS\n  BEGIN\n"
                    "    INSERT INTO EMP (EMPNO, ENAME) VALUES (NO, NAME);\n"
                    "    FOR R IN (SELECT COUNT(*) N FROM EMP) LOOP DBMS_OUTPUT.PUT_LINE(NAME || ' ' || R.N);"
                    " END LOOP;\n  END;\nBEGIN\n  CALLS := 0;\nEND COUNTER;"),
        "");
    ASSERT_EQ(c.run("CALL DBMS_OUTPUT.ENABLE()"), OCI_SUCCESS) << c.error();
    // HIRE('KING') takes NEXT_VALUE, so TOTAL goes from 0 to 10 and KING becomes number 10, the
    // fourth row. HIRE(9000, 'FORD') brings its own number, adds the fifth row and leaves TOTAL at
    // 10, hence the line "10 10" for TOTAL and STEP.
    EXPECT_EQ(answerOf(c, "BEGIN COUNTER.HIRE('KING'); COUNTER.HIRE(9000, 'FORD'); "
                          "DBMS_OUTPUT.PUT_LINE(COUNTER.TOTAL || ' ' || COUNTER.STEP); END;"),
              "");
    // A separate block in the same session goes on from 10 and prints 20. If package state ended
    // with the block, it would print 10 once more.
    EXPECT_EQ(answerOf(c, "BEGIN DBMS_OUTPUT.PUT_LINE(COUNTER.NEXT_VALUE); END;"), "");
    // Nothing was read after the first block, so its three lines and the line of the second block
    // come out together, in the order they were printed.
    EXPECT_EQ(outputLines(c), (std::vector<std::string>{"KING 4", "FORD 5", "10 10", "20"}));
    EXPECT_EQ(c.scalar("SELECT EMPNO FROM EMP WHERE ENAME = 'KING'"), "10");

    // Another session has a state of its own; a private member is not callable from outside.
    Client other;
    ASSERT_EQ(other.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << other.error();
    ASSERT_EQ(other.run("CALL DBMS_OUTPUT.ENABLE()"), OCI_SUCCESS) << other.error();
    EXPECT_EQ(answerOf(other, "BEGIN DBMS_OUTPUT.PUT_LINE(COUNTER.NEXT_VALUE); END;"), "");
    // The other session starts at TOTAL 0 and gets 10; with shared state it would have continued
    // from 20 and printed 30.
    EXPECT_EQ(outputLines(other), (std::vector<std::string>{"10"}));
    // From outside the package the private function is treated as undeclared. Column 7 is the
    // start of the statement and column 28 the start of COUNTER.BUMP within it.
    EXPECT_EQ(answerOf(other, "BEGIN DBMS_OUTPUT.PUT_LINE(COUNTER.BUMP(1)); END;"),
              "ORA-06550: line 1, column 7:\nPL/SQL: Statement ignored\nORA-06550: line 1, column 28:\n"
              "PLS-00302: component 'BUMP' must be declared");
    // A recompiled body starts the session's state over.
    EXPECT_EQ(answerOf(c, "ALTER PACKAGE COUNTER COMPILE DEBUG BODY"), "");
    // TOTAL stood at 20 in this session. Printing 10 and not 30 shows that compiling the body
    // discarded the state.
    EXPECT_EQ(answerOf(c, "BEGIN DBMS_OUTPUT.PUT_LINE(COUNTER.NEXT_VALUE); END;"), "");
    EXPECT_EQ(outputLines(c), (std::vector<std::string>{"10"}));
}

// Two ways for code not to end: recursion without a stop and a loop without an exit. Both must
// come back as an error, and the session must remain usable.
TEST_F(StandinPlsql, RunawayCodeEndsWithAnError)
{
    // Recursion past a fixed depth answers ORA-06500, never a crash.
    ASSERT_EQ(
        answerOf(c, "CREATE FUNCTION DEEP (N NUMBER) RETURN NUMBER IS\nBEGIN\n  RETURN DEEP(N + 1);\nEND;"),
        "");
    // DEEP calls itself with no end condition. Only the first line of the answer is compared,
    // because the stack below it depends on how deep the calls went.
    const std::string deep = answerOf(c, "DECLARE N NUMBER; BEGIN N := DEEP(1); END;");
    EXPECT_EQ(deep.substr(0, deep.find('\n')), "ORA-06500: PL/SQL: storage error");
    // Break ends an endless loop with ORA-01013 (nothing else ends it) and the session goes on.
    std::thread breaker([&] {
        // The wait gives the main thread time to get into the endless loop, so the break meets a
        // running call.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // It has to come from a second thread, since the main one is blocked inside the execute
        // call until the server answers.
        OCIBreak(c.svc, c.err);
    });
    const std::string broken = answerOf(c, "DECLARE N NUMBER := 0; BEGIN LOOP N := N + 1; END LOOP; END;");
    // Joined before the answer is checked; the lambda refers to the fixture's client, and a
    // std::thread destroyed without a join would end the program.
    breaker.join();
    EXPECT_EQ(broken.substr(0, broken.find('\n')), "ORA-01013: user requested cancel of current operation");
    // A simple query proves that the interrupted call left the connection working.
    EXPECT_EQ(c.scalar("SELECT 1 FROM DUAL"), "1");
}

// The block the procedure designer generates to run a function, line by line as it sends it.
TEST_F(StandinPlsql, TheDesignersRunBlockPrintsTheReturnedValue)
{
    // In the block that follows, P_ID is declared as a NUMBER but assigned the text '7369', so it
    // relies on implicit conversion. In "P_ID" => "P_ID" the left name is the function's parameter
    // and the right one the block's variable.
    ASSERT_EQ(answerOf(c, "CREATE FUNCTION F (P_ID IN NUMBER) RETURN VARCHAR2 IS\n  N VARCHAR2(10);\nBEGIN\n"
                          "  SELECT ENAME INTO N FROM EMP WHERE EMPNO = P_ID;\n  RETURN N;\nEND;"),
              "");
    ASSERT_EQ(c.run("CALL DBMS_OUTPUT.ENABLE()"), OCI_SUCCESS) << c.error();
    EXPECT_EQ(
        answerOf(
            c,
            "DECLARE \n\t\"KORVANE_RETURN\" VARCHAR2(2000);\n\t\"P_ID\" NUMBER;\nBEGIN\n"
            "\t\"P_ID\" := '7369';\n\n\t\"KORVANE_RETURN\" := \"SCOTT\".\"F\"(\n\t\t\"P_ID\" => \"P_ID\"\n\t);\n"
            "\tDBMS_OUTPUT.PUT_LINE('Returned value'||' = '||\"KORVANE_RETURN\");\nEND;"),
        "");
    // A BOOLEAN result goes through the IF form.
    ASSERT_EQ(answerOf(c, "CREATE FUNCTION IS_RICH (P_ID IN NUMBER) RETURN BOOLEAN IS\n  S NUMBER;\nBEGIN\n"
                          "  SELECT SAL INTO S FROM EMP WHERE EMPNO = P_ID;\n  RETURN S > 1000;\nEND;"),
              "");
    // PUT_LINE takes no BOOLEAN, so the result is turned into text by an IF. KORVANE_RETURN is
    // declared in quotes and read without them; both mean the same name because it is in upper
    // case. CLARK earns 2450, above the limit of 1000, so TRUE is printed.
    EXPECT_EQ(
        answerOf(
            c, "DECLARE \n\t\"KORVANE_RETURN\" BOOLEAN;\n\t\"P_ID\" NUMBER;\nBEGIN\n\t\"P_ID\" := '7782';\n\n"
               "\t\"KORVANE_RETURN\" := \"SCOTT\".\"IS_RICH\"(\n\t\t\"P_ID\" => \"P_ID\"\n\t);\n"
               "\tIF (KORVANE_RETURN) THEN\n\t\tDBMS_OUTPUT.PUT_LINE('Returned value' || ' = ' || 'TRUE');\n"
               "\tELSE\n\t\tDBMS_OUTPUT.PUT_LINE('Returned value' || ' = ' || 'FALSE');\n\tEND IF;END;"),
        "");
    // Holds the output of both blocks. In the argument query after it, the return value is the row
    // at position 0, OUT and without a name, and the parameters follow from position 1.
    EXPECT_EQ(outputLines(c), (std::vector<std::string>{"Returned value = SMITH", "Returned value = TRUE"}));
    // The arguments it reads first.
    EXPECT_EQ(
        rowsOf(
            c,
            "SELECT ARGUMENT_NAME, IN_OUT, DATA_TYPE, TYPE_OWNER, TYPE_NAME, POSITION FROM SYS.ALL_ARGUMENTS "
            "WHERE \t\t\t\t\t\t\t\t\t\t\t\t\t\t   OWNER = 'SCOTT' AND \t\t\t\t\t\t\t\t\t\t\t\t\t\t   "
            "OBJECT_NAME = 'F' AND \t\t\t\t\t\t\t\t\t\t\t\t\t\t   DATA_LEVEL = 0 AND "
            "\t\t\t\t\t\t\t\t\t\t\t\t\t\t   PACKAGE_NAME IS NULL \t\t\t\t\t\t\t\t\t\t\t\t\t\t   ORDER BY "
            "POSITION"),
        (std::vector<std::string>{"<null>|OUT|VARCHAR2|<null>|<null>|0", "P_ID|IN|NUMBER|<null>|<null>|1"}));
    // A unit anchors its declarations to the dictionary's views, which every user sees by their names.
    ASSERT_EQ(
        answerOf(
            c, "CREATE PROCEDURE LIST_ARGS IS\n  TYPE ARGS IS TABLE OF USER_ARGUMENTS.ARGUMENT_NAME%TYPE;\n"
               "  L ARGS;\n  O ALL_OBJECTS%ROWTYPE;\nBEGIN\n  SELECT ARGUMENT_NAME BULK COLLECT INTO L FROM "
               "USER_ARGUMENTS WHERE OBJECT_NAME = 'F' AND POSITION > 0;\n  SELECT * INTO O FROM "
               "ALL_OBJECTS WHERE OBJECT_NAME = 'F';\n  DBMS_OUTPUT.PUT_LINE(L.COUNT || ' ' || L(1) || "
               "' ' || O.OBJECT_TYPE);\nEND;"),
        "")
        << errorRows(c, "LIST_ARGS", "PROCEDURE")[0];
    // LIST_ARGS declares a table of a view column's type and a record of a view's row. VALID means
    // that those anchors were resolved in the dictionary when the unit was compiled.
    EXPECT_EQ(c.scalar("SELECT STATUS FROM USER_OBJECTS WHERE OBJECT_NAME = 'LIST_ARGS'"), "VALID");
    EXPECT_EQ(answerOf(c, "BEGIN LIST_ARGS; END;"), "");
    // POSITION > 0 leaves out the return value of F, so the collection holds just P_ID. The SELECT
    // INTO for F's object row works because a single object has that name.
    EXPECT_EQ(outputLines(c), (std::vector<std::string>{"1 P_ID FUNCTION"}));
    ASSERT_EQ(c.run("CALL DBMS_OUTPUT.DISABLE()"), OCI_SUCCESS) << c.error();
}

// Stored and package functions called from queries: for each row, with a schema in front, from SQL
// inside PL/SQL, and in a WHERE clause. After that come the calls SQL must refuse: a private
// function, an invalid unit and a function that changes data.
TEST_F(StandinPlsql, StoredFunctionsAnswerInSql)
{
    // PAY.TOTAL adds HIDDEN, a function missing from the spec. The public function may use it,
    // while the direct call from SQL further down must fail.
    for (
        const char *unit :
        {"CREATE FUNCTION DEPT_HEADCOUNT (P_DEPTNO IN NUMBER) RETURN NUMBER IS\n  N NUMBER;\nBEGIN\n"
         "  SELECT COUNT(*) INTO N FROM EMP WHERE DEPTNO = P_DEPTNO;\n  RETURN N;\nEND;",
         "CREATE FUNCTION LABEL (N IN VARCHAR2) RETURN VARCHAR2 IS BEGIN RETURN '<' || N || '>'; END;",
         "CREATE FUNCTION WRITES RETURN NUMBER IS BEGIN DELETE FROM EMP; RETURN 1; END;",
         "CREATE PACKAGE PAY AS\n  FUNCTION TOTAL (P_DEPTNO NUMBER) RETURN NUMBER;\nEND;",
         "CREATE PACKAGE BODY PAY AS\n  FUNCTION HIDDEN RETURN NUMBER IS BEGIN RETURN 0; END;\n"
         "  FUNCTION TOTAL (P_DEPTNO NUMBER) RETURN NUMBER IS\n    S NUMBER;\n  BEGIN\n"
         "    SELECT SUM(SAL) INTO S FROM EMP WHERE DEPTNO = P_DEPTNO;\n    RETURN S + HIDDEN;\n  END;\nEND;"})
        ASSERT_EQ(answerOf(c, unit), "") << unit;
    // Both functions run once per department with that row's values, which is how the headcounts 1
    // and 2 end up beside the right names. In the query after this one, 2450 + 1 and 2400 + 2 give
    // the sums 2451 and 2402.
    EXPECT_EQ(rowsOf(c, "SELECT DNAME, DEPT_HEADCOUNT(DEPTNO), LABEL(DNAME) FROM DEPT ORDER BY DEPTNO"),
              (std::vector<std::string>{"ACCOUNTING|1|<ACCOUNTING>", "RESEARCH|2|<RESEARCH>"}));
    // A package's public function, and either kind named with its schema, from SQL and from PL/SQL's SQL.
    EXPECT_EQ(
        rowsOf(c, "SELECT DEPTNO, PAY.TOTAL(DEPTNO), SCOTT.PAY.TOTAL(DEPTNO) + SCOTT.DEPT_HEADCOUNT(DEPTNO) "
                  "FROM DEPT ORDER BY DEPTNO"),
        (std::vector<std::string>{"10|2450|2451", "20|2400|2402"}));
    ASSERT_EQ(c.run("CALL DBMS_OUTPUT.ENABLE()"), OCI_SUCCESS) << c.error();
    // The same call made from a SELECT INTO within a block, so name resolution for package
    // functions is checked for SQL that PL/SQL issues as well.
    EXPECT_EQ(answerOf(c, "DECLARE N NUMBER; BEGIN SELECT PAY.TOTAL(20) INTO N FROM DUAL; "
                          "DBMS_OUTPUT.PUT_LINE(N); END;"),
              "");
    EXPECT_EQ(outputLines(c), (std::vector<std::string>{"2400"}));
    // SQL reports the private function as an invalid identifier, ORA-00904, and not with the
    // PLS-00302 that a block receives.
    const std::vector<std::string> hidden = rowsOf(c, "SELECT PAY.HIDDEN() FROM DUAL");
    // Fatal, because the next line reads the first element and an empty result would be indexed
    // out of range.
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0].substr(0, hidden[0].find('\n')),
              "<error> ORA-00904: \"PAY\".\"HIDDEN\": invalid identifier");
    // Replaces the body with one that does not compile while the spec stays as it was. The call
    // below must then answer ORA-06575 naming the package, not the function within it.
    ASSERT_EQ(
        answerOf(c, "CREATE OR REPLACE PACKAGE BODY PAY AS\n  FUNCTION TOTAL (P_DEPTNO NUMBER) RETURN NUMBER "
                    "IS BEGIN RETURN NOPE; END;\nEND;"),
        "info 24344");
    EXPECT_EQ(
        rowsOf(c, "SELECT PAY.TOTAL(10) FROM DUAL"),
        (std::vector<std::string>{"<error> ORA-06575: Package or function PAY is in an invalid state"}));
    // Only department 20 has more than one employee. DEPT_HEADCOUNT also has to keep working while
    // PAY is invalid.
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM DEPT WHERE DEPT_HEADCOUNT(DEPTNO) > 1"), "1");
    // WRITES deletes from EMP, which a function called in a query may not do. The row count after
    // it must still be 3, so the delete is refused and not carried out.
    const std::vector<std::string> writes = rowsOf(c, "SELECT WRITES() FROM DUAL");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].substr(0, writes[0].find('\n')),
              "<error> ORA-14551: cannot perform a DML operation inside a query ");
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM EMP"), "3");
    // The same answer for a standalone function: LABEL worked earlier in this test and now gets a
    // text with an error, so a query must not go on using the earlier compiled form.
    ASSERT_EQ(
        answerOf(
            c, "CREATE OR REPLACE FUNCTION LABEL (N IN VARCHAR2) RETURN VARCHAR2 IS BEGIN RETURN NOPE; END;"),
        "info 24344");
    EXPECT_EQ(
        rowsOf(c, "SELECT LABEL('x') FROM DUAL"),
        (std::vector<std::string>{"<error> ORA-06575: Package or function LABEL is in an invalid state"}));
}

// A function that takes no argument is called without parentheses too, as a server calls it, unless a
// column of the query has its name.
TEST_F(StandinPlsql, AFunctionWrittenWithoutParenthesesIsCalled)
{
    // DNAME is a function here and also a column of DEPT, so the cases can show which one wins.
    // NEEDS requires an argument, and NEXT_ONE covers a package function written without
    // parentheses.
    for (
        const char *unit :
        {"CREATE FUNCTION STAFF RETURN NUMBER IS N NUMBER; BEGIN SELECT COUNT(*) INTO N FROM EMP; RETURN N; END;",
         "CREATE FUNCTION DNAME RETURN VARCHAR2 IS BEGIN RETURN 'function'; END;",
         "CREATE FUNCTION NEEDS (P NUMBER) RETURN NUMBER IS BEGIN RETURN P; END;",
         "CREATE PACKAGE PAYDAY AS FUNCTION NEXT_ONE RETURN VARCHAR2; END;",
         "CREATE PACKAGE BODY PAYDAY AS FUNCTION NEXT_ONE RETURN VARCHAR2 IS BEGIN RETURN 'friday'; END; END;"})
        ASSERT_EQ(answerOf(c, unit), "") << unit;
    // STAFF answers 3. "DEPTNO * STAFF > 40" therefore gives 30 for department 10 and 60 for
    // department 20, and keeps only the latter. From DEPT the name DNAME is the column; from DUAL,
    // which has no such column, it is the function. In "7 STAFF" the name is a column alias and
    // calls nothing.
    const struct
    {
        const char *query;
        std::vector<std::string> rows;
    } cases[] = {
        {"SELECT STAFF FROM DUAL", {"3"}},
        {"SELECT STAFF + 1, SCOTT.STAFF, PAYDAY.NEXT_ONE, SCOTT.PAYDAY.NEXT_ONE FROM DUAL",
         {"4|3|friday|friday"}},
        {"SELECT DEPTNO FROM DEPT WHERE DEPTNO * STAFF > 40 ORDER BY DEPTNO", {"20"}},
        // The column wins over the function of its name.
        {"SELECT DNAME FROM DEPT ORDER BY DEPTNO", {"ACCOUNTING", "RESEARCH"}},
        {"SELECT DNAME FROM DUAL", {"function"}},
        {"SELECT 7 STAFF FROM DUAL", {"7"}},
        {"SELECT NEEDS FROM DUAL",
         {"<error> ORA-06553: PLS-306: wrong number or types of arguments in call to 'NEEDS'"}},
    };
    for (const auto &k : cases) {
        // A copy, not const, because each row is cut to its first line below; errors carry further
        // lines that the expected rows leave out.
        std::vector<std::string> rows = rowsOf(c, k.query);
        for (std::string &row : rows)
            row = row.substr(0, row.find('\n'));
        EXPECT_EQ(rows, k.rows) << k.query;
    }
    ASSERT_EQ(c.run("CALL DBMS_OUTPUT.ENABLE()"), OCI_SUCCESS) << c.error();
    EXPECT_EQ(
        answerOf(c,
                 "DECLARE N NUMBER; BEGIN SELECT STAFF * 10 INTO N FROM DUAL; DBMS_OUTPUT.PUT_LINE(N); END;"),
        "");
    // 3 employees times 10, so the call without parentheses also works in a SELECT INTO of a
    // block.
    EXPECT_EQ(outputLines(c), (std::vector<std::string>{"30"}));
}

// A unit's CREATE sent with the comments a script puts before it: the server keeps the source from
// the unit's kind word on, as without them, and the unit runs.
TEST_F(StandinPlsql, CommentsBeforeTheCreateAreNoPartOfTheSource)
{
    // One unit comes after three comment lines and has CREATE OR REPLACE on a line of its own, the
    // other follows a block comment on the same line. Neither the comments nor the CREATE words
    // may reach the stored source, so TWICE has four lines beginning with FUNCTION. Stored lines
    // keep their line end except the last one.
    for (
        const char *unit :
        {"-- ----------------------------\n--  Function structure for TWICE\n-- ----------------------------\n"
         "CREATE OR REPLACE\nFUNCTION TWICE (N IN NUMBER) RETURN NUMBER IS\nBEGIN\n  RETURN 2 * N;\nEND;",
         "/* the block's note */ CREATE PROCEDURE NOTHING IS BEGIN NULL; END;"})
        ASSERT_EQ(answerOf(c, unit), "") << unit;
    EXPECT_EQ(
        rowsOf(c, "SELECT NAME || '|' || LINE || '|' || TEXT FROM ALL_SOURCE WHERE OWNER = 'SCOTT' ORDER BY "
                  "NAME, LINE"),
        (std::vector<std::string>{"NOTHING|1|PROCEDURE NOTHING IS BEGIN NULL; END;",
                                  "TWICE|1|FUNCTION TWICE (N IN NUMBER) RETURN NUMBER IS\n",
                                  "TWICE|2|BEGIN\n", "TWICE|3|  RETURN 2 * N;\n", "TWICE|4|END;"}));
    // Running the function shows that the kept text is complete and was compiled, not merely
    // stored.
    EXPECT_EQ(c.scalar("SELECT TWICE(21) FROM DUAL"), "42");
}

// A unit made or compiled again from a session standing in another schema resolves its names in
// its owner's schema, as the server compiles it.
TEST_F(StandinPlsql, AUnitIsCompiledInItsOwnersSchema)
{
    // HEADS calls STAFF, which does not exist yet, so it is stored with errors. It is the unit to
    // be compiled again later from another schema.
    ASSERT_EQ(answerOf(c, "CREATE FUNCTION HEADS RETURN NUMBER IS BEGIN RETURN STAFF() + 1; END;"),
              "info 24344");
    // From here on unqualified names of this session refer to HR. EMP was created in SCOTT, so the
    // units below can find it only if they are compiled in their owner's schema and not in the
    // session's.
    ASSERT_EQ(answerOf(c, "ALTER SESSION SET CURRENT_SCHEMA = HR"), "");
    ASSERT_EQ(answerOf(c,
                       "CREATE FUNCTION SCOTT.STAFF RETURN NUMBER IS N NUMBER; BEGIN SELECT COUNT(*) INTO N "
                       "FROM EMP; RETURN N; END;"),
              "");
    // STAFF exists by now in SCOTT. The answer "" requires that the unqualified STAFF() inside
    // HEADS is looked up there, although the session stands in HR.
    ASSERT_EQ(answerOf(c, "ALTER FUNCTION \"SCOTT\".\"HEADS\" COMPILE"), "");
    // Switched back because the last query calls HEADS() without a schema.
    ASSERT_EQ(answerOf(c, "ALTER SESSION SET CURRENT_SCHEMA = SCOTT"), "");
    EXPECT_EQ(rowsOf(c, "SELECT OBJECT_NAME || '|' || STATUS FROM ALL_OBJECTS WHERE OWNER = 'SCOTT' AND "
                        "OBJECT_TYPE = 'FUNCTION' ORDER BY 1"),
              (std::vector<std::string>{"HEADS|VALID", "STAFF|VALID"}));
    // STAFF counts the 3 rows of EMP and HEADS adds 1. The result shows that both units also run
    // with the names they were compiled with.
    EXPECT_EQ(rowsOf(c, "SELECT HEADS() FROM DUAL"), (std::vector<std::string>{"4"}));
}

// The demo schema as standins/start-demo.sh seeds it: every PL/SQL unit compiles VALID, before and
// after a restart, and the object type survives the restart.
TEST(StandinDemoSchema, EveryUnitIsValidAlsoAfterARestart)
{
    // KORVANE_SOURCE_DIR must be set in the environment, as the paths of the seed files are built
    // from it.
    const std::string demo = std::string(getenv("KORVANE_SOURCE_DIR")) + "/standins/demo/";
    // A server process of its own, with its own data directory, because this test needs seed files
    // and a restart. The object is created outside the loop, so both rounds use the same directory
    // and the second one finds the data of the first.
    StandinServerProcess server(TestHomePath() + "/standin-demo",
                                {"--user", "demo:demo", "--seed", "demo=" + demo + "demo.sql",
                                 "--seed-statements", "demo=" + demo + "demo-plsql.sql"});
    // Both rounds run the same checks, so nothing in the loop may change what it checks. The
    // sequence must still stand at 8000 the second time, and the block that raises a salary ends
    // with ROLLBACK.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run ? "after a restart" : "new schema");
        ASSERT_TRUE(server.start());
        // A new client for each round, since a session does not outlast the server process it was
        // connected to.
        Client c;
        ASSERT_EQ(c.connect(server.descriptor(), "demo", "demo"), OCI_SUCCESS) << c.error();
        // Lists the complete set of objects other than tables and indexes, so a unit added to the
        // seed, or one that no longer compiles, changes the result.
        EXPECT_EQ(
            c.column(
                "SELECT OBJECT_TYPE || ' ' || OBJECT_NAME || ' ' || STATUS FROM ALL_OBJECTS WHERE OWNER = "
                "'DEMO' AND OBJECT_TYPE NOT IN ('TABLE', 'INDEX') ORDER BY OBJECT_TYPE, OBJECT_NAME"),
            (std::vector<std::string>{"FUNCTION DEPT_HEADCOUNT VALID", "PACKAGE EMP_PKG VALID",
                                      "PACKAGE BODY EMP_PKG VALID", "PROCEDURE RAISE_SALARY VALID",
                                      "SEQUENCE EMP_SEQ VALID", "TRIGGER EMP_BIU VALID",
                                      "TRIGGER EMP_DETAILS_INS VALID", "TYPE ADDRESS_T VALID",
                                      "TYPE BODY ADDRESS_T VALID", "VIEW EMP_DETAILS VALID"}));
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM ALL_ERRORS WHERE OWNER = 'DEMO'"), "0");
        // The next number to be handed out. An insert without an employee number would take one,
        // because EMP_BIU draws from this sequence, so the checks here leave EMP without new rows.
        EXPECT_EQ(c.scalar("SELECT LAST_NUMBER FROM ALL_SEQUENCES WHERE SEQUENCE_NAME = 'EMP_SEQ'"), "8000");
        EXPECT_EQ(
            c.scalar("SELECT ATTRIBUTES || ' ' || METHODS FROM ALL_TYPES WHERE TYPE_NAME = 'ADDRESS_T'"),
            "3 2");
        // The seed gathers statistics, so the table list shows the row counts.
        EXPECT_EQ(
            c.column("SELECT TABLE_NAME || ' ' || NUM_ROWS FROM ALL_TABLES WHERE OWNER = 'DEMO' ORDER BY 1"),
            (std::vector<std::string>{"DEPT 4", "EMP 6"}));
        // The routines run: RAISE_SALARY with its IN OUT and OUT arguments and the package's function.
        ASSERT_EQ(c.run("CALL DBMS_OUTPUT.ENABLE()"), OCI_SUCCESS) << c.error();
        // The first argument goes in as 10 and comes back as 11, the second only comes back.
        // PAYROLL is called in the same block before the ROLLBACK, and undoing the change is what
        // lets the second round expect the same three numbers.
        EXPECT_EQ(
            answerOf(c, "DECLARE P NUMBER := 10; S NUMBER; BEGIN RAISE_SALARY(7839, P, S); "
                        "DBMS_OUTPUT.PUT_LINE(P || ' ' || S || ' ' || EMP_PKG.PAYROLL(10)); ROLLBACK; END;"),
            "");
        EXPECT_EQ(outputLines(c), (std::vector<std::string>{"11 5550 5550"}));
        // Ends the process so that the next start() is a real restart that reads the stored data.
        server.stop();
    }
}

// A seed statement that fails, a unit with compilation errors included, stops the start naming the
// line its statement begins on and the error.
TEST(StandinDemoSchema, AFailingSeedStatementStopsTheStart)
{
    // Each case writes a seed file, starts a server with it and looks for the message in the
    // server's log, since no client can connect to a server that did not start.
    const std::string dir = TestHomePath() + "/standin-failing-seed";
    const struct
    {
        const char *statements, *message;
    } cases[] = {
        {"CREATE TABLE T (N NUMBER)\n/\n\nCREATE PROCEDURE P IS\nBEGIN\n  X := 1;\nEND;\n/\n",
         ":4: ORA-24344: success with compilation error"},
        {"CREATE TABLE T (N NUMBER)\n/\nINSERT INTO NOWHERE VALUES (1)\n/\n",
         ":3: ORA-00942: table or view does not exist"},
        {"CREATE TABLE T (N NUMBER)\n/\nCREATE TABLE U (N NUMBER)\n",
         ":3: a statement without its \"/\" line"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].statements);
        // The case's index goes into both the file name and the data directory, so no case meets
        // tables created by the one before it.
        const std::string file = dir + "/seed" + std::to_string(i) + ".sql";
        std::filesystem::create_directories(dir);
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk before the server is started.
        std::ofstream(file) << cases[i].statements;
        StandinServerProcess server(dir + "/data" + std::to_string(i),
                                    {"--user", "demo:demo", "--seed-statements", "demo=" + file});
        EXPECT_FALSE(server.start());
        std::ifstream log(server.logPath());
        const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        // The searched text begins with the file's full path, which checks that the message names
        // the file as well as the line and the error.
        EXPECT_NE(text.find(file + cases[i].message), std::string::npos) << text;
    }
}

// The demo's EMP_BIU numbers a new row from EMP_SEQ; PL/SQL reads NEXTVAL and CURRVAL, which a
// session sees only after its own NEXTVAL.
TEST(StandinDemoSchema, SequencesNumberRowsFromPlsql)
{
    // Needs KORVANE_SOURCE_DIR in the environment for the seed files, like the test of the demo
    // units. It takes numbers from the sequence, which is why it uses a data directory of its own.
    const std::string demo = std::string(getenv("KORVANE_SOURCE_DIR")) + "/standins/demo/";
    StandinServerProcess server(TestHomePath() + "/standin-demo-sequence",
                                {"--user", "demo:demo", "--seed", "demo=" + demo + "demo.sql",
                                 "--seed-statements", "demo=" + demo + "demo-plsql.sql"});
    ASSERT_TRUE(server.start());
    // The session c does the inserting and numbering; other asks for CURRVAL at the end without
    // having called NEXTVAL, and must get ORA-08002 even though c has a current value by then.
    Client c, other;
    ASSERT_EQ(c.connect(server.descriptor(), "demo", "demo"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(other.connect(server.descriptor(), "demo", "demo"), OCI_SUCCESS) << other.error();
    // The insert leaves EMPNO out, so the trigger supplies the sequence's first number, 8000.
    EXPECT_EQ(answerOf(c, "INSERT INTO EMP (ENAME, DEPTNO) VALUES ('NEWMAN', 10)"), "");
    EXPECT_EQ(c.scalar("SELECT EMPNO FROM EMP WHERE ENAME = 'NEWMAN'"), "8000");
    // With MAXVALUE 2, the two values joined in one case below give "12", and the call after that
    // must fail.
    EXPECT_EQ(answerOf(c, "CREATE SEQUENCE TINY START WITH 1 MAXVALUE 2"), "");
    // The order is part of the test, as the cases share one session and one sequence. The first
    // reads the 8000 drawn by the trigger, the second draws 8001, reads it back and draws 8002
    // through the schema-qualified name, and the third reads 8002 from SQL.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"BEGIN :1 := EMP_SEQ.CURRVAL; END;", "8000"}, // the trigger's
        {"BEGIN :1 := EMP_SEQ.NEXTVAL || ' ' || EMP_SEQ.CURRVAL || ' ' || DEMO.EMP_SEQ.NEXTVAL; END;",
         "8001 8001 8002"},
        {"DECLARE N NUMBER; BEGIN SELECT EMP_SEQ.CURRVAL INTO N FROM DUAL; :1 := N; END;", "8002"},
        {"BEGIN :1 := TINY.NEXTVAL || TINY.NEXTVAL; END;", "12"},
        {"BEGIN :1 := TINY.NEXTVAL; END;",
         "ORA-08004: sequence TINY.NEXTVAL exceeds MAXVALUE and cannot be instantiated"},
        {"BEGIN :1 := NO_SUCH_SEQ.NEXTVAL; END;", "ORA-02289: sequence does not exist"},
    };
    for (const auto &[block, expected] : cases) {
        char out[200] = {0};
        OCIStmt *st = c.prepare(block);
        OCIBind *b = nullptr;
        OCIBindByPos(st, &b, c.err, 1, out, sizeof out, SQLT_STR, nullptr, nullptr, nullptr, 0, nullptr,
                     OCI_DEFAULT);
        const sword rc = OCIStmtExecute(c.svc, st, c.err, 1, 0, nullptr, nullptr, OCI_DEFAULT);
        OCIHandleFree(st, OCI_HTYPE_STMT);
        const std::string answer = rc == OCI_SUCCESS ? std::string(out) : c.error();
        // Only the beginning is compared, as long as the expected text. Errors continue with the
        // ORA-06512 line of the block, which the expected values leave out.
        EXPECT_EQ(answer.substr(0, expected.size()), expected) << block;
    }
    // 8000 to 8002 have been handed out, so the dictionary must show 8003 as the next one; the
    // reads of CURRVAL took nothing.
    EXPECT_EQ(c.scalar("SELECT LAST_NUMBER FROM ALL_SEQUENCES WHERE SEQUENCE_NAME = 'EMP_SEQ'"), "8003");
    // Another session has its own CURRVAL.
    EXPECT_EQ(answerOf(other, "DECLARE N NUMBER; BEGIN N := EMP_SEQ.CURRVAL; END;").substr(0, 71),
              "ORA-08002: sequence EMP_SEQ.CURRVAL is not yet defined in this session\n");
}

// A text longer than the client's buffer for an OUT bind fails the block at the assignment, as
// VALUE_ERROR, instead of reaching the client cut short.
TEST_F(StandinPlsql, OutBindsLongerThanTheirBufferFail)
{
    const struct
    {
        const char *block;
        // The size includes the terminating zero of SQLT_STR. Ten characters fit into 11 bytes and
        // fail at 10, and the five digits of 12345 fail at 4. In the handler's case 6 bytes are
        // just enough for 'short', so the block can recover from the error and still answer.
        size_t buffer;
        std::string answer;
    } cases[] = {
        {"BEGIN :1 := 'xxxxxxxxxx'; END;", 11, "xxxxxxxxxx"},
        {"BEGIN :1 := 'xxxxxxxxxx'; END;", 10,
         "ORA-06502: PL/SQL: numeric or value error: character string buffer too small\nORA-06512: at line 1"},
        {"BEGIN :1 := 'xxxxxxxxxx'; EXCEPTION WHEN VALUE_ERROR THEN :1 := 'short'; END;", 6, "short"},
        {"BEGIN :1 := 12345; END;", 4,
         "ORA-06502: PL/SQL: numeric or value error: character string buffer too small\nORA-06512: at line 1"},
    };
    for (const auto &k : cases) {
        // Filled with zeros, so the result reads as an empty string and not as stray bytes if the
        // server writes nothing.
        std::vector<char> out(k.buffer, '\0');
        OCIStmt *st = c.prepare(k.block);
        OCIBind *b = nullptr;
        // Passes the exact size of the buffer. That figure is the limit the server has to apply to
        // :1 while the block runs.
        OCIBindByPos(st, &b, c.err, 1, out.data(), static_cast<sb4>(out.size()), SQLT_STR, nullptr, nullptr,
                     nullptr, 0, nullptr, OCI_DEFAULT);
        const sword rc = OCIStmtExecute(c.svc, st, c.err, 1, 0, nullptr, nullptr, OCI_DEFAULT);
        OCIHandleFree(st, OCI_HTYPE_STMT);
        // On success the buffer's text is compared, otherwise the error text, so a value cut to
        // fit would match neither expectation.
        EXPECT_EQ(rc == OCI_SUCCESS ? std::string(out.data()) : c.error(), k.answer)
            << k.block << " " << k.buffer;
    }
}

// Covers row and statement triggers, WHEN and REFERENCING, UPDATE OF, the event predicates and the
// mutating table error. A rejected statement shows the trigger's own error first, then the place
// in the trigger, then ORA-04088 naming it.
TEST_F(StandinPlsql, TableTriggersFireOnDml)
{
    // REFERENCING NEW AS N means the body writes :N, while the WHEN condition uses N without the
    // colon. EMP_AUDIT has no FOR EACH ROW and runs once per statement however many rows are
    // touched.
    for (
        const char *sql :
        {"CREATE TABLE AUDIT_LOG (WHAT VARCHAR2(40))",
         "CREATE TRIGGER EMP_DEFAULTS BEFORE INSERT ON EMP REFERENCING NEW AS N FOR EACH ROW WHEN (N.DEPTNO = 20)\n"
         "BEGIN\n  IF :N.SAL IS NULL THEN\n    :N.SAL := 1000;\n  END IF;\n  :N.ENAME := UPPER(:N.ENAME);\nEND;",
         "CREATE TRIGGER EMP_NO_CUTS BEFORE UPDATE OF SAL ON EMP FOR EACH ROW\nBEGIN\n  IF :NEW.SAL < :OLD.SAL THEN\n"
         "    RAISE_APPLICATION_ERROR(-20010, 'no cuts for ' || :OLD.ENAME);\n  END IF;\nEND;",
         "CREATE TRIGGER EMP_AUDIT AFTER INSERT OR DELETE ON EMP\nBEGIN\n  IF INSERTING THEN\n"
         "    INSERT INTO AUDIT_LOG VALUES ('insert');\n  ELSIF DELETING THEN\n"
         "    INSERT INTO AUDIT_LOG VALUES ('delete');\n  END IF;\nEND;",
         "CREATE TRIGGER DEPT_PEEK AFTER DELETE ON DEPT FOR EACH ROW\nDECLARE\n  N NUMBER;\nBEGIN\n"
         "  SELECT COUNT(*) INTO N FROM DEPT;\nEND;"})
        ASSERT_EQ(answerOf(c, sql), "") << sql;
    // The cases build on each other. Employees 1 and 2 are inserted first and deleted later.
    // FORD's default pay of 1000 is part of the sum 800 + 1600 + 1000 = 3400, which stays
    // unchanged when the pay cut is rejected. The log ends with 3 rows: two inserts, and one
    // delete although it removed two employees.
    const struct
    {
        const char *name, *sql, *error, *check, *expected;
    } cases[] = {
        {"a BEFORE row trigger sets :NEW", "INSERT INTO EMP (EMPNO, ENAME, DEPTNO) VALUES (1, 'ford', 20)",
         "", "SELECT ENAME || ' ' || SAL FROM EMP WHERE EMPNO = 1", "FORD 1000"},
        {"WHEN keeps it from firing", "INSERT INTO EMP (EMPNO, ENAME, DEPTNO) VALUES (2, 'lee', 10)", "",
         "SELECT ENAME || ' ' || NVL(SAL, -1) FROM EMP WHERE EMPNO = 2", "lee -1"},
        {"a row trigger rejects a row", "UPDATE EMP SET SAL = SAL - 1 WHERE DEPTNO = 20",
         "ORA-20010: no cuts for SMITH\nORA-06512: at \"SCOTT.EMP_NO_CUTS\", line 3\n"
         "ORA-04088: error during execution of trigger 'SCOTT.EMP_NO_CUTS'",
         "SELECT SUM(SAL) FROM EMP WHERE DEPTNO = 20", "3400"},
        {"UPDATE OF another column does not fire it",
         "UPDATE EMP SET ENAME = 'X' || ENAME WHERE EMPNO = 7369", "",
         "SELECT ENAME FROM EMP WHERE EMPNO = 7369", "XSMITH"},
        {"statement triggers know their event", "DELETE FROM EMP WHERE EMPNO IN (1, 2)", "",
         "SELECT COUNT(*) || ' ' || MIN(WHAT) || ' ' || MAX(WHAT) FROM AUDIT_LOG", "3 delete insert"},
        {"a row trigger reading its own table", "DELETE FROM DEPT WHERE DEPTNO = 10",
         "ORA-04091: table SCOTT.DEPT is mutating, trigger/function may not see it\nORA-06512: at \"SCOTT.DEPT_PEEK\", "
         "line 4\nORA-04088: error during execution of trigger 'SCOTT.DEPT_PEEK'",
         "SELECT COUNT(*) FROM DEPT", "2"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(answerOf(c, k.sql), k.error);
        // The check runs after failing statements too. There it shows that the statement was
        // undone whole: the pay is as before, and both departments are still present.
        EXPECT_EQ(c.scalar(k.check), k.expected);
    }
    // From PL/SQL the same: the trigger's failure is the block's.
    EXPECT_EQ(answerOf(c, "BEGIN\n  UPDATE EMP SET SAL = 1 WHERE EMPNO = 7782;\nEND;"),
              "ORA-20010: no cuts for CLARK\nORA-06512: at \"SCOTT.EMP_NO_CUTS\", line 3\n"
              "ORA-04088: error during execution of trigger 'SCOTT.EMP_NO_CUTS'\nORA-06512: at line 2");
}

// A statement run again and again (an import's INSERT) sees what another session adds to the
// dictionary in between: a trigger on its table and a function it calls.
TEST_F(StandinPlsql, RepeatedStatementSeesAnotherSessionsNewUnits)
{
    // Plays the other user who changes the dictionary while c keeps repeating its INSERT.
    Client other;
    ASSERT_EQ(other.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << other.error();
    ASSERT_EQ(answerOf(c, "CREATE TABLE ARRIVALS (N NUMBER, PAY NUMBER)"), "");
    // The very same text is sent each time, so whatever the server keeps for a repeated statement
    // must be renewed when a trigger or function it depends on changes.
    const std::string insert = "INSERT INTO ARRIVALS (N) VALUES (NUMBER_OF(1))";
    ASSERT_EQ(
        answerOf(other, "CREATE FUNCTION NUMBER_OF (N NUMBER) RETURN NUMBER IS\nBEGIN\n  RETURN N;\nEND;"),
        "");
    // Two runs before the changes, so the statement is already a repeated one when the other
    // session steps in. They store N = 1 with no PAY.
    for (int round = 0; round < 2; ++round)
        ASSERT_EQ(answerOf(c, insert), "") << round;
    ASSERT_EQ(answerOf(other, "CREATE TRIGGER ARRIVALS_PAY BEFORE INSERT ON ARRIVALS FOR EACH ROW\nBEGIN\n"
                              "  :NEW.PAY := 500;\nEND;"),
              "");
    ASSERT_EQ(answerOf(other, "CREATE OR REPLACE FUNCTION NUMBER_OF (N NUMBER) RETURN NUMBER IS\nBEGIN\n"
                              "  RETURN N + 100;\nEND;"),
              "");
    // Must use both changes at once: the replaced function gives 1 + 100 = 101, and the new
    // trigger sets PAY to 500.
    ASSERT_EQ(answerOf(c, insert), "");
    // SUM over the NULL pays of the first two rows is NULL and shows as -1, so the trigger did not
    // reach back to rows inserted before it existed.
    EXPECT_EQ(c.scalar("SELECT COUNT(*) || ' ' || NVL(SUM(PAY), -1) FROM ARRIVALS WHERE N = 1"), "2 -1");
    EXPECT_EQ(c.scalar("SELECT NVL(SUM(PAY), -1) FROM ARRIVALS WHERE N = 101"), "500");
    ASSERT_EQ(answerOf(other, "DROP TRIGGER ARRIVALS_PAY"), "");
    // With the trigger dropped the row gets N = 101 from the function but no PAY. The last check
    // therefore finds 2 rows and a sum still at 500.
    ASSERT_EQ(answerOf(c, insert), "");
    EXPECT_EQ(c.scalar("SELECT COUNT(*) || ' ' || SUM(PAY) FROM ARRIVALS WHERE N = 101"), "2 500");
}

// DML a trigger runs fires the triggers of the table it changes, and every table whose row triggers are
// running is mutating for the triggers below it.
TEST_F(StandinPlsql, TriggersCascadeThroughTheirDml)
{
    // The chain runs from EMP through EMP_LOG to AUDIT_LOG, whose own triggers extend the text,
    // may read EMP and write the row count into DEPT. AUDIT_PEEK fires only for texts that begin
    // with 'emp 9', so employee 9 is the one that makes a lower trigger read the table being
    // changed above it.
    for (
        const char *sql : {
            "CREATE TABLE AUDIT_LOG (WHAT VARCHAR2(60))",
            "CREATE VIEW EMP_V AS SELECT EMPNO, ENAME FROM EMP",
            "CREATE TRIGGER EMP_LOG AFTER INSERT OR DELETE ON EMP FOR EACH ROW\nBEGIN\n"
            "  INSERT INTO AUDIT_LOG VALUES ('emp ' || NVL(:NEW.EMPNO, :OLD.EMPNO));\nEND;",
            "CREATE TRIGGER EMP_SAL BEFORE INSERT ON EMP FOR EACH ROW WHEN (NEW.SAL IS NULL)\nBEGIN\n"
            "  SELECT MAX(SAL) INTO :NEW.SAL FROM EMP;\nEND;",
            "CREATE TRIGGER EMP_V_ADD INSTEAD OF INSERT ON EMP_V FOR EACH ROW\nDECLARE\n  N NUMBER;\nBEGIN\n"
            "  SELECT COUNT(*) INTO N FROM EMP_V;\n"
            "  INSERT INTO EMP (EMPNO, ENAME, SAL) VALUES (:NEW.EMPNO, :NEW.ENAME, N);\nEND;",
            "CREATE TRIGGER AUDIT_STAMP BEFORE INSERT ON AUDIT_LOG FOR EACH ROW\nBEGIN\n"
            "  :NEW.WHAT := :NEW.WHAT || ' logged';\nEND;",
            "CREATE TRIGGER AUDIT_PEEK AFTER INSERT ON AUDIT_LOG FOR EACH ROW WHEN (NEW.WHAT LIKE 'emp 9%')\n"
            "DECLARE\n  N NUMBER;\nBEGIN\n  SELECT COUNT(*) INTO N FROM EMP;\nEND;",
            "CREATE TRIGGER AUDIT_COUNT AFTER INSERT ON AUDIT_LOG\nDECLARE\n  N NUMBER;\nBEGIN\n"
            "  SELECT COUNT(*) INTO N FROM AUDIT_LOG;\n  UPDATE DEPT SET DNAME = 'LOGGED ' || N WHERE DEPTNO = 10;\nEND;",
        })
        ASSERT_EQ(answerOf(c, sql), "") << sql;
    // The log as it stands after two and after four successful rows, sorted by text like the query
    // that reads it. The suffix " logged" comes from AUDIT_STAMP, so it shows that the second
    // level of triggers ran.
    const std::vector<std::string> two = {"emp 1 logged", "emp 3 logged"},
                                   four = {"emp 1 logged", "emp 3 logged", "emp 7369 logged",
                                           "emp 7499 logged"};
    // Cases run in order on the same tables. Adding one employee with VALUES lets the BEFORE
    // trigger read EMP; the same with INSERT ... SELECT is a mutating table. Deleting department
    // 20 logs two rows. Employees 1 and 3 were inserted without a department and stay.
    const struct
    {
        const char *name, *sql, *error;
        // For a case that fails this repeats the log from before it, because the rows its triggers
        // had written must vanish with the statement.
        std::vector<std::string> log; // AUDIT_LOG after it
        // The department's name carries the number of log rows seen by the statement trigger
        // AUDIT_COUNT, which may read its own table because it runs after the statement and not
        // for each row.
        const char *dept10;
    } cases[] = {
        {"two levels of row triggers, a statement trigger reading its own table and a BEFORE row trigger "
         "reading its table under a single-row INSERT",
         "INSERT INTO EMP (EMPNO, ENAME) VALUES (1, 'A')",
         "",
         {"emp 1 logged"},
         "LOGGED 1"},
        {"a BEFORE row trigger reading its table under INSERT ... SELECT",
         "INSERT INTO EMP (EMPNO, ENAME) SELECT 2, 'C' FROM DUAL",
         "ORA-04091: table SCOTT.EMP is mutating, trigger/function may not see it\n"
         "ORA-06512: at \"SCOTT.EMP_SAL\", line 2\nORA-04088: error during execution of trigger 'SCOTT.EMP_SAL'",
         {"emp 1 logged"},
         "LOGGED 1"},
        {"a view changed by INSTEAD OF triggers is not mutating, the table below fires its own",
         "INSERT INTO EMP_V SELECT 3, 'D' FROM DUAL", "", two, "LOGGED 2"},
        {"each row of a statement cascades", "DELETE FROM EMP WHERE DEPTNO = 20", "", four, "LOGGED 4"},
        {"a trigger below reading the table a trigger above changes",
         "INSERT INTO EMP (EMPNO, ENAME) VALUES (9, 'B')",
         "ORA-04091: table SCOTT.EMP is mutating, trigger/function may not see it\n"
         "ORA-06512: at \"SCOTT.AUDIT_PEEK\", line 4\n"
         "ORA-04088: error during execution of trigger 'SCOTT.AUDIT_PEEK'\n"
         "ORA-06512: at \"SCOTT.EMP_LOG\", line 2\n"
         "ORA-04088: error during execution of trigger 'SCOTT.EMP_LOG'",
         four, "LOGGED 4"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(answerOf(c, k.sql), k.error);
        EXPECT_EQ(c.column("SELECT WHAT FROM AUDIT_LOG ORDER BY WHAT"), k.log);
        EXPECT_EQ(c.scalar("SELECT DNAME FROM DEPT WHERE DEPTNO = 10"), k.dept10);
    }
    // The highest pay then, and the view's rows then.
    EXPECT_EQ(c.column("SELECT EMPNO || ' ' || SAL FROM EMP ORDER BY EMPNO"),
              (std::vector<std::string>{"1 2450", "3 4", "7782 2450"}));
    // A statement trigger changing its own table fires itself until the server's recursion ends.
    ASSERT_EQ(answerOf(c, "CREATE TRIGGER AUDIT_AGAIN AFTER INSERT ON AUDIT_LOG\nBEGIN\n"
                          "  INSERT INTO AUDIT_LOG VALUES ('again');\nEND;"),
              "");
    // The new trigger inserts into the table it belongs to and so calls itself. The server stops
    // this at 50 nested levels; only the first line is compared, as the stack of nested triggers
    // follows it.
    const std::string endless = answerOf(c, "INSERT INTO AUDIT_LOG VALUES ('x')");
    EXPECT_EQ(endless.substr(0, endless.find('\n')),
              "ORA-00036: maximum number of recursive SQL levels (50) exceeded");
    // The log had 4 rows before. Neither the 'x' row nor those of the nested levels may remain.
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM AUDIT_LOG"), "4") << "the statement undone whole";
}

// SQL's functions answer alike in a query and in PL/SQL, which evaluates them through the session's
// SQL; a conversion PL/SQL makes fails as its VALUE_ERROR.
TEST_F(StandinPlsql, FunctionsAnswerAlikeInSqlAndPlsql)
{
    // Evaluates each expression twice, as a query on DUAL and as an assignment in a block. Some
    // results need care: the INSTR case finds the second 'l' at 3 from the end and at 4 from the
    // start, and 'c' at 3 because the two-byte letter counts as one character, giving "343".
    // ROUND(2.675, 2) is 2.68 and TRUNC(0.29 * 100) is 29, which binary floating point would miss.
    const struct
    {
        // A null plsql means both sides agree. The entries that differ are conversions from text
        // to number: SQL answers ORA-01722 where PL/SQL raises ORA-06502.
        const char *expression, *sql, *plsql; // plsql: null when it answers as SQL does
    } cases[] = {
        {"RPAD('ab', 5, '*')", "ab***", nullptr},
        {"LPAD('x', 3) || '|' || LPAD('abc', 2)", "  x|ab", nullptr},
        {"RPAD('\xc3\x84', 3, '\xc3\xb6') || LENGTH('\xc3\x84' || 'bc')",
         "\xc3\x84\xc3\xb6\xc3\xb6"
         "3",
         nullptr},
        {"NVL2(NULL, 1, 2) || GREATEST(1, 5, 3) || LEAST('b', 'a')", "25a", nullptr},
        {"TO_NUMBER('12.5') + 1", "13.5", nullptr},
        {"TO_NUMBER('1,250', '9,999')", "1250", nullptr},
        {"TO_NUMBER('x')", "ORA-01722: invalid number",
         "ORA-06502: PL/SQL: numeric or value error: character to number conversion error"},
        {"GREATEST(1, 'x')", "ORA-01722: invalid number",
         "ORA-06502: PL/SQL: numeric or value error: character to number conversion error"},
        {"INSTR('hello', 'l', -1, 2) || INSTR('hello', 'l', 1, 2) || INSTR('\xc3\x84"
         "bc', 'c')",
         "343", nullptr},
        {"INSTR('abc', 'b', 1, 0)", "ORA-01428: argument '0' is out of range", nullptr},
        {"REPLACE('abc', 'b') || REPLACE('abc', NULL, 'x') || REPLACE('abc', 'b', NULL)", "acabcac", nullptr},
        {"ROUND(2.675, 2) || ' ' || ROUND(-2.5) || ' ' || ROUND(15, -1)", "2.68 -3 20", nullptr},
        {"TRUNC(1234.5678, -2) || ' ' || TRUNC(0.29 * 100) || ' ' || TRUNC(-2.7)", "1200 29 -2", nullptr},
        {"MOD(5, 0) || ' ' || MOD(-7, 3)", "5 -1", nullptr},
        {"TO_CHAR(1234.5, '9999.00') || '|' || TO_CHAR(-5, 'FM990.00') || '|' || TO_CHAR(0.5, '9.99')",
         " 1234.50|-5.00|  .50", nullptr},
        {"TO_CHAR(1234567, '9,999,999') || '|' || TO_CHAR(12345, '999') || '|' || TO_CHAR(7, '000')",
         " 1,234,567|####| 007", nullptr},
        {"TO_CHAR(12, 'XX')", "ORA-01481: invalid number format model", nullptr},
        {"TRUNC(TO_DATE('2020-05-17 13:45', 'YYYY-MM-DD HH24:MI'), 'MM')", "2020-05-01 00:00:00", nullptr},
        {"TRUNC(TO_DATE('2020-05-17 13:45', 'YYYY-MM-DD HH24:MI'))", "2020-05-17 00:00:00", nullptr},
        {"ADD_MONTHS(TO_DATE('2020-01-31', 'YYYY-MM-DD'), 1)", "2020-02-29 00:00:00", nullptr},
        {"LAST_DAY(TO_DATE('2021-02-03', 'YYYY-MM-DD'))", "2021-02-28 00:00:00", nullptr},
        {"LAST_DAY(DATE '2024-02-05')", "2024-02-29 00:00:00", nullptr},
        {"TRUNC(TIMESTAMP '2024-03-05 10:11:12')", "2024-03-05 00:00:00", nullptr},
        {"TO_CHAR(CAST(DATE '2024-03-05' AS TIMESTAMP), 'YYYY-MM-DD HH24:MI:SS.FF3')",
         "2024-03-05 00:00:00.000", nullptr},
        {"TO_CHAR(CAST(TO_DATE('2024-03-05 10:11', 'YYYY-MM-DD HH24:MI') AS TIMESTAMP), 'DD.MM.YYYY HH24:MI')",
         "05.03.2024 10:11", nullptr},
        {"MONTHS_BETWEEN(TO_DATE('2020-03-15', 'YYYY-MM-DD'), TO_DATE('2020-01-15', 'YYYY-MM-DD'))", "2",
         nullptr},
        {"TRANSLATE('abc', 'ab', 'x') || CONCAT('a', NULL) || ASCII('A')", "xca65", nullptr},
        {"SUBSTR('hello', -3, 2) || UPPER('x') || NVL(NULL, 'n') || DECODE(2, 1, 'one', 'other')",
         "llXnother", nullptr},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.expression);
        const std::vector<std::string> sql = rowsOf(c, std::string("SELECT ") + k.expression + " FROM DUAL");
        // Fatal on failure, since the next check reads the first row.
        ASSERT_EQ(sql.size(), 1u);
        const std::string error = "<error> ";
        // rowsOf marks a failed query with a prefix. Removing it lets one expected string serve
        // for values as well as for errors.
        EXPECT_EQ(sql[0].rfind(error, 0) == 0 ? sql[0].substr(error.size()) : sql[0], k.sql);
        char out[200] = {0};
        // The same expression, assigned to an OUT bind, so the value reaches the client as text
        // like the one from the query.
        OCIStmt *st = c.prepare(std::string("BEGIN :1 := ") + k.expression + "; END;");
        OCIBind *b = nullptr;
        OCIBindByPos(st, &b, c.err, 1, out, sizeof out, SQLT_STR, nullptr, nullptr, nullptr, 0, nullptr,
                     OCI_DEFAULT);
        const sword rc = OCIStmtExecute(c.svc, st, c.err, 1, 0, nullptr, nullptr, OCI_DEFAULT);
        OCIHandleFree(st, OCI_HTYPE_STMT);
        const std::string answer = rc == OCI_SUCCESS ? std::string(out) : c.error();
        // A block's error goes on with an ORA-06512 line that the query's error lacks, so only the
        // first line is compared.
        EXPECT_EQ(answer.substr(0, answer.find('\n')), k.plsql ? k.plsql : k.sql);
    }
    // A call with a count of arguments the function does not take.
    for (const char *sql : {"SELECT LPAD('x') FROM DUAL", "SELECT INSTR('a', 'b', 1, 1, 1) FROM DUAL",
                            "SELECT SUBSTR('a') FROM DUAL"})
        EXPECT_EQ(rowsOf(c, sql),
                  (std::vector<std::string>{"<error> ORA-00909: invalid number of arguments"}))
            << sql;
}

// Parsed units are shared by the server's sessions: a session running a unit that another session
// replaces runs the text it started with to its end, and the new text from its next call on.
TEST_F(StandinPlsql, ARunningUnitKeepsItsTextWhileAnotherSessionReplacesIt)
{
    // The sleep of one second between the two lines holds the procedure open long enough for the
    // other session to replace it in the middle.
    ASSERT_EQ(answerOf(c, "CREATE PROCEDURE SLOW IS\nBEGIN\n  DBMS_OUTPUT.PUT_LINE('old start');\n"
                          "  DBMS_LOCK.SLEEP(1);\n  DBMS_OUTPUT.PUT_LINE('old end');\nEND;"),
              "");
    ASSERT_EQ(c.run("CALL DBMS_OUTPUT.ENABLE()"), OCI_SUCCESS) << c.error();
    // Written by the replacing thread and read by the main one before the join, so it has to be
    // atomic. The answer string next to it needs no such care, because it is read after the join.
    std::atomic<bool> replaced{false};
    std::string replaceAnswer = "not run";
    std::thread replacer([&] {
        Client other;
        // Returning here leaves the answer at "not run", so a failed connection is reported by the
        // main thread's check of that string.
        if (other.connect(server->descriptor(), "scott", "tiger") != OCI_SUCCESS)
            return;
        // Lets SLOW start and print its first line before the replacement; 300 ms falls well
        // inside its sleep of one second.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        replaceAnswer =
            answerOf(other, "CREATE OR REPLACE PROCEDURE SLOW IS BEGIN DBMS_OUTPUT.PUT_LINE('new'); END;");
        // Set after the CREATE has been answered, so the flag says that the replacement is
        // finished and not just sent.
        replaced = true;
    });
    EXPECT_EQ(answerOf(c, "BEGIN SLOW; END;"), "");
    // Sampled as soon as the block returns and before the join. After the join it would be true in
    // either case and would no longer show that the replacement went through while the old text
    // was running.
    const bool replacedWhileRunning = replaced;
    replacer.join();
    EXPECT_EQ(replaceAnswer, "");
    EXPECT_TRUE(replacedWhileRunning);
    // Both lines come from the old text, although the new one was in place before the second was
    // printed.
    EXPECT_EQ(outputLines(c), (std::vector<std::string>{"old start", "old end"}));
    EXPECT_EQ(answerOf(c, "BEGIN SLOW; END;"), "");
    // The next call in the same session uses the new text, so keeping the old one was limited to
    // the call that was running.
    EXPECT_EQ(outputLines(c), (std::vector<std::string>{"new"}));
}

// INSTEAD OF triggers on views, compound triggers and the triggers of schema and database events are
// kept with their headers in ALL_TRIGGERS.
TEST_F(StandinPlsql, OtherTriggersAreKept)
{
    // The view is the target for the INSTEAD OF trigger and also for the case of a BEFORE trigger,
    // which views do not allow.
    ASSERT_EQ(answerOf(c, "CREATE VIEW EMP_V AS SELECT * FROM EMP"), "");
    const struct
    {
        const char *name, *sql, *answer;
        // Empty for triggers that were refused and must have left no row. The triggers on a schema
        // and on the database have no table, which shows as <null>.
        const char *row; // TRIGGER_TYPE|TRIGGERING_EVENT|TABLE_OWNER|BASE_OBJECT_TYPE|TABLE_NAME|STATUS
    } cases[] = {
        {"EMP_V_IO",
         "CREATE TRIGGER EMP_V_IO INSTEAD OF INSERT ON EMP_V FOR EACH ROW\nBEGIN\n"
         "  INSERT INTO EMP (EMPNO, ENAME) VALUES (:NEW.EMPNO, :NEW.ENAME);\nEND;",
         "", "INSTEAD OF|INSERT|SCOTT|VIEW|EMP_V|VALID"},
        {"EMP_C",
         "CREATE TRIGGER EMP_C FOR INSERT ON EMP COMPOUND TRIGGER\n  BEFORE STATEMENT IS\n  BEGIN\n"
         "    RAISE_APPLICATION_ERROR(-20001, 'fired');\n  END BEFORE STATEMENT;\nEND EMP_C;",
         "", "COMPOUND|INSERT|SCOTT|TABLE|EMP|VALID"},
        {"LOGON_T", "CREATE TRIGGER LOGON_T AFTER LOGON ON SCOTT.SCHEMA\nBEGIN\n  NULL;\nEND;", "",
         "AFTER EVENT|LOGON|SCOTT|SCHEMA|<null>|VALID"},
        {"EMP_IO", "CREATE TRIGGER EMP_IO INSTEAD OF INSERT ON EMP BEGIN NULL; END;",
         "ORA-25002: cannot create INSTEAD OF triggers on tables", ""},
        {"EMP_V_B", "CREATE TRIGGER EMP_V_B BEFORE INSERT ON EMP_V BEGIN NULL; END;",
         "ORA-25001: cannot create this trigger type on views", ""},
        {"NO_T", "CREATE TRIGGER NO_T BEFORE INSERT ON NO_SUCH_VIEW BEGIN NULL; END;",
         "ORA-00942: table or view does not exist", ""},
        {"DDL_T", "CREATE TRIGGER DDL_T BEFORE DDL ON DATABASE\nBEGIN\n  NOPE;\nEND;", "info 24344",
         "BEFORE EVENT|DDL|SYS|DATABASE|<null>|INVALID"},
        // The invalid DDL trigger fails every DDL statement after it, as the server's does.
        {"AFTER_DDL_T", "CREATE TRIGGER AFTER_DDL_T BEFORE INSERT ON EMP BEGIN NULL; END;",
         "ORA-04098: trigger 'SCOTT.DDL_T' is invalid and failed re-validation", ""},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(answerOf(c, k.sql), k.answer);
        // Joined by owner and name so that one row shows the header from ALL_TRIGGERS together
        // with the status from ALL_OBJECTS.
        const std::vector<std::string> rows = rowsOf(
            c, std::string("SELECT T.TRIGGER_TYPE, T.TRIGGERING_EVENT, T.TABLE_OWNER, T.BASE_OBJECT_TYPE, "
                           "T.TABLE_NAME, O.STATUS FROM ALL_TRIGGERS T, ALL_OBJECTS O WHERE O.OWNER = "
                           "T.OWNER AND O.OBJECT_NAME = T.TRIGGER_NAME AND T.TRIGGER_NAME = '") +
                   k.name + "'");
        EXPECT_EQ(rows, *k.row ? std::vector<std::string>{k.row} : std::vector<std::string>{});
    }
    // The compound trigger's BEFORE STATEMENT section refuses the insert, at its line of the body.
    EXPECT_EQ(answerOf(c, "INSERT INTO EMP (EMPNO, ENAME) VALUES (1, 'KEPT')"),
              "ORA-20001: fired\nORA-06512: at \"SCOTT.EMP_C\", line 4\nORA-04088: error during execution of "
              "trigger 'SCOTT.EMP_C'");
}

// ALL_ERRORS has ATTRIBUTE and MESSAGE_NUMBER from release 10 on, as the server's own views do.
TEST(StandinPlsqlReleases, TheErrorViewsHaveTheColumnsOfTheRelease)
{
    // The same faulty procedure on two servers that differ in their banner. On release 9 the query
    // for ATTRIBUTE fails as an unknown column, on release 10 it gives "ERROR|201"; the older
    // columns answer alike on both. X is at column 22 counted from the word PROCEDURE, not from
    // CREATE.
    const struct
    {
        const char *banner;
        // First the answer to the query for the newer columns, an error row on release 9, then the
        // row from the columns both releases have.
        std::vector<std::string> rows;
    } cases[] = {
        {"Oracle9i Enterprise Edition Release 9.2.0.1.0 - Production",
         {"<error> ORA-00904: \"ATTRIBUTE\": invalid identifier",
          "1|22|PLS-00201: identifier 'X' must be declared"}},
        {"Oracle Database 10g Enterprise Edition Release 10.2.0.1.0 - Production",
         {"ERROR|201", "1|22|PLS-00201: identifier 'X' must be declared"}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.banner);
        // A server and data of its own for each release.
        StandinServerProcess server(TestHomePath() + "/standin-release-" + std::string(k.banner).substr(0, 9),
                                    {"--user", "scott:tiger", "--banner", k.banner});
        // Fatal on failure, as everything below needs a running server with this banner.
        ASSERT_TRUE(server.start());
        Client c;
        ASSERT_EQ(c.connect(server.descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
        EXPECT_EQ(answerOf(c, "CREATE OR REPLACE PROCEDURE P IS BEGIN X := 1; END;"), "info 24344");
        // The failing query is expected on release 9, so its error is kept as a row and compared
        // like any other. The rows of the second query are appended to the same list.
        std::vector<std::string> rows =
            rowsOf(c, "SELECT ATTRIBUTE, MESSAGE_NUMBER FROM USER_ERRORS WHERE TEXT LIKE 'PLS-00201%'");
        for (const std::string &row :
             rowsOf(c, "SELECT LINE, POSITION, TEXT FROM ALL_ERRORS WHERE OWNER = 'SCOTT' AND NAME = 'P' AND "
                       "TEXT LIKE 'PLS%'"))
            rows.push_back(row);
        EXPECT_EQ(rows, k.rows);
        server.stop();
    }
}
