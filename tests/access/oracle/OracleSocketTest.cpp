#include "OracleTestSupport.h"

#include "access/BindSQL.h"
#include "access/SQLDatasetField.h"
#include "access/SQLEscapeMethods.h"
#include "access/oracle/OracleAPISocket.h"
#include "access/oracle/OracleLibrary.h"
#include "platform/NullValue.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <atomic>
#include <malloc.h>
#include <thread>

TEST(OracleConnectString, FromAddress)
{
    struct Case
    {
        const char *name;
        int mode;
        QString host, port, instance, service;
        QString expected; // empty: refused
    };
    const Case cases[] = {
        {"net service name", 1, "ignored", "1", "SID", "ORCL", "ORCL"},
        {"descriptor", 0, "db", "1521", "SID", "XE",
         "(DESCRIPTION=(ADDRESS=(PROTOCOL=tcp)(HOST=db)(PORT=1521))(CONNECT_DATA=(SID=XE)))"},
        {"service name", 0, "db", "1522", "SERVICE_NAME", "orcl.example",
         "(DESCRIPTION=(ADDRESS=(PROTOCOL=tcp)(HOST=db)(PORT=1522))(CONNECT_DATA=(SERVICE_NAME=orcl.example)))"},
        {"host adds an address", 0, "db)(HOST=evil", "1521", "SID", "XE", ""},
        {"port with equals", 0, "db", "1521)(X=1", "SID", "XE", ""},
        {"service with paren", 0, "db", "1521", "SID", "XE)(", ""},
        {"unknown instance key", 0, "db", "1521", "SERVER", "XE", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DBSocketAddress a;
        a.setMode(c.mode);
        a.setHost(c.host);
        a.setPort(c.port);
        a.setInstanceType(c.instance);
        a.setServiceName(c.service);
        QString problem;
        EXPECT_EQ(OracleAPISocket::connectStringFor(a, &problem), c.expected);
        EXPECT_EQ(problem.isEmpty(), !c.expected.isEmpty());
    }
}

TEST(OracleBanner, VersionNumbers)
{
    struct Case
    {
        const char *banner;
        int64_t version, simplified;
    } cases[] = {
        {"Oracle Database 11g Enterprise Edition Release 11.2.0.4.0 - 64bit Production", 112040, 110200},
        {"Oracle Database 10g Release 10.2.0.1.0 - Production", 102010, 100200},
        {"Oracle9i Enterprise Edition Release 9.2.0.1.0 - Production", 92010, 90200},
        {"Oracle Database 12c release 12.1.0.2.0", 121020, 120100},
        {"Oracle Database 19c Enterprise Edition Release 19.0.0.0.0 - Production", 190000, 190000},
        {"no version here", -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.banner);
        EXPECT_EQ(OracleAPISocket::versionNumberOfBanner(c.banner), c.version);
        EXPECT_EQ(OracleAPISocket::simplifiedVersionOfBanner(c.banner), c.simplified);
    }
}

using OracleSocket = OracleStandinTest;

TEST_F(OracleSocket, ConnectsAndReportsSession)
{
    auto socket = connected(address());
    ASSERT_TRUE(socket);
    // The stand-in reports a current release unless told otherwise.
    EXPECT_EQ(socket->getServerVersion().toLongLong(), 190000);
    EXPECT_EQ(socket->getSimplifiedServerVersion().toLongLong(), 190000);
    EXPECT_EQ(socket->getClientInfo().toString(), "11.2.0.4.0");
    EXPECT_TRUE(socket->ping());
    ASSERT_EQ(run(*socket, "SELECT USERENV('SID') FROM DUAL"), 0);
    Fetched sid = fetchAll(*socket);
    ASSERT_EQ(sid.rows.size(), 1u);
    EXPECT_EQ(socket->lookupBackendPid().toULongLong(), std::stoull(*sid.rows[0][0]));
    EXPECT_GT(socket->lookupBackendPid().toULongLong(), 0u);
}

TEST_F(OracleSocket, LoginFailures)
{
    auto socket = OracleAPISocket::create();
    ASSERT_TRUE(socket);
    auto wrong = address("scott", "lion");
    socket->setDestinationAddress(wrong.get());
    EXPECT_FALSE(socket->connect());
    EXPECT_EQ(socket->errorNo(), 1017);
    EXPECT_EQ(socket->getLastErrorMessage(), "ORA-01017: invalid username/password; logon denied");

    auto bad = address();
    bad->setHost("127.0.0.1)(PORT=1");
    auto second = OracleAPISocket::create();
    second->setDestinationAddress(bad.get());
    EXPECT_FALSE(second->connect());
    EXPECT_NE(second->errorNo(), 0);
    EXPECT_TRUE(second->getLastErrorMessage().contains("may not contain"))
        << second->getLastErrorMessage().toStdString();
}

TEST_F(OracleSocket, ExpiredPasswordIsChanged)
{
    QString savedFor, savedPassword;
    SetOracleSessionServices({[](const QString &, const QString &, QString *, QString *newPassword) {
                                  *newPassword = "renewed";
                                  return true;
                              },
                              [&](int type, const QString &name, const QString &password) {
                                  EXPECT_EQ(type, 3);
                                  savedFor = name;
                                  savedPassword = password;
                              }});
    auto socket = connected(address("old", "secret"));
    ASSERT_TRUE(socket && socket->isConnected());
    EXPECT_EQ(socket->destinationAddress()->password(), "renewed");
    EXPECT_EQ(savedFor, "demo");
    EXPECT_EQ(savedPassword, "renewed");
    SetOracleSessionServices({});

    // Without the password sheet the session start's own error stands.
    auto again = OracleAPISocket::create();
    auto expired = address("old2", "secret");
    again->setDestinationAddress(expired.get());
    EXPECT_FALSE(again->connect());
    EXPECT_EQ(again->errorNo(), 28001);
}

TEST_F(OracleSocket, WarningKeepsRows)
{
    auto socket = connected(address());
    ASSERT_TRUE(socket);
    ASSERT_EQ(run(*socket, "CREATE TABLE T (A NUMBER)"), 0);
    ASSERT_EQ(run(*socket, "INSERT INTO T VALUES (1)"), 0);
    EXPECT_EQ(run(*socket, "SELECT A AS WARN_ME FROM T"), OCI_SUCCESS_WITH_INFO);
    EXPECT_EQ(socket->getLastErrorMessage(), "");
    EXPECT_EQ(socket->errorNo(), 0);
    EXPECT_TRUE(socket->getLastWarningMessage().startsWith("ORA-24347"));
    Fetched rows = fetchAll(*socket);
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(*rows.rows[0][0], "1");
}

TEST_F(OracleSocket, FetchesEveryTypeAsText)
{
    auto socket = connected(address());
    ASSERT_TRUE(socket);
    ASSERT_EQ(run(*socket,
                  "CREATE TABLE V (ID NUMBER, N NUMBER(10,2), S VARCHAR2(40), NS NVARCHAR2(10), D DATE, "
                  "TS TIMESTAMP(6), C CLOB, B BLOB, R RAW(16), F FLOAT)"),
              0)
        << socket->getLastErrorMessage().toStdString();
    BindSQL insert("INSERT INTO V VALUES (:1, :2, :3, :4, :5, :6, :7, :8, :9, :10)",
                   {QString("1"), QString("12.5"), QString("O'Brien"), QString("äö"),
                    QDateTime(QDate(2020, 1, 1), QTime(10, 0, 0)), QString("2021-02-03 04:05:06.25"),
                    QString("clob text"), QByteArray("\x01\x00\x02", 3), QByteArray("\xAB\xCD", 2),
                    QString("0.5")},
                   {5, 5, 5, 5, 12, 187, 112, 113, 23, 5},
                   {false, false, false, true, false, false, false, false, false, false});
    ASSERT_EQ(socket->runQueryBindSQL(&insert), 0) << socket->getLastErrorMessage().toStdString();
    BindSQL nulls("INSERT INTO V (ID, N, S, D, TS, C) VALUES (:1, :2, :3, :4, :5, :6)",
                  {QString("2"), KNullValue(), KNullValue(), KNullValue(), KNullValue(), KNullValue()},
                  {5, 5, 5, 12, 187, 112}, {false, false, false, false, false, false});
    ASSERT_EQ(socket->runQueryBindSQL(&nulls), 0) << socket->getLastErrorMessage().toStdString();
    const char *numbers[] = {"0.05", "5", "100", "1000", "10.01", "-5", "0"};
    for (const char *n : numbers) {
        BindSQL one("INSERT INTO V (ID, N) VALUES (3, :1)", {QString(n)}, {5}, {false});
        ASSERT_EQ(socket->runQueryBindSQL(&one), 0);
    }

    ASSERT_EQ(run(*socket, "SELECT N, S, NS, D, TS, C, B, R, F FROM V WHERE ID = 1"), 0)
        << socket->getLastErrorMessage().toStdString();
    QList<SQLDatasetField> fields = socket->getLastDbResult()->newFetchFields();
    ASSERT_EQ(fields.size(), 9);
    EXPECT_EQ(fields[0].name(), "N");
    EXPECT_TRUE(fields[2].getIsNCharType());
    Fetched one = fetchAll(*socket);
    ASSERT_EQ(one.rows.size(), 1u);
    const std::vector<std::optional<std::string>> expected = {"12.5",
                                                              "O'Brien",
                                                              "äö",
                                                              "2020-01-01 10:00:00",
                                                              "2021-02-03 04:05:06.250000",
                                                              "clob text",
                                                              std::string("\x01\x00\x02", 3),
                                                              std::string("\xAB\xCD", 2),
                                                              "0.5"};
    EXPECT_EQ(one.rows[0], expected);

    ASSERT_EQ(run(*socket, "SELECT N, S, D, TS, C FROM V WHERE ID = 2"), 0);
    Fetched nullRow = fetchAll(*socket);
    ASSERT_EQ(nullRow.rows.size(), 1u);
    for (const auto &v : nullRow.rows[0])
        EXPECT_FALSE(v.has_value());

    ASSERT_EQ(run(*socket, "SELECT N FROM V WHERE ID = 3"), 0);
    Fetched nums = fetchAll(*socket, 3);
    ASSERT_EQ(nums.rows.size(), std::size(numbers));
    for (size_t i = 0; i < std::size(numbers); ++i)
        EXPECT_EQ(*nums.rows[i][0], numbers[i]);

    // Without BLOB contents the values are empty, never NULL.
    ASSERT_EQ(run(*socket, "SELECT B FROM V WHERE ID = 1"), 0);
    socket->getLastDbResult()->setDoNotFetchBLOB();
    Fetched blob = fetchAll(*socket);
    ASSERT_EQ(blob.rows.size(), 1u);
    ASSERT_TRUE(blob.rows[0][0].has_value());
    EXPECT_EQ(*blob.rows[0][0], "");
}

TEST_F(OracleSocket, BindMemoryIsReleasedAfterTheStatement)
{
    auto socket = connected(address());
    ASSERT_TRUE(socket);
    ASSERT_EQ(run(*socket, "CREATE TABLE M (C CLOB, B BLOB, T TIMESTAMP, D DATE)"), 0);
    const QString text(200000, 'c');
    const QByteArray bytes(200000, 'b');
    auto statement = [&] {
        BindSQL insert(
            "INSERT INTO M VALUES (:1, :2, :3, :4)",
            {text, bytes, QString("2021-02-03 04:05:06.25"), QDateTime(QDate(2020, 1, 1), QTime(10, 0))},
            {112, 113, 187, 12}, {false, false, false, false});
        return socket->runQueryBindSQL(&insert);
    };
    ASSERT_EQ(statement(), 0) << socket->getLastErrorMessage().toStdString();
    const size_t before = mallinfo2().uordblks;
    for (int i = 0; i < 150; ++i)
        ASSERT_EQ(statement(), 0);
    // Each statement's large objects hold 400 kB: kept locators would add 60 MB.
    const size_t after = mallinfo2().uordblks;
    EXPECT_LT(after > before ? after - before : 0, size_t(8) << 20);
}

// A change run again and again with the same text reuses its prepared statement: each run takes its
// own values (a NULL after a value, a value after a NULL, a date after a text), a refused run leaves
// the next one working, so does a statement of another text in between, and the table made again
// with another column is met as a fresh socket meets it.
TEST_F(OracleSocket, ARepeatedChangeTakesEachRunsValues)
{
    auto socket = connected(address());
    ASSERT_TRUE(socket);
    ASSERT_EQ(run(*socket, "CREATE TABLE K (ID NUMBER PRIMARY KEY, S VARCHAR2(20), D DATE)"), 0);
    const char *insert = "INSERT INTO K VALUES (:1, :2, :3)";
    const struct
    {
        const char *id;
        QVariant text, date;
        int error;         // 0: the row goes in
        bool updateBefore; // another statement runs first
    } runs[] = {
        {"1", QString("first"), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)), 0, false},
        {"2", KNullValue(), KNullValue(), 0, false},
        {"3", QString("third"), QString("2021-06-07 08:09:10"), 0, false},
        {"1", QString("again"), KNullValue(), 1, false}, // the key is taken
        {"4", KNullValue(), QDateTime(QDate(2022, 2, 2), QTime(0, 0)), 0, false},
        {"5", QString("fifth"), KNullValue(), 0, true},
        {"6", KNullValue(), QString("2023-03-03 03:03:03"), 0, false},
    };
    for (const auto &r : runs) {
        SCOPED_TRACE(r.id);
        if (r.updateBefore) {
            BindSQL update("UPDATE K SET S = S WHERE ID = :1", {QString("1")}, {5}, {false});
            ASSERT_EQ(socket->runQueryBindSQL(&update), 0) << socket->getLastErrorMessage().toStdString();
        }
        BindSQL bind(insert, {QString(r.id), r.text, r.date}, {5, 5, 12}, {false, false, false});
        EXPECT_EQ(socket->runQueryBindSQL(&bind) == 0 ? 0 : socket->errorNo(), r.error)
            << socket->getLastErrorMessage().toStdString();
        if (r.error == 0) {
            ASSERT_TRUE(socket->getLastDbResult());
            EXPECT_EQ(socket->getLastDbResult()->getAffectedRows(), 1u);
        }
    }
    ASSERT_EQ(run(*socket, "SELECT ID, S, TO_CHAR(D, 'YYYY-MM-DD HH24:MI:SS') FROM K ORDER BY ID"), 0);
    const std::vector<std::vector<std::optional<std::string>>> expected = {
        {"1", "first", "2020-01-02 03:04:05"}, {"2", std::nullopt, std::nullopt},
        {"3", "third", "2021-06-07 08:09:10"}, {"4", std::nullopt, "2022-02-02 00:00:00"},
        {"5", "fifth", std::nullopt},          {"6", std::nullopt, "2023-03-03 03:03:03"},
    };
    EXPECT_EQ(fetchAll(*socket).rows, expected);

    ASSERT_EQ(run(*socket, "DROP TABLE K PURGE"), 0);
    ASSERT_EQ(run(*socket, "CREATE TABLE K (ID NUMBER, S VARCHAR2(20), D DATE, N NUMBER NOT NULL)"), 0);
    auto fresh = connected(address());
    ASSERT_TRUE(fresh);
    for (OracleAPISocket *s : {fresh.get(), socket.get()}) {
        BindSQL bind(insert, {QString("7"), QString("x"), KNullValue()}, {5, 5, 12}, {false, false, false});
        EXPECT_NE(s->runQueryBindSQL(&bind), 0);
        EXPECT_EQ(s->errorNo(), 947) << s->getLastErrorMessage().toStdString();
    }
}

