// The SQL batch runner on the stand-in server: one entry per statement, result sets kept, errors per
// statement, and no failure that reads as success.

#include "grid/SQLBatchRunner.h"
#include "grid/SQLDataset.h"
#include "grid/SQLExecuter.h"

#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "standins/StandinServerProcess.h"
#include "support/RunEventsUntil.h"
#include "support/TestHome.h"

#include <QProgressBar>
#include <QRegularExpression>
#include <chrono>
#include <future>
#include <gtest/gtest.h>

namespace {

// Each test gets its own server process, a connected session and a table T with the rows 1 and 2,
// so the affected counts below can be worked out by hand. Tests go through run(), which leaves the
// runner and the executer in place so that the kept result sets and the query text can be looked
// at afterwards.
class SQLBatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The variable is in place before the server and the connection are made; the last
        // argument, 1, replaces a value the environment already has.
        setenv("ORACLE_HOME", korvane::test::StandinServerProcess::oracleHome().c_str(), 1);
        // The running test's name is part of the path, so the tests of this fixture do not share
        // one.
        server = std::make_unique<korvane::test::StandinServerProcess>(
            korvane::test::TestHomePath() + "/batch-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name(),
            std::vector<std::string>{"--user", "s:s"});
        // A fatal failure in SetUp() keeps the test body from running, so no test goes on without
        // a server.
        ASSERT_TRUE(server->start());
        connection = std::make_unique<SQLConnection>(3, "127.0.0.1", "s", "s", server->port());
        connection->setServiceName("ORCL");
        ASSERT_TRUE(connection->connect()) << connection->getLastErrorMessage().toStdString();
        connection->queryString("CREATE TABLE T (A NUMBER)");
        connection->queryString("INSERT INTO T VALUES (1)");
        connection->queryString("INSERT INTO T VALUES (2)");
        connection->queryString("COMMIT");
        ASSERT_TRUE(connection->getLastErrorMessage().isEmpty());
        executer = SQLExecuter::GetInstanceByContext(connection.get(), "S", nullptr);
    }

    // Sets the text before making the runner and replaces the runner of an earlier call, so
    // resultSets() then tells of the latest run only. With rows at 0 the read has no limit.
    QList<QVariantMap> run(const QString &text, double *total = nullptr, int rows = 0)
    {
        executer->setQueryString(text);
        runner = std::make_unique<SQLBatchRunner>(executer);
        return runner->queryBatch(nullptr, total, true, rows, nullptr, nullptr);
    }

    static QString message(const QVariantMap &entry) { return entry.value("message").toString(); }

    // Members are destroyed in reverse order: the runner and the executer go before the
    // connection, and the server goes last, so the session can still close against a running
    // server.
    std::unique_ptr<korvane::test::StandinServerProcess> server;
    std::unique_ptr<SQLConnection> connection;
    std::shared_ptr<SQLExecuter> executer;
    std::unique_ptr<SQLBatchRunner> runner;
};

// Anchored at both ends, with exactly two decimals: "OK, Time: 0.01sec" matches, while "OK, Time:
// 0.1sec" or a text with a row count in front does not.
const QRegularExpression kOk("^OK, Time: \\d+\\.\\d\\dsec$");

TEST_F(SQLBatch, SelectAndDeleteGiveOkAndAffectedRows)
{
    double total = 1.0;
    // The delete's condition is never true, so its count is 0 and T keeps both rows.
    const QList<QVariantMap> entries = run("select 1 from dual; delete from T where 1=0", &total);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].value("query").toString(), "select 1 from dual");
    EXPECT_TRUE(kOk.match(message(entries[0])).hasMatch()) << message(entries[0]).toStdString();
    EXPECT_TRUE(QRegularExpression("^Affected rows : 0, Time: \\d+\\.\\d\\dsec$")
                    .match(message(entries[1]))
                    .hasMatch())
        << message(entries[1]).toStdString();
    // Only the select leaves a result set: two entries but one set, so an index into one list does
    // not fit the other.
    ASSERT_EQ(runner->resultSets().size(), 1);
    EXPECT_EQ(runner->resultSets()[0]->querysql(), "select 1 from dual");
    // The total began at 1.0. A run that started it again from zero would leave a small number
    // such as 0.02 and fail here, while adding times can only keep or raise it.
    EXPECT_GE(total, 1.0);
    // The executor's own text is back after the batch.
    EXPECT_EQ(executer->queryString(), "select 1 from dual; delete from T where 1=0");
}

