// Golden statements of PL/SQL on another schema's tables: an anonymous block holds the session's
// privileges and is refused at compile without them (ORA-06550 with PL/SQL: ORA-00942 or ORA-01031);
// a stored unit runs with its owner's, so a caller with EXECUTE only changes the owner's table through
// it, and compiles INVALID when its owner holds the table's privilege through a role only; one of
// AUTHID CURRENT_USER runs with its caller's names.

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

struct PrivilegeStep
{
    const char *name;
    char who; // 'd' demo, 's' scott, 'a' the DBA
    const char *sql;
    sb4 code;             // 0: runs; 24344: made with compilation errors
    const char *fragment; // what the error's text holds
};

} // namespace

TEST(PlsqlPrivileges, BlocksHoldTheSessionsPrivilegesAndStoredUnitsTheirOwners)
{
    StandinServerProcess server(korvane::test::TestHomePath() + "/standin-plsql-privileges",
                                std::vector<std::string>{"--user", "demo:demo", "--user", "scott:tiger",
                                                         "--user", "admin:admin:dba"});
    ASSERT_TRUE(server.start());
    Client demo, scott, admin;
    ASSERT_EQ(demo.connect(server.descriptor(), "demo", "demo"), OCI_SUCCESS) << demo.error();
    ASSERT_EQ(scott.connect(server.descriptor(), "scott", "tiger"), OCI_SUCCESS) << scott.error();
    ASSERT_EQ(admin.connect(server.descriptor(), "admin", "admin"), OCI_SUCCESS) << admin.error();
    const PrivilegeStep steps[] = {
        {"the owner's table", 's', "CREATE TABLE emp (id NUMBER)", 0, ""},
        {"its row", 's', "INSERT INTO emp VALUES (1)", 0, ""},
        {"a block changing it without a grant", 'd', "BEGIN\n  INSERT INTO scott.emp VALUES (2);\nEND;", 6550,
         "PL/SQL: ORA-00942: table or view does not exist"},
        {"a block reading it", 'd',
         "DECLARE\n  n NUMBER;\nBEGIN\n  SELECT COUNT(*) INTO n FROM scott.emp;\nEND;", 6550,
         "PL/SQL: ORA-00942: table or view does not exist"},
        {"seen", 's', "GRANT SELECT ON emp TO demo", 0, ""},
        {"read", 'd', "DECLARE\n  n NUMBER;\nBEGIN\n  SELECT COUNT(*) INTO n FROM scott.emp;\nEND;", 0, ""},
        {"seen, not changed", 'd', "BEGIN\n  DELETE FROM scott.emp;\nEND;", 6550,
         "PL/SQL: ORA-01031: insufficient privileges"},
        {"another schema current", 'd', "ALTER SESSION SET CURRENT_SCHEMA = SCOTT", 0, ""},
        {"its name alone", 'd', "BEGIN\n  UPDATE emp SET id = 3;\nEND;", 6550,
         "PL/SQL: ORA-01031: insufficient privileges"},
        {"back home", 'd', "ALTER SESSION SET CURRENT_SCHEMA = DEMO", 0, ""},
        {"the owner's procedure", 's',
         "CREATE PROCEDURE add_emp (p NUMBER) AS\nBEGIN\n  INSERT INTO emp VALUES (p);\nEND;", 0, ""},
        {"run without the right", 'd', "BEGIN\n  scott.add_emp(4);\nEND;", 6550,
         "PLS-00201: identifier 'SCOTT.ADD_EMP' must be declared"},
        {"the right to run it", 's', "GRANT EXECUTE ON add_emp TO demo", 0, ""},
        {"run by a caller that may not insert", 'd', "BEGIN\n  scott.add_emp(5);\nEND;", 0, ""},
        {"a role that may read it", 'a', "CREATE ROLE emp_readers", 0, ""},
        {"granted the role", 's', "GRANT SELECT ON emp TO emp_readers", 0, ""},
        {"the role to the caller", 'a', "GRANT emp_readers TO demo", 0, ""},
        {"its own grant gone", 's', "REVOKE SELECT ON emp FROM demo", 0, ""},
        {"a block reads through the role", 'd',
         "DECLARE\n  n NUMBER;\nBEGIN\n  SELECT COUNT(*) INTO n FROM scott.emp;\nEND;", 0, ""},
        {"a procedure does not", 'd',
         "CREATE PROCEDURE count_emp (n OUT NUMBER) AS\nBEGIN\n  SELECT COUNT(*) INTO n FROM scott.emp;\nEND;",
         24344, ""},
        {"granted to it", 's', "GRANT SELECT ON emp TO demo", 0, ""},
        {"compiled again", 'd', "ALTER PROCEDURE count_emp COMPILE", 0, ""},
        {"the owner's log", 's', "CREATE TABLE emp_log (id NUMBER)", 0, ""},
        {"kept by the owner's trigger", 's',
         "CREATE TRIGGER emp_logged AFTER INSERT ON emp FOR EACH ROW\nBEGIN\n  INSERT INTO emp_log VALUES "
         "(:NEW.id);\nEND;",
         0, ""},
        {"the caller may insert", 's', "GRANT INSERT ON emp TO demo", 0, ""},
        {"and the trigger logs it in the owner's table", 'd', "INSERT INTO scott.emp VALUES (7)", 0, ""},
        {"a procedure with its caller's names", 's',
         "CREATE PROCEDURE log_it (p NUMBER) AUTHID CURRENT_USER AS\nBEGIN\n  INSERT INTO emp_log VALUES "
         "(p);\nEND;",
         0, ""},
        {"run by its owner", 's', "BEGIN\n  log_it(8);\nEND;", 0, ""},
        {"the right to run it", 's', "GRANT EXECUTE ON log_it TO demo", 0, ""},
        {"the caller's log", 'd', "CREATE TABLE emp_log (id NUMBER)", 0, ""},
        {"run by the caller", 'd', "BEGIN\n  scott.log_it(10);\nEND;", 0, ""},
    };
    for (const PrivilegeStep &step : steps) {
        SCOPED_TRACE(std::string(step.name) + ": " + step.sql);
        Client &c = step.who == 'd' ? demo : step.who == 's' ? scott : admin;
        const sword rc = c.run(step.sql);
        sb4 code = 0;
        const std::string text = rc == OCI_SUCCESS ? std::string() : c.error(&code);
        if (step.code == 0) {
            EXPECT_EQ(rc, OCI_SUCCESS) << text;
            continue;
        }
        EXPECT_EQ(rc, step.code == 24344 ? OCI_SUCCESS_WITH_INFO : OCI_ERROR) << text;
        EXPECT_EQ(code, step.code) << text;
        EXPECT_NE(text.find(step.fragment), std::string::npos) << text;
        if (step.code != 24344)
            continue;
        EXPECT_EQ(rowsOf(demo, "SELECT STATUS FROM USER_OBJECTS WHERE OBJECT_NAME = 'COUNT_EMP'"),
                  std::vector<std::string>{"INVALID"});
        EXPECT_EQ(rowsOf(demo,
                         "SELECT LINE || ':' || TEXT FROM USER_ERRORS WHERE NAME = 'COUNT_EMP' ORDER BY "
                         "SEQUENCE"),
                  (std::vector<std::string>{"3:PL/SQL: ORA-00942: table or view does not exist",
                                            "3:PL/SQL: SQL Statement ignored"}));
    }
    EXPECT_EQ(rowsOf(scott, "SELECT id FROM emp ORDER BY id"), (std::vector<std::string>{"1", "5", "7"}));
    EXPECT_EQ(rowsOf(scott, "SELECT id FROM emp_log ORDER BY id"), (std::vector<std::string>{"7", "8"}));
    EXPECT_EQ(rowsOf(demo, "SELECT id FROM emp_log"), std::vector<std::string>{"10"});
    EXPECT_EQ(rowsOf(demo, "SELECT STATUS FROM USER_OBJECTS WHERE OBJECT_NAME = 'COUNT_EMP'"),
              std::vector<std::string>{"VALID"});
}
