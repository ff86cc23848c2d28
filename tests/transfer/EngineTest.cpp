// The transfer engine with processes of the test's own (a source of N tables of M rows, a target that
// queues sized items) for the queue budget, progress, pause and cancel; the message lines and the
// error rules; and, on the stand-in server as source and as target, the connection failures and the
// error rules of the target's statements.
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "access/oracle/OracleTestSupport.h"
#include "app/ApplicationFolders.h"
#include "app/SecurityScopedBookmark.h"
#include "model/TAdmDataTransferProfile.h"
#include "model/TAdmServer.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/oracle/TAdmDataTransferProfile_oracle.h"
#include "platform/Localized.h"
#include "support/RunEventsUntil.h"
#include "transfer/DTErrorRules.h"
#include "transfer/DTOutputQueue.h"
#include "transfer/DTProcesses.h"
#include "transfer/DTSourceProcess_oracle.h"
#include "transfer/DTTransfer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Only trailing line feeds are touched. A run of them shrinks to one, a missing one is added, and
// those inside the text stay: "a\nb" becomes "a\nb\n". Empty text stays empty, while text made of
// nothing but line feeds still gives one.
TEST(TransferMessages, LinesEndInExactlyOneLineFeed)
{
    const struct
    {
        const char *text, *line;
    } cases[] = {{"", ""},           {"a", "a\n"},   {"a\n", "a\n"},
                 {"a\n\n\n", "a\n"}, {"\n\n", "\n"}, {"a\nb", "a\nb\n"}};
    for (const auto &c : cases)
        EXPECT_EQ(FormatMsgLine(c.text), c.line) << c.text;
}