TEST_F(OracleSocket, WideValuesAndLargeFetchSizes)
{
    auto socket = connected(address());
    ASSERT_TRUE(socket);
    ASSERT_EQ(run(*socket, "CREATE TABLE W (S VARCHAR2(32767 CHAR))"), 0);
    // 8191 four-byte characters: 32764 bytes, the widest value a VARCHAR2 holds
    QString wide;
    for (int i = 0; i < 8191; ++i)
        wide += QString::fromUcs4(U"\U0001F600", 1);
    for (int i = 0; i < 3; ++i) {
        BindSQL insert("INSERT INTO W VALUES (:1)", {wide}, {5}, {false});
        ASSERT_EQ(socket->runQueryBindSQL(&insert), 0);
    }
    ASSERT_EQ(run(*socket, "SELECT S FROM W"), 0);
    Fetched rows = fetchAll(*socket, 70000);
    ASSERT_EQ(rows.rows.size(), 3u);
    for (const auto &r : rows.rows)
        EXPECT_EQ(*r[0], wide.toStdString());
}

TEST_F(OracleSocket, LongValuesInPieces)
{
    auto socket = connected(address());
    ASSERT_TRUE(socket);
    ASSERT_EQ(run(*socket, "CREATE TABLE L (ID NUMBER, X LONG)"), 0);
    std::string big(100000, 'x');
    BindSQL insert("INSERT INTO L VALUES (1, :1)", {QString::fromStdString(big)}, {5}, {false});
    ASSERT_EQ(socket->runQueryBindSQL(&insert), 0);
    ASSERT_EQ(run(*socket, "INSERT INTO L VALUES (2, 'short')"), 0);
    ASSERT_EQ(run(*socket, "SELECT ID, X FROM L"), 0);
    Fetched rows = fetchAll(*socket);
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(*rows.rows[0][1], big);
    EXPECT_EQ(*rows.rows[1][1], "short");
}

