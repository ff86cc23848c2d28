// The stand-in's object and column privileges as the privilege editor sends them: GRANT and
// REVOKE on tables, columns, views, sequences, procedures, directories and Java sources, the
// refusals of the server, the cascade of a REVOKE, and the privilege views the editor reads.
#include "StandinClientSession.h"

#include <map>

namespace {

using korvane::test::Client;
using korvane::test::StandinServerProcess;

// Each test gets its own server with four open sessions. sales owns the objects the grants are
// mostly about, admin is the DBA and makes the directory and the role, and scott and clerk receive
// privileges and pass them on.
class StandinObjectGrants : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string data = std::string(std::getenv("KORVANE_SOURCE_DIR")) + "/tests/model/data/";
        // The home directory carries the test's name, so that tests do not share one. Users are
        // given as name:password, with :dba added for the administrator.
        server = std::make_unique<StandinServerProcess>(
            korvane::test::TestHomePath() + "/standin-grants-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name(),
            std::vector<std::string>{"--user", "admin:pw:dba", "--user", "scott:tiger", "--user", "sales:pw",
                                     "--user", "clerk:pw", "--dictionary", data + "java-objects.sql"});
        ASSERT_TRUE(server->start());
        for (const char *user : {"admin", "scott", "sales", "clerk"}) {
            auto client = std::make_unique<Client>();
            // The name is wrapped in a std::string so that the comparison is of characters; two
            // char pointers would be compared by address.
            ASSERT_EQ(
                client->connect(server->descriptor(), user, user == std::string("scott") ? "tiger" : "pw"),
                OCI_SUCCESS)
                << client->error();
            // Moved into the map only after the check above, whose message still needs the local
            // pointer.
            clients[user] = std::move(client);
        }
        // V comes after ORDERS because it selects from it. The quoted "lower" keeps its lower
        // case, so a later grant has to find a name that was not folded.
        for (const char *sql :
             {"CREATE TABLE ORDERS (ID NUMBER, AMOUNT NUMBER, NOTE VARCHAR2(20))",
              "CREATE VIEW V AS SELECT ID FROM ORDERS", "CREATE SEQUENCE Q",
              "CREATE PROCEDURE P AS BEGIN NULL; END;", "CREATE TABLE \"lower\" (X NUMBER)"})
            ASSERT_EQ(code("sales", sql), 0) << sql << ": " << clients["sales"]->error();
        for (const char *sql : {"CREATE DIRECTORY D AS '/tmp/d'", "CREATE ROLE R"})
            ASSERT_EQ(code("admin", sql), 0) << sql << ": " << clients["admin"]->error();
    }
    // The ORA number a statement answers, 0 when it passes.
    sb4 code(const char *user, const std::string &sql)
    {
        // Stays 0 when the statement passes; only a failed one has its number filled in by
        // error().
        sb4 number = 0;
        if (clients[user]->run(sql) != OCI_SUCCESS)
            clients[user]->error(&number);
        return number;
    }
    // Asked as admin, because the SYS.DBA_ views are hidden from users without dictionary rights.
    std::vector<std::string> rows(const std::string &sql) { return clients["admin"]->column(sql); }
    // Gives one line for each grant, such as "SALES.ORDERS SELECT YES by SALES", where YES is the
    // grant option. The grantee is compared as text, so it has to be passed in upper case.
    std::vector<std::string> tabPrivs(const char *grantee)
    {
        return rows(
            std::string("SELECT OWNER || '.' || TABLE_NAME || ' ' || PRIVILEGE || ' ' || GRANTABLE || ' by ' "
                        "|| GRANTOR FROM SYS.DBA_TAB_PRIVS WHERE GRANTEE = '") +
            grantee + "' ORDER BY OWNER, TABLE_NAME, PRIVILEGE");
    }
    // Column grants read like "ORDERS.AMOUNT UPDATE YES"; they are kept apart from the table
    // grants, and neither owner nor grantor is shown.
    std::vector<std::string> colPrivs(const char *grantee)
    {
        return rows(
            std::string(
                "SELECT TABLE_NAME || '.' || COLUMN_NAME || ' ' || PRIVILEGE || ' ' || GRANTABLE FROM "
                "SYS.DBA_COL_PRIVS WHERE GRANTEE = '") +
            grantee + "' ORDER BY TABLE_NAME, COLUMN_NAME, PRIVILEGE");
    }
    // One statement, the session that sends it and the ORA number it must answer, 0 for success.
    struct GrantStep
    {
        const char *user;
        const char *sql;
        sb4 code;
    };
    // Steps run in the order listed and build on each other. A wrong answer is reported without
    // stopping the rest, so one early failure can bring on later ones; read the first.
    void runSteps(std::initializer_list<GrantStep> steps)
    {
        for (const GrantStep &s : steps)
            EXPECT_EQ(code(s.user, s.sql), s.code) << s.user << ": " << s.sql;
    }
    // Declared before clients, so it is destroyed after them: the sessions go while the server
    // object still exists.
    std::unique_ptr<StandinServerProcess> server;
    // Keyed by the lower-case login names of SetUp. Looking up any other name would add an empty
    // pointer, so a step may name only those four users.
    std::map<std::string, std::unique_ptr<Client>> clients;
};

} // namespace

