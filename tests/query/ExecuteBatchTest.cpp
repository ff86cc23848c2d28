// The Execute SQL File window on the stand-in server, offscreen: a file runs on the window's own
// connection with its counters and log; closing while a file runs waits for the worker and frees
// nothing it uses.

#include "query/ExecuteBatch.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "app/MySQLEncoding.h"
#include "app/Preferences.h"
#include "model/OracleStandinFixture.h"
#include "query/ScriptEncoding.h"
#include "support/RunEventsUntil.h"
#include "support/SlowServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

namespace {

class ExecuteBatchWindow : public OracleServerOnStandin
{
protected:
    QString writeFile(const QByteArray &content)
    {
        const QString path = dir.filePath("script.sql");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    static void waitUntil(const std::function<bool()> &done) { RunEventsUntil(done, 20000); }
    // A window running a file of 3,000 queries after the given head, paused once ten have run.
    QPointer<ExecuteBatch> pausedOnALongFile(const std::shared_ptr<TAdmServer_oracle> &server,
                                             const QByteArray &head = QByteArray())
    {
        QByteArray content = head;
        for (int i = 0; i < 3000; ++i)
            content += "SELECT " + QByteArray::number(i) + " FROM dual;\n";
        QPointer<ExecuteBatch> window = new ExecuteBatch;
        window->setServer(server, "SCOTT", "");
        window->setBatchFile(writeFile(content));
        window->PrepareShow();
        window->show();
        window->cmdStart->click();
        waitUntil([&] { return window->lblQueries->text().toInt() > 10; });
        window->PauseButton();
        return window;
    }
    // A window on a file whose two inserts the server is slow on (a server with the delay switch).
    QPointer<ExecuteBatch> startedOnSlowInserts(const std::shared_ptr<TAdmServer_oracle> &server)
    {
        QPointer<ExecuteBatch> window = new ExecuteBatch;
        window->setServer(server, "SCOTT", "");
        window->setBatchFile(writeFile("CREATE TABLE SLOWB (A NUMBER);\nINSERT INTO SLOWB VALUES (1);\n"
                                       "INSERT INTO SLOWB VALUES (2);\n"));
        window->PrepareShow();
        window->show();
        EXPECT_GE(SlowStatements(*process(), "INTO SLOWB", 1000), 0);
        window->cmdStart->click();
        return window;
    }
    int rowsOf(const std::shared_ptr<TAdmServer_oracle> &server, const QString &table)
    {
        auto *connection = dynamic_cast<SQLConnection *>(server->sqlConnection().get());
        if (!connection->connect())
            return -1;
        std::unique_ptr<SQLResult> rows = connection->queryString("SELECT COUNT(*) FROM SCOTT." + table);
        const int count = rows ? rows->fetchRowAsArray().toList().value(0).toInt() : -1;
        if (rows)
            rows->fetchIsOver();
        return count;
    }
    QTemporaryDir dir;
};

TEST_F(ExecuteBatchWindow, RunsAFileWithContinueOnErrorAndReportsCounters)
{
    std::shared_ptr<TAdmServer_oracle> server = open(kBanner112);
    ASSERT_TRUE(server);
    const QString path = writeFile("CREATE TABLE T (A NUMBER);\nINSERT INTO T VALUES (1);\n"
                                   "SELECT * FROM NOPE;\nINSERT INTO T VALUES (2);\nCOMMIT;\n");
    QPointer<ExecuteBatch> window = new ExecuteBatch;
    window->setServer(server, "SCOTT", "");
    window->setBatchFile(path);
    window->PrepareShow();
    window->show();
    EXPECT_EQ(window->lblServer->text(), "demo");
    EXPECT_EQ(window->fileTextField->text(), path);
    EXPECT_EQ(window->lblTime->text(), "N/A");
    EXPECT_FALSE(window->txtSchemaName->isVisibleTo(window));

    window->cmdStart->click();
    EXPECT_EQ(window->tabView->currentIndex(), 1);
    waitUntil([&] { return !window->isWorkerRunning(); });
    QApplication::processEvents();
    EXPECT_EQ(window->lblQueries->text(), "5");
    EXPECT_EQ(window->lblError->text(), "1");
    EXPECT_EQ(window->lblProcessed->text(), "4");
    const QString log = window->logTextView->toPlainText();
    EXPECT_TRUE(log.contains("Error at query 3: ORA-00942: table or view does not exist"))
        << log.toStdString();
    EXPECT_TRUE(log.contains("execution finished\nwent through 5 queries\n1 error(s) encountered"))
        << log.toStdString();
    EXPECT_EQ(window->cmdStart->text(), "Start");

    // The statements ran on the window's own connection, in the schema given.
    auto *connection = dynamic_cast<SQLConnection *>(server->sqlConnection().get());
    ASSERT_TRUE(connection->connect());
    std::unique_ptr<SQLResult> rows = connection->queryString("SELECT COUNT(*) FROM SCOTT.T");
    ASSERT_TRUE(rows) << connection->getLastErrorMessage().toStdString();
    EXPECT_EQ(rows->fetchRowAsArray().toList().value(0).toString(), "2");
    window->close();
}

TEST_F(ExecuteBatchWindow, CloseWhileRunningWaitsForTheWorker)
{
    std::shared_ptr<TAdmServer_oracle> server = open(kBanner112);
    ASSERT_TRUE(server);
    QPointer<ExecuteBatch> window = pausedOnALongFile(server);
    EXPECT_TRUE(window->isPaused());
    window->CloseButton();
    // Closed and deleted after the worker ended; no statement ran after the stop.
    waitUntil([&] { return window.isNull(); });
    EXPECT_TRUE(window.isNull());
}

// While paused the time shown stands, and after a stop it stays what the run took; the client
// commands of the file are named in the log, not sent.
TEST_F(ExecuteBatchWindow, TheClockStandsWhilePausedAndClientCommandsAreNamedInTheLog)
{
    std::shared_ptr<TAdmServer_oracle> server = open(kBanner112);
    ASSERT_TRUE(server);
    QPointer<ExecuteBatch> window = pausedOnALongFile(server, "SET ECHO ON\nSPOOL run.log\n");
    // Once the worker stands, the refresher shows the same time however long the pause lasts.
    QString shown;
    waitUntil([&] {
        const QString now = window->lblTime->text();
        QElapsedTimer refreshes;
        refreshes.start();
        while (refreshes.elapsed() < 600)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        const bool stands = now == window->lblTime->text();
        shown = window->lblTime->text();
        return stands;
    });
    QElapsedTimer pause;
    pause.start();
    while (pause.elapsed() < 700)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(window->lblTime->text(), shown) << "the clock stood while paused";
    const QString log = window->messageLogText();
    EXPECT_TRUE(log.contains("Skipped before query 1: client command not sent to the server: SET ECHO ON\n"
                             "Skipped before query 1: client command not sent to the server: SPOOL run.log"))
        << log.toStdString();
    EXPECT_FALSE(log.contains("Error at query")) << log.toStdString();
    window->CloseButton();
    waitUntil([&] { return window.isNull(); });
}

// A script written for the command-line client runs whole: its remark header (a quote and a
// semicolon in it), settings and prompts are no statements, every statement after them runs, a package
// body that does not compile is said to be created with compilation errors and is not counted as
// succeeded, and nothing after EXIT runs.
TEST_F(ExecuteBatchWindow, AScriptWithARemarkHeaderRunsWholeAndSaysWhatDidNotCompile)
{
    std::shared_ptr<TAdmServer_oracle> server = open(kBanner112);
    ASSERT_TRUE(server);
    const QString path =
        writeFile("rem\nrem Copyright (c) the authors; it's free\nREMARK NAME\nrem   regions.sql\n"
                  "SET ECHO OFF\nSET FEEDBACK 1\nPROMPT ******  Creating REGIONS table ....\n\n"
                  "CREATE TABLE REGIONS (REGION_ID NUMBER NOT NULL, REGION_NAME VARCHAR2(25));\n"
                  "REM the rows\nINSERT INTO REGIONS VALUES (1, 'Europe');\n"
                  "INSERT INTO REGIONS VALUES (2, 'Americas');\n"
                  "CREATE OR REPLACE PACKAGE REGION_API AS\n  PROCEDURE ADD_ONE;\nEND;\n/\n"
                  "CREATE OR REPLACE PACKAGE BODY REGION_API AS\n  PROCEDURE ADD_ONE IS\n"
                  "  BEGIN\n    NOPE;\n  END;\nEND;\n/\nCOMMIT;\nexit\n"
                  "INSERT INTO REGIONS VALUES (3, 'Asia');\n");
    QPointer<ExecuteBatch> window = new ExecuteBatch;
    window->setServer(server, "SCOTT", "");
    window->setBatchFile(path);
    window->PrepareShow();
    window->show();
    window->cmdStart->click();
    waitUntil([&] { return !window->isWorkerRunning(); });
    QApplication::processEvents();
    const QString log = window->logTextView->toPlainText();
    EXPECT_EQ(window->lblQueries->text(), "6") << log.toStdString();
    EXPECT_EQ(window->lblError->text(), "0") << log.toStdString();
    EXPECT_EQ(window->lblProcessed->text(), "5") << log.toStdString();
    EXPECT_TRUE(log.contains("Warning at query 5: Package body REGION_API created with compilation errors."))
        << log.toStdString();
    EXPECT_TRUE(log.contains("0 error(s) encountered\n1 unit(s) created with compilation errors\n"))
        << log.toStdString();
    EXPECT_TRUE(log.contains("Ended before query 7: exit: the rest of the file is not run"))
        << log.toStdString();
    EXPECT_FALSE(log.contains("Copyright")) << "a remark is a comment: " << log.toStdString();
    EXPECT_EQ(rowsOf(server, "REGIONS"), 2);
    // The body is there, invalid, as the server keeps it.
    auto *connection = dynamic_cast<SQLConnection *>(server->sqlConnection().get());
    std::unique_ptr<SQLResult> status = connection->queryString(
        "SELECT STATUS FROM ALL_OBJECTS WHERE OWNER = 'SCOTT' AND OBJECT_NAME = 'REGION_API' AND "
        "OBJECT_TYPE = 'PACKAGE BODY'");
    ASSERT_TRUE(status) << connection->getLastErrorMessage().toStdString();
    EXPECT_EQ(status->fetchRowAsArray().toList().value(0).toString(), "INVALID");
    status->fetchIsOver();
    window->close();
}

// The schema row and the run's default schema by server type: PostgreSQL shows the row; it and SQL
// Server run in the schema given (when one is), every other type in the database given.
TEST_F(ExecuteBatchWindow, SchemaRowAndDefaultSchemaFollowTheServerType)
{
    std::shared_ptr<TAdmServer_oracle> server = open(kBanner112);
    ASSERT_TRUE(server);
    const QString path = writeFile("SELECT 1 FROM dual;\n");
    const struct
    {
        int serverType;
        const char *database, *schema;
        bool schemaRow;
        const char *shownDatabase, *defaultSchema;
    } cases[] = {
        {kServerTypeOracle, "SCOTT", "HR", false, "SCOTT", "SCOTT"},
        {kServerTypePostgreSQL, "SCOTT", "HR", true, "SCOTT", "HR"},
        {kServerTypePostgreSQL, "", "", true, "(Default)", ""},
        {kServerTypeSQLServer, "SCOTT", "HR", false, "SCOTT", "HR"},
        {kServerTypeSQLServer, "", "HR", false, "(Default)", "HR"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.serverType << " " << c.database << "/" << c.schema);
        server->sqlConnection()->setServerType(c.serverType);
        ExecuteBatch window;
        window.setServer(server, c.database, c.schema);
        window.setBatchFile(path);
        window.PrepareShow();
        window.show();
        EXPECT_EQ(window.lblSchema->isVisibleTo(&window), c.schemaRow);
        EXPECT_EQ(window.txtSchemaName->isVisibleTo(&window), c.schemaRow);
        EXPECT_EQ(window.lblDatabase->text(), c.shownDatabase);
        window.cmdStart->click();
        waitUntil([&] { return !window.isWorkerRunning(); });
        EXPECT_FALSE(window.isWorkerRunning()) << "the run ended";
        EXPECT_EQ(window.runDefaultSchema(), c.defaultSchema);
    }
    server->sqlConnection()->setServerType(kServerTypeOracle);
}

// A UTF-8 script whose first 8 KiB hold no byte below 128 (here a run of ideographic spaces) decodes
// and runs whole; a script cut inside its last character stops on it, naming its bytes.
TEST_F(ExecuteBatchWindow, AUtf8ScriptWithoutAsciiAtItsStartRunsWhole)
{
    std::shared_ptr<TAdmServer_oracle> server = open(kBanner112);
    ASSERT_TRUE(server);
    const QByteArray spaces = QString(3000, QChar(0x3000)).toUtf8();
    struct Case
    {
        const char *name;
        QByteArray content;
        QString queries;
        QString errors;
        int rows;
    } cases[] = {
        {"whole", spaces + "CREATE TABLE WIDE (A NUMBER);\nINSERT INTO WIDE VALUES (1);\n", "2", "0", 1},
        {"cut", spaces + "INSERT INTO WIDE VALUES (2);\n\xE3\x80", "0", "1", 1},
    };
    const QList<MySQLEncoding> &encodings = Preferences::getAllEncodings(nullptr, QString());
    const auto utf8 = std::find_if(encodings.begin(), encodings.end(),
                                   [](const MySQLEncoding &e) { return e.encoding == kEncodingUTF8; });
    ASSERT_NE(utf8, encodings.end());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<ExecuteBatch> window = new ExecuteBatch;
        window->setServer(server, "SCOTT", "");
        window->setBatchFile(writeFile(c.content));
        window->PrepareShow();
        window->show();
        window->encodingPopupButton->setCurrentIndex(static_cast<int>(utf8 - encodings.begin()));
        window->cmdStart->click();
        waitUntil([&] { return !window->isWorkerRunning(); });
        QApplication::processEvents();
        const QString log = window->logTextView->toPlainText();
        EXPECT_EQ(window->lblQueries->text(), c.queries) << log.toStdString();
        EXPECT_EQ(window->lblError->text(), c.errors) << log.toStdString();
        EXPECT_EQ(log.contains("Wrong file encoding at file offset range (0, "), c.errors == "1")
            << log.toStdString();
        EXPECT_EQ(rowsOf(server, "WIDE"), c.rows);
        window->close();
    }
}

TEST_F(ExecuteBatchWindow, MissingFileIsRefused)
{
    ExecuteBatch window;
    window.setBatchFile(dir.filePath("absent.sql"));
    window.PrepareShow();
    QTimer::singleShot(100, [] {
        if (QWidget *alert = QApplication::activeModalWidget())
            alert->close();
    });
    window.StartButton();
    EXPECT_FALSE(window.isExecuting());
    EXPECT_EQ(window.cmdStart->text(), "Start");
}

} // namespace