TEST_F(OracleSocket, StopQueryInterruptsTheStatement)
{
    auto socket = connected(address());
    ASSERT_TRUE(socket);
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        socket->stopQuery();
    });
    EXPECT_EQ(run(*socket, "BEGIN DBMS_LOCK.SLEEP(20); END;"), OCI_ERROR);
    stopper.join();
    EXPECT_EQ(socket->errorNo(), 1013);
    EXPECT_TRUE(socket->getLastErrorMessage().startsWith("ORA-01013"));
}

TEST_F(OracleSocket, PingKeepsItsResult)
{
    auto socket = connected(address());
    ASSERT_TRUE(socket);
    EXPECT_TRUE(socket->ping());
    EXPECT_EQ(socket->status(), OCI_SUCCESS);
    server->kill();
    EXPECT_FALSE(socket->ping());
    EXPECT_EQ(socket->status(), OCI_ERROR);
    EXPECT_EQ(socket->errorNo(), 3113);
    EXPECT_TRUE(socket->getLastErrorMessage().startsWith("ORA-03113"))
        << socket->getLastErrorMessage().toStdString();
}

// Floating columns come back with the digits that were stored, not with the noise of the binary
// double the client fetches them as (0.1 is not 0.10000000000000001).
TEST_F(OracleSocket, FloatingColumnsShowTheDigitsStored)
{
    auto socket = connected(address());
    ASSERT_TRUE(socket);
    ASSERT_EQ(run(*socket, "CREATE TABLE FL (ID NUMBER, F FLOAT, BD BINARY_DOUBLE, BF BINARY_FLOAT)"), 0)
        << socket->getLastErrorMessage().toStdString();
    const struct
    {
        const char *stored;
        const char *asFloat; // BINARY_FLOAT holds fewer digits
    } rows[] = {{"0.1", "0.1"}, {"1234.5678", "1234.5677"}, {"-0.3", "-0.3"}, {"2.5", "2.5"}};
    int id = 0;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.stored);
        const QString value = QString::fromLatin1(r.stored);
        BindSQL insert("INSERT INTO FL VALUES (:1, :2, :3, :4)", {QString::number(++id), value, value, value},
                       {5, 5, 5, 5}, {false, false, false, false});
        ASSERT_EQ(socket->runQueryBindSQL(&insert), 0) << socket->getLastErrorMessage().toStdString();
        ASSERT_EQ(run(*socket, ("SELECT F, BD, BF FROM FL WHERE ID = " + std::to_string(id)).c_str()), 0);
        const Fetched fetched = fetchAll(*socket);
        ASSERT_EQ(fetched.rows.size(), 1u);
        const std::vector<std::optional<std::string>> expected = {r.stored, r.stored, r.asFloat};
        EXPECT_EQ(fetched.rows[0], expected);
    }
}