TEST_F(StandinObjectGrants, GrantsAndRefusals)
{
    // The refusals stand among the grants that pass, so the views read afterwards also show that a
    // refused statement left nothing behind. 990 is a privilege that does not fit: EXECUTE on a
    // table, or SELECT with a column list. 1749 is a grant to oneself, 1750 an UPDATE revoked by
    // column instead of from the whole table, and 1927 a revoke of something the session did not
    // grant. scott can pass SELECT on because he holds the grant option; clerk gets 1031.
    runSteps({
        {"sales", "GRANT Select, update (AMOUNT, NOTE) ON ORDERS TO scott WITH GRANT OPTION", 0},
        {"sales", "GRANT SELECT ON ORDERS TO NOBODY", 1917},
        {"sales", "GRANT EXECUTE ON ORDERS TO scott", 990},
        {"sales", "GRANT SELECT ON MISSING TO scott", 942},
        {"sales", "GRANT SELECT ON ORDERS TO sales", 1749},
        {"sales", "GRANT SELECT (AMOUNT) ON ORDERS TO clerk", 990},
        {"sales", "GRANT UPDATE (MISSING) ON ORDERS TO clerk", 904},
        {"sales", "GRANT SELECT, ALTER ON Q TO R", 0},
        {"sales", "GRANT EXECUTE ON P TO R, PUBLIC", 0},
        {"sales", "GRANT SELECT ON \"lower\" TO clerk", 0},
        {"clerk", "GRANT SELECT ON SALES.ORDERS TO R", 1031},
        {"scott", "GRANT SELECT ON SALES.ORDERS TO clerk", 0},
        {"admin", "GRANT READ ON DIRECTORY D TO scott", 0},
        {"admin", "GRANT EXECUTE ON JAVA SOURCE SCOTT.\"/7f3c2a1b_Greeter\" TO clerk", 0},
        {"admin", "GRANT EXECUTE ON JAVA RESOURCE SCOTT.\"/7f3c2a1b_Greeter\" TO clerk", 942},
        {"sales", "REVOKE UPDATE (NOTE) ON ORDERS FROM scott", 1750},
        {"clerk", "REVOKE SELECT ON SALES.ORDERS FROM scott", 1927},
        {"sales", "REVOKE INSERT ON ORDERS FROM scott", 1927},
    });
    // UPDATE is missing because it was granted on columns. The directory counts as owned and
    // granted by SYS although admin made it.
    EXPECT_EQ(tabPrivs("SCOTT"),
              (std::vector<std::string>{"SALES.ORDERS SELECT YES by SALES", "SYS.D READ NO by SYS"}));
    // Both columns are still there, since the revoke of NOTE alone was refused.
    EXPECT_EQ(colPrivs("SCOTT"),
              (std::vector<std::string>{"ORDERS.AMOUNT UPDATE YES", "ORDERS.NOTE UPDATE YES"}));
    // scott is the grantor twice, for different reasons: he passed on SELECT himself, while the
    // Java source is his and admin's grant on it is entered under the owner.
    EXPECT_EQ(tabPrivs("CLERK"),
              (std::vector<std::string>{"SALES.ORDERS SELECT NO by SCOTT", "SALES.lower SELECT NO by SALES",
                                        "SCOTT./7f3c2a1b_Greeter EXECUTE NO by SCOTT"}));
    // A list of privileges becomes one row for each. The EXECUTE given to PUBLIC in the same
    // statement belongs to another grantee and does not show here.
    EXPECT_EQ(tabPrivs("R"),
              (std::vector<std::string>{"SALES.P EXECUTE NO by SALES", "SALES.Q ALTER NO by SALES",
                                        "SALES.Q SELECT NO by SALES"}));
    // What the privilege editor reads: the grants with their object's kind.
    EXPECT_EQ(
        rows(
            "SELECT PRIV.OWNER || '.' || PRIV.TABLE_NAME || ' ' || OBJ.OBJECT_TYPE || ' ' || PRIV.PRIVILEGE "
            "FROM SYS.DBA_TAB_PRIVS PRIV INNER JOIN SYS.DBA_OBJECTS OBJ ON PRIV.TABLE_NAME = OBJ.OBJECT_NAME "
            "AND PRIV.OWNER = OBJ.OWNER WHERE PRIV.GRANTEE = 'SCOTT' ORDER BY 1"),
        (std::vector<std::string>{"SALES.ORDERS TABLE SELECT", "SYS.D DIRECTORY READ"}));
}

