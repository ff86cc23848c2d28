#include "access/tunnel/HTTPTunnelSocket.h"
#include "access/BindSQL.h"
#include "access/DBSocketAddress.h"
#include "access/SQLConnectionBase.h"
#include "access/SQLDatasetField.h"
#include "access/SQLEscapeMethods.h"
#include "access/SQLResult.h"
#include "access/tunnel/HTTPTunnelResponse.h"
#include "access/tunnel/TunnelServices.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmServer_oracle.h"
#include "platform/Localized.h"
#include "platform/NullValue.h"
#include "platform/UserDefaults.h"
#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"
#include "transfer/TAdmImportProfile.h"
#include "transfer/import/ImportReaderFiles.h"

#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <thread>

namespace {

// The tunnel peer in front of the stand-in server, for the whole suite.
class HTTPTunnelPeerTest : public ::testing::Test
{
protected:
    // Starts the database process, then the HTTP peer. The peer is not given the database port on
    // its command line; the tests put it in each destination address.
    static void SetUpTestSuite()
    {
        server = new korvane::test::StandinServerProcess(
            korvane::test::TestHomePath() + "/standin-http",
            {"--user", "demo:demo", "--seed", "demo=" STANDIN_DEMO_SQL});
        server->start();
        peer = new QProcess;
        // The peer goes with the test process, however it ends.
        peer->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        // The slow page's 2500 ms lies between the 1 s and 10 s limits the time-out test sets, so
        // one limit must fail and the other pass.
        peer->start(QStringLiteral(HTTPTUNNEL_PEER_PROGRAM), {"--auth", "web:secret", "--slow-ms", "2500"});
        peer->waitForStarted(5000);
        // The peer picks its port and prints it, as in "LISTENING 8080"; the number starts at
        // character 10. If no such line comes within 5 s, peerPort stays 0 and SetUp() stops each
        // test.
        if (peer->waitForReadyRead(5000)) {
            const QByteArray line = peer->readLine().trimmed();
            if (line.startsWith("LISTENING "))
                peerPort = line.mid(10).toInt();
        }
    }
    static void TearDownTestSuite()
    {
        peer->kill();
        peer->waitForFinished(3000);
        delete peer;
        delete server;
    }

    // A saved connection to the demo schema through the peer's page `path`.
    static TAdmServerPtr throughTheTunnel(const QString &name, const QString &path)
    {
        auto s = TAdmServer::GetInstanceByServerType(3);
        s->setName(name);
        auto address = std::make_shared<DBSocketAddress>();
        address->setHost("127.0.0.1");
        address->setPort(QString::number(server->port()));
        address->setLogin("demo");
        address->setPassword("demo");
        s->sqlConnection()->setAddressNoCopy(address);
        // With this option on, Activate() goes through the web page in httpParam.url; the address
        // above names the database as the peer reaches it.
        s->options.useHTTPTunnel = true;
        s->options.httpParam.url = QStringLiteral("http://127.0.0.1:%1/%2").arg(peerPort).arg(path);
        return s;
    }

    void SetUp() override
    {
        // A failed ASSERT in SetUp() keeps the test body from running, so a process that did not
        // start shows up here rather than as odd socket errors.
        ASSERT_TRUE(server->running());
        ASSERT_GT(peerPort, 0);
        resetTunnelServices();
        tunnelServices().hasGUI = [] { return true; };
        // The hook holds this fixture's pointer, so TearDown() resets the services before the
        // fixture object is gone. It counts each prompt and answers with typedPassword, which a
        // test sets before connecting.
        tunnelServices().inputPassword = [this](const QString &title, const QString &) {
            ++passwordAsks;
            lastTitle = title;
            return typedPassword;
        };
        // A limit left by an earlier test would outlast it; without the key, statements get 600 s.
        UserDefaults::standard().removeValue("HTTPTunnelRequestTimeout");
    }
    void TearDown() override { resetTunnelServices(); }