TEST_F(OracleSocket, StatementErrors)
{
    auto socket = connected(address());
    ASSERT_TRUE(socket);
    EXPECT_EQ(run(*socket, "SELECT * FROM MISSING"), OCI_ERROR);
    EXPECT_EQ(socket->errorNo(), 942);
    EXPECT_FALSE(socket->getLastDbResult());
    EXPECT_EQ(run(*socket, "select 1 from dual"), 0);
    EXPECT_EQ(socket->errorNo(), 0);
    EXPECT_EQ(socket->getLastErrorMessage(), "");
}

class OracleOldServer : public OracleStandinTest
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        return {"--user", "scott:tiger", "--banner",
                "Oracle9i Enterprise Edition Release 9.2.0.1.0 - Production"};
    }
};

TEST_F(OracleOldServer, SessionIdAndPingWithoutPing)
{
    setenv("ORACLE_HOME", korvane::test::StandinServerProcess::legacyOracleHome().c_str(), 1);
    auto socket = connected(address());
    ASSERT_TRUE(socket);
    EXPECT_EQ(KrvOCIPing, nullptr);
    EXPECT_FALSE(socket->getClientVersion().isValid());
    EXPECT_EQ(socket->getClientInfo().toString(), "");
    EXPECT_EQ(socket->getServerVersion().toLongLong(), 92010);
    EXPECT_GT(socket->lookupBackendPid().toULongLong(), 0u);
    EXPECT_TRUE(socket->ping());
    // Before 10g a FLOAT column is fetched as an Oracle number: its digits exactly.
    ASSERT_EQ(run(*socket, "CREATE TABLE FL (F FLOAT)"), 0) << socket->getLastErrorMessage().toStdString();
    ASSERT_EQ(run(*socket, "INSERT INTO FL VALUES (0.1)"), 0);
    ASSERT_EQ(run(*socket, "SELECT F FROM FL"), 0);
    const Fetched fetched = fetchAll(*socket);
    ASSERT_EQ(fetched.rows.size(), 1u);
    EXPECT_EQ(fetched.rows[0], std::vector<std::optional<std::string>>{"0.1"});
    socket.reset();
    EXPECT_FALSE(IsOracleLibraryLoaded());
}

