#pragma once

// The stand-in servers and helpers of the SQL dump tests: the SCOTT schema of the stand-in, and the
// demo schema as scripts/run.sh seeds it.

#include "ScriptStatements.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "access/oracle/OracleTestSupport.h"
#include "app/ApplicationFolders.h"
#include "app/PlistManager.h"
#include "app/SecurityScopedBookmark.h"
#include "model/ModelFixtures.h"
#include "model/TAdmDataTransferProfile.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "model/TransferEngine.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "platform/Localized.h"
#include "query/ExecuteBatch.h"
#include "support/RunEventsUntil.h"
#include "transfer/DTTransfer.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace dumptest {

// The bound of every wait for a dump: far above a dump's time on a busy machine (a sanitized build
// on a loaded one took over ten seconds for the demo schema), reached only when the dump is stuck.
inline constexpr int kDumpWaitMs = 120000;

// Runs the event loop until the condition holds (at most kDumpWaitMs).
inline bool WaitUntil(const std::function<bool()> &condition)
{
    return RunEventsUntil(condition, kDumpWaitMs);
}

// One run of the engine on a thread of its own, as the dump window runs it; YES when it succeeded.
inline bool RunEngine(DTTransfer &engine)
{
    std::atomic<int> outcome{-1};
    std::thread worker([&] { outcome = engine.Start() ? 1 : 0; });
    EXPECT_TRUE(WaitUntil([&] { return outcome.load() >= 0; }));
    worker.join();
    return outcome.load() == 1;
}

inline QDialog *DumpProgressWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(widget);
        if (dialog && dialog->isVisible() && dialog->windowTitle() == Localized("dumptofile"))
            return dialog;
    }
    return nullptr;
}

// Dumps written by the real engine from the stand-in's SCOTT schema.
class StandinDump : public OracleStandinTest
{
protected:
    void SetUp() override
    {
        OracleStandinTest::SetUp();
        InstallTransferEngine();
        server = TAdmServer::GetInstanceByServerType(3);
        server->setName("demo");
        server->sqlConnection()->setAddressNoCopy(address());
        ASSERT_TRUE(server->Activate()) << server->sqlConnection()->getLastErrorMessage().toStdString();
        schema = TAdmSchema::GetInstanceByContext(server->sqlConnection());
        schema->setName("SCOTT");
        schema->setServer(server);
        ASSERT_TRUE(schema->Activate());
        SetDumpSQLSettingsByServerType(GetServerTypeForCurrentApp(), QVariant());
        folder = QString::fromStdString(korvane::test::TestHomePath()) + "/dumps-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        QDir().mkpath(folder);
    }
    void TearDown() override
    {
        endLeftDump();
        SetTransferEngineFactory({});
        server->Close();
    }
    // A dump the test left running (a wait that gave up) is stopped, its alerts answered, while its
    // server still runs: else its alert about the lost server comes up in the next test and holds it.
    static void endLeftDump()
    {
        QDialog *left = DumpProgressWindow();
        if (!left)
            return;
        ADD_FAILURE() << "a dump still ran at the end of the test: stopped";
        korvane::test::AlertCatcher alerts;
        // The window hides at once; it goes when the dump's thread has ended.
        const QPointer<QDialog> window = left;
        left->reject();
        EXPECT_TRUE(WaitUntil([&] { return window.isNull(); })) << "the end of the stopped dump";
    }
    SQLConnectionBase *connection() const { return server->sqlConnection().get(); }
    void run(const QString &statement)
    {
        connection()->queryString(statement);
        ASSERT_EQ(connection()->getLastErrorMessage(), "") << statement.toStdString();
    }
    QList<QVariantList> rows(const QString &query)
    {
        QList<QVariantList> all;
        std::unique_ptr<SQLResult> result = connection()->queryString(query);
        if (!result)
            return all;
        for (QVariant row = result->fetchRowAsArray(); row.isValid(); row = result->fetchRowAsArray())
            all << row.toList();
        result->fetchIsOver();
        return all;
    }
    TAdmTablePtr table(const QString &name)
    {
        schema->GetTablesWithDetailsAndReloadCategories(false, false);
        return schema->FindTable(name);
    }
    static QString readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    TAdmServerPtr server;
    TAdmSchemaPtr schema;
    QString folder;
};