    // Makes an unconnected Oracle-type socket; some tests call connect() on it, others run a
    // statement straight away, which needs no connect first.
    std::shared_ptr<HTTPTunnelSocket> socket(const QString &path, const QString &password = "demo",
                                             bool base64 = false)
    {
        auto s = std::make_shared<HTTPTunnelSocket>(3);
        HTTPParam p;
        p.url = QStringLiteral("http://127.0.0.1:%1/%2").arg(peerPort).arg(path);
        p.encodeBase64 = base64;
        s->setHTTPParameter(p);
        DBSocketAddress address;
        address.setHost("127.0.0.1");
        address.setPort(QString::number(server->port()));
        address.setLogin("demo");
        address.setPassword(password);
        s->setDestinationAddress(&address);
        s->setSQLEscapeMethods(std::make_shared<OracleEscapeMethods>());
        return s;
    }

    // The rows of a query as text ("<null>" for NULL).
    static QList<QStringList> fetchAll(DBResult &result, uint64_t step)
    {
        QList<QStringList> rows;
        tabu_table table;
        tabu_table_alloc(&table, uint32_t(result.numberOfColumns()));
        // Each round adds rows to the same table and returns 0 when none are left, so three rows
        // read with a step of 2 still end up together.
        while (result.fetchRowsMaxCount(&table, step) > 0) {
        }
        for (uint64_t i = 0; i < table.row_count; ++i) {
            QStringList row;
            const tabu_row *r = tabu_table_row(&table, i);
            // A null cell pointer is SQL NULL; other cells are read by length, so the text need
            // not end at a zero byte.
            for (uint32_t c = 0; c < table.column_count; ++c)
                row << (r->values[c] ? QString::fromUtf8(r->values[c], qsizetype(r->lengths[c]))
                                     : QString("<null>"));
            rows << row;
        }
        tabu_table_free(table);
        return rows;
    }

    static korvane::test::StandinServerProcess *server;
    static QProcess *peer;
    static int peerPort;
    // gtest makes a new fixture object for each test, so the count starts at 0; the statics above
    // live for the whole suite.
    int passwordAsks = 0;
    QString lastTitle;
    // An empty optional stands for a cancelled password box.
    std::optional<QString> typedPassword;
};

korvane::test::StandinServerProcess *HTTPTunnelPeerTest::server = nullptr;
QProcess *HTTPTunnelPeerTest::peer = nullptr;
int HTTPTunnelPeerTest::peerPort = 0;

TEST_F(HTTPTunnelPeerTest, ConnectsAndQueriesRows)
{
    auto s = socket("tunnel");
    ASSERT_TRUE(s->connect()) << s->getLastErrorMessage().toStdString();
    EXPECT_TRUE(s->isConnected());
    EXPECT_EQ(s->errorNo(), 0);
    EXPECT_EQ(s->getHostInfo().toString(), "127.0.0.1 via TCP/IP");
    EXPECT_GT(s->getServerVersion().toLongLong(), 0);
    EXPECT_EQ(s->getProtocolVersion().toInt(), 10);
    EXPECT_TRUE(s->ping());

    const QByteArray sql = "SELECT ENAME, COMM FROM EMP WHERE DEPTNO = 30 ORDER BY EMPNO";
    ASSERT_EQ(s->runQuery(sql.constData(), uint64_t(sql.size())), 0)
        << s->getLastErrorMessage().toStdString();
    std::shared_ptr<DBResult> result = s->grabPendingDbResult();
    ASSERT_TRUE(result->hasTableBody());
    EXPECT_EQ(result->numberOfColumns(), 2u);
    EXPECT_EQ(result->numberOfRowsInTotal(), 3u);
    const QList<SQLDatasetField> fields = result->newFetchFields();
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0].name(), "ENAME");
    // A step of 2 is smaller than the three rows, so one fetch is not enough. BLAKE's COMM is
    // NULL, not 0.
    EXPECT_EQ(fetchAll(*result, 2),
              (QList<QStringList>{{"ALLEN", "300"}, {"WARD", "500"}, {"BLAKE", "<null>"}}));
    EXPECT_EQ(result->fetchRowsMaxCount(nullptr, 0), 0u) << "nothing is left";
}