// For Oracle the error number and the kind of object dropped must agree: 942 goes with DROP TABLE
// and 2289 with DROP SEQUENCE, and the crossed pairs are real errors. The statement's keyword is
// matched without regard to case.
TEST(TransferErrorRules, OnlyDropsOfMissingObjectsAreIgnored)
{
    const struct
    {
        const char *name;
        // The rows of the table show the numbering: 1 is MySQL, 2 PostgreSQL, 3 Oracle and 4
        // SQLite.
        int serverType;
        // The PostgreSQL and SQLite rows sit on both sides of a version limit: 80199 is forgiven
        // and 80200 is not, 2999999 is forgiven and 3000000 is not. Their error number is 0, so
        // there the answer has to come from the version and the texts.
        int32_t version, number;
        const char *error, *statement;
        bool ignored;
    } cases[] = {
        {"oracle missing table", 3, 112040, 942, "ORA-00942: table or view does not exist",
         "DROP TABLE \"S\".\"T\"", true},
        {"oracle, lower case", 3, 112040, 942, "ORA-00942", "drop table t", true},
        {"oracle missing sequence", 3, 112040, 2289, "ORA-02289", "DROP SEQUENCE \"S\"", true},
        {"oracle missing table on insert", 3, 112040, 942, "ORA-00942", "INSERT INTO \"T\" VALUES (1)",
         false},
        {"oracle 942 on a sequence drop", 3, 112040, 942, "ORA-00942", "DROP SEQUENCE \"S\"", false},
        {"oracle 2289 on a table drop", 3, 112040, 2289, "ORA-02289", "DROP TABLE \"T\"", false},
        {"oracle other error on drop", 3, 112040, 1031, "ORA-01031", "DROP TABLE \"T\"", false},
        {"old postgresql", 2, 80199, 0, "ERROR: view \"v\" does not exist", "DROP VIEW v", true},
        {"new postgresql", 2, 80200, 0, "ERROR: table \"t\" does not exist", "DROP TABLE t", false},
        {"postgresql other drop", 2, 80100, 0, "does not exist", "DROP INDEX i", false},
        {"old sqlite", 4, 2999999, 0, "no such table: t", "DROP TABLE t", true},
        {"new sqlite", 4, 3000000, 0, "no such table: t", "DROP TABLE t", false},
        {"mysql", 1, 50100, 1051, "Unknown table 't'", "DROP TABLE t", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsMissingObjectDropError(c.serverType, c.version, c.number, c.error, c.statement),
                  c.ignored)
            << c.name;
}

// What the processes of a run saw.
struct Calls
{
    // Atomic because the engine's threads count here while the test's threads may read. A test
    // with several cases has to reset by hand what it checks per case, since one Calls object
    // lives as long as the fixture.
    std::atomic<int> sourceEnd{0}, targetEnd{0}, cancelOptions{0}, remain{0}, made{0};
    // The highest queue size seen on entry to processData, taken before that row's own item is
    // added. The queue may therefore hold one item more than this figure right after the add.
    std::atomic<uint64_t> worstQueuedBeforeRow{0};
};

// Stands in for a query result with one column that holds the row's own number, so a row found in
// the output can be traced back to its place in the table.
class RowsResult : public DTDataResult
{
public:
    explicit RowsResult(int rows) : m_rows(rows) {}
    // An invalid QVariant marks the end. With 3 rows the calls give [0], [1], [2] and then the
    // invalid value, which also comes back on further calls because m_next no longer moves.
    QVariant nextRow() override { return m_next < m_rows ? QVariant(QVariantList{m_next++}) : QVariant(); }
    QList<SQLDatasetField> fetchFields() override { return {}; }
    void fetchIsOver() override {}

private:
    int m_rows, m_next = 0;
};

// Feeds the engine without a query of its own: objects and rows are computed from two numbers, so
// the totals a test expects are known exactly.
class TablesSource : public DTSourceProcess
{
public:
    TablesSource(DTTransfer &transfer, Calls &calls, int tables, int rows)
        : DTSourceProcess(transfer), m_calls(calls), m_tables(tables), m_rows(rows)
    {
    }
    uint64_t numberOfObjects() const override { return uint64_t(m_tables); }
    // Both factors are widened before the multiplication. Together with numberOfObjects this gives
    // the total the progress is measured against: 10 tables of 1000 rows make 10 + 10,000 = 10,010
    // loads.
    uint64_t totalRowsCount() const override { return uint64_t(m_tables) * uint64_t(m_rows); }
    std::shared_ptr<TAdmObject> objectAtIndex(uint64_t index) override
    {
        auto table = TAdmTable::GetInstanceByContext(m_transfer.targetConnection());
        // The names run T0, T1 and so on, one per index, so the tables of a run differ by name.
        table->setName(QString("T%1").arg(index));
        return table;
    }
    std::unique_ptr<DTDataResult> dataResultForTable(TAdmTable &, uint64_t offset, int64_t) override
    {
        // The whole table comes as the first page, whatever limit is asked for. A later offset
        // gets an empty result, so reading on in pages ends there and does not deliver the same
        // rows twice.
        return std::make_unique<RowsResult>(offset == 0 ? m_rows : 0);
    }
    void runEndOptions() override { ++m_calls.sourceEnd; }

private:
    Calls &m_calls;
    int m_tables, m_rows;
};

// Used twice: as the size each row item declares to the queue and to work out the length of its
// text. The budgets in the tests are easy to count in it: 8192 bytes are 8 row items.
constexpr uint64_t kRowBytes = 1024;

// One DDL item per table and one row item of 1 KiB per row; statements for the target server when given.
class SizedTarget : public DTTargetProcess
{
public:
    SizedTarget(DTTransfer &transfer, Calls &calls) : DTTargetProcess(transfer), m_calls(calls) {}
    std::shared_ptr<TAdmObject> convertObject(const std::shared_ptr<TAdmObject> &object) override
    {
        // The same object is handed on, not a copy, so source and target share it.
        return object;
    }
    void processObject(const std::shared_ptr<TAdmObject> &) override
    {
        // Runs on the thread that produces the items, before this object has queued anything.
        // Tests use this moment to arm a fault on the server or to cancel the run.
        if (beforeStatements)
            beforeStatements();
        if (statements.isEmpty()) {
            DTData item(QStringLiteral("CREATE TABLE T (ID NUMBER)"));
            // A load of 1 makes the DDL count as one step of the progress, next to one step for
            // each row. This is why 1 table of 50 rows gives 51 loads.
            item.setLoad(1);
            m_transfer.addData(item);
        }
        if (statements.isEmpty())
            return;
        // The statements run in one transaction, as a target's rows do.
        m_transfer.requestTargetAutoCommit(false);
        // COMMIT is queued behind the list, so it is taken after the statements and before a later
        // object's items. The whole list is queued once per object, which is why the tests that
        // fill it ask for a single table.
        for (const QString &statement : statements + QStringList{"COMMIT"}) {
            DTData item(statement);
            item.setLoad(1);
            // Only the inserts weigh on the queue's budget; drops, creates, deletes and the COMMIT
            // are given size 0. The test for INSERT is case-sensitive, so statements in a test's
            // list have to be written in capitals to count.
            item.setSize(statement.startsWith("INSERT") ? statement.size() : 0);
            m_transfer.addData(item);
        }
        m_transfer.requestTargetAutoCommit(true);
    }
    void processData(const QVariantList &row) override
    {
        uint64_t worst = m_calls.worstQueuedBeforeRow;
        const uint64_t queued = m_transfer.queuedBytes();
        // Raises the stored maximum without a lock. When the exchange fails, worst is reloaded
        // with the value now stored and the comparison is made again: with 2048 stored and 3072
        // queued the value is swapped in, but if 4096 got there first the loop ends and 4096
        // stays.
        while (queued > worst && !m_calls.worstQueuedBeforeRow.compare_exchange_weak(worst, queued)) {
        }
        // Rows may travel several to an item, as a file's rows do.
        if (++m_rowsHeld < rowsPerItem)
            return;
        // A QChar takes 2 bytes, so the text is 1024 / 2 - 20 = 492 letters x followed by the
        // row's number. Row 7 ends in "x7", which lets a test search the file for one particular
        // row. With several rows to an item, the number is that of the last one.
        DTData item(QString(int(kRowBytes / sizeof(QChar)) - 20, QChar('x')) + row.value(0).toString());
        // The item carries the load of the rows it stands for, so 50 rows in one item move the
        // progress as far as 50 items of one row would.
        item.setLoad(uint64_t(m_rowsHeld));
        item.setSize(kRowBytes);
        m_transfer.addData(item);
        // Counting starts again for the next item. Rows per table have to be a multiple of
        // rowsPerItem, as 1000 is of 50, because processRemainData queues nothing for a group that
        // is still open.
        m_rowsHeld = 0;
    }
    // Just counts. The cancel test reads it as the sign that the producing side reached its end.
    void processRemainData() override { ++m_calls.remain; }
    void runEndOptions() override
    {
        ++m_calls.targetEnd;
        // These statements enter the queue after the objects are done, so they show whether the
        // writer still applies its error rules to items that come this late. They are given
        // neither load nor size.
        for (const QString &statement : lastStatements)
            m_transfer.addData(DTData(statement));
    }
    void runCancelOptions() override { ++m_calls.cancelOptions; }

    QStringList statements, lastStatements;
    std::function<void()> beforeStatements;
    int rowsPerItem = 1;

private:
    Calls &m_calls;
    int m_rowsHeld = 0;
};

// Holds what a run is built from: the source server, the profile, the counters and the settings
// for SizedTarget. A test changes these members first, then calls engine() and run(), and
// afterwards reads the counters and the transfer's own figures.
class EngineRun : public OracleStandinTest
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = OracleStandinTest::serverArgs();
        args.push_back("--fault-control");
        return args;
    }
    void SetUp() override
    {
        OracleStandinTest::SetUp();
        // Starts from empty preferences, and TearDown empties them again, so a buffer limit set by
        // one test does not reach the next.
        StorePreferencesDictionary({});
        source = TAdmServer::GetInstanceByServerType(3);
        source->sqlConnection()->setAddressNoCopy(address());
        profile = TAdmDataTransferProfile::GetInstanceByDataTransferType(2);
        profile->setSourceDatabaseName("SCOTT");
        profile->setCreateTable(true);
        profile->setCreateRecord(true);
        // The folder carries the running test's name, so tests do not find each other's files. The
        // cases inside one test share it and have to use different file names or remove the old
        // file.
        folder = QString::fromStdString(korvane::test::TestHomePath()) + "/engine-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        QDir().mkpath(folder);
    }
    void TearDown() override { StorePreferencesDictionary({}); }
    static void setLimits(const QVariant &bufferLimit)
    {
        QVariantMap limits;
        // An invalid QVariant leaves the key out, which is how a test asks for the default budget.
        // That differs from 0, which is stored and means that the producer waits after each row.
        if (bufferLimit.isValid())
            limits.insert("bufferLimit", bufferLimit);
        StorePreferencesDictionary({{"DataTransferPreferences", limits}});
    }
    // An engine over the test's processes; target is the last target made.
    std::shared_ptr<DTTransfer> engine(int tables, int rows,
                                       const std::shared_ptr<SQLConnectionBase> &to = nullptr)
    {
        // With no connection given in to, the run writes to a file or nowhere, depending on the
        // profile. A run against a server passes the target's connection here as well as setting
        // it in the profile.
        auto made = std::make_shared<DTTransfer>(profile, source->sqlConnection(), to, false);
        // The maker runs when the engine asks for its processes, after engine() has returned. It
        // therefore copies the two numbers but keeps a pointer to the fixture, so the transfer
        // must not be used once the fixture is gone. The count in made tells a test whether a run
        // got this far.
        made->setProcessMaker([this, tables, rows](DTTransfer &transfer) {
            ++calls.made;
            auto target = std::make_unique<SizedTarget>(transfer, calls);
            // The settings are copied into the new target at this point. A change to the fixture's
            // lists after the processes are made has no effect on that run.
            target->statements = statements;
            target->lastStatements = lastStatements;
            target->beforeStatements = beforeStatements;
            target->rowsPerItem = rowsPerItem;
            // Both pointers are turned into pointers to their base classes by hand, because
            // make_pair would otherwise deduce the test's own classes.
            return std::make_pair(std::unique_ptr<DTSourceProcess>(
                                      std::make_unique<TablesSource>(transfer, calls, tables, rows)),
                                  std::unique_ptr<DTTargetProcess>(std::move(target)));
        });
        return made;
    }
    // Start on a thread of its own while the main thread serves the bar.
    static bool run(DTTransfer &transfer, const std::function<void()> &during = {})
    {
        // -1 means still running, 0 failed and 1 succeeded, so any value from 0 up ends the wait
        // below.
        std::atomic<int> outcome{-1};
        std::thread worker([&] { outcome = transfer.Start() ? 1 : 0; });
        std::thread third;
        if (during)
            third = std::thread(during);
        // The main thread has to keep serving events here, since the progress bar belongs to it; a
        // plain join would leave the bar's updates waiting. The check is an EXPECT so that the
        // joins below still run after a time-out: destroying a thread that can still be joined
        // ends the whole program.
        EXPECT_TRUE(RunEventsUntil([&] { return outcome.load() >= 0; }, 20000));
        worker.join();
        if (third.joinable())
            third.join();
        // Delivers the events posted shortly before the end, so that a test reading the bar after
        // run() sees its final value.
        QCoreApplication::processEvents();
        return outcome.load() == 1;
    }
    static bool waitFor(const std::function<bool()> &condition)
    {
        // Looks up to 20,000 times with a sleep of a millisecond between, which makes at least 20
        // seconds before it gives up. The condition is called once more for the answer, so it must
        // bear being called repeatedly.
        for (int i = 0; i < 20000 && !condition(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return condition();
    }
    TAdmServerPtr source;
    TAdmDataTransferProfilePtr profile;
    QString folder;
    Calls calls;
    QStringList statements, lastStatements;
    std::function<void()> beforeStatements;
    int rowsPerItem = 1;
};

// One routine as the source read it: its definition given.
class RoutineSource : public DTSourceProcess
{
public:
    RoutineSource(DTTransfer &transfer, const QString &definition)
        : DTSourceProcess(transfer), m_definition(definition)
    {
    }
    uint64_t numberOfObjects() const override { return 1; }
    std::shared_ptr<TAdmObject> objectAtIndex(uint64_t index) override
    {
        if (index != 0)
            return nullptr;
        // Made for the source connection's kind of server, so the real target process gets a
        // routine of the class it would get from a real source.
        const std::shared_ptr<TAdmStoredProc> routine =
            TAdmStoredProc::GetInstanceByContext(m_transfer.sourceConnection());
        routine->setName("P");
        routine->setProcedureType("PROCEDURE");
        routine->setDefinition(m_definition);
        return routine;
    }
    std::unique_ptr<DTDataResult> dataResultForTable(TAdmTable &, uint64_t, int64_t) override
    {
        // The only object is a routine, so there are no table rows to deliver.
        return nullptr;
    }

private:
    QString m_definition;
};

// A routine whose source lines the login could not read is named as not transferred; it is never
// written as its heading alone.
TEST_F(EngineRun, ARoutineWithoutItsSourceIsNotWrittenAsItsHeadingAlone)
{
    // The first two definitions consist of the heading alone, which is how a routine looks when
    // its source lines could not be read. The third has a body and shows that the check does not
    // reject a complete routine.
    const struct
    {
        const char *definition;
        bool written;
    } cases[] = {
        {"CREATE OR REPLACE\n", false},
        {"CREATE\n", false},
        {"CREATE OR REPLACE\nPROCEDURE P IS\nBEGIN\n  NULL;\nEND;", true},
    };
    profile->setToFile(true);
    // The run is told to go on after errors, yet a skipped routine still has to make Start return
    // false.
    profile->setContinueOnError(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.definition);
        const QString path = folder + "/routine.sql";
        profile->setToFilePath(path);
        DTTransfer transfer(profile, source->sqlConnection(), nullptr, false);
        const QString definition = c.definition;
        // Only the source is the test's own. The target is the one the engine would choose itself,
        // so the check covers the script that is really written. The definition is copied into the
        // maker.
        transfer.setProcessMaker([definition](DTTransfer &engine) {
            return std::make_pair(
                std::unique_ptr<DTSourceProcess>(std::make_unique<RoutineSource>(engine, definition)),
                DTTargetProcess::GetInstanceByDataTransfer(engine));
        });
        EXPECT_EQ(run(transfer), c.written) << transfer.logLines().join("").toStdString();
        QFile file(path);
        // The file is expected in each case: when the routine is left out, the script still
        // exists, without it.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_EQ(text.contains("PROCEDURE P IS"), c.written) << text.toStdString();
        // Looks for the heading followed directly by a line with a single slash, the form a
        // heading without its body would have in the script. In the complete routine the body
        // stands between the two.
        EXPECT_FALSE(text.contains(QRegularExpression("CREATE( OR REPLACE)?\\s*\\n/\\n")))
            << text.toStdString();
        EXPECT_EQ(transfer.logLines().join("").contains(
                      "[Err] [Dtf] The source of procedure \"P\" cannot be read: it is not transferred"),
                  !c.written);
    }
}

