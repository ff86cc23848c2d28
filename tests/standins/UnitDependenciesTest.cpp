// What uses a table goes INVALID when the table is dropped or changed, and is compiled again when it is
// next used: a procedure, a trigger and a view. A trigger that still fails answers ORA-04098.

#include "standins/StandinClientSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korvane::test::Client;
using korvane::test::rowsOf;
using korvane::test::StandinClient;
using korvane::test::statementFailure;

namespace {

const char *const kStatuses =
    "SELECT OBJECT_NAME || ':' || STATUS FROM USER_OBJECTS WHERE OBJECT_NAME IN ('ADD_T', "
    "'T_OF_U', 'T_VIEW', 'OTHER') ORDER BY 1";

} // namespace

TEST_F(StandinClient, DroppedOrChangedTablesInvalidateWhatUsesThemUntilItCompilesAgain)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    for (const char *sql :
         {"CREATE TABLE T (ID NUMBER, NAME VARCHAR2(10))", "CREATE TABLE U (ID NUMBER)",
          "CREATE PROCEDURE ADD_T (N NUMBER) AS BEGIN INSERT INTO T (ID) VALUES (N); END;",
          "CREATE PROCEDURE OTHER AS BEGIN NULL; END;",
          "CREATE TRIGGER T_OF_U BEFORE INSERT ON U FOR EACH ROW BEGIN INSERT INTO T (ID) VALUES "
          "(:NEW.ID * 10); END;",
          "CREATE VIEW T_VIEW AS SELECT ID FROM T"})
        ASSERT_EQ(statementFailure(c, sql), 0) << sql << ": " << c.error();
    const struct
    {
        const char *sql;
        sb4 code;
        std::vector<std::string> statuses; // after it
    } steps[] = {
        {"SELECT COUNT(*) FROM T", 0, {"ADD_T:VALID", "OTHER:VALID", "T_OF_U:VALID", "T_VIEW:VALID"}},
        // A column or a constraint added changes nothing its dependents read.
        {"ALTER TABLE T ADD (X NUMBER)", 0, {"ADD_T:VALID", "OTHER:VALID", "T_OF_U:VALID", "T_VIEW:VALID"}},
        {"ALTER TABLE T ADD CONSTRAINT T_ID_C CHECK (ID > 0)",
         0,
         {"ADD_T:VALID", "OTHER:VALID", "T_OF_U:VALID", "T_VIEW:VALID"}},
        // A column dropped: what names the table goes INVALID, with no error of its own; the rest stays
        // VALID.
        {"ALTER TABLE T DROP COLUMN NAME",
         0,
         {"ADD_T:INVALID", "OTHER:VALID", "T_OF_U:INVALID", "T_VIEW:INVALID"}},
        // Used, each compiles again.
        {"BEGIN ADD_T(1); END;", 0, {"ADD_T:VALID", "OTHER:VALID", "T_OF_U:INVALID", "T_VIEW:INVALID"}},
        {"INSERT INTO U VALUES (2)", 0, {"ADD_T:VALID", "OTHER:VALID", "T_OF_U:VALID", "T_VIEW:INVALID"}},
        // Dropped: a trigger that cannot compile any more fails the statement that fires it.
        {"DROP TABLE T", 0, {"ADD_T:INVALID", "OTHER:VALID", "T_OF_U:INVALID", "T_VIEW:INVALID"}},
        {"INSERT INTO U VALUES (3)",
         4098,
         {"ADD_T:INVALID", "OTHER:VALID", "T_OF_U:INVALID", "T_VIEW:INVALID"}},
        {"CREATE TABLE T (ID NUMBER)",
         0,
         {"ADD_T:INVALID", "OTHER:VALID", "T_OF_U:INVALID", "T_VIEW:INVALID"}},
        {"INSERT INTO U VALUES (4)", 0, {"ADD_T:INVALID", "OTHER:VALID", "T_OF_U:VALID", "T_VIEW:INVALID"}},
    };
    for (const auto &k : steps) {
        EXPECT_EQ(statementFailure(c, k.sql), k.code) << k.sql << "\n" << c.error();
        EXPECT_EQ(rowsOf(c, kStatuses), k.statuses) << k.sql;
    }
    EXPECT_EQ(rowsOf(c, "SELECT ID FROM T"), (std::vector<std::string>{"40"}));
    // A dependent made INVALID lists no error until it is compiled and fails.
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM USER_ERRORS WHERE NAME = 'ADD_T'"), "0");
}