TEST_F(HTTPTunnelPeerTest, ConnectsFromAWorkerThread)
{
    // The connecting window runs connect on a thread of its own, which has no event loop of its own.
    auto s = socket("tunnel");
    bool connected = false;
    // join() comes before the flag is read, so the plain bool needs no lock.
    std::thread worker([&] { connected = s->connect(); });
    worker.join();
    EXPECT_TRUE(connected) << s->getLastErrorMessage().toStdString();
}

TEST_F(HTTPTunnelPeerTest, SchemaSwitchGoesInFrontAndScriptErrorsComeBack)
{
    auto s = socket("tunnel");
    ASSERT_TRUE(s->connect());
    s->setSqlSchema("DEMO");
    EXPECT_EQ(s->sessionHeaderQueries(), QStringList{"ALTER SESSION SET CURRENT_SCHEMA = \"DEMO\""});
    const QByteArray ok = "SELECT COUNT(*) FROM DEPT";
    ASSERT_EQ(s->runQuery(ok.constData(), uint64_t(ok.size())), 0) << s->getLastErrorMessage().toStdString();
    // The ALTER SESSION runs as a statement of its own in front, yet the pending result is the one
    // of the SELECT.
    EXPECT_EQ(fetchAll(*s->grabPendingDbResult(), 0), (QList<QStringList>{{"4"}}));

    const QByteArray bad = "SELECT * FROM NO_SUCH_TABLE";
    EXPECT_NE(s->runQuery(bad.constData(), uint64_t(bad.size())), 0);
    EXPECT_TRUE(s->getLastErrorMessage().contains("ORA-00942")) << s->getLastErrorMessage().toStdString();
    s->setSqlSchema("");
    EXPECT_TRUE(s->sessionHeaderQueries().isEmpty());

    auto denied = socket("tunnel", "wrong");
    EXPECT_FALSE(denied->connect());
    EXPECT_FALSE(denied->isConnected());
    // The refusal travelled back through a working tunnel, so the number is the database's own and
    // not a negative one.
    EXPECT_EQ(denied->errorNo(), 1017);
    EXPECT_TRUE(denied->getLastErrorMessage().startsWith("ORA-01017"));
}

TEST_F(HTTPTunnelPeerTest, StatementsHoldingTheBoundaryArriveWhole)
{
    // Without Base64 the statement holds a line that would close the multipart body under the
    // default boundary; with it, the value is encoded first. The same text must come back from the
    // database both ways.
    for (bool base64 : {false, true}) {
        auto s = socket("tunnel", "demo", base64);
        const QByteArray sql = "SELECT 'a\r\n--0xKhTmLbOuNdArY--\r\nb' AS V FROM DUAL";
        ASSERT_EQ(s->runQuery(sql.constData(), uint64_t(sql.size())), 0)
            << s->getLastErrorMessage().toStdString();
        EXPECT_EQ(fetchAll(*s->grabPendingDbResult(), 0),
                  (QList<QStringList>{{"a\r\n--0xKhTmLbOuNdArY--\r\nb"}}))
            << "base64 " << base64;
    }
}

TEST_F(HTTPTunnelPeerTest, MalformedAnswersGiveTheirCodes)
{
    struct Row
    {
        const char *path;
        // Chooses the call that meets the bad page: connect(), whose code is read from errorNo(),
        // or a statement, which returns it.
        bool connect;
        int code;
    } rows[] = {
        {"empty", true, 101},       {"html", false, 107},          {"wrongmagic", false, 107},
        {"errtrunc", false, 102},   {"qtrunc", false, 201},        {"qerrtrunc", false, 202},
        {"qinfotrunc", false, 203}, {"rowsnotlast", false, 10004}, {"nocontinuation", false, 10005},
        {"conntrunc", true, 12001},
    };
    for (const Row &r : rows) {
        auto s = socket(r.path);
        s->setSqlSchema("DEMO"); // two statements per batch
        int32_t rc;
        if (r.connect) {
            EXPECT_FALSE(s->connect()) << r.path;
            rc = s->errorNo();
        } else {
            rc = s->runQuery("SELECT 1 FROM DUAL", 18);
        }
        // All these faults share -3; the exact code stands only in the message, followed by the
        // HTTP status.
        EXPECT_EQ(rc, -3) << r.path;
        EXPECT_TRUE(s->getLastErrorMessage().startsWith(
            QStringLiteral("HTTP tunnel: Bad response / Protocol mismatch - %1\n\nHTTP response status: ")
                .arg(r.code)))
            << r.path << ": " << s->getLastErrorMessage().toStdString();
        EXPECT_FALSE(s->grabPendingDbResult()->hasTableBody()) << r.path;
    }
}