// An anonymous block counts no rows of its own: its message is the plain OK, however it begins.
TEST_F(SQLBatch, ABlockSaysOkAndClaimsNoAffectedRows)
{
    // The semicolons inside a block do not split it; the slash on its own line ends it. The second
    // block has a remark in front, so it must be known as a block although its text does not begin
    // with its keyword. That gives two blocks and a delete, three entries.
    const QList<QVariantMap> entries =
        run("BEGIN UPDATE T SET A = A; END;\n/\n-- a remark\ndeclare n number; begin n := 1; end;\n/\n"
            "delete from T where 1=0");
    ASSERT_EQ(entries.size(), 3);
    EXPECT_TRUE(kOk.match(message(entries[0])).hasMatch()) << message(entries[0]).toStdString();
    EXPECT_TRUE(kOk.match(message(entries[1])).hasMatch()) << message(entries[1]).toStdString();
    EXPECT_TRUE(message(entries[2]).startsWith("Affected rows : 0, ")) << message(entries[2]).toStdString();
}

// A batch run as a job moves its window's bar without waiting for the main thread, which may itself
// be waiting for the job: the bar moves once the main thread comes to it.
TEST_F(SQLBatch, AJobMovesTheBarWithoutWaitingForTheMainThread)
{
    QProgressBar bar;
    bar.setRange(0, 100);
    bar.setValue(0);
    executer->setQueryString("select 1 from dual; select 2 from dual");
    runner = std::make_unique<SQLBatchRunner>(executer);
    // The async policy forces a thread of its own. A deferred job would not start until get(), and
    // wait_for() would never report it ready.
    std::future<qsizetype> job = std::async(std::launch::async, [&] {
        return runner->queryBatch(&bar, nullptr, true, 0, nullptr, nullptr).size();
    });
    // The main thread serves nothing meanwhile.
    const bool alone = job.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    // A stuck job is helped to its end by serving events before the assertion returns, because the
    // destructor of a future from std::async waits for its thread and would hang the test.
    if (!alone)
        RunEventsUntil([&] { return job.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                       60000);
    ASSERT_TRUE(alone) << "the job waited for the main thread";
    EXPECT_EQ(job.get(), 2);
    EXPECT_EQ(bar.value(), 0) << "the bar is the main thread's";
    EXPECT_TRUE(RunEventsUntil([&] { return bar.value() == 25; }, 30000)) << bar.value();
}

TEST_F(SQLBatch, FailingSecondStatementIsReportedAndTheThirdRuns)
{
    // T holds 1 and 2, so the last delete removes exactly one row if it runs after the failure.
    const QList<QVariantMap> entries = run("select A from T; select 1 from NOPE; delete from T where A = 2");
    ASSERT_EQ(entries.size(), 3);
    EXPECT_TRUE(kOk.match(message(entries[0])).hasMatch());
    EXPECT_EQ(message(entries[1]), "Error : ORA-00942: table or view does not exist");
    EXPECT_TRUE(message(entries[2]).startsWith("Affected rows : 1, ")) << message(entries[2]).toStdString();
    // A result here shows that the session still answers after the failed statement.
    std::unique_ptr<SQLResult> rest = connection->queryString("select count(*) from T");
    ASSERT_TRUE(rest);
}

TEST_F(SQLBatch, KindNoneReportsAffectedRowsAndPlSqlKeepsItsEnd)
{
    // Both rows, 1 and 2, are above 0, so the update counts 2.
    const QList<QVariantMap> entries = run("update T set A = A where A > 0;\nBEGIN NULL; END;\n/\nCOMMIT");
    ASSERT_EQ(entries.size(), 3);
    EXPECT_TRUE(message(entries[0]).startsWith("Affected rows : 2, "));
    // A plain statement is listed without its separator, but a block needs the semicolon after END
    // and keeps it; the slash is not part of the text.
    EXPECT_EQ(entries[1].value("query").toString(), "BEGIN NULL; END;");
    // The block's own count (0) is no count of its rows: it says OK, and the count carries on to COMMIT.
    EXPECT_TRUE(kOk.match(message(entries[1])).hasMatch()) << message(entries[1]).toStdString();
    EXPECT_TRUE(message(entries[2]).startsWith("Affected rows : 0, ")) << message(entries[2]).toStdString();
}

TEST_F(SQLBatch, OneStatementWithRowsPerCycleAnswersNoEntry)
{
    // A single statement with a row limit answers through its result set alone, so a caller must
    // not take the empty list for a run that did nothing.
    EXPECT_TRUE(run("select A from T", nullptr, 100).isEmpty());
    ASSERT_EQ(runner->resultSets().size(), 1);
}

TEST_F(SQLBatch, RowsPerCycleLimitsTheOnlyStatementsFirstRead)
{
    connection->queryString("CREATE TABLE N (I NUMBER)");
    // The values are 0 to 249, so the condition I < 5 used below picks five rows.
    for (int i = 0; i < 250; ++i)
        connection->queryString(QString("INSERT INTO N VALUES (%1)").arg(i));
    connection->queryString("COMMIT");
    ASSERT_TRUE(connection->getLastErrorMessage().isEmpty());
    struct Case
    {
        const char *text;
        int rowsPerCycle;
        // The limit suppresses the entry only for a single statement; otherwise there is one entry
        // per statement.
        qsizetype entries;
        QList<uint64_t> rows; // per result set
    };
    const Case cases[] = {
        {"select I from N", 100, 0, {100}},
        {"select I from N", 0, 1, {250}},
        {"select I from N", 300, 0, {250}},
        // Two statements fetch everything, whatever was asked.
        {"select I from N; select I from N where I < 5", 100, 2, {250, 5}},
    };
    for (const Case &c : cases) {
        const QList<QVariantMap> entries = run(c.text, nullptr, c.rowsPerCycle);
        EXPECT_EQ(entries.size(), c.entries) << c.text << " " << c.rowsPerCycle;
        QList<uint64_t> rows;
        for (const auto &set : runner->resultSets())
            rows << set->rowCount();
        EXPECT_EQ(rows, c.rows) << c.text << " " << c.rowsPerCycle;
        // The next cycle reads the rest of a held result.
        if (c.rowsPerCycle == 100 && c.entries == 0) {
            // The batch read 100 of the 250 rows and the result stays open. Each OpenQuery() with
            // the same text reads on and holds just its own cycle: 100 rows, then the last 50, and
            // only then is the end reached.
            EXPECT_FALSE(executer->fetchToEnd());
            executer->OpenQuery(c.text, 100, false);
            ASSERT_EQ(executer->resultSets().size(), 1);
            EXPECT_EQ(executer->resultSets().first()->rowCount(), 100u);
            executer->OpenQuery(c.text, 100, false);
            EXPECT_EQ(executer->resultSets().first()->rowCount(), 50u);
            EXPECT_TRUE(executer->fetchToEnd());
        }
    }
}

TEST_F(SQLBatch, TextTheEncodingCannotHoldIsAnError)
{
    executer->connection()->setEncoding(5); // Latin-1
    // The quoted character has no place in Latin-1, so the statement must end as an error entry
    // and not run with some other character in its stead.
    const QList<QVariantMap> entries = run(QString::fromUtf8("select '\xE2\x82\xAC' from dual"));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(message(entries[0]).startsWith("Error : ")) << message(entries[0]).toStdString();
}

} // namespace

