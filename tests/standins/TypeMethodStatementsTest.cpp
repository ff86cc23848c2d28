// Object types with methods on the stand-in server: what its dictionary lists of their methods,
// parameters and results through both method queries the type body designer sends, and the
// compilation errors of a body that does not match its type.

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

const char *const kShape = "CREATE OR REPLACE TYPE SHAPE_T AS OBJECT (\n"
                           "  SIDE NUMBER,\n"
                           "  NAME VARCHAR2(20),\n"
                           "  MAP MEMBER FUNCTION AREA RETURN NUMBER,\n"
                           "  STATIC PROCEDURE LOG_IT (MSG IN VARCHAR2),\n"
                           "  MEMBER PROCEDURE STRETCH (F IN NUMBER),\n"
                           "  MEMBER PROCEDURE STRETCH (FX IN NUMBER, FY IN NUMBER),\n"
                           "  FINAL CONSTRUCTOR FUNCTION SHAPE_T (SIDE IN NUMBER) RETURN SELF AS RESULT\n"
                           ") NOT FINAL";

// The current generation's method query, as the designer sends it for SCOTT.SHAPE_T.
const char *const kCurrentQuery =
    "SELECT M.METHOD_NAME, M.METHOD_NO, M.METHOD_TYPE, M.RESULTS, M.FINAL, M.INSTANTIABLE, A.ARGUMENT_NAME, "
    "A.DATA_LEVEL, A.DATA_TYPE, A.DEFAULT_VALUE, A.DEFAULT_LENGTH, A.IN_OUT, A.TYPE_OWNER, A.TYPE_NAME, "
    "A.TYPE_SUBNAME, A.TYPE_LINK, A.PLS_TYPE, A.OVERLOAD FROM ALL_TYPE_METHODS M,\tALL_ARGUMENTS A WHERE M.OWNER "
    "= A.OWNER(+) AND M.TYPE_NAME = A.PACKAGE_NAME(+) AND M.METHOD_NAME = A.OBJECT_NAME(+) AND A.DATA_LEVEL = 0 "
    "AND M.OWNER = 'SCOTT' AND M.TYPE_NAME = 'SHAPE_T' ORDER BY M.METHOD_NO, A.OVERLOAD, A.POSITION";
// Joins parameters and results by method number as well as by name, so each overload meets its own
// parameters only; the current query above joins by name alone. The (+) marks make the joins outer
// ones: a procedure has no result row, yet its parameters are listed, with nulls in the result
// columns.
const char *const kOldQuery =
    "SELECT M.METHOD_NAME, M.METHOD_NO, M.METHOD_TYPE, M.RESULTS, P.PARAM_NAME AS ARGUMENT_NAME, P.PARAM_MODE AS "
    "IN_OUT, P.PARAM_TYPE_OWNER AS TYPE_OWNER, P.PARAM_TYPE_NAME AS TYPE_NAME, R.RESULT_TYPE_OWNER, "
    "R.RESULT_TYPE_NAME FROM ALL_TYPE_METHODS M,\tALL_METHOD_PARAMS P, SYS.ALL_METHOD_RESULTS R WHERE M.OWNER = "
    "P.OWNER(+) AND M.TYPE_NAME = P.TYPE_NAME(+) AND M.METHOD_NAME = P.METHOD_NAME(+) AND M.METHOD_NO = "
    "P.METHOD_NO(+) AND M.OWNER = R.OWNER(+) AND M.TYPE_NAME = R.TYPE_NAME(+) AND M.METHOD_NAME = "
    "R.METHOD_NAME(+) AND M.METHOD_NO = R.METHOD_NO(+) AND M.OWNER = 'SCOTT' AND M.TYPE_NAME = 'SHAPE_T' ORDER "
    "BY M.METHOD_NO, P.PARAM_NO";