TEST_F(HTTPTunnelPeerTest, BasicAuthentication)
{
    struct Row
    {
        const char *name;
        // With this off there is no prompt at all, and the page's refusal ends in -2.
        bool useauth;
        // A saved password goes out as it is, even a wrong one: the refusal is reported as -3 with
        // status 401 and no box opens. Without one saved, the box opens once.
        bool savepwd;
        QString saved;
        std::optional<QString> typed;
        int32_t error;
        int asks;
    } rows[] = {
        {"saved password", true, true, "secret", std::nullopt, 0, 0},
        {"typed password", true, false, "", QString("secret"), 0, 1},
        {"wrong password", true, true, "nope", std::nullopt, -3, 0},
        {"cancelled box", true, false, "", std::nullopt, -2, 1},
        {"no authentication set", false, false, "", std::nullopt, -2, 0},
    };
    for (const Row &r : rows) {
        // The rows share one fixture object, so the count is set back by hand.
        passwordAsks = 0;
        typedPassword = r.typed;
        auto s = socket("auth");
        HTTPParam p = s->httpParameter();
        p.useauth = r.useauth;
        p.login = "web";
        p.password = r.saved;
        p.savepwd = r.savepwd;
        s->setHTTPParameter(p);
        s->connect();
        EXPECT_EQ(s->errorNo(), r.error) << r.name << ": " << s->getLastErrorMessage().toStdString();
        EXPECT_EQ(passwordAsks, r.asks) << r.name;
        if (r.asks) {
            EXPECT_EQ(lastTitle, "enterhttppassword") << r.name;
        }
        if (r.error == -3) {
            EXPECT_TRUE(s->getLastErrorMessage().contains("HTTP response status: 401")) << r.name;
        }
    }
}

// A saved connection through the tunnel, its password not saved: the one typed at the prompt serves the
// run (open, close, open again asks once) and never reaches the saved settings; one the web server
// refused is asked again.
TEST_F(HTTPTunnelPeerTest, ATypedPasswordServesTheRunAndIsNeverSaved)
{
    auto s = throughTheTunnel("through the web", "auth");
    s->options.httpParam.useauth = true;
    s->options.httpParam.login = "web";
    s->options.httpParam.savepwd = false;

    // The count goes to 1 for the refused password, to 2 for the accepted one, and stays at 2
    // after Close() and another Activate().
    typedPassword = QString("nope");
    EXPECT_FALSE(s->Activate()) << "the web server refuses the password";
    EXPECT_EQ(passwordAsks, 1);
    typedPassword = QString("secret");
    ASSERT_TRUE(s->Activate()) << s->sqlConnection()->getLastErrorMessage().toStdString();
    EXPECT_EQ(passwordAsks, 2) << "the refused one is asked again";
    EXPECT_TRUE(s->Close());
    ASSERT_TRUE(s->Activate()) << s->sqlConnection()->getLastErrorMessage().toStdString();
    EXPECT_EQ(passwordAsks, 2) << "asked once for the run";
    EXPECT_TRUE(s->Close());

    EXPECT_EQ(s->options.httpParam.password, "") << "the connection's settings never hold it";
    // With no password to store the list has four entries, and the typed one must not turn up in
    // any of them.
    const QVariantList saved = s->userPreference().value("http_param").toList();
    EXPECT_EQ(saved.size(), 4) << "no password blob";
    EXPECT_FALSE(saved.contains(QVariant("secret")));
}