// Dumps of the demo schema as the demo connection holds it (scripts/run.sh's seed).
class DemoDump : public StandinDump
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        const std::string demo = qEnvironmentVariable("KORVANE_SOURCE_DIR").toStdString() + "/standins/demo/";
        return {"--user",
                "scott:tiger",
                "--user",
                "demo:demo",
                "--seed",
                "demo=" + demo + "demo.sql",
                "--seed-statements",
                "demo=" + demo + "demo-plsql.sql"};
    }
    // The file run in the schema by the Execute SQL File window on the demo connection, as a user
    // picks the schema in the tree; answers the window's log once its run ended.
    // asked: the window asks first whether the file is to change another schema; answered Run as it is.
    QString executeInSchema(const QString &path, const QString &schemaName, bool asked = false)
    {
        QPointer<ExecuteBatch> window = new ExecuteBatch;
        window->setServer(server, schemaName, "");
        window->setBatchFile(path);
        window->PrepareShow();
        window->show();
        window->cmdStart->click();
        if (asked) {
            QMessageBox *box = nullptr;
            EXPECT_TRUE(WaitUntil([&] {
                box = window->findChild<QMessageBox *>("otherSchemaQuestion");
                return box && box->isVisible();
            })) << "the question before the file changes another schema";
            if (QPushButton *run = box ? box->findChild<QPushButton *>("runAsItIs") : nullptr)
                run->click();
            EXPECT_TRUE(WaitUntilLong([&] { return window->lblQueries->text() != "0"; })) << "the run began";
        }
        EXPECT_TRUE(WaitUntilLong([&] {
            return !window->isWorkerRunning() && (!asked || !window->isExecuting());
        })) << "the run ended";
        QApplication::processEvents();
        screenshot("execute-sql-file-" + schemaName.toLower(), window);
        const QString log = window->logTextView->toPlainText();
        window->close();
        return log;
    }
    // With KORVANE_SCREENSHOT_DIR set, a picture of the window is saved there.
    static void screenshot(const QString &name, QWidget *window)
    {
        const QString dir = qEnvironmentVariable("KORVANE_SCREENSHOT_DIR");
        if (!dir.isEmpty() && window)
            window->grab().save(dir + "/" + name + ".png");
    }
    bool WaitUntilLong(const std::function<bool()> &condition) const
    {
        return RunEventsUntil(condition, runWaitMs);
    }
    // How long a run of Execute SQL File may take before the test gives up on it.
    int runWaitMs = 60000;
    void SetUp() override
    {
        OracleStandinTest::SetUp();
        InstallTransferEngine();
        server = TAdmServer::GetInstanceByServerType(3);
        server->setName("demo");
        server->sqlConnection()->setAddressNoCopy(address("demo", "demo"));
        ASSERT_TRUE(server->Activate()) << server->sqlConnection()->getLastErrorMessage().toStdString();
        schema = TAdmSchema::GetInstanceByContext(server->sqlConnection());
        schema->setName("DEMO");
        schema->setServer(server);
        ASSERT_TRUE(schema->Activate());
        SetDumpSQLSettingsByServerType(GetServerTypeForCurrentApp(), QVariant());
        folder = QString::fromStdString(korvane::test::TestHomePath()) + "/demo-dumps-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        QDir().mkpath(folder);
    }
    // What the demo schema gets besides its seed for the dumps: a unique and a check constraint, an
    // index, comments of a table, a column and the view, and an empty table.
    static QStringList demoDetails()
    {
        return {"ALTER TABLE DEPT ADD CONSTRAINT DEPT_DNAME_UQ UNIQUE (DNAME)",
                "ALTER TABLE EMP ADD CONSTRAINT EMP_SAL_CK CHECK (SAL > 0)",
                "CREATE INDEX EMP_JOB_IX ON EMP (JOB)",
                "COMMENT ON TABLE EMP IS 'People of the company'",
                "COMMENT ON COLUMN EMP.ENAME IS 'Family name'",
                "COMMENT ON TABLE EMP_DETAILS IS 'Employees with their departments'",
                "CREATE TABLE T_EMPTY (A NUMBER)"};
    }
    // The file of a finished dump with its date line masked.
    static QString maskedFile(const QString &path)
    {
        return readFile(path).replace(QRegularExpression("\n Date: [^\n]*\n"), "\n Date: (masked)\n");
    }
    static std::string secondFolder()
    {
        return korvane::test::TestHomePath() + "/second-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    // The demo login on another stand-in server, connected.
    static TAdmServerPtr connectedTo(const korvane::test::StandinServerProcess &other)
    {
        auto connected = TAdmServer::GetInstanceByServerType(3);
        connected->sqlConnection()->setAddressNoCopy(std::make_shared<DBSocketAddress>(
            QString("second"), QString("127.0.0.1"), QString::number(other.port()), QString(""), 0,
            QString("ORCL"), QString("SERVICE_NAME"), 0, false, QString(""), 0, QString(""), QString("demo"),
            QString("demo"), QString(""), QByteArray(), false, QString("")));
        connected->Activate();
        return connected;
    }
    // The rows a query answers, each as its values joined by "|" (data in hexadecimal).
    static QStringList rowsOf(SQLConnectionBase &connection, const QString &query)
    {
        QStringList all;
        std::unique_ptr<SQLResult> result = connection.queryString(query);
        EXPECT_EQ(connection.getLastErrorMessage(), "") << query.toStdString();
        for (QVariant row = result ? result->fetchRowAsArray() : QVariant(); row.isValid();
             row = result->fetchRowAsArray()) {
            QStringList values;
            for (const QVariant &value : row.toList())
                values << (value.typeId() == QMetaType::QByteArray ? "0x" + value.toByteArray().toHex()
                                                                   : value.toString());
            all << values.join('|');
        }
        if (result)
            result->fetchIsOver();
        return all;
    }
    // What a schema holds of every kind a dump writes, without the owner's name, so that two schemas
    // compare: the tables' rows (each "NAME ORDER BY ..."), the sequences as the schema model reads
    // them, the routines' code and the objects as the dictionary lists them (the recycle bin's
    // left aside).
    static QStringList imageQueries(const QString &owner, const QStringList &tables)
    {
        QStringList queries;
        for (const QString &table : tables)
            queries << QString("SELECT * FROM \"%1\".%2").arg(owner, table);
        const QString literal = "'" + owner + "'";
        queries << TAdmSchema_oracle::sequencesStatement(literal);
        for (
            const char *query :
            {"SELECT TABLE_NAME, COLUMN_NAME, DATA_TYPE, DATA_LENGTH, DATA_PRECISION, DATA_SCALE, NULLABLE "
             "FROM ALL_TAB_COLUMNS WHERE OWNER = %1 ORDER BY TABLE_NAME, COLUMN_ID",
             "SELECT TABLE_NAME, CONSTRAINT_NAME, CONSTRAINT_TYPE, R_CONSTRAINT_NAME FROM ALL_CONSTRAINTS "
             "WHERE OWNER = %1 AND CONSTRAINT_NAME NOT LIKE 'SYS_C%' ORDER BY 1, 2",
             "SELECT TABLE_NAME, CONSTRAINT_TYPE, COUNT(*) FROM ALL_CONSTRAINTS WHERE OWNER = %1 AND "
             "CONSTRAINT_TYPE <> 'C' GROUP BY TABLE_NAME, CONSTRAINT_TYPE ORDER BY 1, 2",
             "SELECT INDEX_NAME, TABLE_NAME, COLUMN_NAME, COLUMN_POSITION FROM ALL_IND_COLUMNS WHERE "
             "INDEX_OWNER = %1 ORDER BY 1, 4",
             "SELECT TRIGGER_NAME, TABLE_NAME, BASE_OBJECT_TYPE, TRIGGER_TYPE, TRIGGERING_EVENT, STATUS "
             "FROM ALL_TRIGGERS WHERE OWNER = %1 AND TRIGGER_NAME NOT LIKE 'BIN$%' ORDER BY 1",
             "SELECT VIEW_NAME, TEXT FROM ALL_VIEWS WHERE OWNER = %1 ORDER BY 1",
             "SELECT TABLE_NAME, COMMENTS FROM ALL_TAB_COMMENTS WHERE OWNER = %1 AND COMMENTS IS NOT NULL "
             "ORDER BY 1",
             "SELECT TABLE_NAME, COLUMN_NAME, COMMENTS FROM ALL_COL_COMMENTS WHERE OWNER = %1 AND COMMENTS IS "
             "NOT NULL ORDER BY 1, 2",
             "SELECT NAME, TYPE, LINE, TEXT FROM ALL_SOURCE WHERE OWNER = %1 AND TYPE IN ('PROCEDURE', "
             "'FUNCTION') ORDER BY 1, 2, 3",
             "SELECT OBJECT_NAME, OBJECT_TYPE, STATUS FROM ALL_OBJECTS WHERE OWNER = %1 AND OBJECT_TYPE IN "
             "('PROCEDURE', 'FUNCTION', 'VIEW', 'SEQUENCE', 'TRIGGER', 'TABLE', 'INDEX') AND OBJECT_NAME NOT LIKE "
             "'BIN$%' ORDER BY 1, 2"})
            queries << QString::fromLatin1(query).arg(literal);
        return queries;
    }
    static QString goldenFolder() { return qEnvironmentVariable("KORVANE_SOURCE_DIR") + "/tests/data/dump/"; }
    // A differing file is written beside the test binary for a look.
    static void expectGolden(const QString &text, const QString &file)
    {
        if (text == readFile(goldenFolder() + file))
            return;
        QFile actual(qEnvironmentVariable("KORVANE_BINARY_DIR") + "/" + file);
        if (actual.open(QIODevice::WriteOnly))
            actual.write(text.toUtf8());
        ADD_FAILURE() << "differs from " << file.toStdString() << ", written to "
                      << actual.fileName().toStdString();
    }
};

} // namespace dumptest