// The file's statements wait for a slow server on the run's thread: the loop keeps turning, and the
// run's end shows once it came.
TEST_F(ExecuteBatchWindow, ASlowServerLeavesTheWindowAnswering)
{
    std::shared_ptr<TAdmServer_oracle> server = open(kBanner112, "", {"--fault-control"});
    ASSERT_TRUE(server);
    LoopTurnsWhile served([] { return true; });
    QPointer<ExecuteBatch> window = startedOnSlowInserts(server);
    EXPECT_TRUE(window->isWorkerRunning()) << "Start came back before the statements ran";
    const int turnsAtStart = served.turns();
    waitUntil([&] { return !window->isWorkerRunning(); });
    ASSERT_FALSE(window->isWorkerRunning()) << "the run's end";
    EXPECT_GE(served.turns() - turnsAtStart, 3) << "the loop turned while the server was slow";
    EXPECT_EQ(SlowStatements(*process(), "", 0), 2) << "both inserts were slow";
    EXPECT_EQ(window->lblQueries->text(), "3");
    EXPECT_TRUE(window->logTextView->toPlainText().contains("went through 3 queries"))
        << window->logTextView->toPlainText().toStdString();
    EXPECT_EQ(window->cmdStart->text(), "Start");
    EXPECT_EQ(rowsOf(server, "SLOWB"), 2);
    window->close();
}

// Close while an insert waits at the server: the run stops after that statement and the window
// goes once the run ended; the insert on its way is whole on the server, the next one never sent.
TEST_F(ExecuteBatchWindow, CloseDuringASlowStatementStopsAfterIt)
{
    std::shared_ptr<TAdmServer_oracle> server = open(kBanner112, "", {"--fault-control"});
    ASSERT_TRUE(server);
    QPointer<ExecuteBatch> window = startedOnSlowInserts(server);
    int slowed = 0;
    ASSERT_TRUE(RunEventsUntil(
        [&] {
            slowed += std::max(0, SlowStatements(*process(), "INTO SLOWB", 1000));
            return slowed >= 1;
        },
        20000))
        << "the first insert to reach the server";
    window->CloseButton();
    EXPECT_FALSE(window.isNull()) << "the window waits for the run's end";
    waitUntil([&] { return window.isNull(); });
    EXPECT_TRUE(window.isNull()) << "the window to go after the run";
    slowed += SlowStatements(*process(), "", 0);
    EXPECT_EQ(slowed, 1) << "no statement after the stop";
    EXPECT_EQ(rowsOf(server, "SLOWB"), 1);
}