// The tunnel sends statement texts only: a bind statement goes with its values written in (text quoted
// and escaped, a date converted, NULL, numbers), the placeholder-like text inside a value left as it is;
// a value no literal carries (a large object, bytes) refuses the statement with its reason, as the
// connection's first error, not read as done, and the session stays open for the next statement.
TEST_F(HTTPTunnelPeerTest, ABindStatementGoesWithItsValuesWrittenInOrIsRefusedWithItsReason)
{
    auto s = throughTheTunnel("binds through the web", "tunnel");
    ASSERT_TRUE(s->Activate()) << s->sqlConnection()->getLastErrorMessage().toStdString();
    SQLConnectionBase &c = *s->sqlConnection();
    // Asks the server itself for the current value, so a statement that went out in spite of its
    // error would show. The fallback text keeps a missing result from being dereferenced.
    const auto locOf10 = [&c] {
        std::unique_ptr<SQLResult> loc = c.queryString("SELECT LOC FROM DEPT WHERE DEPTNO = 10");
        return loc ? loc->fetchRowAsArray().toList().value(0).toString() : QString("<no result>");
    };
    // Both values spell a LOC different from NEW YORK, so an update sent by mistake could not pass
    // unseen.
    const struct
    {
        const char *what;
        QVariant value;
        int type;
        bool sent;
    } refused[] = {{"a large object", QString("NOWHERE"), 112, false},
                   {"bytes", QByteArray("NOWHERE"), 23, false}};
    for (const auto &r : refused) {
        BindSQL bind("UPDATE DEPT SET LOC = :1 WHERE DEPTNO = 10", {r.value}, {r.type}, {false});
        // Emptied first, so that the number and text below can only come from this statement.
        c._clearErrorBuffer();
        c.queryBindSQL(&bind);
        EXPECT_EQ(c.getLastErrorNumber(), 1008) << r.what;
        EXPECT_EQ(c.getLastErrorMessage(), Localized("bindsnotsent")) << r.what;
        EXPECT_TRUE(c.isConnected()) << r.what << ": no lost session";
        c._clearErrorBuffer();
        EXPECT_EQ(locOf10(), "NEW YORK") << r.what << ": nothing was sent";
    }

    // Seven values meet seven placeholders in order: :EMP_SAL takes the fifth by position, and :8
    // inside the comment takes none. The third value, :2 -- x, must land as text, without being
    // filled in or read as a comment.
    BindSQL insert("INSERT INTO EMP (EMPNO, ENAME, JOB, HIREDATE, SAL, COMM, DEPTNO) "
                   "VALUES (:1, :2, :3, :4, :EMP_SAL, :6, :7) /* :8 */",
                   {QString("9001"), QString("O'Hara"), QString(":2 -- x"),
                    QDateTime(QDate(2024, 2, 3), QTime(4, 5, 6)), 1234.5, KNullValue(), 10},
                   {1, 1, 1, 12, 2, 2, 1}, {false, true, false, false, false, false, false});
    c._clearErrorBuffer();
    c.queryBindSQL(&insert);
    ASSERT_EQ(c.getLastErrorMessage(), "");
    EXPECT_EQ(c.getLastAffectedRows(), 1);
    // The date and the NULL are turned into text by the server, so the list below shows what was
    // stored, not how the client formats it.
    std::unique_ptr<SQLResult> row = c.queryString(
        "SELECT ENAME, JOB, TO_CHAR(HIREDATE, 'YYYY-MM-DD HH24:MI:SS'), SAL, NVL(TO_CHAR(COMM), "
        "'<null>') FROM EMP WHERE EMPNO = 9001");
    ASSERT_TRUE(row) << c.getLastErrorMessage().toStdString();
    QStringList values;
    for (const QVariant &v : row->fetchRowAsArray().toList())
        values << v.toString();
    EXPECT_EQ(values, QStringList({"O'Hara", ":2 -- x", "2024-02-03 04:05:06", "1234.5", "<null>"}));
    row->fetchIsOver();
    // The server outlives this test, so the row is removed again.
    c.queryString("DELETE FROM EMP WHERE EMPNO = 9001");
    EXPECT_TRUE(s->Close());
}

