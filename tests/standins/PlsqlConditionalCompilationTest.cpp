// Conditional compilation on the stand-in: the branch kept follows the release the server reports,
// $ERROR fails the compile with its text in USER_ERRORS, and the inquiry directives read the unit's
// name and line.

#include "standins/StandinClientSession.h"

using namespace korvane::test;

namespace {

// Compiles the same two units on the default server and on the StandinClient112 one, and compares
// the branch that runs, the status of the guarded procedure and its listed error. compiledOn()
// does the work for both tests, so a difference in the result comes from the server alone. A
// separate test checks that a trigger's body sees the trigger's name, both as a value and in a
// condition.
struct Compiled
{
    std::string which, status, error;
    bool operator==(const Compiled &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Compiled; a mismatch then prints the three texts.
std::ostream &operator<<(std::ostream &out, const Compiled &c)
{
    return out << c.which << " / " << c.status << " / " << c.error;
}

// Only OCI_ERROR counts as a failure, because NEEDS_12 is expected to be stored with errors on the
// old release. ADD_FAILURE is used since the ASSERT macros cannot return from a function that has
// a result.
Compiled compiledOn(Client &c)
{
    // The line breaks are part of the test: the 'current' RETURN stands on the fifth line, which
    // $$PLSQL_LINE reports. $$NOT_SET is defined nowhere and so reads as NULL, which makes the
    // $ELSIF hold.
    for (const char *sql : {
             "CREATE FUNCTION WHICH RETURN VARCHAR2 IS\nBEGIN\n"
             "  $IF DBMS_DB_VERSION.VER_LE_11_2 $THEN RETURN 'old ' || $$PLSQL_UNIT;\n"
             "  $ELSIF DBMS_DB_VERSION.VERSION >= 19 AND $$NOT_SET IS NULL $THEN\n"
             "    RETURN 'current ' || $$PLSQL_UNIT || ' ' || $$PLSQL_LINE;\n"
             "  $ELSE RETURN 'between';\n  $END\nEND;",
             "CREATE PROCEDURE NEEDS_12 IS\nBEGIN\n"
             "  $IF DBMS_DB_VERSION.VER_LE_11_2 $THEN $ERROR 'needs 12c or later' $END $END\n  NULL;\nEND;",
         })
        if (c.run(sql) == OCI_ERROR)
            ADD_FAILURE() << sql << ": " << c.error();
    return {
        c.scalar("SELECT WHICH() FROM DUAL"),
        c.scalar("SELECT STATUS FROM USER_OBJECTS WHERE OBJECT_NAME = 'NEEDS_12'"),
        c.scalar("SELECT LINE || ':' || POSITION || ' ' || TEXT FROM USER_ERRORS WHERE NAME = 'NEEDS_12'")};
}

} // namespace

TEST_F(StandinClient, ConditionalCompilationKeepsTheCurrentReleasesBranch)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    EXPECT_EQ(compiledOn(c), (Compiled{"current WHICH 5", "VALID", "<none>"}));
    // A condition that is not BOOLEAN is refused.
    EXPECT_EQ(c.run("CREATE PROCEDURE NOT_BOOLEAN IS\nBEGIN\n  $IF 1 $THEN NULL; $END\n  NULL;\nEND;"),
              OCI_SUCCESS_WITH_INFO);
    // Position 7 is the 1 after $IF, counting the two leading blanks.
    EXPECT_EQ(
        c.scalar("SELECT LINE || ':' || POSITION || ' ' || TEXT FROM USER_ERRORS WHERE NAME = 'NOT_BOOLEAN'"),
        "3:7 PLS-00174: a static boolean expression must be used");
}

TEST_F(StandinClient112, ConditionalCompilationKeepsTheOldReleasesBranch)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    // $ERROR begins at column 41 of the third line, and its text follows the PLS-00179 prefix.
    EXPECT_EQ(compiledOn(c),
              (Compiled{"old WHICH", "INVALID", "3:41 PLS-00179: $ERROR: needs 12c or later"}));
}

// A trigger's body reads its trigger's name, as a routine's reads the routine's.
TEST_F(StandinClient, ATriggerReadsItsOwnNameAsItsUnit)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    // Row 2 is stamped STAMPED_BI on insert; the update trigger then overwrites that, but only if
    // its $IF saw its own name while compiling.
    for (const char *sql : {
             "CREATE TABLE STAMPED (ID NUMBER, BY_UNIT VARCHAR2(30))",
             "CREATE TRIGGER STAMPED_BI BEFORE INSERT ON STAMPED FOR EACH ROW\nBEGIN\n"
             "  :NEW.BY_UNIT := $$PLSQL_UNIT;\nEND;",
             "CREATE TRIGGER STAMPED_BU BEFORE UPDATE ON STAMPED FOR EACH ROW\nBEGIN\n"
             "  $IF $$PLSQL_UNIT = 'STAMPED_BU' $THEN :NEW.BY_UNIT := 'update'; $END\nEND;",
             "INSERT INTO STAMPED (ID) VALUES (1)",
             "INSERT INTO STAMPED (ID) VALUES (2)",
             "UPDATE STAMPED SET ID = 3 WHERE ID = 2",
         })
        ASSERT_EQ(c.run(sql), OCI_SUCCESS) << sql << ": " << c.error();
    // Row 1 was never updated and keeps the insert trigger's name.
    EXPECT_EQ(rowsOf(c, "SELECT ID, BY_UNIT FROM STAMPED ORDER BY ID"),
              (std::vector<std::string>{"1|STAMPED_BI", "3|update"}));
}
