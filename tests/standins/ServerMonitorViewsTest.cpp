// The server monitor's statements on the stand-in: the sessions, parameters and statistics it reads
// and the two ALTER SYSTEM forms that end a session and change a parameter, with the errors the
// server gives for what it refuses.

#include "standins/StandinClientSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <regex>
#include <string>
#include <thread>
#include <vector>

using korvane::test::Client;
using korvane::test::rowsOf;

namespace {

const char *const kProcessList =
    "SELECT S.SID \"Id\", S.SERIAL# \"Serial\", S.USERNAME \"User\", S.MACHINE \"Host\", A.NAME \"Command\", "
    "S.LAST_CALL_ET \"Time\", S.STATUS \"State\", S.EVENT \"Info\" FROM V$SESSION S, AUDIT_ACTIONS A WHERE "
    "A.ACTION = S.COMMAND ORDER BY S.SID";
const char *const kParameters = "SELECT NAME, VALUE FROM V$SYSTEM_PARAMETER2 ORDER BY NAME";
const char *const kStatistics = "SELECT NAME \"db\", VALUE \"status\" FROM V$SYSSTAT ORDER BY NAME";

class ServerMonitorViews : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder carries the test's name, so tests do not share server data. The counts in the
        // statistics test rest on this: a new server has seen no logons but the two made below.
        server = std::make_unique<korvane::test::StandinServerProcess>(
            korvane::test::TestHomePath() + "/standin-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name(),
            std::vector<std::string>{"--user", "sys2:admin:dba", "--user", "scott:tiger"});
        ASSERT_TRUE(server->start());
        ASSERT_EQ(admin.connect(server->descriptor(), "sys2", "admin"), OCI_SUCCESS) << admin.error();
        ASSERT_EQ(scott.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << scott.error();
    }

    // The error number a statement answers (0 for success).
    static sb4 errorOf(Client &client, const std::string &sql)
    {
        if (client.run(sql) == OCI_SUCCESS)
            return 0;
        sb4 code = 0;
        client.error(&code);
        return code;
    }

    // "SID|SERIAL" of the session a client sees as its own.
    static std::string idOf(Client &client)
    {
        // The answer is the SID alone; tests that need the serial read it from V$SESSION. The
        // query is itself a statement of the asking session, so the process list shows SELECT as
        // that session's command afterwards.
        return client.scalar("SELECT SID FROM V$MYSTAT WHERE ROWNUM = 1");
    }

    // The process list rows whose Id is the given one.
    std::vector<std::string> processRows(const std::string &id)
    {
        std::vector<std::string> rows;
        for (const std::string &row : rowsOf(admin, kProcessList))
            if (row.rfind(id + "|", 0) == 0)
                rows.push_back(row);
        // An ended session gives an empty list. Callers that need the row use at(0), which throws
        // and so fails the test when it is missing.
        return rows;
    }

    std::string statistic(const std::string &name)
    {
        for (const std::string &row : rowsOf(admin, kStatistics))
            if (row.rfind(name + "|", 0) == 0)
                return row.substr(name.size() + 1);
        // This text is no number, so a missing statistic makes the callers' std::stol throw
        // instead of passing as 0.
        return "<none>";
    }

    // Declared before the clients, and so destroyed after them: their destructors end the sessions
    // while the server object still exists.
    std::unique_ptr<korvane::test::StandinServerProcess> server;
    Client admin, scott;
};

} // namespace

TEST_F(ServerMonitorViews, ViewsAndAlterSystemNeedTheRights)
{
    for (const char *view : {kProcessList, kParameters, kStatistics})
        EXPECT_EQ(rowsOf(scott, view),
                  std::vector<std::string>{"<error> ORA-00942: table or view does not exist"})
            << view;
    EXPECT_EQ(errorOf(scott, "ALTER SYSTEM SET open_cursors=500"), 1031);
    EXPECT_EQ(errorOf(scott, "ALTER SYSTEM KILL SESSION '" + idOf(admin) + ",1'"), 1031);
}

TEST_F(ServerMonitorViews, ProcessListShowsLiveSessionsAndABackgroundProcess)
{
    ASSERT_EQ(scott.run("CREATE TABLE T (A NUMBER)"), OCI_SUCCESS) << scott.error();
    ASSERT_EQ(scott.run("INSERT INTO T VALUES (1)"), OCI_SUCCESS) << scott.error();
    const std::vector<std::string> rows = rowsOf(admin, kProcessList);
    ASSERT_EQ(rows.size(), 3u) << (rows.empty() ? "" : rows[0]);
    // The background process first (lowest SID), with no user.
    EXPECT_EQ(rows[0], "1|1|<null>|korvane-standin|UNKNOWN|0|ACTIVE|rdbms ipc message");
    // The Time column counts whole seconds of the running call: a loaded machine may see one pass.
    const std::string adminRow = processRows(idOf(admin)).at(0);
    // The listing is admin's own running call, which is why its row is ACTIVE with the command
    // SELECT. The bars and dots are escaped because a regular expression would read them as
    // operators.
    EXPECT_TRUE(
        std::regex_search(adminRow, std::regex("\\|SYS2\\|127\\.0\\.0\\.1\\|SELECT\\|[0-9]+\\|ACTIVE\\|"
                                               "SQL\\*Net message to client$")))
        << adminRow;
    const std::string scottRow = processRows(idOf(scott)).at(0);
    EXPECT_NE(scottRow.find("|SCOTT|127.0.0.1|SELECT|"), std::string::npos)
        << scottRow << " (its last statement read V$MYSTAT)";
    EXPECT_NE(scottRow.find("|INACTIVE|SQL*Net message from client"), std::string::npos) << scottRow;
    // A 9.2-style list (no EVENT) runs as well; the serials are numbers.
    EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM V$SESSION S, AUDIT_ACTIONS A WHERE A.ACTION = S.COMMAND AND "
                           "S.SERIAL# > 0"),
              "3");
}

