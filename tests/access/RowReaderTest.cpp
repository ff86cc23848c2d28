/*
 * Drains RowReader in five different ways and checks that its outcome tells a complete read, a cut
 * one and a stopped one apart. The replies hold numbered rows and can be cut after a chosen count,
 * so the values read show exactly what arrived before the cut. The outcome is asked for after the
 * reading, because it describes how the reading ended. The last tests put the reader and
 * RowsOnWorker on a ScriptedConnection, where the error must reach the caller whatever the
 * connection itself still reports.
 */
#include "access/RowReader.h"
#include "access/ConnectionWorker.h"
#include "access/SQLResult.h"
#include "access/tabu_table.h"
#include "support/access/ScriptedSocket.h"

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

// A negative cutAfterRows means no cut, and 0 cuts before the first row. The count is of rows that
// still arrive: with 9, the values 0 to 8 are delivered.
ScriptedReply countedRows(int count, int64_t cutAfterRows = -1)
{
    ScriptedReply r;
    r.columns = {"N"};
    r.typeIds = {3};
    for (int i = 0; i < count; ++i)
        r.rows << QList<ScriptedValue>{QByteArray::number(i)};
    r.cutAfterRows = cutAfterRows;
    return r;
}

RowReader readerOf(const ScriptedReply &reply)
{
    return RowReader(SQLResult::initWithDBResultServerType(std::make_shared<ScriptedResult>(reply, 3), 3));
}

// How each way of reading is driven to its end; each answers the values it read.
using Drive = std::function<QList<qlonglong>(RowReader &)>;
// With the 20 rows used below, the sizes cover both kinds of ending: 4 divides the rows evenly,
// batches of 7 leave a last one of 6, and blocks of 6 leave 2. Each function has to read until the
// reader gives nothing more, or the outcome would not describe the end.
const std::vector<std::pair<const char *, Drive>> kWaysOfReading = {
    {"row by row",
     [](RowReader &r) {
         QList<qlonglong> got;
         for (QVariantList row; r.next(&row);)
             got << row.value(0).toLongLong();
         return got;
     }},
    {"batches of 7",
     [](RowReader &r) {
         QList<qlonglong> got;
         ReadRows(r, 7, RowForm::Arrays, [&](const QVariantList &rows) {
             for (const QVariant &row : rows)
                 got << row.toList().value(0).toLongLong();
             // Returning true asks for the next batch; false would stop the read and give a
             // different outcome.
             return true;
         });
         return got;
     }},
    {"dictionaries",
     [](RowReader &r) {
         QList<qlonglong> got;
         for (QVariantMap row; r.nextDictionary(&row);)
             got << row.value("N").toLongLong();
         return got;
     }},
    {"raw rows, 4 a fetch",
     [](RowReader &r) {
         QList<qlonglong> got;
         while (const tabu_row *row = r.nextRaw(4))
             got << r.result()->valueOfRawRow(*row, 0).toLongLong();
         // The value is taken from the raw row before nextRaw is called again, so the loop does
         // not depend on how long the pointer stays good.
         return got;
     }},
    {"blocks of 6 into a table",
     [](RowReader &r) {
         QList<qlonglong> got;
         tabu_table table;
         tabu_table_init_rows(&table, 1);
         // The body is empty because nextBlock appends its rows to the table. They are all read
         // from there once it returns 0.
         while (r.nextBlock(&table, 6) > 0) {
         }
         for (uint64_t i = 0; i < table.row_count; ++i)
             got << r.result()->valueOfRawRow(*tabu_table_row(&table, i), 0).toLongLong();
         tabu_table_free(table);
         return got;
     }},
};

QList<qlonglong> upTo(int n)
{
    QList<qlonglong> values;
    for (int i = 0; i < n; ++i)
        values << i;
    return values;
}

} // namespace