// The server fails on purpose at each step in turn: the query itself, or the session dropped after
// each number of fetches. Wherever it strikes, the error reaches the caller and the rows stop short;
// past the last step the whole result arrives without error.
class OracleFaultySocket : public OracleStandinTest
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        return {"--user", "scott:tiger", "--fault-control"};
    }
};

TEST_F(OracleFaultySocket, EveryFetchOrStatementFaultReachesTheCaller)
{
    constexpr int kRows = 40;
    {
        auto setup = connected(address());
        ASSERT_TRUE(setup);
        ASSERT_EQ(run(*setup, "CREATE TABLE T_ROWS (ID NUMBER)"), 0);
        for (int i = 0; i < kRows; ++i)
            ASSERT_EQ(run(*setup, ("INSERT INTO T_ROWS (ID) VALUES (" + std::to_string(i) + ")").c_str()), 0);
    }
    struct Sweep
    {
        const char *name;
        standin::FaultSwitches (*fault)(uint32_t step);
        int code; // the error the caller sees
    };
    const Sweep sweeps[] = {
        {"statement fails",
         [](uint32_t step) {
             standin::FaultSwitches f;
             f.failStatement = step + 1;
             f.failCode = 1031;
             return f;
         },
         1031},
        {"session dropped after fetches",
         [](uint32_t step) {
             standin::FaultSwitches f;
             f.dropAfterFetches = static_cast<int32_t>(step);
             return f;
         },
         3113},
        // Only the job's own cursor counts, and the session lives on after the failed fetch.
        {"fetch of the table's rows fails",
         [](uint32_t step) {
             standin::FaultSwitches f;
             f.dropAfterFetches = static_cast<int32_t>(step);
             f.fetchText = "FROM T_ROWS";
             f.fetchFailCode = 1555;
             return f;
         },
         1555},
    };
    for (const Sweep &sweep : sweeps) {
        for (uint32_t step = 0;; ++step) {
            SCOPED_TRACE(std::string(sweep.name) + " at step " + std::to_string(step));
            ASSERT_LT(step, 100u) << "the sweep never ran past the last step";
            auto socket = connected(address());
            ASSERT_TRUE(socket);
            ASSERT_EQ(server->setFaults(sweep.fault(step)), 0);
            uint64_t rows = 0;
            char failed = 0;
            QString fetchError;
            if (run(*socket, "SELECT ID FROM T_ROWS ORDER BY ID") == 0) {
                std::shared_ptr<DBResult> result = socket->getLastDbResult();
                ASSERT_TRUE(result);
                tabu_table table;
                tabu_table_alloc(&table, static_cast<uint32_t>(result->numberOfColumns()));
                for (uint64_t n; (n = result->fetchRowsMaxCountError(&table, 7, &failed)) > 0;)
                    rows += n;
                tabu_table_free(table);
                fetchError = result->fetchErrorMessage();
                // The result keeps why its rows ended, whatever the socket runs next.
                if (failed && sweep.code == 1555) {
                    EXPECT_EQ(run(*socket, "SELECT 1 FROM DUAL"), 0) << "the session lives on";
                }
                EXPECT_EQ(result->fetchErrorMessage(), fetchError);
                EXPECT_EQ(fetchError.isEmpty(), !failed);
            } else {
                failed = 1;
            }
            const int struck = server->setFaults({});
            if (struck == 0) {
                EXPECT_FALSE(failed) << socket->getLastErrorMessage().toStdString();
                EXPECT_EQ(rows, static_cast<uint64_t>(kRows));
                break;
            }
            EXPECT_TRUE(failed) << "no success is reported when the server failed";
            EXPECT_LT(rows, static_cast<uint64_t>(kRows));
            if (sweep.code == 1555) {
                EXPECT_TRUE(fetchError.startsWith("ORA-01555:")) << fetchError.toStdString();
                continue;
            }
            EXPECT_EQ(socket->errorNo(), sweep.code);
            EXPECT_TRUE(socket->getLastErrorMessage().startsWith(
                QString("ORA-%1:").arg(sweep.code, 5, 10, QChar('0'))))
                << socket->getLastErrorMessage().toStdString();
        }
    }
}