// ON COMMIT REFRESH and QUERY REWRITE are a table's (and a materialized view's), never a view's; the
// privilege list may begin with the word ON, and ON COMMIT REFRESH alone is the system privilege.
TEST_F(StandinObjectGrants, RefreshAndRewriteAreATablesNotAViews)
{
    // A list with one unfit privilege fails as a whole: the third grant on V must not leave its
    // SELECT behind. The last step has no object, which is what makes it the system privilege.
    runSteps({
        {"sales", "GRANT ON COMMIT REFRESH ON ORDERS TO scott", 0},
        {"sales", "GRANT SELECT, QUERY REWRITE, ON COMMIT REFRESH ON ORDERS TO clerk", 0},
        {"sales", "GRANT ON COMMIT REFRESH ON V TO scott", 990},
        {"sales", "GRANT QUERY REWRITE ON V TO scott", 990},
        {"sales", "GRANT SELECT, ON COMMIT REFRESH ON V TO scott", 990},
        {"sales", "REVOKE ON COMMIT REFRESH ON ORDERS FROM scott", 0},
        {"admin", "GRANT ON COMMIT REFRESH TO scott", 0},
    });
    // The table's privilege was revoked before the system one was granted, so this row can only
    // come from the system grant.
    EXPECT_EQ(
        rows("SELECT PRIVILEGE FROM SYS.DBA_SYS_PRIVS WHERE GRANTEE = 'SCOTT' AND PRIVILEGE LIKE 'ON%'"),
        std::vector<std::string>{"ON COMMIT REFRESH"});
    // Empty because the one grant that passed was revoked and the three on V were refused; the
    // system privilege is not listed in this view.
    EXPECT_EQ(tabPrivs("SCOTT"), std::vector<std::string>{});
    EXPECT_EQ(tabPrivs("CLERK"), (std::vector<std::string>{"SALES.ORDERS ON COMMIT REFRESH NO by SALES",
                                                           "SALES.ORDERS QUERY REWRITE NO by SALES",
                                                           "SALES.ORDERS SELECT NO by SALES"}));
}

