#include "OracleTestSupport.h"

#include "access/QueryLog.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "platform/GuiGuard.h"
#include "platform/Task.h"
#include "support/GuiThreadWatched.h"
#include "support/RunEventsUntil.h"

#include <QRegularExpression>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

QString firstValue(SQLConnection &c, const QString &sql)
{
    std::unique_ptr<SQLResult> r = c.queryString(sql);
    if (!r)
        return "<no result: " + c.getLastErrorMessage() + ">";
    QVariantList row = r->fetchRowAsArray().toList();
    r->fetchIsOver();
    return row.isEmpty() ? QString("<no row>") : row[0].toString();
}

std::unique_ptr<SQLConnection> oracleConnection(int port, const QString &login = "scott",
                                                const QString &password = "tiger")
{
    auto c = std::make_unique<SQLConnection>(3, "127.0.0.1", login, password, port);
    c->setServiceName("ORCL");
    return c;
}

} // namespace

TEST(SQLConnectionDefaults, OracleConnection)
{
    SQLConnection c(3);
    EXPECT_EQ(c.address()->host(), "localhost");
    EXPECT_EQ(c.address()->port(), "1521");
    EXPECT_EQ(c.encoding(), 4u);
    EXPECT_EQ(c.instanceType(), "SERVICE_NAME");
    EXPECT_EQ(c.serviceName(), "");
    EXPECT_TRUE(c.isCaseSensitive());
    EXPECT_FALSE(c.usesSocketFile());
    c.setUsesSocketFileAt("");
    EXPECT_TRUE(c.usesSocketFile());
    EXPECT_TRUE(c.selectDB("")); // nothing to switch: the server is not asked
    EXPECT_EQ(
        SQLConnection::listDBsStatement(3, 0),
        "SELECT USERNAME, CASE WHEN (USERNAME = USER) THEN 1 ELSE 0 END ISCURRENTUSER FROM SYS.ALL_USERS");
    EXPECT_EQ(MinimaxString(QString("abcdefghij"), 2, 3, "...", 4), "ab...hij");
    EXPECT_EQ(MinimaxString(QString("abc"), 2, 3, "...", 4), "abc");
    c.setUsesHTTPTunnel(true);
    c.setAutoCommit(false);
    EXPECT_TRUE(c.isAutoCommit());
}

using SQLConnectionOracle = OracleStandinTest;

TEST_F(SQLConnectionOracle, ConnectsByDescriptorAndByServiceName)
{
    auto c = oracleConnection(server->port());
    ASSERT_TRUE(c->connect()) << c->getLastErrorMessage().toStdString();
    EXPECT_EQ(c->version, 190000); // the stand-in reports a current release unless told otherwise
    EXPECT_EQ(c->lookupBackendPid().toString(), firstValue(*c, "SELECT USERENV('SID') FROM DUAL"));

    std::string admin = server->dataDir() + "/admin";
    std::filesystem::create_directories(admin);
    std::ofstream(admin + "/tnsnames.ora")
        << "DEMO = (DESCRIPTION=(ADDRESS=(PROTOCOL=tcp)(HOST=127.0.0.1)(PORT=" << server->port()
        << "))(CONNECT_DATA=(SERVICE_NAME=ORCL)))\n";
    setenv("TNS_ADMIN", admin.c_str(), 1);
    auto named = oracleConnection(1);
    named->setMode(1);
    named->setServiceName("DEMO");
    EXPECT_TRUE(named->connect()) << named->getLastErrorMessage().toStdString();
    unsetenv("TNS_ADMIN");
    EXPECT_EQ(firstValue(*named, "select 1 from dual"), "1");
    std::unique_ptr<SQLResult> users = named->listDBs();
    ASSERT_TRUE(users);
    EXPECT_GE(users->numOfFields(), 2u);
}