// The budget is checked before an item is added, not after, so the queue may pass it by the size
// of one item. With a budget of 8192 bytes, 8 row items may be waiting when the ninth is added.
TEST_F(EngineRun, QueuedRowsNeverExceedTheBudgetByMoreThanOneItem)
{
    const struct
    {
        const char *name;
        QVariant bufferLimit; // none: the default of 1 MiB
        uint64_t budget;
        int rows;
        bool toFile;
    } cases[] = {
        {"default budget, 10,000 rows of 1 KiB into a file", QVariant(), 1048576, 10000, true},
        {"budget 0: the producer waits after every row", 0, 0, 300, true},
        {"small budget, nowhere", 8192, 8192, 3000, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, or the maximum left by the default budget would fail the smaller
        // ones after it.
        calls.worstQueuedBeforeRow = 0;
        setLimits(c.bufferLimit);
        const QString path = folder + "/rows.sql";
        // The cases share one path, so the old file has to go before the last case can show that
        // nothing was written.
        QFile::remove(path);
        profile->setToFile(c.toFile);
        profile->setToFilePath(path);
        auto transfer = engine(1, c.rows);
        ASSERT_TRUE(run(*transfer)) << transfer->logLines().join("").toStdString();
        // Before each row is added the queue holds no more than the budget.
        EXPECT_LE(calls.worstQueuedBeforeRow.load(), c.budget);
        EXPECT_EQ(transfer->numberOfProcessedRecords(), uint64_t(c.rows));
        // Processed counts the rows read from the source, transferred the rows that reached an
        // output. With neither file nor server the first is full and the second stays 0.
        EXPECT_EQ(transfer->numberOfTransferredRecords(), c.toFile ? uint64_t(c.rows) : 0u);
        EXPECT_EQ(QFile::exists(path), c.toFile) << "nowhere writes no file";
        if (c.toFile) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // Looks for the last row by its ending, for example twenty letters x, then 9999 and a
            // line feed. Exactly one match shows that the last row arrived and was not written
            // twice; the longer run of x before it gives no second match, because the number
            // follows just once.
            EXPECT_EQ(file.readAll().count(QString(20, QChar('x')).toLatin1() +
                                           QByteArray::number(c.rows - 1) + "\n"),
                      1);
        }
    }
}

