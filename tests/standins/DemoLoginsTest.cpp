// The demo as scripts/run.sh sets it up: standins/start-demo.sh starts the server with the demo login
// and an administrator login, and the set-up tool saves a connection for each. The administrator may
// create what the server-level designers create; the demo login may not.
#include "StandinClientSession.h"

#include "support/TestHome.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using korvane::test::Client;
using korvane::test::StandinServerProcess;
using korvane::test::TestHomePath;

// The standard output of a shell command, and its exit status.
std::pair<std::string, int> run(const std::string &command)
{
    std::string out;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {out, -1};
    std::array<char, 512> chunk{};
    while (fgets(chunk.data(), chunk.size(), pipe))
        out += chunk.data();
    return {out, pclose(pipe)};
}

class DemoLogins : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            // Bounded: the server ends on SIGTERM; SIGKILL after 100 naps.
            for (int nap = 0; nap < 100 && ::kill(pid, 0) == 0; ++nap)
                usleep(50000);
            ::kill(pid, SIGKILL);
        }
    }
    sb4 code(Client &client, const std::string &sql)
    {
        sb4 number = 0;
        if (client.run(sql) != OCI_SUCCESS)
            client.error(&number);
        return number;
    }
    pid_t pid = 0;
};

} // namespace

TEST_F(DemoLogins, TheAdministratorLoginCreatesUsersTablespacesAndDirectoriesAndBothAreSaved)
{
    const std::string data = TestHomePath() + "/demo-data";
    const int port = StandinServerProcess::unusedPort();
    const auto [env, status] =
        run("KORVANE_DEMO_DATA='" + data + "' KORVANE_DEMO_PORT=" + std::to_string(port) +
            " bash " KORVANE_START_DEMO " " KORVANE_BUILD_DIR);
    ASSERT_EQ(status, 0) << env;
    const size_t at = env.find("KORVANE_DEMO_PID='");
    ASSERT_NE(at, std::string::npos) << env;
    pid = static_cast<pid_t>(std::stol(env.substr(at + 18)));

    const std::string where =
        "(DESCRIPTION=(ADDRESS=(PROTOCOL=tcp)(HOST=127.0.0.1)(PORT=" + std::to_string(port) +
        "))(CONNECT_DATA=(SERVICE_NAME=ORCL)))";
    Client demo, admin;
    ASSERT_EQ(demo.connect(where, "demo", "demo"), OCI_SUCCESS) << demo.error();
    ASSERT_EQ(admin.connect(where, "demoadmin", "demoadmin"), OCI_SUCCESS) << admin.error();
    const char *const statements[] = {
        "CREATE USER NEWCOMER IDENTIFIED BY newcomer",
        "CREATE ROLE NEWROLE",
        "CREATE TABLESPACE NEWTS DATAFILE '/u01/newts.dbf' SIZE 1M",
        "CREATE OR REPLACE DIRECTORY NEWDIR AS '/tmp/newdir'",
        "CREATE PUBLIC SYNONYM NEWSYN FOR DEMO.EMP",
    };
    for (const char *sql : statements) {
        EXPECT_EQ(code(demo, sql), 1031) << "demo: " << sql;
        EXPECT_EQ(code(admin, sql), 0) << "demoadmin: " << sql << ": " << admin.error();
    }
    EXPECT_EQ(
        admin.scalar(
            "SELECT GRANTED_ROLE FROM DBA_ROLE_PRIVS WHERE GRANTEE = 'DEMOADMIN' AND GRANTED_ROLE = 'DBA'"),
        "DBA");

    // The set-up tool saves both connections once, the second on the same net service name.
    const std::string tool = "HOME='" + TestHomePath() + "' XDG_CONFIG_HOME='" + TestHomePath() +
                             "/config' XDG_DATA_HOME='" + TestHomePath() +
                             "/data' " KORVANE_ADD_DEMO_CONNECTION " demo demoadmin";
    const auto [first, firstStatus] = run(tool);
    EXPECT_EQ(firstStatus, 0);
    EXPECT_NE(first.find("Saved the connection KORVANE_DEMO (user demo;"), std::string::npos) << first;
    EXPECT_NE(first.find("Saved the connection KORVANE_DEMO_ADMIN (user demoadmin;"), std::string::npos)
        << first;
    const auto [again, againStatus] = run(tool);
    EXPECT_EQ(againStatus, 0);
    EXPECT_NE(again.find("The connection KORVANE_DEMO_ADMIN is already saved."), std::string::npos) << again;
}

// The demo reports a current release unless KORVANE_DEMO_RELEASE names another.
TEST_F(DemoLogins, TheDemoReportsACurrentReleaseOrTheOneAsked)
{
    const struct
    {
        const char *release;  // empty: not set
        const char *reported; // in the banner; null: the script refuses the release
    } cases[] = {
        {"", "Release 19.0.0.0.0"},
        {"11.2", "Release 11.2.0.4.0"},
        {"23", "Release 23.0.0.0.0"},
        {"9.2", nullptr},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.release);
        const std::string data = TestHomePath() + "/demo-release-" + k.release;
        const int port = StandinServerProcess::unusedPort();
        const auto [env, status] =
            run("KORVANE_DEMO_DATA='" + data + "' KORVANE_DEMO_PORT=" + std::to_string(port) +
                (*k.release ? std::string(" KORVANE_DEMO_RELEASE=") + k.release : "") +
                " bash " KORVANE_START_DEMO " " KORVANE_BUILD_DIR " 2>/dev/null");
        if (!k.reported) {
            EXPECT_NE(status, 0) << env;
            continue;
        }
        ASSERT_EQ(status, 0) << env;
        const size_t at = env.find("KORVANE_DEMO_PID='");
        ASSERT_NE(at, std::string::npos) << env;
        pid = static_cast<pid_t>(std::stol(env.substr(at + 18)));
        {
            Client demo;
            ASSERT_EQ(demo.connect("(DESCRIPTION=(ADDRESS=(PROTOCOL=tcp)(HOST=127.0.0.1)(PORT=" +
                                       std::to_string(port) + "))(CONNECT_DATA=(SERVICE_NAME=ORCL)))",
                                   "demo", "demo"),
                      OCI_SUCCESS)
                << demo.error();
            OraText banner[513];
            ASSERT_EQ(OCIServerVersion(demo.svc, demo.err, banner, sizeof banner, OCI_HTYPE_SVCCTX),
                      OCI_SUCCESS);
            EXPECT_NE(std::string(reinterpret_cast<char *>(banner)).find(k.reported), std::string::npos)
                << banner;
        }
        TearDown();
        pid = 0;
    }
}