// A function or procedure created anew makes the units and triggers that call it INVALID; each compiles
// again against it when next used, and a trigger that no longer compiles answers ORA-04098 with its
// errors in USER_ERRORS.
TEST_F(StandinClient, ReplacedUnitsInvalidateTheirCallersUntilTheyCompileAgain)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    for (const char *sql :
         {"CREATE TABLE T (ID NUMBER)",
          "CREATE FUNCTION TWICE (N NUMBER) RETURN NUMBER AS BEGIN RETURN N * 2; END;",
          "CREATE PROCEDURE ADD_TWICE (N NUMBER) AS BEGIN INSERT INTO T VALUES (TWICE(N)); END;",
          "CREATE PROCEDURE OTHER AS BEGIN NULL; END;",
          "CREATE PROCEDURE KEEP_TWICE (N NUMBER) AS X NUMBER; BEGIN X := TWICE(N); END;",
          "CREATE TRIGGER T_TWICE BEFORE INSERT ON T FOR EACH ROW BEGIN :NEW.ID := TWICE(:NEW.ID); END;"})
        ASSERT_EQ(statementFailure(c, sql), 0) << sql << ": " << c.error();
    const char *const statuses = "SELECT OBJECT_NAME || ':' || STATUS FROM USER_OBJECTS WHERE OBJECT_NAME IN "
                                 "('TWICE', 'ADD_TWICE', 'KEEP_TWICE', 'OTHER', 'T_TWICE') ORDER BY 1";
    const struct
    {
        const char *sql;
        sb4 code;
        std::vector<std::string> statuses; // after it
    } steps[] = {
        {"BEGIN ADD_TWICE(1); END;",
         0,
         {"ADD_TWICE:VALID", "KEEP_TWICE:VALID", "OTHER:VALID", "TWICE:VALID", "T_TWICE:VALID"}},
        // Replaced: its callers go INVALID, what does not call it stays VALID.
        {"CREATE OR REPLACE FUNCTION TWICE (N NUMBER) RETURN NUMBER AS BEGIN RETURN N + N + 1; END;",
         0,
         {"ADD_TWICE:INVALID", "KEEP_TWICE:INVALID", "OTHER:VALID", "TWICE:VALID", "T_TWICE:INVALID"}},
        // Used, they compile again and run the new code; one not used stays INVALID.
        {"BEGIN ADD_TWICE(2); END;",
         0,
         {"ADD_TWICE:VALID", "KEEP_TWICE:INVALID", "OTHER:VALID", "TWICE:VALID", "T_TWICE:VALID"}},
        // Replaced by one that takes two arguments: the callers no longer compile.
        {"CREATE OR REPLACE FUNCTION TWICE (N NUMBER, M NUMBER) RETURN NUMBER AS BEGIN RETURN N * M; END;",
         0,
         {"ADD_TWICE:INVALID", "KEEP_TWICE:INVALID", "OTHER:VALID", "TWICE:VALID", "T_TWICE:INVALID"}},
        {"INSERT INTO T VALUES (3)",
         4098,
         {"ADD_TWICE:INVALID", "KEEP_TWICE:INVALID", "OTHER:VALID", "TWICE:VALID", "T_TWICE:INVALID"}},
        {"BEGIN KEEP_TWICE(4); END;",
         6550,
         {"ADD_TWICE:INVALID", "KEEP_TWICE:INVALID", "OTHER:VALID", "TWICE:VALID", "T_TWICE:INVALID"}},
    };
    for (const auto &k : steps) {
        EXPECT_EQ(statementFailure(c, k.sql), k.code) << k.sql << "\n" << c.error();
        EXPECT_EQ(rowsOf(c, statuses), k.statuses) << k.sql;
    }
    // The failed compilations are listed; the rows are those the old and the new code made.
    EXPECT_EQ(
        c.scalar(
            "SELECT COUNT(*) FROM USER_ERRORS WHERE NAME IN ('T_TWICE', 'KEEP_TWICE') AND TEXT LIKE 'PLS-00306%'"),
        "2");
    EXPECT_EQ(rowsOf(c, "SELECT ID FROM T ORDER BY ID"), (std::vector<std::string>{"4", "11"}));
}