TEST_F(EngineRun, TheBarMovesAtMostAHundredStepsAndEndsFull)
{
    const struct
    {
        const char *name;
        int tables, rows;
        // Loads are tables plus rows: 1 + 50 = 51 and 3 + 3 * 32 = 99. Below 100 loads each one is
        // a step of its own; with 10,010 loads about a hundred share a step.
        int steps;           // -1: at most 100
        int rowsPerItem = 1; // more: steps may be passed at once
    } cases[] = {
        {"51 loads: every loaded item moves the bar", 1, 50, 51},
        {"99 loads", 3, 32, 99},
        {"10,010 loads", 10, 1000, -1},
        {"10,010 loads, 50 rows an item: the bar keeps pace with the rows", 10, 1000, -1, 50},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        rowsPerItem = c.rowsPerItem;
        QProgressBar bar;
        QList<int> values;
        QObject::connect(&bar, &QProgressBar::valueChanged, [&](int value) { values << value; });
        auto transfer = engine(c.tables, c.rows);
        transfer->setProgressIndicator(&bar);
        ASSERT_TRUE(run(*transfer));
        ASSERT_FALSE(values.isEmpty());
        EXPECT_EQ(values.last(), 100);
        EXPECT_EQ(bar.maximum(), 100);
        // Leaves out the first value, where the bar starts, and the last, the fill to 100 at the
        // end. For 51 loads the steps 1 to 51 remain.
        const QList<int> steps = values.mid(1, values.size() - 2);
        if (c.rowsPerItem > 1) {
            // An item passes each step its rows pass: the bar is near full before the end fills it.
            ASSERT_FALSE(steps.isEmpty());
            EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
            // An item of 50 rows is worth about half a percent of 10,010 loads, so the bar should
            // be close to full on the strength of the rows alone. If an item counted as one row,
            // 200 items would move it by only about 2 percent.
            EXPECT_GE(steps.last(), 95);
            continue;
        }
        // Before the end fills it the bar moved in steps of one.
        for (qsizetype i = 0; i < steps.size(); ++i)
            EXPECT_EQ(steps.at(i), i + 1);
        if (c.steps >= 0)
            EXPECT_EQ(steps.size(), c.steps);
        else
            EXPECT_LE(steps.size(), 100);
    }
}

// Covers the shutdown after a cancel: both sides still run their end options once, and the cancel
// options come on top of them.
TEST_F(EngineRun, CancelFromAnotherThreadEndsTheRunAndCallsTheEndAndCancelOptions)
{
    // With a budget of 0 the producer waits for the writer after each row. This keeps it from
    // racing through the 10,000 rows before the cancel arrives.
    setLimits(0);
    QProgressBar bar;
    auto transfer = engine(2, 5000);
    transfer->setProgressIndicator(&bar);
    const bool succeeded = run(*transfer, [&] {
        // A failed ASSERT inside a lambda leaves only the lambda. The run then goes on without a
        // cancel, and the test is already marked as failed.
        ASSERT_TRUE(waitFor([&] { return transfer->numberOfProcessedRecords() >= 100; }));
        transfer->Cancel();
    });
    EXPECT_FALSE(succeeded);
    EXPECT_TRUE(transfer->IsCancelled());
    EXPECT_LT(transfer->numberOfProcessedRecords(), 10000u);
    EXPECT_EQ(calls.remain.load(), 1) << "the producer ran to its end before Start returned";
    EXPECT_EQ(calls.sourceEnd.load(), 1);
    EXPECT_EQ(calls.targetEnd.load(), 1);
    EXPECT_EQ(calls.cancelOptions.load(), 1);
    EXPECT_LT(bar.value(), 100) << "a cancelled run does not fill the bar";
}

// Two readings taken during the pause must be equal, and after Resume the run has to deliver the
// full 3000 rows as if nothing had happened.
TEST_F(EngineRun, PauseHoldsBothSidesUntilResume)
{
    setLimits(0);
    auto transfer = engine(1, 3000);
    std::atomic<uint64_t> whilePaused{0}, afterWait{0};
    const bool succeeded = run(*transfer, [&] {
        ASSERT_TRUE(waitFor([&] { return transfer->numberOfProcessedRecords() >= 100; }));
        transfer->Pause();
        // Gives a row that was already under way time to be counted before the first reading.
        // Without this wait the two readings could differ although the pause works.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        whilePaused = transfer->numberOfProcessedRecords();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        afterWait = transfer->numberOfProcessedRecords();
        EXPECT_TRUE(transfer->IsPaused());
        transfer->Resume();
    });
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(whilePaused.load(), afterWait.load()) << "nothing was read while paused";
    EXPECT_EQ(transfer->numberOfProcessedRecords(), 3000u);
    EXPECT_EQ(calls.cancelOptions.load(), 0);
}

