// The PL/SQL real libraries are written in, on the stand-in server through its client library: nested
// tables and VARRAYs with their methods, collections and records handed to routines and back, REF
// CURSORs, BULK COLLECT, FORALL, pipelined functions, GOTO and CAST; the units using them compile VALID,
// and what the server refuses is listed in ALL_ERRORS.

#include "standins/StandinClientSession.h"

using namespace korvane::test;

namespace {

// Runs PL/SQL blocks and units on a server through one client connection and compares the text
// they produce with expected strings. The set-up logs in as scott and builds a three-row EMP, the
// SAID table, the SAY procedure that writes to it, and two collection types. A block reports by
// calling SAY; outcome() turns the run into its said lines joined with "|", or into the first line
// of its error. Cases within a test share the connection and the schema, so what an earlier
// statement creates or changes is there for later ones. Units meant to be refused are checked
// through their stored status and their rows in USER_ERRORS.
class StandinCollections : public StandinClient
{
protected:
    // The plain CREATE statements here and in the tests fail if an object of that name exists, so
    // a test has to start on a schema without them.
    void SetUp() override
    {
        // Comes first because the connect below asks the inherited server for its descriptor.
        StandinClient::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no case runs without
        // its connection or its tables.
        ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
        // Order matters: EMP precedes its rows, and SAID precedes SAY, which reads it. SAY numbers
        // a line with the row count plus one, so the first line in an empty table gets 1 and the
        // next 2. Two employees are in department 20 and one in 10, and the expected counts below
        // rest on that.
        for (
            const char *sql :
            {"CREATE TABLE EMP (EMPNO NUMBER PRIMARY KEY, ENAME VARCHAR2(10), SAL NUMBER(7,2), DEPTNO NUMBER)",
             "INSERT INTO EMP VALUES (7369, 'SMITH', 800, 20)",
             "INSERT INTO EMP VALUES (7499, 'ALLEN', 1600, 20)",
             "INSERT INTO EMP VALUES (7782, 'CLARK', 2450, 10)",
             "CREATE TABLE SAID (N NUMBER, LINE VARCHAR2(200))",
             // What a block says is kept in order, so that a case reads it back as rows.
             "CREATE PROCEDURE SAY (T VARCHAR2) IS K NUMBER; BEGIN SELECT COUNT(*) INTO K FROM SAID; "
             "INSERT INTO SAID VALUES (K + 1, T); END;",
             "CREATE TYPE NUMS_T AS TABLE OF NUMBER", "CREATE TYPE PAIR_V AS VARRAY(2) OF VARCHAR2(5)"})
            ASSERT_EQ(c.run(sql), OCI_SUCCESS) << sql << ": " << c.error();
    }
    // The lines a block said, or the first line of its error.
    std::string outcome(const std::string &block) { return SaidOrError(c, block); }
    // The type is needed beside the name because a package and its body share one name, as KIT
    // does, and have a status each.
    std::string status(const std::string &name, const std::string &type)
    {
        return ObjectStatus(c, name, type);
    }
    Client c;
};

struct Case
{
    // Values are mostly joined without a separator, so an answer reads as its parts in SAY's
    // order: "3ac3" is COUNT 3, 'a', 'c' and LAST 3.
    const char *block, *answer; // the lines said ("|" between them) or the error's first line
};

} // namespace