// A client library that fails a fetch without an error record (an invalid handle) still cuts the rows:
// the result says why, and the caller hears of an error, never of the end of the rows.
namespace {
OCIStmtFetch2_fn g_realFetch = nullptr;
std::atomic<int> g_fetchesBeforeFailure{-1};
sword fetchFailingWithoutRecord(OCIStmt *stmtp, OCIError *errhp, ub4 nrows, ub2 orientation, sb4 offset,
                                ub4 mode)
{
    if (g_fetchesBeforeFailure.fetch_sub(1) == 0)
        return OCI_INVALID_HANDLE;
    return g_realFetch(stmtp, errhp, nrows, orientation, offset, mode);
}
} // namespace

TEST_F(OracleSocket, AFetchThatFailsWithoutAMessageIsACut)
{
    auto socket = connected(address());
    ASSERT_TRUE(socket);
    ASSERT_EQ(run(*socket, "CREATE TABLE T_QUIET (ID NUMBER)"), 0);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(run(*socket, ("INSERT INTO T_QUIET (ID) VALUES (" + std::to_string(i) + ")").c_str()), 0);
    ASSERT_EQ(run(*socket, "SELECT ID FROM T_QUIET ORDER BY ID"), 0);
    std::shared_ptr<DBResult> result = socket->getLastDbResult();
    ASSERT_TRUE(result);
    g_realFetch = KrvOCIStmtFetch2;
    g_fetchesBeforeFailure = 2;
    KrvOCIStmtFetch2 = fetchFailingWithoutRecord;
    tabu_table table;
    tabu_table_alloc(&table, 1);
    char failed = 0;
    uint64_t rows = 0;
    for (uint64_t n; (n = result->fetchRowsMaxCountError(&table, 1, &failed)) > 0;)
        rows += n;
    KrvOCIStmtFetch2 = g_realFetch;
    tabu_table_free(table);
    EXPECT_LT(rows, 5u);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(result->fetchErrorMessage().contains(QString("row %1").arg(rows + 1)))
        << result->fetchErrorMessage().toStdString();
}