TEST_F(StandinObjectGrants, RevokeTakesWhatWasPassedOnAndTheColumnGrants)
{
    // SELECT travels from sales to scott, to clerk and to R, and is then revoked at the start of
    // that chain. UPDATE was granted on two columns and is revoked without naming any, which takes
    // both.
    runSteps({
        {"sales", "GRANT SELECT, UPDATE (AMOUNT, NOTE) ON ORDERS TO scott WITH GRANT OPTION", 0},
        {"sales", "GRANT INSERT (NOTE) ON ORDERS TO scott", 0},
        {"scott", "GRANT SELECT ON SALES.ORDERS TO clerk WITH GRANT OPTION", 0},
        {"clerk", "GRANT SELECT ON SALES.ORDERS TO R", 0},
        {"sales", "REVOKE SELECT ON ORDERS FROM scott", 0},
        {"sales", "REVOKE UPDATE ON ORDERS FROM scott", 0},
    });
    EXPECT_TRUE(tabPrivs("SCOTT").empty());
    EXPECT_TRUE(tabPrivs("CLERK").empty()) << "passed on with the option";
    EXPECT_TRUE(tabPrivs("R").empty()) << "and on again";
    // The INSERT on NOTE is a separate privilege, so neither revoke touches it.
    EXPECT_EQ(colPrivs("SCOTT"), (std::vector<std::string>{"ORDERS.NOTE INSERT NO"}));
}

// A session's own statements on another schema's table or view need the object privilege, its
// column grant, one held through PUBLIC or a role, or the ANY privilege: without any privilege on the
// object it is not there (ORA-00942), with another it is refused (ORA-01031), and nothing changes.
TEST_F(StandinObjectGrants, ChangesAndQueriesOfAnotherSchemaNeedTheirPrivilege)
{
    // The order carries the meaning. After the revoke of INSERT clerk still holds SELECT, so the
    // answer is 1031 and no longer 942. Changing the current schema alters how ORDERS is resolved,
    // not whose privileges count. scott gets 942 on ORDERS while he holds only V through R, but
    // once PUBLIC has DELETE the table exists for him, and copying from it answers 1031.
    runSteps({
        {"sales", "INSERT INTO ORDERS VALUES (1, 10, 'a')", 0},
        {"clerk", "SELECT COUNT(*) FROM SALES.ORDERS", 942},
        {"clerk", "INSERT INTO SALES.ORDERS VALUES (2, 20, 'b')", 942},
        {"sales", "GRANT SELECT, INSERT ON ORDERS TO clerk", 0},
        {"clerk", "INSERT INTO SALES.ORDERS VALUES (2, 20, 'b')", 0},
        {"clerk", "SELECT COUNT(*) FROM SALES.ORDERS", 0},
        {"clerk", "UPDATE SALES.ORDERS SET AMOUNT = 21 WHERE ID = 2", 1031},
        {"clerk", "DELETE FROM SALES.ORDERS WHERE ID = 2", 1031},
        {"sales", "REVOKE INSERT ON ORDERS FROM clerk", 0},
        {"clerk", "INSERT INTO SALES.ORDERS VALUES (3, 30, 'c')", 1031},
        {"clerk", "ALTER SESSION SET CURRENT_SCHEMA = SALES", 0},
        {"clerk", "INSERT INTO ORDERS VALUES (3, 30, 'c')", 1031},
        {"clerk", "ALTER SESSION SET CURRENT_SCHEMA = CLERK", 0},
        // A column grant covers its columns only.
        {"sales", "GRANT UPDATE (AMOUNT) ON ORDERS TO clerk", 0},
        {"clerk", "UPDATE SALES.ORDERS SET AMOUNT = 22 WHERE ID = 2", 0},
        {"clerk", "UPDATE SALES.ORDERS SET NOTE = 'x' WHERE ID = 2", 1031},
        // A view needs its own grant, not its table's; a role's and PUBLIC's count.
        {"scott", "SELECT COUNT(*) FROM SALES.V", 942},
        {"sales", "GRANT SELECT ON V TO R", 0},
        {"admin", "GRANT R TO scott", 0},
        {"scott", "SELECT COUNT(*) FROM SALES.V", 0},
        {"scott", "SELECT COUNT(*) FROM SALES.ORDERS", 942},
        {"scott", "DELETE FROM SALES.ORDERS WHERE ID = 1", 942},
        {"sales", "GRANT DELETE ON ORDERS TO PUBLIC", 0},
        {"scott", "DELETE FROM SALES.ORDERS WHERE ID = 1", 0},
        // Reading another table inside a change needs SELECT on it.
        {"scott", "CREATE TABLE COPY (ID NUMBER)", 0},
        {"scott", "INSERT INTO COPY SELECT ID FROM SALES.ORDERS", 1031},
        {"scott", "INSERT INTO COPY SELECT ID FROM SALES.V", 0},
        // The ANY privileges of the DBA, and the owner.
        {"admin", "INSERT INTO SALES.ORDERS VALUES (4, 40, 'd')", 0},
        {"admin", "UPDATE SALES.ORDERS SET NOTE = 'y' WHERE ID = 4", 0},
        {"admin", "DELETE FROM SALES.ORDERS WHERE ID = 4", 0},
        {"sales", "UPDATE ORDERS SET NOTE = 'z'", 0},
    });
    // Row 1 was deleted by scott, row 3 was refused and row 4 was inserted and deleted by admin.
    // Row 2 keeps clerk's 22, without the refused note 'x', and takes 'z' from the owner's last
    // update.
    EXPECT_EQ(clients["sales"]->column("SELECT ID || ' ' || AMOUNT || ' ' || NOTE FROM ORDERS ORDER BY ID"),
              (std::vector<std::string>{"2 22 z"}));
}