TEST_F(StandinCollections, NestedTablesAndVarraysRunWithTheirMethods)
{
    // Some answers traced: deleting 2 of 10, 20, 30 gives "10,30," from the loop, then COUNT 2 and
    // LAST 3. EXTEND(2, 1) on (3, 1) appends two copies of element 1, making (3, 1, 3, 3), hence
    // "43". TWICE changes its own copy and returns (2, 8), hence "82". The error cases keep apart
    // a collection that is NULL (ORA-06531), one that is empty but initialized (ORA-06533), a
    // VARRAY pushed past its limit (ORA-06532) and a deleted element that is read (ORA-01403).
    const Case cases[] = {
        {"DECLARE TYPE T IS TABLE OF VARCHAR2(10); A T := T('a', 'b'); BEGIN A.EXTEND; A(3) := 'c'; "
         "SAY(A.COUNT || A(1) || A(3) || A.LAST); END;",
         "3ac3"},
        // A deleted element leaves its slot: COUNT leaves it out, NEXT steps over it, LAST stays.
        {"DECLARE TYPE T IS TABLE OF NUMBER; A T := T(10, 20, 30); I PLS_INTEGER; S VARCHAR2(20); BEGIN "
         "A.DELETE(2); I := A.FIRST; WHILE I IS NOT NULL LOOP S := S || A(I) || ','; I := A.NEXT(I); END LOOP; "
         "SAY(S || A.COUNT || A.LAST); IF NOT A.EXISTS(2) THEN SAY('gap'); END IF; END;",
         "10,30,23|gap"},
        {"DECLARE TYPE T IS TABLE OF NUMBER; A T := T(1, 2, 3); BEGIN A.TRIM; A.TRIM(1); "
         "SAY(A.COUNT || A(A.LAST)); END;",
         "11"},
        {"DECLARE L NUMS_T := NUMS_T(3, 1); BEGIN L.EXTEND(2, 1); SAY(L.COUNT || L(4)); END;", "43"},
        {"DECLARE P PAIR_V := PAIR_V('x'); BEGIN P.EXTEND; P(2) := 'y'; SAY(P.COUNT || '/' || P.LIMIT || P(2)); "
         "END;",
         "2/2y"},
        {"DECLARE TYPE M IS TABLE OF NUMBER INDEX BY VARCHAR2(10); A M; K VARCHAR2(10); BEGIN A('b') := 2; "
         "A('a') := 1; K := A.FIRST; SAY(K || A(K) || A.LAST); END;",
         "a1b"},
        // Collections and records go to routines and come back as values.
        {"DECLARE TYPE T IS TABLE OF NUMBER; X T; FUNCTION TWICE (P T) RETURN T IS R T := P; BEGIN "
         "FOR I IN 1 .. R.COUNT LOOP R(I) := R(I) * 2; END LOOP; RETURN R; END; BEGIN X := TWICE(T(1, 4)); "
         "SAY(X(2) || X.COUNT); END;",
         "82"},
        {"DECLARE TYPE R IS RECORD (A NUMBER); V R; FUNCTION F (P R) RETURN R IS Q R := P; BEGIN Q.A := Q.A + 1; "
         "RETURN Q; END; BEGIN V.A := 1; V := F(V); SAY(V.A); END;",
         "2"},
        {"DECLARE TYPE T IS TABLE OF NUMBER; A T; BEGIN IF A IS NULL THEN SAY('null'); END IF; A := T(); "
         "IF A IS NOT NULL THEN SAY(A.COUNT); END IF; END;",
         "null|0"},
        {"DECLARE TYPE T IS TABLE OF NUMBER; A T; BEGIN A.EXTEND; END;",
         "ORA-06531: Reference to uninitialized collection"},
        {"DECLARE TYPE T IS TABLE OF NUMBER; A T := T(); BEGIN A(1) := 5; END;",
         "ORA-06533: Subscript beyond count"},
        {"DECLARE TYPE V IS VARRAY(2) OF NUMBER; A V := V(1); BEGIN A.EXTEND; A.EXTEND; END;",
         "ORA-06532: Subscript outside of limit"},
        {"DECLARE P PAIR_V; BEGIN P := PAIR_V('a', 'b', 'c'); END;", "ORA-06532: Subscript outside of limit"},
        {"DECLARE TYPE T IS TABLE OF NUMBER; A T := T(1, 2); N NUMBER; BEGIN A.DELETE(1); N := A(1); END;",
         "ORA-01403: no data found"},
    };
    // outcome() returns a std::string, so the comparison is of text, not of pointers. EXPECT lets
    // the remaining cases run after a mismatch, and the block is printed to tell which one it was.
    for (const Case &k : cases)
        EXPECT_EQ(outcome(k.block), k.answer) << k.block;
}