TEST_F(OracleFaultySocket, ADelayedStatementTakesItsTimeUntilABreakEndsIt)
{
    standin::StatementDelay delay;
    delay.milliseconds = 800;
    delay.text = "SLOW_ONE";
    ASSERT_EQ(server->setFaults({}, delay), 0);
    auto socket = connected(address());
    ASSERT_TRUE(socket);
    struct Case
    {
        const char *sql;
        bool delayed;
    };
    const Case cases[] = {{"SELECT 'SLOW_ONE' FROM DUAL", true}, {"SELECT 'FAST' FROM DUAL", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(run(*socket, c.sql), 0) << socket->getLastErrorMessage().toStdString();
        // The delay's own count says which statement was held; a held one took at least its delay.
        EXPECT_EQ(server->setFaults({}, delay), c.delayed ? 1 : 0);
        if (c.delayed) {
            EXPECT_GE(clock.elapsed(), 800);
        }
        EXPECT_EQ(fetchAll(*socket).rows.size(), 1u);
    }
    // A break during the delay ends the statement, as the server's own cancel: held for a minute, the
    // statement ends with the cancel's error only through the break (without it, it succeeds late).
    delay.milliseconds = 60000;
    ASSERT_EQ(server->setFaults({}, delay), 0);
    std::thread breaker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        socket->stopQuery();
    });
    EXPECT_NE(run(*socket, "SELECT 'SLOW_ONE' FROM DUAL"), 0);
    breaker.join();
    EXPECT_EQ(socket->errorNo(), 1013) << socket->getLastErrorMessage().toStdString();
    EXPECT_EQ(server->setFaults({}), 1);
    // Setting the same delay again, as a test that counts the struck faults while it waits does, keeps
    // the statement held: only the break ends it (let go by the count, it would succeed).
    ASSERT_EQ(server->setFaults({}, delay), 0);
    std::thread counter([&] {
        bool held = false;
        for (int turn = 0; turn < 6000 && !held; ++turn) {
            held = server->setFaults({}, delay) > 0;
            if (!held)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(held) << "the statement was held";
        socket->stopQuery();
    });
    EXPECT_NE(run(*socket, "SELECT 'SLOW_ONE' FROM DUAL"), 0);
    counter.join();
    EXPECT_EQ(socket->errorNo(), 1013) << socket->getLastErrorMessage().toStdString();
    // A new setting of the switches lets a held statement go at once, and it runs: a test holds a
    // statement for as long as it looks at the window, whatever the machine's load (held for ten
    // minutes here: without the release the test outlives its timeout).
    delay.milliseconds = 600000;
    ASSERT_EQ(server->setFaults({}, delay), 0);
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(server->setFaults({}), 1);
    });
    EXPECT_EQ(run(*socket, "SELECT 'SLOW_ONE' FROM DUAL"), 0) << socket->getLastErrorMessage().toStdString();
    releaser.join();
    EXPECT_EQ(fetchAll(*socket).rows.size(), 1u);
}