// A test has to call start() before anything else; until then there is no server and the session
// is not connected.
class TypeMethodStatements : public ::testing::Test
{
protected:
    void start(const std::vector<std::string> &extra = {})
    {
        std::vector<std::string> args = {"--user", "scott:tiger"};
        args.insert(args.end(), extra.begin(), extra.end());
        // The running test's name is part of the path, which keeps the servers of different tests
        // apart.
        server = std::make_unique<StandinServerProcess>(
            korvane::test::TestHomePath() + "/standin-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name(),
            args);
        ASSERT_TRUE(server->start());
        ASSERT_EQ(scott.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << scott.error();
        // Creates the declaration without a body. That is enough for the dictionary queries, which
        // read what the type declares.
        ASSERT_EQ(scott.run(kShape), OCI_SUCCESS) << scott.error();
    }
    // Stands before the client so that it is destroyed after it.
    std::unique_ptr<StandinServerProcess> server;
    Client scott;
};

TEST_F(TypeMethodStatements, TheCurrentQueryListsEveryMethodWithSelfFirstAndOverloadsNumbered)
{
    start();
    // Two attributes and five methods, with the STRETCH overloads counted one by one. All five are
    // local, as the type has no supertype to inherit from.
    EXPECT_EQ(
        rowsOf(scott, "SELECT ATTRIBUTES, METHODS, LOCAL_METHODS FROM ALL_TYPES WHERE TYPE_NAME = 'SHAPE_T'"),
        (std::vector<std::string>{"2|5|5"}));
    // PARAMETERS includes the SELF that the declaration does not write: AREA has 1, the STRETCH
    // overloads 2 and 3, and the constructor 2. LOG_IT is static, has no SELF and stays at its one
    // declared parameter. RESULTS is 1 for the functions, the constructor among them, and 0 for
    // procedures.
    EXPECT_EQ(rowsOf(scott,
                     "SELECT METHOD_NAME, METHOD_NO, METHOD_TYPE, PARAMETERS, RESULTS, FINAL, INSTANTIABLE "
                     "FROM ALL_TYPE_METHODS WHERE TYPE_NAME = 'SHAPE_T' ORDER BY METHOD_NO"),
              (std::vector<std::string>{"AREA|1|MAP|1|1|NO|YES", "LOG_IT|2|PUBLIC|1|0|NO|YES",
                                        "STRETCH|3|PUBLIC|2|0|NO|YES", "STRETCH|4|PUBLIC|3|0|NO|YES",
                                        "SHAPE_T|5|PUBLIC|2|1|YES|YES"}));
    // The join meets both STRETCH numbers with both overloads' arguments, as the server's does.
    std::vector<std::string> projected;
    for (const std::string &row : rowsOf(scott, kCurrentQuery)) {
        std::vector<std::string> cells;
        size_t from = 0;
        // Cuts the row at each bar. The loop stops at the last one, so the text after it is added
        // separately below; without that the overload column would be lost.
        for (size_t bar; (bar = row.find('|', from)) != std::string::npos; from = bar + 1)
            cells.push_back(row.substr(from, bar - from));
        cells.push_back(row.substr(from));
        // The query selects 18 columns and the code below reads up to index 17. A value with a bar
        // of its own would also show up here, as a cell too many.
        ASSERT_EQ(cells.size(), 18u) << row;
        // method, number, argument, data type, mode, type owner, type name, PL/SQL type, overload
        projected.push_back(cells[0] + " " + cells[1] + " " + cells[6] + " " + cells[8] + " " + cells[11] +
                            " " + cells[12] + " " + cells[13] + " " + cells[16] + " " + cells[17]);
    }
    // A function's result comes first, as an OUT argument without a name, then SELF, then the
    // declared parameters. SELF is IN for the map function and IN/OUT for the member procedures
    // and the constructor. STRETCH has 2 + 3 arguments, and each of its two method numbers meets
    // all five, which gives 10 of the 16 rows. The overload number is null for a name declared
    // once.
    EXPECT_EQ(projected, (std::vector<std::string>{
                             "AREA 1 <null> NUMBER OUT <null> <null> NUMBER <null>",
                             "AREA 1 SELF OBJECT IN SCOTT SHAPE_T <null> <null>",
                             "LOG_IT 2 MSG VARCHAR2 IN <null> <null> VARCHAR2 <null>",
                             "STRETCH 3 SELF OBJECT IN/OUT SCOTT SHAPE_T <null> 1",
                             "STRETCH 3 F NUMBER IN <null> <null> NUMBER 1",
                             "STRETCH 3 SELF OBJECT IN/OUT SCOTT SHAPE_T <null> 2",
                             "STRETCH 3 FX NUMBER IN <null> <null> NUMBER 2",
                             "STRETCH 3 FY NUMBER IN <null> <null> NUMBER 2",
                             "STRETCH 4 SELF OBJECT IN/OUT SCOTT SHAPE_T <null> 1",
                             "STRETCH 4 F NUMBER IN <null> <null> NUMBER 1",
                             "STRETCH 4 SELF OBJECT IN/OUT SCOTT SHAPE_T <null> 2",
                             "STRETCH 4 FX NUMBER IN <null> <null> NUMBER 2",
                             "STRETCH 4 FY NUMBER IN <null> <null> NUMBER 2",
                             "SHAPE_T 5 <null> OBJECT OUT SCOTT SHAPE_T <null> <null>",
                             "SHAPE_T 5 SELF OBJECT IN/OUT SCOTT SHAPE_T <null> <null>",
                             "SHAPE_T 5 SIDE NUMBER IN <null> <null> NUMBER <null>",
                         }));
    // An object type's constructor and attributes still build its objects in SQL.
    EXPECT_EQ(scott.scalar("SELECT COUNT(*) FROM (SELECT SHAPE_T(2, 'sq') S FROM DUAL)"), "1");
}

// The older dictionary views give parameters and results in tables of their own, and the method
// number keeps the overloads apart there.
TEST_F(TypeMethodStatements, TheOldQueryJoinsParametersAndResultsByMethodNumber)
{
    start({"--banner", "Oracle8i Enterprise Edition Release 8.1.7.0.0 - Production"});
    // STRETCH takes 2 + 3 rows here rather than 10, since the number is part of the join. A result
    // is repeated on each parameter row of its method, as for the constructor's SELF and SIDE. The
    // mode is written IN OUT, not IN/OUT as in the current query, and built-in types have a null
    // owner.
    EXPECT_EQ(rowsOf(scott, kOldQuery), (std::vector<std::string>{
                                            "AREA|1|MAP|1|SELF|IN|SCOTT|SHAPE_T|<null>|NUMBER",
                                            "LOG_IT|2|PUBLIC|0|MSG|IN|<null>|VARCHAR2|<null>|<null>",
                                            "STRETCH|3|PUBLIC|0|SELF|IN OUT|SCOTT|SHAPE_T|<null>|<null>",
                                            "STRETCH|3|PUBLIC|0|F|IN|<null>|NUMBER|<null>|<null>",
                                            "STRETCH|4|PUBLIC|0|SELF|IN OUT|SCOTT|SHAPE_T|<null>|<null>",
                                            "STRETCH|4|PUBLIC|0|FX|IN|<null>|NUMBER|<null>|<null>",
                                            "STRETCH|4|PUBLIC|0|FY|IN|<null>|NUMBER|<null>|<null>",
                                            "SHAPE_T|5|PUBLIC|1|SELF|IN OUT|SCOTT|SHAPE_T|SCOTT|SHAPE_T",
                                            "SHAPE_T|5|PUBLIC|1|SIDE|IN|<null>|NUMBER|SCOTT|SHAPE_T",
                                        }));
    // The method view has no FINAL before 9.0.
    EXPECT_EQ(rowsOf(scott, "SELECT FINAL FROM ALL_TYPE_METHODS").front().rfind("<error> ORA-00904", 0), 0u);
}

// Compares a body with the declaration in both directions: a declared method that the body lacks,
// and a body method that was never declared.
TEST_F(TypeMethodStatements, ABodyIsCheckedAgainstItsTypesMethods)
{
    start();
    // The constructor writes SELF out although the declaration leaves it implicit, and the two
    // must still match. Its parameter SIDE hides the attribute of that name, which is why the
    // attribute is set as SELF.SIDE.
    const std::string complete =
        "CREATE OR REPLACE TYPE BODY SHAPE_T AS\n"
        "  MAP MEMBER FUNCTION AREA RETURN NUMBER IS BEGIN RETURN SIDE * SIDE; END;\n"
        "  STATIC PROCEDURE LOG_IT (MSG IN VARCHAR2) IS BEGIN NULL; END;\n"
        "  MEMBER PROCEDURE STRETCH (F IN NUMBER) IS BEGIN SIDE := SIDE * F; END;\n"
        "  MEMBER PROCEDURE STRETCH (FX IN NUMBER, FY IN NUMBER) IS BEGIN SIDE := SIDE * FX; END;\n"
        "  FINAL CONSTRUCTOR FUNCTION SHAPE_T (SELF IN OUT SHAPE_T, SIDE IN NUMBER) RETURN SELF AS RESULT IS\n"
        "  BEGIN SELF.SIDE := SIDE; SELF.NAME := 'square'; RETURN; END;\n"
        "END;";
    const struct
    {
        const char *what;
        std::string sql;
        // OCI_SUCCESS_WITH_INFO is the answer to a body that was stored but has compilation
        // errors, so a faulty body is not a failed statement.
        sword rc;
        std::vector<std::string> errors; // LINE|POSITION|TEXT of ALL_ERRORS
    } cases[] = {
        {"every method defined", complete, OCI_SUCCESS, {}},
        {"one overload missing",
         "CREATE OR REPLACE TYPE BODY SHAPE_T AS\n"
         "  MAP MEMBER FUNCTION AREA RETURN NUMBER IS BEGIN RETURN 1; END;\n"
         "  STATIC PROCEDURE LOG_IT (MSG IN VARCHAR2) IS BEGIN NULL; END;\n"
         "  MEMBER PROCEDURE STRETCH (F IN NUMBER) IS BEGIN NULL; END;\n"
         "  CONSTRUCTOR FUNCTION SHAPE_T (SIDE IN NUMBER) RETURN SELF AS RESULT IS BEGIN RETURN; END;\n"
         "END;",
         OCI_SUCCESS_WITH_INFO,
         {"1|11|PLS-00538: subprogram or cursor 'STRETCH' is declared in an object type declaration and must be "
          "defined in the object type body"}},
        {"a method the type does not declare",
         complete.substr(0, complete.size() - 4) +
             "  MEMBER FUNCTION PERIMETER RETURN NUMBER IS BEGIN RETURN 0; "
             "END;\nEND;",
         OCI_SUCCESS_WITH_INFO,
         {"8|19|PLS-00539: subprogram 'PERIMETER' is declared in an object type body and must be defined in the "
          "object type declaration"}},
        {"a body without its type",
         "CREATE OR REPLACE TYPE BODY NO_SUCH_T AS END;",
         OCI_SUCCESS_WITH_INFO,
         {"1|11|PLS-00304: cannot compile body of 'NO_SUCH_T' without its type declaration"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(scott.run(c.sql), c.rc) << scott.error();
        // Only the last case has NO_SUCH_T in its text; the others all compile the body of
        // SHAPE_T.
        const std::string name = c.sql.find("NO_SUCH_T") != std::string::npos ? "NO_SUCH_T" : "SHAPE_T";
        // Each case replaces the body and expects its own errors alone, so those of the body
        // before must be gone. The filter on TYPE BODY leaves out errors of the declaration.
        EXPECT_EQ(rowsOf(scott, "SELECT LINE, POSITION, TEXT FROM ALL_ERRORS WHERE NAME = '" + name +
                                    "' AND TYPE = 'TYPE BODY' ORDER BY LINE, POSITION"),
                  c.errors);
        // The status has to agree with the error list. Even the body without a type is expected to
        // have an object row, marked INVALID.
        EXPECT_EQ(scott.scalar("SELECT STATUS FROM ALL_OBJECTS WHERE OBJECT_NAME = '" + name +
                               "' AND OBJECT_TYPE = 'TYPE BODY'"),
                  c.errors.empty() ? "VALID" : "INVALID");
    }
}

} // namespace