TEST_F(StandinObjectGrants, DropsTakeTheirGrants)
{
    // V is created again under its old name, so a grant that had outlived the drop would show up
    // on the new view.
    runSteps({
        {"sales", "GRANT SELECT ON V TO R", 0},
        {"sales", "GRANT SELECT ON V TO clerk", 0},
        {"sales", "GRANT SELECT ON ORDERS TO clerk", 0},
        {"sales", "DROP VIEW V", 0},
        {"admin", "DROP ROLE R", 0},
        {"sales", "CREATE VIEW V AS SELECT AMOUNT FROM ORDERS", 0},
    });
    // The grant on ORDERS stays: dropping a view takes the grants on the view, not those on the
    // table it reads.
    EXPECT_EQ(tabPrivs("CLERK"), (std::vector<std::string>{"SALES.ORDERS SELECT NO by SALES"}));
    EXPECT_TRUE(rows("SELECT GRANTEE FROM SYS.DBA_TAB_PRIVS WHERE GRANTEE = 'R'").empty());
}

TEST_F(StandinObjectGrants, SystemPrivilegesKeepTheirAdminOption)
{
    const std::string clerk =
        "SELECT PRIVILEGE || ' ' || ADMIN_OPTION FROM SYS.DBA_SYS_PRIVS WHERE GRANTEE = "
        "'CLERK' ORDER BY PRIVILEGE";
    // Granting again without the option does not take it away, which is why clerk can still pass
    // CREATE VIEW on. CREATE SEQUENCE, which clerk does not hold, answers 1031, and revoking what
    // R never had answers 1952.
    runSteps({
        {"admin", "GRANT CREATE VIEW TO clerk WITH ADMIN OPTION", 0},
        {"admin", "GRANT CREATE VIEW TO clerk", 0},
        {"clerk", "GRANT CREATE VIEW TO scott", 0},
        {"clerk", "GRANT CREATE SEQUENCE TO scott", 1031},
        {"admin", "REVOKE CREATE SEQUENCE FROM R", 1952},
    });
    // CREATE SESSION and CREATE TABLE are not granted by any step here; the user has them from the
    // start.
    EXPECT_EQ(rows(clerk),
              (std::vector<std::string>{"CREATE SESSION NO", "CREATE TABLE NO", "CREATE VIEW YES"}));
    // Only a revoke ends the admin option, so the new grant after it comes back with NO.
    runSteps({{"admin", "REVOKE CREATE VIEW FROM clerk", 0}, {"admin", "GRANT CREATE VIEW TO clerk", 0}});
    EXPECT_EQ(rows(clerk),
              (std::vector<std::string>{"CREATE SESSION NO", "CREATE TABLE NO", "CREATE VIEW NO"}));
}