// A warning is the entry's message and its time stays out of the total; the executor's stop flag
// marks every statement terminated; the connection's stop flag runs nothing at all.
TEST_F(SQLBatch, WarningsAndStopRequests)
{
    double total = 0.0;
    // FORCE creates the view although NOPE does not exist, which is why the server answers with a
    // warning and not an error.
    QList<QVariantMap> entries = run("create force view V as select * from NOPE", &total);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(message(entries[0]).startsWith("Warning : ORA-24344")) << message(entries[0]).toStdString();
    EXPECT_EQ(total, 0.0);

    // The flag stays set until it is cleared, so it is switched off straight after the run;
    // otherwise the later batch would be marked terminated too.
    executer->setStopQueryView(true);
    entries = run("select 1 from dual; delete from T where A = 1", &total);
    executer->setStopQueryView(false);
    ASSERT_EQ(entries.size(), 2);
    for (const QVariantMap &entry : entries)
        EXPECT_TRUE(
            QRegularExpression("^Terminated, Time: \\d+\\.\\d\\dsec$").match(message(entry)).hasMatch())
            << message(entry).toStdString();

    // Gives -1 when the count itself fails, so a failed query cannot pass for an empty table.
    const auto rowsOfT = [this] {
        std::unique_ptr<SQLResult> counted = executer->connection()->queryString("select count(*) from T");
        const int rows = counted ? counted->fetchRowAsArray().toList().value(0).toInt() : -1;
        if (counted)
            counted->fetchIsOver();
        return rows;
    };
    // Rows must be there beforehand, or an unconditional delete would leave the same count whether
    // it ran or not.
    const int before = rowsOfT();
    ASSERT_GT(before, 0);
    executer->connection()->setStopQuery(true);
    entries = run("delete from T", &total);
    // Cleared before the rows are counted, since the count goes over this same connection.
    executer->connection()->setStopQuery(false);
    EXPECT_TRUE(entries.isEmpty());
    EXPECT_EQ(rowsOfT(), before) << "the delete did not run";
}