// The Command column names the session's last statement as the server's action table does; the query
// window's housekeeping after a run (the output buffer, the current schema) is no unknown command.
TEST_F(ServerMonitorViews, CommandNamesTheLastStatementsAction)
{
    ASSERT_EQ(scott.run("CREATE TABLE T (A NUMBER)"), OCI_SUCCESS) << scott.error();
    // Read once, ahead of the loop: asking inside it would make the V$MYSTAT query scott's last
    // statement and hide the command under test.
    const std::string scottId = idOf(scott);
    const struct
    {
        const char *statement;
        const char *command;
    } cases[] = {
        {"SELECT 1 FROM DUAL", "SELECT"},
        {"CALL DBMS_OUTPUT.DISABLE()", "CALL METHOD"},
        {"call dbms_output.enable()", "CALL METHOD"},
        {"ALTER SESSION SET CURRENT_SCHEMA = SCOTT", "ALTER SESSION"},
        {"CREATE VIEW V AS SELECT A FROM T", "CREATE VIEW"},
        {"DROP VIEW V", "DROP VIEW"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.statement);
        ASSERT_EQ(scott.run(c.statement), OCI_SUCCESS) << scott.error();
        const std::vector<std::string> rows = processRows(scottId);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_NE(rows[0].find(std::string("|SCOTT|127.0.0.1|") + c.command + "|"), std::string::npos)
            << rows[0];
    }
}

TEST_F(ServerMonitorViews, KillSessionEndsOnlyThatSessionAndRefusesTheRest)
{
    const std::string scottId = idOf(scott);
    const std::string serial = admin.scalar("SELECT SERIAL# FROM V$SESSION WHERE SID = " + scottId);
    const std::string adminId = idOf(admin);
    const std::string adminSerial = admin.scalar("SELECT SERIAL# FROM V$SESSION WHERE SID = " + adminId);
    struct Case
    {
        // Built at run time from the live ids. Adding 50 to the serial, say 7 to 57, names the
        // right SID with a wrong serial, which must answer 30 just as an unknown SID does, not
        // kill the session.
        std::string statement;
        sb4 error;
    } refused[] = {
        {"ALTER SYSTEM KILL SESSION '" + scottId + "," + std::to_string(std::stoi(serial) + 50) + "'", 30},
        {"ALTER SYSTEM KILL SESSION '99999,1'", 30},
        {"ALTER SYSTEM KILL SESSION '" + adminId + "," + adminSerial + "'", 27},
        {"ALTER SYSTEM KILL SESSION '1,1'", 29},
        {"ALTER SYSTEM KILL SESSION 'x,1'", 26},
        {"ALTER SYSTEM KILL SESSION '" + scottId + "'", 26},
        {"ALTER SYSTEM FLUSH EVERYTHING", 2065},
    };
    for (const Case &c : refused)
        EXPECT_EQ(errorOf(admin, c.statement), c.error) << c.statement;
    EXPECT_EQ(scott.scalar("SELECT 1 FROM DUAL"), "1") << "refused kills leave the session alone";

    EXPECT_EQ(errorOf(admin, "ALTER SYSTEM KILL SESSION '" + scottId + "," + serial + "' IMMEDIATE"), 0)
        << admin.error();
    EXPECT_TRUE(processRows(scottId).empty());
    EXPECT_EQ(processRows(adminId).size(), 1u);
    // The victim's next call, a ping too, meets the kill; every call after it finds no session.
    EXPECT_EQ(OCIPing(scott.svc, scott.err, OCI_DEFAULT), OCI_ERROR);
    sb4 code = 0;
    scott.error(&code);
    EXPECT_EQ(code, 28);
    // The kill is reported once, as 28 to the ping above; from then on the client is simply not
    // logged on, which is 1012.
    EXPECT_EQ(errorOf(scott, "SELECT 1 FROM DUAL"), 1012);
    EXPECT_EQ(OCIPing(scott.svc, scott.err, OCI_DEFAULT), OCI_ERROR);
    scott.error(&code);
    EXPECT_EQ(code, 1012);
    EXPECT_EQ(errorOf(admin, "ALTER SYSTEM KILL SESSION '" + scottId + "," + serial + "'"), 30) << "gone";
}

