// Variables of object types in the stand-in server's PL/SQL: constructors (the attribute one and the
// type body's own), attributes read and assigned, member and static methods, objects passed to and
// from routines and through SQL, and the errors the server answers for NULL objects and missing bodies.

#include "standins/StandinClientSession.h"

#include <string>
#include <vector>

using namespace korvane::test;

namespace {

// Fixture for blocks that use object types. SetUp connects one session and builds the schema,
// run() executes a block and collects what it said, and the tests compare answer and lines with a
// table of cases. Blocks report through the SAY procedure, which writes rows into SEEN, so what
// they print comes back through an ordinary query and not through DBMS_OUTPUT.
class ObjectVariables : public StandinClient
{
protected:
    // The base SetUp comes first because the connection needs the server it provides. A failed
    // ASSERT here is fatal, so GoogleTest skips the test body and a broken schema shows up once,
    // with the statement that failed. The CREATE statements have no OR REPLACE, so each test has
    // to begin with a schema that lacks these objects.
    void SetUp() override
    {
        StandinClient::SetUp();
        ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
        // The order matters: SEEN precedes SAY, a type precedes its body, and ADDRESS_T precedes
        // the routines, tables and PERSON_T that use it. Plain OCI_SUCCESS is required, so a unit
        // stored with compilation errors stops the setup too. POINT_T declares NORM but gets no
        // body here; the missing-body case and the compile test both rely on that.
        for (
            const char *sql : {
                "CREATE TABLE SEEN (N NUMBER, T VARCHAR2(200))",
                "CREATE PROCEDURE SAY (P_TEXT IN VARCHAR2) IS\nBEGIN\n"
                "  INSERT INTO SEEN SELECT COUNT(*) + 1, P_TEXT FROM SEEN;\nEND;",
                "CREATE TYPE ADDRESS_T AS OBJECT (\n"
                "  STREET VARCHAR2(20),\n"
                "  CITY VARCHAR2(10),\n"
                "  ZIP VARCHAR2(5),\n"
                "  MEMBER FUNCTION LABEL RETURN VARCHAR2,\n"
                "  MEMBER PROCEDURE MOVE_TO (NEW_CITY IN VARCHAR2),\n"
                "  STATIC FUNCTION CAPITAL RETURN ADDRESS_T,\n"
                "  CONSTRUCTOR FUNCTION ADDRESS_T (STREET IN VARCHAR2, CITY IN VARCHAR2) RETURN SELF AS RESULT\n"
                ")",
                "CREATE TYPE BODY ADDRESS_T AS\n"
                "  MEMBER FUNCTION LABEL RETURN VARCHAR2 IS\n"
                "  BEGIN\n"
                "    RETURN STREET || ', ' || NVL(ZIP, '?') || ' ' || SELF.CITY;\n"
                "  END;\n"
                "  MEMBER PROCEDURE MOVE_TO (NEW_CITY IN VARCHAR2) IS\n"
                "  BEGIN\n"
                "    CITY := NEW_CITY;\n"
                "    SELF.ZIP := NULL;\n"
                "  END;\n"
                "  STATIC FUNCTION CAPITAL RETURN ADDRESS_T IS\n"
                "  BEGIN\n"
                "    RETURN ADDRESS_T('Slottet', 'Oslo', '0010');\n"
                "  END;\n"
                "  CONSTRUCTOR FUNCTION ADDRESS_T (STREET IN VARCHAR2, CITY IN VARCHAR2) RETURN SELF AS RESULT IS\n"
                "  BEGIN\n"
                "    SELF.STREET := UPPER(STREET);\n"
                "    SELF.CITY := CITY;\n"
                "    RETURN;\n"
                "  END;\n"
                "END;",
                "CREATE TYPE POINT_T AS OBJECT (X NUMBER, Y NUMBER, MEMBER FUNCTION NORM RETURN NUMBER)",
                "CREATE FUNCTION MOVED (A IN ADDRESS_T, TO_CITY IN VARCHAR2) RETURN ADDRESS_T IS\n"
                "  R ADDRESS_T := A;\nBEGIN\n  R.CITY := TO_CITY;\n  RETURN R;\nEND;",
                "CREATE PROCEDURE MAKE (A OUT ADDRESS_T) IS\nBEGIN\n  A := ADDRESS_T('Kaigata 1', 'Bergen', '5016');\nEND;",
                "CREATE TABLE PLACES (ID NUMBER, ADDR ADDRESS_T)",
                "CREATE TYPE PERSON_T AS OBJECT (NAME VARCHAR2(10), HOME ADDRESS_T)",
                "CREATE TABLE PEOPLE (WHO PERSON_T)",
                "CREATE TYPE COUNTER_T AS OBJECT (N NUMBER, MEMBER PROCEDURE BUMP (SELF IN OUT COUNTER_T),\n"
                "  MEMBER FUNCTION TAKE (SELF IN OUT COUNTER_T) RETURN NUMBER)",
                "CREATE TYPE BODY COUNTER_T AS\n"
                "  MEMBER PROCEDURE BUMP (SELF IN OUT COUNTER_T) IS BEGIN N := N + 1; END;\n"
                "  MEMBER FUNCTION TAKE (SELF IN OUT COUNTER_T) RETURN NUMBER IS BEGIN SELF.N := N + 10; RETURN N; END;\n"
                "END;",
                "CREATE TYPE MONEY_T AS OBJECT (AMOUNT NUMBER, CUR VARCHAR2(3),\n"
                "  MAP MEMBER FUNCTION IN_NOK RETURN NUMBER)",
                "CREATE TYPE BODY MONEY_T AS\n  MAP MEMBER FUNCTION IN_NOK RETURN NUMBER IS\n  BEGIN\n"
                "    RETURN AMOUNT * CASE CUR WHEN 'EUR' THEN 10 ELSE 1 END;\n  END;\nEND;",
                "CREATE TYPE RANK_T AS OBJECT (N NUMBER, ORDER MEMBER FUNCTION CMP (O RANK_T) RETURN NUMBER)",
                "CREATE TYPE BODY RANK_T AS\n  ORDER MEMBER FUNCTION CMP (O RANK_T) RETURN NUMBER IS\n  BEGIN\n"
                "    RETURN O.N - N;\n  END;\nEND;",
            })
            ASSERT_EQ(c.run(sql), OCI_SUCCESS) << sql << ": " << c.error();
    }
    // What a block answered ("" for success) and the lines it said, in order.
    std::string run(const std::string &block, std::vector<std::string> *said)
    {
        // SAY numbers a line as COUNT(*) + 1, so emptying SEEN makes the numbering start at 1
        // again and keeps lines of the previous case out of this one. The tests run many blocks on
        // one fixture, which is why this happens per block and not in SetUp.
        EXPECT_EQ(c.run("DELETE FROM SEEN"), OCI_SUCCESS) << c.error();
        // The error text is fetched before the SELECT below uses the same client, since a later
        // call could replace it. Any result other than OCI_SUCCESS goes to c.error(), so a success
        // with information would not pass as "".
        const std::string answer = c.run(block) == OCI_SUCCESS ? "" : c.error();
        *said = rowsOf(c, "SELECT T FROM SEEN ORDER BY N");
        // The lines are read even when the block failed, which lets a caller check that a refused
        // block left nothing in SEEN.
        return answer;
    }
    // One session serves SetUp, run() and the test bodies, so tables filled by one block are still
    // filled for the next block of the same test.
    Client c;
};

} // namespace