TEST_F(StandinCollections, CursorVariablesBulkCollectAndGotoRun)
{
    // With LIMIT 2 the three rows arrive as 2 and then 1, and the short batch already sets
    // %NOTFOUND; the block therefore speaks before it tests for the exit, or "1:7782" would be
    // lost. A BULK COLLECT that finds nothing raises no error: it leaves an empty collection, so
    // COUNT and ROWCOUNT give "00". In the CAST case + and || bind equally and run from the left:
    // 12.5 + 1 is 13.5, and '7' is appended to make "13.57".
    const Case cases[] = {
        {"DECLARE C SYS_REFCURSOR; V VARCHAR2(10); BEGIN OPEN C FOR SELECT ENAME FROM EMP WHERE DEPTNO = 20 "
         "ORDER BY ENAME; LOOP FETCH C INTO V; EXIT WHEN C%NOTFOUND; SAY(V || C%ROWCOUNT); END LOOP; CLOSE C; "
         "IF NOT C%ISOPEN THEN SAY('closed'); END IF; END;",
         "ALLEN1|SMITH2|closed"},
        // A text opened with its binds, fetched in batches of a LIMIT.
        {"DECLARE TYPE RC IS REF CURSOR; C RC; TYPE T IS TABLE OF NUMBER INDEX BY PLS_INTEGER; A T; BEGIN "
         "OPEN C FOR 'SELECT EMPNO FROM EMP WHERE SAL > :s ORDER BY 1' USING 700; LOOP FETCH C BULK COLLECT "
         "INTO A LIMIT 2; SAY(A.COUNT || ':' || A(1)); EXIT WHEN C%NOTFOUND; END LOOP; CLOSE C; END;",
         "2:7369|1:7782"},
        // A cursor variable handed out of a routine is the same cursor.
        {"DECLARE C SYS_REFCURSOR; N NUMBER; PROCEDURE OPENED (R OUT SYS_REFCURSOR) IS BEGIN OPEN R FOR SELECT "
         "COUNT(*) FROM EMP; END; BEGIN OPENED(C); FETCH C INTO N; SAY(N); CLOSE C; END;",
         "3"},
        {"DECLARE C SYS_REFCURSOR; V VARCHAR2(10); BEGIN FETCH C INTO V; END;", "ORA-01001: invalid cursor"},
        {"DECLARE TYPE T IS TABLE OF EMP%ROWTYPE; A T; BEGIN SELECT * BULK COLLECT INTO A FROM EMP ORDER BY "
         "EMPNO; SAY(A.COUNT || A(1).ENAME || A(3).SAL); END;",
         "3SMITH2450"},
        {"DECLARE TYPE N IS TABLE OF NUMBER; TYPE S IS TABLE OF VARCHAR2(10); A N; B S; BEGIN SELECT EMPNO, "
         "ENAME BULK COLLECT INTO A, B FROM EMP WHERE DEPTNO = 20 ORDER BY 1; SAY(A(2) || B(2)); "
         "SELECT EMPNO BULK COLLECT INTO A FROM EMP WHERE DEPTNO = 99; SAY(A.COUNT || SQL%ROWCOUNT); END;",
         "7499ALLEN|00"},
        {"DECLARE L NUMS_T; BEGIN EXECUTE IMMEDIATE 'SELECT EMPNO FROM EMP WHERE DEPTNO = :d' BULK COLLECT INTO L "
         "USING 20; SAY(L.COUNT); END;",
         "2"},
        {"DECLARE N NUMBER := 0; BEGIN <<again>> N := N + 1; IF N < 3 THEN GOTO again; END IF; SAY(N); "
         "GOTO done; SAY('skipped'); <<done>> NULL; END;",
         "3"},
        {"BEGIN SAY(CAST('12.5' AS NUMBER) + 1 || CAST(7 AS VARCHAR2(3))); END;", "13.57"},
        {"BEGIN SAY(CAST('abcd' AS VARCHAR2(3))); END;",
         "ORA-06502: PL/SQL: numeric or value error: character string buffer too small"},
    };
    for (const Case &k : cases)
        EXPECT_EQ(outcome(k.block), k.answer) << k.block;
}