// The failing statement's message takes a text of the test's choosing, as a raise_application_error
// text comes from the server.
TEST_F(OracleFaultySocket, AFailingStatementCarriesTheChosenText)
{
    auto socket = connected(address());
    ASSERT_TRUE(socket);
    ASSERT_EQ(server->setFaults({1, 20000, -1, 0}, {}, "<b>refused</b>"), 0);
    EXPECT_NE(run(*socket, "SELECT 1 FROM DUAL"), 0);
    EXPECT_EQ(socket->errorNo(), 20000);
    EXPECT_EQ(socket->getLastErrorMessage(), "ORA-20000: <b>refused</b>");
    EXPECT_EQ(server->setFaults({}), 1);
    EXPECT_EQ(run(*socket, "SELECT 1 FROM DUAL"), 0);
}

TEST_F(OracleFaultySocket, RefusedLogonIsReportedAndTheNextOneWorks)
{
    ASSERT_EQ(server->setFaults({0, 0, -1, 1}), 0);
    auto socket = OracleAPISocket::create();
    ASSERT_TRUE(socket);
    socket->setSQLEscapeMethods(std::make_shared<OracleEscapeMethods>());
    auto where = address();
    socket->setDestinationAddress(where.get());
    EXPECT_FALSE(socket->connect());
    EXPECT_TRUE(socket->getLastErrorMessage().startsWith("ORA-03113:"))
        << socket->getLastErrorMessage().toStdString();
    EXPECT_EQ(server->setFaults({}), 1);
    EXPECT_TRUE(connected(address()));
}

// A failing statement answers its error and the session lives on; end-of-file on the channel is no
// answer a server gives, so that fault drops the session unanswered, as a lost connection.
TEST_F(OracleFaultySocket, AStatementFaultOfTheLostLinkDropsTheSession)
{
    const struct
    {
        uint32_t code;
        bool sessionLives;
    } cases[] = {{1031, true}, {3113, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        auto socket = connected(address());
        ASSERT_TRUE(socket);
        ASSERT_EQ(server->setFaults({1, c.code, -1, 0}), 0);
        EXPECT_NE(run(*socket, "SELECT 1 FROM DUAL"), 0);
        EXPECT_EQ(socket->errorNo(), static_cast<int>(c.code));
        EXPECT_EQ(server->setFaults({}), 1);
        EXPECT_EQ(run(*socket, "SELECT 1 FROM DUAL") == 0, c.sessionLives)
            << socket->getLastErrorMessage().toStdString();
        EXPECT_EQ(socket->ping(), c.sessionLives);
    }
}