// An import through the tunnel: its records, bound on a direct connection, reach the table with their
// values written in.
TEST_F(HTTPTunnelPeerTest, AnImportThroughTheTunnelWritesItsRecords)
{
    auto s =
        std::dynamic_pointer_cast<TAdmServer_oracle>(throughTheTunnel("import through the web", "tunnel"));
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->Activate()) << s->sqlConnection()->getLastErrorMessage().toStdString();
    SQLConnectionBase &c = *s->sqlConnection();
    // Created before GetTables(), so that the loaded schema knows the table the import names
    // later.
    c.queryString("CREATE TABLE IMPT (ID NUMBER PRIMARY KEY, NAME VARCHAR2(40), BORN DATE)");
    ASSERT_EQ(c.getLastErrorMessage(), "");
    s->GetSchemas(true);
    auto schema = std::dynamic_pointer_cast<TAdmSchema_oracle>(s->FindDatabase("DEMO"));
    ASSERT_TRUE(schema);
    schema->Activate();
    schema->GetTables();
    schema->GetViews();
    ImportReaderFiles files;
    auto profile = std::make_shared<TAdmImportProfile>();
    ASSERT_TRUE(profile->initWithKorvaneMainImportWizardDatabase(nullptr, nullptr, schema));
    profile->importType = kImportCSV;
    profile->delimiter = ',';
    profile->qualifier = '"';
    // Row 1 holds the column names, so records start at row 2.
    profile->fieldNameRow = 1;
    profile->firstRow = 2;
    profile->importMode = kImportAppend;
    profile->fContinueOnErr = false;
    ASSERT_TRUE(profile->importFromPathArray(
        {files.write("src.csv", "ID,NAME,BORN\n1,O'Hara,2024-02-03 04:05:06\n2,,\n3,\"a :1, -- b\",\n")}))
        << profile->getLoadErrorMessage().toStdString();
    ASSERT_TRUE(profile->setupCommonParameters());
    profile->setReferenceTables({"IMPT"});
    profile->setupFieldMappings();
    ASSERT_TRUE(profile->setupImportMode()) << profile->getLoadErrorMessage().toStdString();
    profile->start();
    // Read straight after start(), which therefore has to finish the run before it returns.
    EXPECT_TRUE(profile->lastRunSucceeded());
    c._clearErrorBuffer();
    // The columns come back as one text per row with | between them. Empty CSV fields must read as
    // NULL, and the quoted field keeps its comma, :1 and -- as plain text.
    std::unique_ptr<SQLResult> rows = c.queryString(
        "SELECT ID || '|' || NVL(NAME, '<null>') || '|' || NVL(TO_CHAR(BORN, 'YYYY-MM-DD HH24:MI:SS'), "
        "'<null>') FROM IMPT ORDER BY ID");
    ASSERT_TRUE(rows) << c.getLastErrorMessage().toStdString();
    QStringList read;
    for (QVariant row = rows->fetchRowAsArray(); row.isValid() && !row.toList().isEmpty();
         row = rows->fetchRowAsArray())
        read << row.toList().value(0).toString();
    rows->fetchIsOver();
    EXPECT_EQ(read, QStringList({"1|O'Hara|2024-02-03 04:05:06", "2|<null>|<null>", "3|a :1, -- b|<null>"}));
    c.queryString("DROP TABLE IMPT PURGE");
    EXPECT_TRUE(s->Close());
}

// A connect waits 10 s; a statement batch waits as long as the user default says (600 s without one):
// a long statement through the tunnel is not cut after 10 s.
TEST(HTTPTunnelTimeOuts, ConnectTenSecondsStatementsTheUserDefault)
{
    const struct
    {
        const char *action;
        // An invalid QVariant stands for a key that is not set. 0 is a real setting: it comes back
        // as 0 ms and does not fall back to 600000.
        QVariant setting;
        // Seconds in the setting become milliseconds, 30 to 30000, but only for "Q"; "C" stays at
        // 10000 with or without a setting.
        int ms;
    } rows[] = {
        {"C", QVariant(), 10000}, {"Q", QVariant(), 600000}, {"Q", 30, 30000}, {"Q", 0, 0}, {"C", 30, 10000},
    };
    for (const auto &r : rows) {
        if (r.setting.isValid())
            UserDefaults::standard().setValue("HTTPTunnelRequestTimeout", r.setting);
        else
            UserDefaults::standard().removeValue("HTTPTunnelRequestTimeout");
        EXPECT_EQ(HTTPTunnelSocket::requestTimeoutMs(r.action), r.ms) << r.action << " " << r.setting.toInt();
    }
    // This test has no fixture to clear the key after it.
    UserDefaults::standard().removeValue("HTTPTunnelRequestTimeout");
}