// What the grid and the query window are handed for a FLOAT column: the digits stored.
TEST_F(SQLConnectionOracle, FloatColumnsArriveWithTheirStoredDigits)
{
    auto c = oracleConnection(server->port());
    ASSERT_TRUE(c->connect()) << c->getLastErrorMessage().toStdString();
    c->queryString("CREATE TABLE MEASURES (F FLOAT, D BINARY_DOUBLE)");
    c->queryString("INSERT INTO MEASURES VALUES (0.1, 0.1)");
    ASSERT_TRUE(c->getLastErrorMessage().isEmpty()) << c->getLastErrorMessage().toStdString();
    EXPECT_EQ(firstValue(*c, "SELECT F FROM MEASURES"), "0.1");
    EXPECT_EQ(firstValue(*c, "SELECT D FROM MEASURES"), "0.1");
}

TEST_F(SQLConnectionOracle, WrongPasswordAndBadDescriptor)
{
    auto c = oracleConnection(server->port(), "scott", "lion");
    EXPECT_FALSE(c->connect());
    EXPECT_EQ(c->getLastErrorMessage(), "ORA-01017: invalid username/password; logon denied");

    auto bad = oracleConnection(server->port());
    bad->setServiceName("ORCL)(SERVER=DEDICATED");
    EXPECT_FALSE(bad->connect());
    EXPECT_TRUE(bad->getLastErrorMessage().contains("may not contain"));
}

TEST_F(SQLConnectionOracle, DefaultSchemaAfterEveryReconnect)
{
    auto hr = oracleConnection(server->port(), "hr", "hr");
    ASSERT_TRUE(hr->connect());
    ASSERT_FALSE(hr->queryStringGrabsResult("CREATE TABLE JOBS (ID NUMBER)", nullptr));
    ASSERT_FALSE(hr->queryStringGrabsResult("INSERT INTO JOBS VALUES (7)", nullptr));
    ASSERT_FALSE(hr->queryStringGrabsResult("COMMIT", nullptr));
    // Another schema's table is read with its owner's grant, as on the server.
    ASSERT_FALSE(hr->queryStringGrabsResult("GRANT SELECT ON JOBS TO SCOTT", nullptr));

    std::string logPath = server->dataDir() + "/query.log";
    g_hQueryLogFile = fopen(logPath.c_str(), "w");
    g_logQuery = true;
    auto c = oracleConnection(server->port());
    c->setDefaultSchema("HR");
    ASSERT_TRUE(c->connect());
    EXPECT_EQ(firstValue(*c, "SELECT ID FROM JOBS"), "7");
    c->disconnect();
    ASSERT_TRUE(c->connect());
    EXPECT_EQ(firstValue(*c, "SELECT ID FROM JOBS"), "7");
    fclose(g_hQueryLogFile);
    g_hQueryLogFile = nullptr;
    g_logQuery = false;
    std::stringstream log;
    log << std::ifstream(logPath).rdbuf();
    const std::string text = log.str();
    size_t first = text.find("ALTER SESSION SET CURRENT_SCHEMA");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_NE(text.find("ALTER SESSION SET CURRENT_SCHEMA", first + 1), std::string::npos);
}

// The connection's own hooks write the query log: each statement, then an error entry for one that
// failed; a connection with logging off writes nothing, not even its errors.
TEST_F(SQLConnectionOracle, TheQueryLogHoldsStatementsAndTheirErrors)
{
    auto c = oracleConnection(server->port());
    c->address()->setConnectionName("Sales");
    ASSERT_TRUE(c->connect());
    const std::string logPath = server->dataDir() + "/hooks.log";
    g_hQueryLogFile = fopen(logPath.c_str(), "w");
    g_logQuery = true;
    firstValue(*c, "SELECT 1 FROM dual");
    firstValue(*c, "SELECT * FROM NOPE");
    c->doNotLogsQuery();
    firstValue(*c, "SELECT * FROM NOPE_EITHER");
    fclose(g_hQueryLogFile);
    g_hQueryLogFile = nullptr;
    g_logQuery = false;
    std::stringstream log;
    log << std::ifstream(logPath).rdbuf();
    const QString session = QString::number(c->lookupBackendPid().toULongLong()).rightJustified(6, u'0');
    const QString head =
        "\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\] \\[" + session + "\\] \\[Sales\\] \\[ORACLE\\]\\n";
    const QRegularExpression entries("^" + head + "SELECT 1 FROM dual\\n\\n" + head +
                                     "SELECT \\* FROM NOPE\\n\\n" + head +
                                     "Error: ORA-00942: table or view does not exist\\n\\n$");
    const QString text = QString::fromStdString(log.str());
    EXPECT_TRUE(entries.match(text).hasMatch()) << text.toStdString();
}