// Each case breaks one step that comes before the processes are made: connecting, opening the
// schema, creating the file. The log then has two lines, the opening message and the error.
TEST_F(EngineRun, FailuresBeforeTheProcessesEndTheRunWithTheirLine)
{
    // An ordinary file takes the place of a folder, so no file can be created below it. This works
    // without changing any permissions.
    QFile blocker(folder + "/not-a-folder");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const int port = korvane::test::StandinServerProcess::unusedPort();
    const struct
    {
        const char *name;
        QString port, schema, path;
        // Compared as the beginning of the logged line, so the wording after the ORA number is
        // left open.
        QString line;
        int mode = 0; // 1: the server by its net service name
    } cases[] = {
        {"no server", QString::number(port), "SCOTT", folder + "/a.sql",
         QString("[Err] [Dtf] Failed to connect to server \"127.0.0.1:%1\": ORA-12541").arg(port)},
        {"no server by its net service name", "", "SCOTT", folder + "/d.sql",
         "[Err] [Dtf] Failed to connect to server \"NO_SUCH_SERVICE\": ORA-12154", 1},
        {"no schema", "", "NO_SUCH", folder + "/b.sql",
         "[Err] [Dtf] Access denied to the schema \"NO_SUCH\": ORA-"},
        {"file cannot be created", "", "SCOTT", folder + "/not-a-folder/c.sql",
         "[Err] [Dtf] " + Localized("cannotOpenFileForWriting") + " \n\t" + folder + "/not-a-folder/c.sql\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        calls.made = 0;
        auto to = address();
        // Here host and port are empty and the service name is the only way to the server. The
        // error is expected to name that service, since there is no host and port to show.
        if (c.mode == 1)
            to = std::make_shared<DBSocketAddress>(
                QString("demo"), QString(""), QString(""), QString(""), 1, QString("NO_SUCH_SERVICE"),
                QString("SERVICE_NAME"), 0, false, QString(""), 0, QString(""), QString("scott"),
                QString("tiger"), QString(""), QByteArray(), false, QString(""));
        else if (!c.port.isEmpty())
            to = std::make_shared<DBSocketAddress>(
                QString("demo"), QString("127.0.0.1"), c.port, QString(""), 0, QString("ORCL"),
                QString("SERVICE_NAME"), 0, false, QString(""), 0, QString(""), QString("scott"),
                QString("tiger"), QString(""), QByteArray(), false, QString(""));
        source->sqlConnection()->setAddressNoCopy(to);
        profile->setSourceDatabaseName(c.schema);
        profile->setToFile(true);
        profile->setToFilePath(c.path);
        auto transfer = engine(1, 1);
        EXPECT_FALSE(run(*transfer));
        const QStringList lines = transfer->logLines();
        ASSERT_EQ(lines.size(), 2) << lines.join("").toStdString();
        EXPECT_EQ(lines.at(0), "[Msg] [Dtf] Gather Information\n");
        EXPECT_TRUE(lines.at(1).startsWith(c.line)) << lines.at(1).toStdString();
        EXPECT_EQ(calls.made.load(), 0) << "no process is made";
        EXPECT_FALSE(QFile::exists(c.path));
    }
}

// The target is the stand-in server: the processes' statements run there, and their errors go through
// the rules of the target's server type.
class TargetServerRun : public EngineRun
{
protected:
    void SetUp() override
    {
        EngineRun::SetUp();
        target = TAdmServer::GetInstanceByServerType(3);
        target->sqlConnection()->setAddressNoCopy(address());
        ASSERT_TRUE(target->Activate());
        profile->setToServer(true);
        profile->setToServerDatabaseName("SCOTT");
        // Turns the copying of rows off, so what reaches the target is the list of statements a
        // test gives.
        profile->setCreateRecord(false);
    }
    void TearDown() override
    {
        target->Close();
        EngineRun::TearDown();
    }
    SQLConnectionBase &connection() { return *target->sqlConnection(); }
    // Returns the first column of each row as text. A query that yields no result object gives an
    // empty list, just as a query without rows does, so an empty answer alone does not prove that
    // the table exists.
    QStringList rows(const QString &query)
    {
        QStringList all;
        std::unique_ptr<SQLResult> result = connection().queryString(query);
        for (QVariant row = result ? result->fetchRowAsArray() : QVariant(); row.isValid();
             row = result->fetchRowAsArray())
            all << row.toList().value(0).toString();
        if (result)
            result->fetchIsOver();
        return all;
    }
    TAdmServerPtr target;
};

// The cases run against one server in this order and share the table T_ROWS, which the first case
// creates. That case has to stay first.
TEST_F(TargetServerRun, ErrorRulesOfTheTargetsStatements)
{
    struct Case
    {
        const char *name;
        QStringList statements, lastStatements;
        bool continueOnError;
        // Counted from the moment the fault is armed: 1 is the first statement the server gets
        // after that.
        uint32_t failAt, failCode; // the target's statement that fails, 0 for none
        QString errorLine;         // "" when nothing is logged as an error
        uint64_t errors;
        QStringList rowsAfter; // of T_ROWS
        // Not the same as running to the end: with continueOnError the later statements run, but a
        // counted error still makes the result false. Error 1577 is the opposite case, logged but
        // leaving the result true.
        bool succeeded;
    };
    const Case cases[] = {
        {"a missing table's drop",
         {"DROP TABLE NO_SUCH", "CREATE TABLE T_ROWS (ID NUMBER)"},
         {},
         false,
         0,
         0,
         "",
         0,
         {},
         true},
        {"a missing sequence's drop",
         {"DROP SEQUENCE NO_SUCH", "INSERT INTO T_ROWS VALUES (1)"},
         {},
         false,
         0,
         0,
         "",
         0,
         {"1"},
         true},
        {"any other error stops and commits the rows before it",
         {"INSERT INTO T_ROWS VALUES (2)", "INSERT INTO T_ROWS VALUES (3)", "INSERT INTO NO_SUCH VALUES (4)",
          "INSERT INTO T_ROWS VALUES (5)"},
         {},
         false,
         0,
         0,
         "[Err] [Dtf] Transfer Data [INSERT INTO NO_SUCH VALUES (4)]:\nORA-00942: table or view does not exist\n",
         1,
         {"2", "3"},
         false},
        {"errors logged and counted, the run goes on",
         {"DELETE FROM NO_SUCH", "INSERT INTO T_ROWS VALUES (6)"},
         {},
         true,
         0,
         0,
         "[Err] [Dtf] Transfer Data [DELETE FROM NO_SUCH]:\nORA-00942: table or view does not exist\n",
         1,
         {"6"},
         false},
        {"error 1577 is logged, not counted, and does not stop",
         {"INSERT INTO T_ROWS VALUES (7)", "INSERT INTO T_ROWS VALUES (8)"},
         {},
         false,
         1,
         1577,
         "[Err] [Dtf] Transfer Data [INSERT INTO T_ROWS VALUES (7)]:\nORA-01577",
         0,
         {"8"},
         true},
        {"a statement queued by the end options is checked too",
         {"INSERT INTO T_ROWS VALUES (9)"},
         {"INSERT INTO NO_SUCH VALUES (10)"},
         false,
         0,
         0,
         "[Err] [Dtf] Transfer Data [INSERT INTO NO_SUCH VALUES (10)]:\nORA-00942",
         1,
         {"9"},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the table left by the case before. The first case is recognised by its name,
        // because the table does not exist yet; when that name changes, this text has to change
        // with it.
        if (QString(c.name) != "a missing table's drop")
            connection().queryString("DELETE FROM T_ROWS");
        statements = c.statements;
        lastStatements = c.lastStatements;
        profile->setContinueOnError(c.continueOnError);
        // Arms the fault as late as possible, right before the list is queued. Armed before the
        // run, failAt could be used up by a statement the engine sends while it connects and
        // gathers its information.
        beforeStatements = [&] {
            if (c.failAt)
                server->setFaults({c.failAt, c.failCode});
        };
        calls.made = 0;
        auto transfer = engine(1, 0, target->sqlConnection());
        const bool succeeded = run(*transfer);
        // Takes an armed fault away before rows() asks the same server for the result.
        server->setFaults({});
        const QStringList lines = transfer->logLines();
        const QString errors = lines.filter("[Err]").join("");
        // The empty case needs a check of its own, because startsWith with an empty text is true
        // for any log.
        if (c.errorLine.isEmpty())
            EXPECT_EQ(errors, "");
        else
            EXPECT_TRUE(errors.startsWith(c.errorLine)) << errors.toStdString();
        EXPECT_EQ(transfer->numberOfErrors(), c.errors);
        EXPECT_EQ(succeeded, c.succeeded) << lines.join("").toStdString();
        EXPECT_EQ(rows("SELECT ID FROM T_ROWS ORDER BY ID"), c.rowsAfter);
    }
}

} // namespace

namespace {

// Every setting's answer before anything is set, and after a setter was given something else: the
// generic profile stays neutral, the Oracle profile stores its family.
TEST(TransferProfile, DefaultsAndNeutralAnswersOfBothProfiles)
{
    using P = TAdmDataTransferProfile;
    // The two last columns describe the Oracle profile: whether it keeps what is set, and what it
    // answers before that. A flag that is not stored reads false before and after its setter, so
    // its default is false too.
    const struct
    {
        const char *name;
        // Getters and setters are held as pointers to members of the base class, so one table can
        // be run against both profiles. The call reaches the version that belongs to the object's
        // own class.
        bool (P::*get)() const;
        void (P::*set)(const bool &);
        bool oracleStored, oracleDefault;
    } flags[] = {
        {"isSelectAllTables", &P::isSelectAllTables, &P::setSelectAllTables, true, false},
        {"isSelectAllViews", &P::isSelectAllViews, &P::setSelectAllViews, true, false},
        {"isSelectAllProcs", &P::isSelectAllProcs, &P::setSelectAllProcs, true, false},
        {"isSelectAllFuncs", &P::isSelectAllFuncs, &P::setSelectAllFuncs, true, false},
        {"isSelectAllSequences", &P::isSelectAllSequences, &P::setSelectAllSequences, true, false},
        {"isSelectAllEvents", &P::isSelectAllEvents, &P::setSelectAllEvents, false, false},
        {"isSelectAllTypes", &P::isSelectAllTypes, &P::setSelectAllTypes, false, false},
        {"isLockTables", &P::isLockTables, &P::setLockTables, true, false},
        {"isIncludeSchemaNameInStatements", &P::isIncludeSchemaNameInStatements,
         &P::setIncludeSchemaNameInStatements, true, false},
        {"isIncludeForeignKeys", &P::isIncludeForeignKeys, &P::setIncludeForeignKeys, true, true},
        {"isIncludeUniques", &P::isIncludeUniques, &P::setIncludeUniques, true, true},
        {"isIncludeChecks", &P::isIncludeChecks, &P::setIncludeChecks, true, true},
        {"isCreateIndexes", &P::isCreateIndexes, &P::setCreateIndexes, true, true},
        {"isCreateTriggers", &P::isCreateTriggers, &P::setCreateTriggers, true, true},
        {"isIgnoreBLOB", &P::isIgnoreBLOB, &P::setIgnoreBLOB, true, false},
        {"isUseTransaction", &P::isUseTransaction, &P::setUseTransaction, true, true},
        {"isCreateSchema", &P::isCreateSchema, &P::setCreateSchema, false, false},
        {"isCreateDatabase", &P::isCreateDatabase, &P::setCreateDatabase, false, false},
        {"isDropWithCascade", &P::isDropWithCascade, &P::setDropWithCascade, false, false},
        {"isUseDDL", &P::isUseDDL, &P::setUseDDL, false, false},
        {"isIncludeAutoIncrement", &P::isIncludeAutoIncrement, &P::setIncludeAutoIncrement, false, false},
        {"isUseExtendedInsert", &P::isUseExtendedInsert, &P::setUseExtendedInsert, false, false},
        {"isUseDelayInsert", &P::isUseDelayInsert, &P::setUseDelayInsert, false, false},
        {"isUseHexadecimal", &P::isUseHexadecimal, &P::setUseHexadecimal, false, false},
        {"isLockInsert", &P::isLockInsert, &P::setLockInsert, false, false},
        {"isRunMultipleInsertStatements", &P::isRunMultipleInsertStatements,
         &P::setRunMultipleInsertStatements, false, false},
        {"isUseSingleTransaction", &P::isUseSingleTransaction, &P::setUseSingleTransaction, false, false},
        {"isIncludeEngineType", &P::isIncludeEngineType, &P::setIncludeEngineType, false, false},
        {"isIncludeCharacterSet", &P::isIncludeCharacterSet, &P::setIncludeCharacterSet, false, false},
        {"isIncludeOwnerTo", &P::isIncludeOwnerTo, &P::setIncludeOwnerTo, false, false},
        {"isIncludeExcludes", &P::isIncludeExcludes, &P::setIncludeExcludes, false, false},
        {"isCreateRules", &P::isCreateRules, &P::setCreateRules, false, false},
        {"isIncludeStorage", &P::isIncludeStorage, &P::setIncludeStorage, false, false},
    };
    const struct
    {
        const char *name;
        QList<NonFlattenPath> (P::*get)() const;
        void (P::*set)(const QList<NonFlattenPath> &);
        bool oracleStored;
    } lists[] = {
        {"sourceTables", &P::sourceTables, &P::setSourceTables, true},
        {"sourceViews", &P::sourceViews, &P::setSourceViews, true},
        {"sourceProcs", &P::sourceProcs, &P::setSourceProcs, true},
        {"sourceFuncs", &P::sourceFuncs, &P::setSourceFuncs, true},
        {"sourceSequences", &P::sourceSequences, &P::setSourceSequences, true},
        {"sourceEvents", &P::sourceEvents, &P::setSourceEvents, false},
        {"sourceTypes", &P::sourceTypes, &P::setSourceTypes, false},
    };
    const struct
    {
        const char *name;
        QString (P::*get)() const;
        void (P::*set)(const QString &);
    } texts[] = {
        {"sourceSchemaName", &P::sourceSchemaName, &P::setSourceSchemaName},
        {"toServerSchemaName", &P::toServerSchemaName, &P::setToServerSchemaName},
    };
    const QList<NonFlattenPath> paths{NonFlattenPath({"S", "A"}), NonFlattenPath({"S", "B"})};
    const auto generic = std::make_shared<TAdmDataTransferProfile>();
    const auto oracle = TAdmDataTransferProfile::GetInstanceByDataTransferType(7);
    for (const bool isOracle : {false, true}) {
        P &profile = isOracle ? *oracle : *generic;
        SCOPED_TRACE(isOracle ? "oracle" : "generic");
        EXPECT_EQ(profile.sourceConnectionType(), isOracle ? 3 : 0);
        EXPECT_EQ(profile.toServerConnectionType(), isOracle ? 3 : 0);
        // The connection type is fixed by the class: after the setter is given 5, the Oracle
        // profile still answers 3 and the generic one 0.
        profile.setSourceConnectionType(5);
        EXPECT_EQ(profile.sourceConnectionType(), isOracle ? 3 : 0);
        for (const auto &f : flags) {
            const bool stored = isOracle && f.oracleStored;
            // The setter is always given the opposite of the expected default.
            // isIncludeForeignKeys on the Oracle profile reads true, is set to false and then
            // reads false; on the generic profile it reads false, is set to true and still reads
            // false.
            EXPECT_EQ((profile.*f.get)(), stored && f.oracleDefault) << f.name;
            (profile.*f.set)(!(stored && f.oracleDefault));
            EXPECT_EQ((profile.*f.get)(), stored && !f.oracleDefault) << f.name;
        }
        for (const auto &l : lists) {
            EXPECT_TRUE((profile.*l.get)().isEmpty()) << l.name;
            (profile.*l.set)(paths);
            (profile.*l.set)(paths.mid(1));
            // Two entries are set first and then a list of one. A size of 1 shows that the second
            // call replaced the first list; appending would give 3.
            EXPECT_EQ((profile.*l.get)().size(), isOracle && l.oracleStored ? 1 : 0)
                << "the entries are replaced, " << l.name;
        }
        for (const auto &t : texts) {
            (profile.*t.set)("X");
            // Neither profile keeps these two names, so even the Oracle profile answers with an
            // empty text after "X" was set.
            EXPECT_EQ((profile.*t.get)(), "") << t.name;
        }
        // The settings all profiles store.
        EXPECT_TRUE(profile.toFileSameAsSource());
        EXPECT_EQ(profile.toFileEncoding(), kStringEncodingUTF8);
        EXPECT_EQ(profile.toFileServerType(), 0u);
        EXPECT_EQ(profile.toFileServerVersion(), 0u);
        EXPECT_FALSE(profile.toFileSSB().has_value());
        // Nothing above has called the setters of these values, so both profiles must still show
        // what a new profile holds.
        for (const bool value :
             {profile.isToServer(), profile.isToFile(), profile.isContinueOnError(), profile.isCreateTable(),
              profile.isDropTableBeforeCreate(), profile.isCreateRecord(), profile.isUseCompleteInsert(),
              profile.convertObjectName(), profile.convertToUpperCase(), profile.sourceServerIsFrom11_1(),
              profile.targetServerIsFrom11_1()})
            EXPECT_FALSE(value);
        for (const QString &text :
             {profile.sourceConnectionName(), profile.sourceDatabaseName(), profile.toServerConnectionName(),
              profile.toServerDatabaseName(), profile.toFilePath(), profile.sourceConnectionProjectName()})
            EXPECT_EQ(text, "");
    }
}

TEST_F(EngineRun, TheFileIsFoundUnderTheHomeFolderOrThroughItsBookmark)
{
    const QString home = QDir::homePath();
    const QString chosen = folder + "/chosen.sql";
    // Creates an empty file for the bookmark to point to. The temporary QFile closes it at the end
    // of the statement.
    QFile(chosen).open(QIODevice::WriteOnly);
    const struct
    {
        const char *name;
        QString path;
        bool bookmark;
        // The path that would be written if the rule were not applied: a folder really named "~"
        // below the home folder, or the plain path although a bookmark is set.
        QString written, untouched;
    } cases[] = {
        {"a leading tilde", "~/tilde/home.sql", false, home + "/tilde/home.sql", home + "/~/tilde/home.sql"},
        {"the bookmark before the path", folder + "/path.sql", true, chosen, folder + "/path.sql"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        profile->setToFile(true);
        profile->setToFilePath(c.path);
        // The bookmark stays in the shared profile from here on and goes before any path, so the
        // case that uses it has to come last.
        if (c.bookmark)
            profile->setToFileSSB(SecurityScopedBookmark(QUrl::fromLocalFile(chosen)));
        auto transfer = engine(1, 3);
        ASSERT_TRUE(run(*transfer)) << transfer->logLines().join("").toStdString();
        QFile file(c.written);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith("/*\n Korvane Oracle Data Transfer\n"));
        EXPECT_FALSE(QFile::exists(c.untouched));
    }
}

} // namespace

namespace {

// A stop that comes while the writer waits for its next item holds that item back: what the producer
// queued after the stop never runs on the target.
TEST_F(TargetServerRun, AStopWhileTheWriterWaitsRunsNothingQueuedAfterIt)
{
    // Declared ahead of the hook, which refers to it and is copied into the target later. It is
    // filled before the run starts, so the hook finds the engine when it is called.
    std::shared_ptr<DTTransfer> transfer;
    beforeStatements = [&] {
        // Nothing is queued yet: the writer waits for an item.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The stop comes from the producing thread itself. processObject goes on after the hook
        // and queues its CREATE TABLE T, which is the item that must not run.
        transfer->Cancel();
    };
    transfer = engine(1, 0, target->sqlConnection());
    EXPECT_FALSE(run(*transfer));
    EXPECT_TRUE(transfer->IsCancelled());
    // Asks the server's own list of tables, so the test does not depend on what the engine logged
    // or counted.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ALL_TABLES WHERE TABLE_NAME = 'T'"), QStringList{"0"})
        << "the statement queued after the stop did not run\n"
        << transfer->logLines().join("").toStdString();
}

// Error 1577 takes back only the stop its own report caused: a Stop the user pressed while the
// statement ran stays. The Stop breaks the held statement, which ends with the break's 1013 before the
// armed 1577 comes: neither is counted as an error.
TEST_F(TargetServerRun, ErrorOneFiveSevenSevenKeepsAStopPressedBefore)
{
    connection().queryString("CREATE TABLE T_ROWS (ID NUMBER)");
    statements = {"INSERT INTO T_ROWS VALUES (11)", "INSERT INTO T_ROWS VALUES (12)"};
    std::atomic<bool> armed{false};
    beforeStatements = [&] {
        // The first argument arms error 1577 for the next statement, the second picks the
        // statement to hold by a piece of its text. The flag is set only afterwards, so the thread
        // that cancels cannot start its wait before the server is prepared.
        server->setFaults({1, 1577}, {400, "VALUES (11)"});
        armed = true;
    };
    auto transfer = engine(1, 0, target->sqlConnection());
    const bool succeeded = run(*transfer, [&] {
        ASSERT_TRUE(waitFor([&] { return armed.load(); }));
        // Leaves time for the first insert to be queued, sent and held at the server, so that
        // Cancel meets a running statement and not an empty queue.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        transfer->Cancel();
    });
    server->setFaults({});
    EXPECT_FALSE(succeeded);
    EXPECT_TRUE(transfer->IsCancelled());
    EXPECT_TRUE(transfer->logLines().join("").contains("[Msg] [Dtf] Stopping...\n"))
        << transfer->logLines().join("").toStdString();
    EXPECT_EQ(transfer->numberOfErrors(), 0u) << transfer->logLines().join("").toStdString();
    // Row 11 was broken off and row 12 never sent. Had the 1577 taken back the user's stop, row 12
    // would be in the table.
    EXPECT_EQ(rows("SELECT ID FROM T_ROWS"), QStringList()) << "nothing ran after the Stop";
}

} // namespace

namespace {

TEST(OracleRowsStatement, OnePageOrTheWholeTable)
{
    const QString name = "\"S\".\"T\"";
    // Three levels are needed because Oracle numbers rows before it sorts them in the same query
    // block, and a condition ROWNUM > n on its own never lets a first row through. The innermost
    // query sorts, the middle one numbers and cuts at the end of the page, the outer one drops the
    // rows before it.
    const QString page =
        "SELECT * FROM (SELECT \"KORVANE_TABLE\".*, ROWNUM \"KORVANE_ROWNUM\" FROM (SELECT "
        "\"S\".\"T\".*, ROWID \"KORVANE_ROWID\" FROM \"S\".\"T\" ORDER BY ROWID) \"KORVANE_TABLE\" WHERE ROWNUM <= "
        "%1) WHERE \"KORVANE_ROWNUM\" > %2";
    QString byKey = page;
    // Only the sort order changes with a key; ROWID stays among the selected columns.
    byKey.replace("ORDER BY ROWID", "ORDER BY \"A\", \"B\"");
    const struct
    {
        uint64_t offset;
        // A limit of 0 asks for the whole table, and then offset and order are ignored, as the
        // case with offset 500 shows. Otherwise the bounds are offset + limit and offset: 200 and
        // 100 give ROWNUM <= 300 and a row number > 200.
        int64_t limit;
        QString order;
        QString statement;
    } cases[] = {
        {0, 0, "", "SELECT * FROM \"S\".\"T\""},   {500, 0, "\"A\"", "SELECT * FROM \"S\".\"T\""},
        {0, 100, "", page.arg(100).arg(0)},        {200, 100, "", page.arg(300).arg(200)},
        {1000, 100, "", page.arg(1100).arg(1000)}, {200, 100, "\"A\", \"B\"", byKey.arg(300).arg(200)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OracleTableRowsStatement(name, c.offset, c.limit, c.order), c.statement)
            << c.offset << " " << c.limit;
}

} // namespace

// The writer takes a file's items in batches and hands each batch back at once: the batch's bytes go
// back to the budget and a producer waiting for it goes on; what stays queued is still counted.
TEST(DTOutputQueueBatches, ABatchHandedBackFreesTheBudgetAProducerWaitsFor)
{
    DTOutputQueue queue;
    queue.reset(100);
    for (const char *sql : {"A", "B", "C"}) {
        DTData item(QString::fromLatin1(sql));
        item.setSize(60);
        queue.add(std::move(item));
    }
    // Three items of 60 bytes against a budget of 100 leave 100 - 180 = -80. Adding does not wait
    // for room; a producer has to call waitForBudget for that.
    ASSERT_EQ(queue.remaining(), -80);
    std::atomic<bool> gaveUp{false};
    std::thread producer([&] {
        // Bounded by counted looks (one a millisecond at most), not by the clock.
        int looks = 0;
        // The wait asks this function whether to go on. After too many looks it sets gaveUp and
        // answers false, so the thread ends and the join below returns even when the budget is
        // never freed.
        queue.waitForBudget([&] { return ++looks < 60000 || (gaveUp = true, false); });
    });
    std::vector<DTData> batch;
    queue.takeSome(&batch, 2);
    ASSERT_EQ(batch.size(), 2u);
    EXPECT_EQ(batch[0].sql(), "A");
    EXPECT_EQ(batch[1].sql(), "B");
    // Only C is still in the queue. The bytes of A and B have left this count when the batch was
    // taken, before it is handed back.
    EXPECT_EQ(queue.queuedBytes(), 60u);
    queue.handled(&batch);
    producer.join();
    EXPECT_FALSE(gaveUp.load()) << "the producer went on once the batch was handed back";
    EXPECT_TRUE(batch.empty());
    // With A and B handed back, 100 - 60 = 40 is free. The figure is above zero again, which is
    // what lets the waiting producer go on.
    EXPECT_EQ(queue.remaining(), 40);
    // Asks for two items while one is left, and gets that one without waiting for another. The
    // vector can be used again because handled() emptied it.
    queue.takeSome(&batch, 2);
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(batch[0].sql(), "C");
    EXPECT_TRUE(queue.isEmpty());
}