TEST_F(HTTPTunnelPeerTest, TimeOutAndAPeerThatIsGone)
{
    UserDefaults::standard().setValue("HTTPTunnelRequestTimeout", 1);
    auto slow = socket("slow");
    EXPECT_EQ(slow->runQuery("SELECT 1 FROM DUAL", 18), -2);
    EXPECT_TRUE(slow->getLastErrorMessage().startsWith("HTTP tunnel: "))
        << slow->getLastErrorMessage().toStdString();
    UserDefaults::standard().setValue("HTTPTunnelRequestTimeout", 10);
    // The same socket works again after its time-out, and it takes the new limit, so the setting
    // is not fixed when the socket is made.
    EXPECT_EQ(slow->runQuery("SELECT 1 FROM DUAL", 18), 0) << slow->getLastErrorMessage().toStdString();

    auto gone = std::make_shared<HTTPTunnelSocket>(3);
    HTTPParam p;
    // Nothing listens on an unused port, so the connection is refused and there is no answer to
    // judge: -2, not -3.
    p.url =
        QStringLiteral("http://127.0.0.1:%1/tunnel").arg(korvane::test::StandinServerProcess::unusedPort());
    gone->setHTTPParameter(p);
    EXPECT_FALSE(gone->connect());
    EXPECT_EQ(gone->errorNo(), -2);
    EXPECT_TRUE(gone->getLastErrorMessage().startsWith("HTTP tunnel: "));
}

TEST_F(HTTPTunnelPeerTest, AnUntrustedCertificateIsATransportError)
{
    // A TLS server whose certificate nobody signed: the request must not go through.
    const QString dir = QString::fromStdString(korvane::test::TestHomePath());
    QProcess keygen;
    keygen.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1",
                             "-days", "1", "-keyout", dir + "/tls.key", "-out", dir + "/tls.crt"});
    ASSERT_TRUE(keygen.waitForFinished(30000));
    ASSERT_EQ(keygen.exitCode(), 0);
    const int port = korvane::test::StandinServerProcess::unusedPort();
    QProcess tls;
    tls.start("openssl", {"s_server", "-quiet", "-accept", QString("127.0.0.1:%1").arg(port), "-cert",
                          dir + "/tls.crt", "-key", dir + "/tls.key", "-www"});
    ASSERT_TRUE(tls.waitForStarted(5000));
    auto s = std::make_shared<HTTPTunnelSocket>(3);
    HTTPParam p;
    p.url = QStringLiteral("https://127.0.0.1:%1/tunnel").arg(port);
    s->setHTTPParameter(p);
    // Up to 50 tries 100 ms apart, about 5 s. A refusal means the server is still starting; any
    // other message is the outcome to check.
    for (int i = 0; i < 50; ++i) {
        s->connect();
        if (!s->getLastErrorMessage().contains("refused", Qt::CaseInsensitive))
            break;
        QThread::msleep(100); // the TLS server is not listening yet
    }
    EXPECT_FALSE(s->isConnected());
    // A rejected certificate counts as a transport failure, like a refused port: no HTTP answer
    // was ever read.
    EXPECT_EQ(s->errorNo(), -2);
    EXPECT_TRUE(s->getLastErrorMessage().contains("SSL", Qt::CaseInsensitive) ||
                s->getLastErrorMessage().contains("certificate", Qt::CaseInsensitive))
        << s->getLastErrorMessage().toStdString();
    tls.kill();
    tls.waitForFinished(3000);
}

} // namespace