// The end of the rows and a cut look alike to the result's own fetches; every way of reading through
// the reader tells them apart, at any point of the read.
TEST(RowReader, TheEndAndACutNeverLookAlike)
{
    struct Case
    {
        const char *name;
        int rows;
        int64_t cutAfter;
        bool complete;
        QString expectedError;
    };
    const QString lost = "ORA-03113: end-of-file on communication channel";
    // The cuts are placed before any row, inside a batch and one row short of the end. With
    // batches of 7, the cut after 9 rows falls in the second batch, and the 2 rows ahead of it
    // must still be handed out.
    const std::vector<Case> cases = {
        {"all rows", 20, -1, true, {}},
        {"no rows at all", 0, -1, true, {}},
        {"cut before the first row", 20, 0, false, lost},
        {"cut in the middle", 20, 9, false, lost},
        {"cut at the last fetch", 20, 19, false, lost},
    };
    for (const auto &[way, drive] : kWaysOfReading) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(way) + ": " + c.name);
            // Reading uses a reader up, so every pairing of a way and a case gets a new one.
            RowReader reader = readerOf(countedRows(c.rows, c.cutAfter));
            const QList<qlonglong> got = drive(reader);
            const RowsOutcome outcome = reader.outcome();
            EXPECT_EQ(outcome.isComplete(), c.complete);
            // None of the ways stops early, so here a read that is not complete must be a cut.
            EXPECT_EQ(outcome.isCut(), !c.complete);
            EXPECT_EQ(outcome.error(), c.expectedError);
            const int arrived = c.cutAfter < 0 ? c.rows : static_cast<int>(c.cutAfter);
            EXPECT_EQ(got, upTo(arrived));
            EXPECT_EQ(outcome.rows(), static_cast<uint64_t>(arrived));
            EXPECT_TRUE(reader.isOver());
        }
    }
}

TEST(RowReader, AFailedStatementIsACutBeforeTheFirstRowAndAStopIsNoCut)
{
    // The reader accepts a null result together with the message of the failed statement. Reading
    // gives no rows, and the outcome is a cut with that message, so callers need no separate path
    // for a failed query.
    RowReader failed(nullptr, "ORA-00942: table or view does not exist");
    QVariantList row;
    EXPECT_FALSE(failed.next(&row));
    EXPECT_TRUE(failed.outcome().isCut());
    EXPECT_EQ(failed.outcome().error(), "ORA-00942: table or view does not exist");

    // Even without a message, a missing result counts as a cut and not as an empty but complete
    // list.
    RowReader none(nullptr);
    EXPECT_TRUE(none.outcome().isCut());

    RowReader stopped = readerOf(countedRows(50));
    int batches = 0;
    const RowsOutcome outcome =
        ReadRows(stopped, 10, RowForm::Arrays, [&](const QVariantList &) { return ++batches < 2; });
    // The callback returns true for batch 1 and false for batch 2, so the read stops after 20 of
    // 50 rows. The batch it stopped on is counted, and the reader gives out no more rows although
    // 30 were left.
    EXPECT_TRUE(outcome.wasStopped());
    EXPECT_FALSE(outcome.isComplete());
    EXPECT_EQ(outcome.rows(), 20u);
    EXPECT_FALSE(stopped.next(&row));
}

// The cut is the result's own: a statement run after it, whose success clears the connection's
// message, does not turn the cut into an end.
TEST(RowReader, ACutSurvivesALaterStatementOnTheConnection)
{
    auto server = std::make_shared<ScriptedServer>();
    server->script("SELECT N FROM T", countedRows(30, 12));
    server->script("SELECT 1 FROM DUAL", countedRows(1));
    ScriptedConnection connection(server);
    ASSERT_TRUE(connection.connect(false));
    RowReader reader = RowReader::ofQuery(connection, "SELECT N FROM T");
    QVariantList rows;
    uint64_t read = 0;
    // The cut after 12 rows comes in the second batch, which arrives with 2 rows. The call after
    // that returns false.
    while (reader.nextBatch(10, RowForm::Arrays, &rows))
        read += static_cast<uint64_t>(rows.size());
    EXPECT_EQ(read, 12u);
    EXPECT_TRUE(connection.queryString("SELECT 1 FROM DUAL") != nullptr);
    // The connection has nothing left to report, so the error checked next can only come from what
    // the reader kept.
    EXPECT_TRUE(connection.getLastErrorMessage().isEmpty());
    EXPECT_TRUE(reader.outcome().isCut());
    EXPECT_EQ(reader.outcome().error(), "ORA-03113: end-of-file on communication channel");
}

// The worker's read of a list for a window: a fetch cut part-way is its error, never a shorter list,
// even when the connection holds no message of it.
TEST(RowReader, AListReadOnTheWorkerThatWasCutIsAnErrorWithNoRows)
{
    auto server = std::make_shared<ScriptedServer>();
    server->script("SELECT N FROM T", countedRows(30, 12));
    server->script("SELECT N FROM WHOLE", countedRows(30));
    ScriptedConnection connection(server);
    ASSERT_TRUE(connection.connect(false));
    QString error;
    // The whole list is read first, to show that the same call succeeds and leaves the error
    // empty.
    EXPECT_EQ(RowsOnWorker(connection, "SELECT N FROM WHOLE", &error, 10).size(), 30);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // Twelve rows did arrive, but they are dropped: a caller that got them could take them for the
    // full list.
    EXPECT_TRUE(RowsOnWorker(connection, "SELECT N FROM T", &error, 10).isEmpty());
    EXPECT_EQ(error, "ORA-03113: end-of-file on communication channel");
}