TEST_F(StandinObjectGrants, PrivilegeViewsNeedTheDictionaryRights)
{
    // The views answer 942, as if they did not exist, rather than a refusal for lack of privilege.
    for (const char *view : {"DBA_TAB_PRIVS", "DBA_COL_PRIVS", "DBA_SYS_PRIVS"})
        EXPECT_EQ(code("clerk", std::string("SELECT * FROM SYS.") + view), 942) << view;
}

// The privilege manager's four loads, as the DBA reads them and as a user without the dictionary
// rights does: each user sees the grants it made or received, those on its objects, and those to
// PUBLIC and to its roles.
TEST_F(StandinObjectGrants, PrivilegeManagerLoadsSeeWhatTheSessionMay)
{
    // The grants cover each way a row can become visible: received directly, made by the session,
    // on an object it owns, through PUBLIC, and through the role R, which only clerk is given.
    runSteps({
        {"sales", "GRANT SELECT ON ORDERS TO scott WITH GRANT OPTION", 0},
        {"scott", "GRANT SELECT ON sales.ORDERS TO clerk", 0},
        {"sales", "GRANT UPDATE (NOTE) ON ORDERS TO R", 0},
        {"sales", "GRANT INSERT (AMOUNT) ON ORDERS TO scott", 0},
        {"sales", "GRANT SELECT ON V TO PUBLIC", 0},
        {"sales", "GRANT SELECT ON Q TO scott", 0},
        {"admin", "GRANT R TO clerk", 0},
        {"admin", "GRANT READ ON DIRECTORY D TO clerk", 0},
        {"admin", "GRANT WRITE ON DIRECTORY D TO scott WITH GRANT OPTION", 0},
        {"admin", "GRANT CREATE VIEW TO clerk WITH ADMIN OPTION", 0},
    });
    // The %1 is replaced by the name of the privilege view, so the DBA and the plain user run the
    // same join. Joining on the directory names keeps grants on tables out.
    const std::string directories = "SELECT PRIV.TABLE_NAME, PRIV.GRANTOR, PRIV.GRANTEE, PRIV.PRIVILEGE, "
                                    "PRIV.GRANTABLE FROM SYS.%1 PRIV, SYS.ALL_DIRECTORIES DIR WHERE "
                                    "PRIV.TABLE_NAME = DIR.DIRECTORY_NAME";
    auto directoryQuery = [&](const char *view) {
        // Works on a copy, because replace changes the string in place and the pattern is needed
        // for both views.
        std::string sql = directories;
        // Sorted by grantee and then privilege, so that the expected rows have one fixed order.
        return sql.replace(sql.find("%1"), 2, view) + " ORDER BY 3, 4";
    };
    struct Case
    {
        const char *user;
        std::string sql;
        std::vector<std::string> rows;
    };
    // The same grants seen from different sessions. scott sees the grant he made to clerk, but not
    // the column grant to R, a role he lacks; clerk sees that one as a member of R, yet not the
    // WRITE on the directory given to scott. sales sees both column grants as the owner of ORDERS.
    // The ALL_ views name the owner TABLE_SCHEMA where the DBA_ views say OWNER.
    const Case cases[] = {
        {"admin",
         "SELECT GRANTEE, PRIVILEGE, ADMIN_OPTION FROM SYS.DBA_SYS_PRIVS WHERE GRANTEE = 'CLERK' ORDER BY 2",
         {"CLERK|CREATE SESSION|NO", "CLERK|CREATE TABLE|NO", "CLERK|CREATE VIEW|YES"}},
        {"clerk",
         "SELECT USERNAME AS GRANTEE, PRIVILEGE, ADMIN_OPTION FROM SYS.USER_SYS_PRIVS ORDER BY 2",
         {"CLERK|CREATE SESSION|NO", "CLERK|CREATE TABLE|NO", "CLERK|CREATE VIEW|YES"}},
        {"scott",
         "SELECT USERNAME AS GRANTEE, PRIVILEGE, ADMIN_OPTION FROM SYS.USER_SYS_PRIVS ORDER BY 2",
         {"SCOTT|CREATE SESSION|NO", "SCOTT|CREATE TABLE|NO"}},
        {"admin", directoryQuery("DBA_TAB_PRIVS"), {"D|SYS|CLERK|READ|NO", "D|SYS|SCOTT|WRITE|YES"}},
        {"clerk", directoryQuery("ALL_TAB_PRIVS"), {"D|SYS|CLERK|READ|NO"}},
        {"admin",
         "SELECT TABLE_NAME, GRANTOR, GRANTEE, PRIVILEGE, GRANTABLE FROM SYS.DBA_TAB_PRIVS WHERE OWNER = 'SALES' "
         "ORDER BY 1, 3",
         {"ORDERS|SCOTT|CLERK|SELECT|NO", "ORDERS|SALES|SCOTT|SELECT|YES", "Q|SALES|SCOTT|SELECT|NO",
          "V|SALES|PUBLIC|SELECT|NO"}},
        {"clerk",
         "SELECT TABLE_NAME, GRANTOR, GRANTEE, PRIVILEGE, GRANTABLE FROM SYS.ALL_TAB_PRIVS WHERE TABLE_SCHEMA = "
         "'SALES' ORDER BY 1, 3",
         {"ORDERS|SCOTT|CLERK|SELECT|NO", "V|SALES|PUBLIC|SELECT|NO"}},
        {"scott",
         "SELECT TABLE_NAME, GRANTOR, GRANTEE, PRIVILEGE, GRANTABLE FROM SYS.ALL_TAB_PRIVS WHERE TABLE_SCHEMA = "
         "'SALES' ORDER BY 1, 3",
         {"ORDERS|SCOTT|CLERK|SELECT|NO", "ORDERS|SALES|SCOTT|SELECT|YES", "Q|SALES|SCOTT|SELECT|NO",
          "V|SALES|PUBLIC|SELECT|NO"}},
        {"admin",
         "SELECT TABLE_NAME, COLUMN_NAME, GRANTEE, GRANTOR, PRIVILEGE, GRANTABLE FROM SYS.DBA_COL_PRIVS WHERE "
         "OWNER = 'SALES' ORDER BY 3",
         {"ORDERS|NOTE|R|SALES|UPDATE|NO", "ORDERS|AMOUNT|SCOTT|SALES|INSERT|NO"}},
        {"clerk",
         "SELECT TABLE_NAME, COLUMN_NAME, GRANTEE, GRANTOR, PRIVILEGE, GRANTABLE FROM SYS.ALL_COL_PRIVS WHERE "
         "TABLE_SCHEMA = 'SALES' ORDER BY 3",
         {"ORDERS|NOTE|R|SALES|UPDATE|NO"}},
        {"sales",
         "SELECT TABLE_NAME, COLUMN_NAME, GRANTEE, GRANTOR, PRIVILEGE, GRANTABLE FROM SYS.ALL_COL_PRIVS WHERE "
         "TABLE_SCHEMA = 'SALES' ORDER BY 3",
         {"ORDERS|NOTE|R|SALES|UPDATE|NO", "ORDERS|AMOUNT|SCOTT|SALES|INSERT|NO"}},
    };
    // Each query runs in its own user's session, since what the ALL_ and USER_ views return
    // depends on who asks.
    for (const Case &c : cases)
        EXPECT_EQ(korvane::test::rowsOf(*clients[c.user], c.sql), c.rows) << c.user << ": " << c.sql;
}
