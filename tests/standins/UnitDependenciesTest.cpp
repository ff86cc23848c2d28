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