// Blocks that must succeed. Worked values: COUNTER_T(1) bumped twice is 3, TAKE adds 10 and
// returns 13, and C.N read after it is 13 as well. By MAP, 5 EUR counts as 50 and 20 NOK as 20, so
// A > B holds and A equals MONEY_T(50, 'NOK'). By ORDER, rank 1 against rank 2 gives 2 - 1 = 1,
// positive, so the lower number ranks higher.
TEST_F(ObjectVariables, BlocksConstructReadAssignAndCallMethods)
{
    // The cases share PLACES and PEOPLE. The SQL cases read them back with a SELECT INTO that has
    // no WHERE, which needs exactly one row, so another case inserting into either table would
    // make them fail with too many rows. The number of arguments picks the constructor: three take
    // the attribute one, two take the body's, which upper-cases the street and leaves ZIP NULL.
    const struct
    {
        const char *name, *block;
        // Expected SAY lines in call order. LABEL prints '?' for a NULL ZIP, so "Storgata 2, ?
        // Molde" shows that MOVE_TO changed the city and also cleared the ZIP of the caller's own
        // object.
        std::vector<std::string> said;
    } cases[] = {
        {"the attribute constructor and attribute reads",
         "DECLARE A ADDRESS_T := ADDRESS_T('Storgata 2', 'Oslo', '0155');\n"
         "BEGIN SAY(A.STREET || '|' || A.CITY || '|' || A.ZIP); END;",
         {"Storgata 2|Oslo|0155"}},
        {"named arguments and attribute assignment",
         "DECLARE A ADDRESS_T;\nBEGIN A := ADDRESS_T(ZIP => '1', CITY => 'Oslo', STREET => 'x');\n"
         "A.ZIP := '0150'; SAY(A.ZIP || A.CITY); END;",
         {"0150Oslo"}},
        {"the type body's constructor runs on a new object whose other attributes are NULL",
         "DECLARE A ADDRESS_T := ADDRESS_T('Torget 1', 'Bergen');\n"
         "BEGIN SAY(A.STREET); SAY(NVL(A.ZIP, 'no zip')); END;",
         {"TORGET 1", "no zip"}},
        {"a member function reads attributes unqualified and through SELF",
         "DECLARE A ADDRESS_T := ADDRESS_T('Storgata 2', 'Oslo', '0155');\n"
         "BEGIN SAY(A.LABEL()); SAY(A.LABEL); END;",
         {"Storgata 2, 0155 Oslo", "Storgata 2, 0155 Oslo"}},
        {"a member procedure changes the object it is called on",
         "DECLARE A ADDRESS_T := ADDRESS_T('Storgata 2', 'Oslo', '0155');\n"
         "BEGIN A.MOVE_TO('Molde'); SAY(A.LABEL()); END;",
         {"Storgata 2, ? Molde"}},
        {"a static function builds an object",
         "DECLARE A ADDRESS_T := ADDRESS_T.CAPITAL();\nBEGIN SAY(A.LABEL()); END;",
         {"Slottet, 0010 Oslo"}},
        {"a NULL object reads NULL attributes and IS NULL",
         "DECLARE A ADDRESS_T;\nBEGIN IF A IS NULL THEN SAY('null'); END IF; SAY(NVL(A.CITY, '-'));\n"
         "A := ADDRESS_T(NULL, NULL, NULL); IF A IS NOT NULL THEN SAY('made'); END IF; END;",
         {"null", "-", "made"}},
        {"objects into and out of routines",
         "DECLARE A ADDRESS_T := ADDRESS_T('Storgata 2', 'Oslo', '0155'); B ADDRESS_T;\n"
         "BEGIN B := MOVED(A, 'Hamar'); SAY(A.CITY || '>' || B.CITY); MAKE(B); SAY(B.LABEL()); END;",
         {"Oslo>Hamar", "Kaigata 1, 5016 Bergen"}},
        {"objects through SQL as the type's constructor",
         "DECLARE A ADDRESS_T := ADDRESS_T('Storgata 2', 'Oslo', '0155'); B ADDRESS_T;\n"
         "BEGIN INSERT INTO PLACES VALUES (1, A); SELECT ADDR INTO B FROM PLACES WHERE ID = 1;\n"
         "SAY(B.LABEL()); B.MOVE_TO('Hamar'); UPDATE PLACES SET ADDR = B WHERE ID = 1;\n"
         "SELECT ADDR INTO A FROM PLACES; SAY(A.LABEL()); END;",
         {"Storgata 2, 0155 Oslo", "Storgata 2, ? Hamar"}},
        {"an object inside an object, through its methods and SQL",
         "DECLARE P PERSON_T; Q PERSON_T;\nBEGIN P := PERSON_T('Ann', ADDRESS_T('Storgata 2', 'Oslo', '0155'));\n"
         "P.HOME.MOVE_TO('Molde'); INSERT INTO PEOPLE VALUES (P); SELECT WHO INTO Q FROM PEOPLE;\n"
         "SAY(Q.NAME || ': ' || Q.HOME.LABEL()); Q.HOME := NULL; SAY(NVL(Q.HOME.CITY, 'homeless')); END;",
         {"Ann: Storgata 2, ? Molde", "homeless"}},
        {"SELF declared by the methods, IN OUT for a function too",
         "DECLARE C COUNTER_T := COUNTER_T(1);\nBEGIN C.BUMP; C.BUMP(); SAY(C.TAKE() || ' ' || C.N); END;",
         {"13 13"}},
        {"a type and its constructor named with their schema",
         "DECLARE A SCOTT.ADDRESS_T := SCOTT.ADDRESS_T('a', 'b', 'c');\nBEGIN SAY(A.CITY); END;",
         {"b"}},
        {"objects compare by their MAP function",
         "DECLARE A MONEY_T := MONEY_T(5, 'EUR'); B MONEY_T := MONEY_T(20, 'NOK');\n"
         "BEGIN IF A > B THEN SAY('more'); END IF; IF A = MONEY_T(50, 'NOK') THEN SAY('same'); END IF;\n"
         "IF A < B THEN SAY('less'); END IF; END;",
         {"more", "same"}},
        {"objects compare by their ORDER function",
         "DECLARE X RANK_T := RANK_T(1); Y RANK_T := RANK_T(2);\n"
         "BEGIN IF X > Y THEN SAY('first ranks higher'); END IF; IF X = RANK_T(1) THEN SAY('same'); END IF; END;",
         {"first ranks higher", "same"}},
    };
    // EXPECT and not ASSERT, so one failing case does not hide the others; the trace adds the
    // case's name to a failure. Comparing the answer with "" prints the server's error text when a
    // block fails, which is more use than a bare return code.
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<std::string> said;
        EXPECT_EQ(run(k.block, &said), "");
        EXPECT_EQ(said, k.said);
    }
}