// FORALL runs its statement once for each index; SAVE EXCEPTIONS goes on past a failed one and names it
// after, without it the first failure ends the statement and the block's changes go.
TEST_F(StandinCollections, ForallCountsEachIndexAndSavesItsFailures)
{
    // The primary key is what makes the repeated 2 fail in the two inserts below.
    ASSERT_EQ(c.run("CREATE TABLE IDS (ID NUMBER PRIMARY KEY)"), OCI_SUCCESS) << c.error();
    // D holds 20, 10, 30, which match 2, 1 and 0 rows: the total 3, then the counts by index, give
    // "3:210".
    EXPECT_EQ(
        outcome("DECLARE TYPE T IS TABLE OF NUMBER; D T := T(20, 10, 30); BEGIN FORALL I IN 1 .. D.COUNT "
                "UPDATE EMP SET SAL = SAL + 1 WHERE DEPTNO = D(I); SAY(SQL%ROWCOUNT || ':' || "
                "SQL%BULK_ROWCOUNT(1) || SQL%BULK_ROWCOUNT(2) || SQL%BULK_ROWCOUNT(3)); END;"),
        "3:210");
    // No department is repeated in D, so each salary rises by exactly one.
    EXPECT_EQ(c.column("SELECT SAL FROM EMP ORDER BY EMPNO"),
              (std::vector<std::string>{"801", "1601", "2451"}));
    // The key was declared without a name, so the server made one up and the expected message has
    // to look it up in the dictionary.
    EXPECT_EQ(
        outcome("DECLARE TYPE T IS TABLE OF NUMBER; D T := T(1, 2, 2, 3); BEGIN FORALL I IN 1 .. D.COUNT "
                "INSERT INTO IDS VALUES (D(I)); END;"),
        "ORA-00001: unique constraint (SCOTT." +
            c.scalar("SELECT CONSTRAINT_NAME FROM USER_CONSTRAINTS WHERE TABLE_NAME = 'IDS'") + ") violated");
    // The 1 and the first 2 went in before the failure at index 3 and must be gone as well. The
    // next block also needs the table empty, as it inserts the same values again.
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM IDS"), "0");
    // The answer reads as SQLCODE -24381, one saved failure, its index 3 (the second 2), and error
    // code 1, which is ORA-00001 without its sign.
    EXPECT_EQ(
        outcome(
            "DECLARE TYPE T IS TABLE OF NUMBER; D T := T(1, 2, 2, 3); BEGIN FORALL I IN INDICES OF D "
            "SAVE EXCEPTIONS INSERT INTO IDS VALUES (D(I)); EXCEPTION WHEN OTHERS THEN SAY(SQLCODE || ' ' "
            "|| SQL%BULK_EXCEPTIONS.COUNT || ' ' || SQL%BULK_EXCEPTIONS(1).ERROR_INDEX || ' ' || "
            "SQL%BULK_EXCEPTIONS(1).ERROR_CODE); END;"),
        "-24381 1 3 1");
    // The handler catches the error, so the block ends normally and the rows inserted around the
    // failed index stay.
    EXPECT_EQ(c.column("SELECT ID FROM IDS ORDER BY ID"), (std::vector<std::string>{"1", "2", "3"}));
}