TEST_F(ServerMonitorViews, KillBreaksTheVictimsRunningCall)
{
    const std::string scottId = idOf(scott);
    const std::string serial = admin.scalar("SELECT SERIAL# FROM V$SESSION WHERE SID = " + scottId);
    // A sleep that ends by itself ends without an error: ORA-01013 comes only from the kill.
    auto sleeping =
        std::async(std::launch::async, [&] { return errorOf(scott, "BEGIN DBMS_LOCK.SLEEP(20); END;"); });
    // The process list shows the call running.
    for (int i = 0; i < 200 && processRows(scottId).at(0).find("|PL/SQL EXECUTE|") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop above gives up after 200 waits of 10 ms, about two seconds, so this check tells a
    // call that was seen running from one that never showed.
    EXPECT_NE(processRows(scottId).at(0).find("|PL/SQL EXECUTE|"), std::string::npos);
    EXPECT_NE(processRows(scottId).at(0).find("|ACTIVE|"), std::string::npos);
    EXPECT_EQ(errorOf(admin, "ALTER SYSTEM KILL SESSION '" + scottId + "," + serial + "'"), 0)
        << admin.error();
    // The sleep would return 0 after 20 seconds, so 1013 shows that it was cut short. Waiting here
    // also hands the scott client back to this thread before the next line uses it; that next call
    // then gets the kill's own number, 28.
    EXPECT_EQ(sleeping.get(), 1013);
    EXPECT_EQ(errorOf(scott, "SELECT 1 FROM DUAL"), 28);
}

TEST_F(ServerMonitorViews, SetParameterChecksNameAndValue)
{
    // The rows run in order on one server and build on each other: after 500 and 600 are set, both
    // refused values must still leave "open_cursors|600". A null row means there is no parameter
    // to look up.
    struct Case
    {
        const char *statement;
        sb4 error;
        const char *row; // the parameter's row afterwards
    } cases[] = {
        {"ALTER SYSTEM SET open_cursors=500", 0, "open_cursors|500"},
        {"alter system set OPEN_CURSORS = 600", 0, "open_cursors|600"},
        {"ALTER SYSTEM SET open_cursors=lots", 2097, "open_cursors|600"},
        {"ALTER SYSTEM SET open_cursors=70000", 2097, "open_cursors|600"},
        {"ALTER SYSTEM SET cursor_sharing='force'", 0, "cursor_sharing|FORCE"},
        {"ALTER SYSTEM SET cursor_sharing=sometimes", 2097, "cursor_sharing|FORCE"},
        {"ALTER SYSTEM SET no_such_parameter=1", 2065, nullptr},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(errorOf(admin, c.statement), c.error) << c.statement;
        if (!c.row)
            continue;
        const std::vector<std::string> rows = rowsOf(admin, kParameters);
        EXPECT_NE(std::find(rows.begin(), rows.end(), c.row), rows.end()) << c.statement;
    }
    admin.run("ALTER SYSTEM SET open_cursors=lots");
    EXPECT_EQ(admin.error(), "ORA-02097: parameter cannot be modified because specified value is invalid");
    // Names in order, each once.
    const std::vector<std::string> rows = rowsOf(admin, kParameters);
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    // A failed query would come back as a single "<error>" row, which counts as sorted; the size
    // check rules that out.
    EXPECT_GE(rows.size(), 5u);
}

TEST_F(ServerMonitorViews, StatisticsCountWhatTheSessionsDo)
{
    const long commits = std::stol(statistic("user commits"));
    const long executes = std::stol(statistic("execute count"));
    const long logons = std::stol(statistic("logons cumulative"));
    EXPECT_EQ(logons, 2);
    ASSERT_EQ(scott.run("CREATE TABLE T (A NUMBER)"), OCI_SUCCESS) << scott.error();
    ASSERT_EQ(scott.run("INSERT INTO T VALUES (1)"), OCI_SUCCESS) << scott.error(); // committed on success
    // One commit comes from CREATE TABLE and one from the INSERT, which run() executes with commit
    // on success. The monitor's own SELECTs in between must add none.
    EXPECT_EQ(std::stol(statistic("user commits")), commits + 2);
    EXPECT_EQ(errorOf(scott, "COMMIT"), 0);
    EXPECT_EQ(std::stol(statistic("user commits")), commits + 3);
    EXPECT_EQ(errorOf(scott, "ROLLBACK"), 0);
    EXPECT_EQ(statistic("user rollbacks"), "1");
    // Scott's CREATE, INSERT, COMMIT and ROLLBACK make four executions. The statistic queries are
    // executions too, so the count must lie above four more, and no exact figure is expected.
    EXPECT_GT(std::stol(statistic("execute count")), executes + 4);
    EXPECT_GT(std::stol(statistic("user calls")), 0);
    Client third;
    ASSERT_EQ(third.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS);
    EXPECT_EQ(std::stol(statistic("logons cumulative")), logons + 1);
}