TEST_F(ObjectVariables, TheServerRefusesWhatItWouldRefuse)
{
    const struct
    {
        // The error is the whole stack, so both numbers and positions are pinned. In "  A :=
        // ADDRESS_T('x');" the statement starts at column 3 and the call at column 8, and the text
        // names both: first the ignored statement, then the place of the wrong call.
        const char *name, *block, *error;
    } cases[] = {
        {"an attribute of a NULL object assigned",
         "DECLARE\n  A ADDRESS_T;\nBEGIN\n  A.CITY := 'Oslo';\nEND;",
         "ORA-06530: Reference to uninitialized composite\nORA-06512: at line 4"},
        {"an attribute of a NULL object inside an object assigned",
         "DECLARE\n  P PERSON_T := PERSON_T('Ann', NULL);\nBEGIN\n  P.HOME.CITY := 'Oslo';\nEND;",
         "ORA-06530: Reference to uninitialized composite\nORA-06512: at line 4"},
        {"a method called on a NULL object", "DECLARE\n  A ADDRESS_T;\nBEGIN\n  SAY(A.LABEL());\nEND;",
         "ORA-30625: method dispatch on NULL SELF argument is disallowed\nORA-06512: at line 4"},
        {"an attribute too long for its declaration",
         "DECLARE\n  A ADDRESS_T;\nBEGIN\n  A := ADDRESS_T('x', 'Trondheim-Sentrum', NULL);\nEND;",
         "ORA-06502: PL/SQL: numeric or value error: character string buffer too small\nORA-06512: at line 4"},
        {"a constructor with too few arguments",
         "DECLARE\n  A ADDRESS_T;\nBEGIN\n  A := ADDRESS_T('x');\nEND;",
         "ORA-06550: line 4, column 3:\nPL/SQL: Statement ignored\nORA-06550: line 4, column 8:\n"
         "PLS-00306: wrong number or types of arguments in call to 'ADDRESS_T'"},
        {"an attribute the type lacks", "DECLARE\n  A ADDRESS_T;\nBEGIN\n  SAY(A.COUNTRY);\nEND;",
         "ORA-06550: line 4, column 3:\nPL/SQL: Statement ignored\nORA-06550: line 4, column 7:\n"
         "PLS-00302: component 'COUNTRY' must be declared"},
        {"a method the type lacks", "BEGIN\n  SAY(ADDRESS_T.NOPE());\nEND;",
         "ORA-06550: line 2, column 3:\nPL/SQL: Statement ignored\nORA-06550: line 2, column 7:\n"
         "PLS-00302: component 'NOPE' must be declared"},
        {"a method of a type without its body",
         "DECLARE\n  P POINT_T := POINT_T(3, 4);\nBEGIN\n  SAY(P.NORM());\nEND;",
         "ORA-04067: not executed, type body \"SCOTT.POINT_T\" does not exist\n"
         "ORA-06508: PL/SQL: could not find program unit being called: \"SCOTT.POINT_T\"\n"
         "ORA-06512: at line 4"},
        {"an object where a text is wanted",
         "DECLARE\n  A ADDRESS_T := ADDRESS_T('a', 'b', 'c');\n  T VARCHAR2(10);\nBEGIN\n  T := A;\nEND;",
         "ORA-06550: line 5, column 3:\nPLS-00382: expression is of wrong type\nORA-06512: at line 5"},
        {"an object in a text",
         "DECLARE\n  A ADDRESS_T := ADDRESS_T('a', 'b', 'c');\nBEGIN\n  SAY('x' || A);\nEND;",
         "ORA-06550: line 4, column 3:\nPLS-00306: wrong number or types of arguments in call to '||'\n"
         "ORA-06512: at line 4"},
        {"objects compared without a MAP or ORDER function",
         "DECLARE\n  A ADDRESS_T := ADDRESS_T('a', 'b', 'c');\nBEGIN\n  IF A = A THEN\n    NULL;\n  END IF;\nEND;",
         "ORA-06550: line 4, column 3:\nPLS-00526: A MAP or ORDER function is required for comparing objects in "
         "PL/SQL\nORA-06512: at line 4"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<std::string> said;
        EXPECT_EQ(run(k.block, &said), k.error);
        // The failure comes while SAY's argument is evaluated or before SAY is reached, so no row
        // may be left in SEEN.
        EXPECT_TRUE(said.empty());
    }
}

// Replaces POINT_T's body again and again: two bodies with errors, a good one, then a Java call
// spec. Because of OR REPLACE, the rows in ALL_ERRORS must belong to the latest body alone; rows
// left over from the first case would break the comparison in the second.
TEST_F(ObjectVariables, ATypeBodyIsCompiledAsItsMethodsWillRun)
{
    const struct
    {
        const char *name, *body;
        std::vector<std::string> errors; // LINE|POSITION|TEXT of ALL_ERRORS, each up to its first line end
    } cases[] = {
        {"a syntax error",
         "CREATE OR REPLACE TYPE BODY POINT_T AS\n  MEMBER FUNCTION NORM RETURN NUMBER IS\n  BEGIN\n"
         "    RETURN SQRT(X * X + Y * Y\n  END;\nEND;",
         {"5|3|PLS-00103: Encountered the symbol \"END\" when expecting one of the following:"}},
        {"a name neither declared nor an attribute",
         "CREATE OR REPLACE TYPE BODY POINT_T AS\n  MEMBER FUNCTION NORM RETURN NUMBER IS\n  BEGIN\n"
         "    RETURN X + Z;\n  END;\nEND;",
         {"4|5|PL/SQL: Statement ignored", "4|16|PLS-00201: identifier 'Z' must be declared"}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        sb4 code = 0;
        // A body with errors is still stored, so CREATE answers success with information, code
        // 24344, and not an error. The details have to be read from ALL_ERRORS afterwards.
        EXPECT_EQ(c.run(k.body), OCI_SUCCESS_WITH_INFO);
        c.error(&code);
        EXPECT_EQ(code, 24344);
        std::vector<std::string> errors; // each up to the list of what was expected
        for (const std::string &row : rowsOf(c, "SELECT LINE, POSITION, TEXT FROM ALL_ERRORS WHERE NAME = "
                                                "'POINT_T' AND TYPE = 'TYPE BODY' ORDER BY LINE, POSITION"))
            errors.push_back(row.substr(0, row.find('\n')));
        EXPECT_EQ(errors, k.errors);
        std::vector<std::string> said;
        // A body that exists but has errors answers ORA-04063 when a method is called. That
        // differs from ORA-04067, the answer for a type with no body at all, so the two states
        // must stay distinguishable.
        EXPECT_EQ(run("DECLARE\n  P POINT_T := POINT_T(3, 4);\nBEGIN\n  SAY(P.NORM());\nEND;", &said),
                  "ORA-04063: type body \"SCOTT.POINT_T\" has errors\nORA-06512: at line 4");
    }
    // Fatal on failure because the next block needs this body. It mixes unqualified attributes
    // with SELF.Y, and for POINT_T(3, 4) the result is the root of 9 + 16, which is 5.
    ASSERT_EQ(
        c.run("CREATE OR REPLACE TYPE BODY POINT_T AS\n  MEMBER FUNCTION NORM RETURN NUMBER IS\n  BEGIN\n"
              "    RETURN SQRT(X * X + SELF.Y * Y);\n  END;\nEND;"),
        OCI_SUCCESS)
        << c.error();
    std::vector<std::string> said;
    EXPECT_EQ(run("DECLARE P POINT_T := POINT_T(3, 4); BEGIN SAY(P.NORM()); END;", &said), "");
    EXPECT_EQ(said, (std::vector<std::string>{"5"}));
    // A call spec compiles; the stand-in runs no Java.
    ASSERT_EQ(
        c.run("CREATE OR REPLACE TYPE BODY POINT_T AS\n  MEMBER FUNCTION NORM RETURN NUMBER DETERMINISTIC\n"
              "  IS LANGUAGE JAVA NAME 'Point.norm() return double';\nEND;"),
        OCI_SUCCESS)
        << c.error();
    EXPECT_EQ(run("DECLARE\n  P POINT_T := POINT_T(3, 4);\nBEGIN\n  SAY(P.NORM());\nEND;", &said),
              "ORA-06550: line 4, column 3:\nPLS-00999: implementation restriction (may be temporary) \n"
              "ORA-06512: at line 4");
}

TEST_F(ObjectVariables, StoredFunctionsTakeAndGiveObjectsInSql)
{
    for (const char *sql :
         {"CREATE FUNCTION CITY_OF (A IN ADDRESS_T) RETURN VARCHAR2 IS\nBEGIN\n  RETURN A.CITY;\nEND;",
          "INSERT INTO PLACES VALUES (1, ADDRESS_T('Storgata 2', 'Oslo', '0155'))",
          "INSERT INTO PLACES VALUES (2, NULL)"})
        ASSERT_EQ(c.run(sql), OCI_SUCCESS) << sql << ": " << c.error();
    // For row 2, CITY_OF gets a NULL object and reads a NULL attribute, so the answer is NULL and
    // no error. The CASE has no ELSE and keeps MOVED from being called for that row, where it
    // would raise ORA-06530 and spoil the query.
    EXPECT_EQ(rowsOf(c,
                     "SELECT ID, CITY_OF(ADDR), CASE ID WHEN 1 THEN CITY_OF(MOVED(ADDR, 'Hamar')) END FROM "
                     "PLACES ORDER BY ID"),
              (std::vector<std::string>{"1|Oslo|Hamar", "2|<null>|<null>"}));
    // A NULL object's attribute assigned in the function.
    EXPECT_EQ(
        rowsOf(c, "SELECT MOVED(ADDR, 'Hamar') FROM PLACES WHERE ID = 2"),
        (std::vector<std::string>{
            "<error> ORA-06530: Reference to uninitialized composite\nORA-06512: at \"SCOTT.MOVED\", line 4"}));
}