// Units written with these forms compile VALID and run; what the server refuses stays INVALID with its
// error in USER_ERRORS.
TEST_F(StandinCollections, UnitsUsingThemCompileWithTheirErrorsListed)
{
    // The package specification must exist before its body, and both before USE_KIT, which calls
    // into them. OCI_SUCCESS is a strict check here: a unit stored with compile errors answers
    // OCI_SUCCESS_WITH_INFO instead.
    for (
        const char *sql : {
            "CREATE PACKAGE KIT AS\n  TYPE NAMES IS TABLE OF VARCHAR2(30);\n  TYPE RC IS REF CURSOR;\n"
            "  FUNCTION STAFF (D NUMBER) RETURN NAMES PIPELINED;\n  PROCEDURE OPENED (C OUT RC);\nEND;",
            "CREATE PACKAGE BODY KIT AS\n  FUNCTION STAFF (D NUMBER) RETURN NAMES PIPELINED IS\n  BEGIN\n"
            "    FOR R IN (SELECT ENAME FROM EMP WHERE DEPTNO = D ORDER BY ENAME) LOOP\n"
            "      PIPE ROW (R.ENAME);\n    END LOOP;\n    RETURN;\n  END;\n"
            "  PROCEDURE OPENED (C OUT RC) IS\n  BEGIN\n    OPEN C FOR SELECT ENAME FROM EMP ORDER BY EMPNO;\n"
            "  END;\nEND;",
            "CREATE PROCEDURE USE_KIT IS\n  L KIT.NAMES;\n  C KIT.RC;\n  V VARCHAR2(10);\nBEGIN\n"
            "  L := KIT.STAFF(20);\n  KIT.OPENED(C);\n  FETCH C INTO V;\n  SAY(L.COUNT || L(1) || V);\nEND;",
            "CREATE FUNCTION SQUARES (N NUMBER) RETURN NUMS_T PIPELINED IS\nBEGIN\n  FOR I IN 1 .. N LOOP\n"
            "    PIPE ROW (I * I);\n  END LOOP;\n  RETURN;\nEND;",
        })
        EXPECT_EQ(c.run(sql), OCI_SUCCESS) << sql << ": " << c.error();
    // Asks the dictionary as well as the return codes; the two types were created in SetUp.
    for (const auto &[name, type] :
         std::initializer_list<std::pair<const char *, const char *>>{{"NUMS_T", "TYPE"},
                                                                      {"PAIR_V", "TYPE"},
                                                                      {"KIT", "PACKAGE"},
                                                                      {"KIT", "PACKAGE BODY"},
                                                                      {"USE_KIT", "PROCEDURE"},
                                                                      {"SQUARES", "FUNCTION"}})
        EXPECT_EQ(status(name, type), "VALID") << name << " " << type;
    // STAFF(20) orders by name, so L holds ALLEN and SMITH and L(1) is ALLEN. The cursor orders by
    // EMPNO, so its first row is SMITH (7369).
    EXPECT_EQ(outcome("BEGIN USE_KIT; END;"), "2ALLENSMITH");
    // Assigned in PL/SQL, the pipelined function gives its whole collection: (1, 4, 9), so COUNT
    // is 3 and L(3) is 9.
    EXPECT_EQ(outcome("DECLARE L NUMS_T := SQUARES(3); BEGIN SAY(L.COUNT || ':' || L(3)); END;"), "3:9");

    // BAD_KIT relies on the KIT created above: with the package there, the error names the absent
    // component.
    const struct
    {
        const char *name, *type, *sql;
        // Lines and positions count from 1, on the text after CREATE. In BAD_PIPE the word NUMBER
        // thus starts at 26, counted from the F of FUNCTION.
        std::vector<std::string> errors; // USER_ERRORS: line|position|text
    } refused[] = {
        {"BAD_KIT",
         "PROCEDURE",
         "CREATE PROCEDURE BAD_KIT IS\n  L KIT.NOPE;\nBEGIN\n  NULL;\nEND;",
         {"2|3|PL/SQL: Item ignored", "2|5|PLS-00302: component 'NOPE' must be declared"}},
        {"BAD_GOTO",
         "PROCEDURE",
         "CREATE PROCEDURE BAD_GOTO IS\nBEGIN\n  GOTO nowhere;\nEND;",
         {"3|3|PL/SQL: Statement ignored",
          "3|3|PLS-00375: illegal GOTO statement; this label cannot be branched to"}},
        {"BAD_PIPE",
         "FUNCTION",
         "CREATE FUNCTION BAD_PIPE RETURN NUMBER PIPELINED IS\nBEGIN\n  RETURN;\nEND;",
         {"1|26|PLS-00630: pipelined functions must have a supported collection return type"}},
        {"BAD_ROW",
         "FUNCTION",
         "CREATE FUNCTION BAD_ROW RETURN NUMBER IS\nBEGIN\n  PIPE ROW (1);\n  RETURN 1;\nEND;",
         {"3|3|PL/SQL: Statement ignored",
          "3|3|PLS-00629: PIPE statement cannot be used in non-pipelined functions"}},
    };
    for (const auto &k : refused) {
        // A unit with compile errors is still stored, so the call succeeds with a warning rather
        // than failing with OCI_ERROR.
        EXPECT_EQ(c.run(k.sql), OCI_SUCCESS_WITH_INFO) << k.sql;
        EXPECT_EQ(status(k.name, k.type), "INVALID");
        // SEQUENCE keeps the order in which errors were listed; line and position could not, as
        // both errors of BAD_GOTO stand at 3|3.
        EXPECT_EQ(rowsOf(c, std::string("SELECT LINE, POSITION, TEXT FROM USER_ERRORS WHERE NAME = '") +
                                k.name + "' ORDER BY SEQUENCE"),
                  k.errors)
            << k.sql;
    }
}