TEST_F(SQLConnectionOracle, ServerOutputLines)
{
    auto c = oracleConnection(server->port());
    ASSERT_TRUE(c->connect());
    c->enableDBMSOutput();
    ASSERT_FALSE(c->queryStringGrabsResult(
        "BEGIN DBMS_OUTPUT.PUT_LINE('a'); DBMS_OUTPUT.PUT_LINE(''); DBMS_OUTPUT.PUT_LINE('c'); END;",
        nullptr))
        << c->getLastErrorMessage().toStdString();
    EXPECT_EQ(c->getDBMSOutput(), "a\n \nc\n");
    EXPECT_EQ(c->getDBMSOutput(), "");
}

TEST_F(SQLConnectionOracle, DroppedServerThenReconnect)
{
    auto c = oracleConnection(server->port());
    ASSERT_TRUE(c->connect());
    const int port = server->port();
    server->kill();
    ASSERT_TRUE(server->start(port));
    // The liveness check finds the old link dead and reconnects before the statement runs.
    EXPECT_EQ(firstValue(*c, "select 1 from dual"), "1");
    EXPECT_TRUE(c->isConnected());

    server->kill();
    std::unique_ptr<SQLResult> none = c->queryString("select 1 from dual");
    EXPECT_FALSE(none);
    const QString message = c->getLastErrorMessage();
    EXPECT_EQ(message, "ORA-12541: TNS:no listener");
}

// A Stop sends its break from the window's thread while the job's own thread may be closing or
// opening the session: the break reaches a live session or none, never one being freed (which
// crashed inside the client library, or after it was unloaded).
TEST_F(SQLConnectionOracle, ABreakFromAnotherThreadDuringDisconnectsAndConnectsReachesOnlyALiveSession)
{
    auto c = oracleConnection(server->port());
    std::atomic<bool> done{false};
    std::atomic<int> connects{0};
    std::thread owner([&] {
        for (int cycle = 0; cycle < 60; ++cycle) {
            if (!c->connect())
                break;
            ++connects;
            if (std::unique_ptr<SQLResult> r = c->queryString("select 1 from dual"))
                r->fetchIsOver();
            c->disconnect();
        }
        done = true;
    });
    int breaks = 0;
    while (!done.load()) {
        c->stopQuery();
        ++breaks;
    }
    owner.join();
    EXPECT_EQ(connects.load(), 60) << c->getLastErrorMessage().toStdString();
    EXPECT_GT(breaks, 0);
    ASSERT_TRUE(c->connect()) << c->getLastErrorMessage().toStdString();
    EXPECT_EQ(firstValue(*c, "select 1 from dual"), "1");
}

namespace {

class SQLConnectionKilled : public OracleStandinTest
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = OracleStandinTest::serverArgs();
        args.insert(args.end(), {"--user", "admin:admin:dba"});
        return args;
    }
};

} // namespace