// A query reads a pipelined function's rows as a table: an object type's attributes as its columns,
// COLUMN_VALUE for a collection of a scalar type.
TEST_F(StandinCollections, PipelinedFunctionsAreReadAsTablesInSql)
{
    // Creation follows dependency: the object type, the table of it, then the function that
    // returns it. The queries need all of these, so a failure stops the test.
    for (
        const char *sql : {
            "CREATE TYPE EMP_ROW AS OBJECT (NAME VARCHAR2(10), PAY NUMBER)",
            "CREATE TYPE EMP_ROWS AS TABLE OF EMP_ROW",
            "CREATE FUNCTION PAID (LEAST_PAY NUMBER) RETURN EMP_ROWS PIPELINED IS BEGIN FOR R IN (SELECT ENAME, "
            "SAL FROM EMP WHERE SAL >= LEAST_PAY ORDER BY SAL) LOOP PIPE ROW (EMP_ROW(R.ENAME, R.SAL)); END LOOP; "
            "RETURN; END;",
            "CREATE FUNCTION SQUARES (N NUMBER) RETURN NUMS_T PIPELINED IS BEGIN FOR I IN 1 .. N LOOP PIPE ROW "
            "(I * I); END LOOP; RETURN; END;",
            "CREATE PACKAGE KIT AS TYPE NAMES IS TABLE OF VARCHAR2(30); FUNCTION STAFF (D NUMBER) RETURN NAMES "
            "PIPELINED; END;",
            "CREATE PACKAGE BODY KIT AS FUNCTION STAFF (D NUMBER) RETURN NAMES PIPELINED IS BEGIN FOR R IN (SELECT "
            "ENAME FROM EMP WHERE DEPTNO = D ORDER BY ENAME) LOOP PIPE ROW (R.ENAME); END LOOP; RETURN; END; END;",
        })
        ASSERT_EQ(c.run(sql), OCI_SUCCESS) << sql << ": " << c.error();
    // PAID(1000) pipes ALLEN before CLARK, and the outer ORDER BY turns them round. PAID(2000)
    // pipes CLARK alone, so the join finds only 7782. SQUARES(0) loops over 1 .. 0, which never
    // runs, and the query counts 0 rows instead of failing.
    const struct
    {
        const char *query;
        // One string for a row, its columns joined with "|".
        std::vector<std::string> rows;
    } cases[] = {
        {"SELECT * FROM TABLE(SQUARES(3))", {"1", "4", "9"}},
        {"SELECT S.COLUMN_VALUE * 2 FROM TABLE(SQUARES(1 + 1)) S", {"2", "8"}},
        {"SELECT NAME, PAY FROM TABLE(PAID(1000)) ORDER BY PAY DESC", {"CLARK|2450", "ALLEN|1600"}},
        {"SELECT COUNT(*) FROM TABLE(SCOTT.KIT.STAFF(20))", {"2"}},
        {"SELECT E.EMPNO FROM EMP E JOIN TABLE(PAID(2000)) P ON P.NAME = E.ENAME", {"7782"}},
        {"SELECT COUNT(*) FROM TABLE(SQUARES(0))", {"0"}},
    };
    // Vectors compare in order, so the queries on SQUARES without an ORDER BY also expect the rows
    // in the order they were piped.
    for (const auto &k : cases)
        EXPECT_EQ(rowsOf(c, k.query), k.rows) << k.query;
    // SQUARES(4) pipes 1, 4, 9, 16 and the WHERE drops the 1. The alias V gives the loop record a
    // field name to read.
    EXPECT_EQ(
        outcome("BEGIN FOR R IN (SELECT COLUMN_VALUE V FROM TABLE(SQUARES(4)) WHERE COLUMN_VALUE > 1) LOOP "
                "SAY(R.V); END LOOP; END;"),
        "4|9|16");
}