// A session the server killed answers its next call, a ping too, with ORA-00028. Whichever ping heard
// it (the one before a statement, or the keep-alive's), the connection's next statement is refused
// once with that answer, nothing of it running on the new session, and the statement after it runs.
TEST_F(SQLConnectionKilled, TheNextStatementHearsTheKillOnceWhicheverPingMetIt)
{
    GuiThreadWatched watched; // the keep-alive's ping and reconnect stay off the main thread
    auto admin = oracleConnection(server->port(), "admin", "admin");
    ASSERT_TRUE(admin->connect());
    ASSERT_FALSE(admin->queryStringGrabsResult("CREATE TABLE SCOTT.T (N NUMBER)", nullptr))
        << admin->getLastErrorMessage().toStdString();
    const struct
    {
        const char *name;
        int64_t keepAliveSeconds;
    } rows[] = {{"the ping before the statement", 0}, {"the keep-alive ping", 1}};
    int n = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ++n;
        auto c = oracleConnection(server->port());
        c->setTimeoutValue(row.keepAliveSeconds);
        ASSERT_TRUE(c->connect());
        const QString sid = c->lookupBackendPid().toString();
        const QString serial = firstValue(*admin, "SELECT SERIAL# FROM V$SESSION WHERE SID = " + sid);
        ASSERT_FALSE(admin->queryStringGrabsResult(
            QString("ALTER SYSTEM KILL SESSION '%1,%2'").arg(sid, serial), nullptr))
            << admin->getLastErrorMessage().toStdString();
        if (row.keepAliveSeconds > 0) {
            // The keep-alive reconnects on the connection's worker: its session is read once that is idle.
            EXPECT_TRUE(RunEventsUntil(
                [&] { return !c->serialWorker().isBusy() && c->lookupBackendPid().toString() != sid; },
                20000))
                << "the keep-alive ping met the kill and opened a new session";
        }

        const QString insert = QString("INSERT INTO SCOTT.T VALUES (%1)").arg(n);
        EXPECT_TRUE(c->queryStringGrabsResult(insert, nullptr));
        EXPECT_EQ(c->getLastErrorMessage(), "ORA-00028: your session has been killed");
        EXPECT_EQ(firstValue(*admin, QString("SELECT COUNT(*) FROM SCOTT.T WHERE N = %1").arg(n)), "0");
        EXPECT_FALSE(c->queryStringGrabsResult(insert, nullptr)) << c->getLastErrorMessage().toStdString();
        EXPECT_EQ(firstValue(*admin, QString("SELECT COUNT(*) FROM SCOTT.T WHERE N = %1").arg(n)), "1");
        EXPECT_NE(c->lookupBackendPid().toString(), sid);
    }
}

// The run-time guard sees a result's rows fetched and a file read (a BFILE's bytes) on the main thread
// while it serves an event (here a timer's), statements run before it outside any event; the same
// fetch on the connection's worker is no case.
TEST_F(SQLConnectionOracle, TheGuardSeesFetchesAndFileReadsTheMainThreadStartsInAnEvent)
{
    auto c = oracleConnection(server->port());
    ASSERT_TRUE(c->connect());
    const struct
    {
        const char *name;
        std::function<void(SQLResult &)> read;
    } rows[] = {
        {"rows as arrays", [](SQLResult &r) { r.fetchRowsAsArrays(10); }},
        {"a row as a dictionary", [](SQLResult &r) { r.fetchRowAsDictionary(); }},
        {"rows into a table",
         [](SQLResult &r) {
             tabu_table table;
             tabu_table_init_rows(&table, 1);
             r.fetchRowsMaxCount(&table, 10);
             tabu_table_free(table);
         }},
        {"a file's bytes", [&c](SQLResult &) { c->getFileData("f.txt", "NO_SUCH_DIR", nullptr, nullptr); }},
    };
    const GuiGuardMode before = CurrentGuiGuardMode();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        for (const bool onWorker : {false, true}) {
            std::unique_ptr<SQLResult> result = c->queryString("SELECT USERNAME FROM ALL_USERS");
            ASSERT_TRUE(result) << c->getLastErrorMessage().toStdString();
            SetGuiGuardMode(GuiGuardMode::Report);
            const int cases = GuiGuardCases();
            bool read = false;
            QTimer::singleShot(0, [&] {
                if (onWorker) {
                    const WorkerWaitScope scope;
                    RunOnWorkerAndWait(c->serialWorker(), [&] { row.read(*result); });
                } else
                    row.read(*result);
                read = true;
            });
            EXPECT_TRUE(RunEventsUntil([&] { return read; }, 10000));
            const int seen = GuiGuardCases() - cases;
            SetGuiGuardMode(before);
            EXPECT_EQ(seen, onWorker ? 0 : 1) << (onWorker ? "on the worker" : "on the main thread");
            result->fetchIsOver();
        }
    }
}
