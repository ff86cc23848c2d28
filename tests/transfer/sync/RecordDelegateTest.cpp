// The record delegate's walk callbacks and bookkeeping: where found rows are filed, the identity order
// and digest equality of rows, the record-limit suffix and the per-table counts with their log lines.
#include "TestRows.h"
#include "platform/NullValue.h"
#include "transfer/sync/Branch.h"
#include "transfer/sync/DBRecordsSyncDelegate.h"
#include "transfer/sync/DBSynchronizer.h"

#include "access/SQLConnectionBase.h"
#include "platform/StringEncoding.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

using korvane::test::Row;

// The record delegate is driven directly, without a server, by feeding it hand-made rows, values
// and counts and reading back its lists, result map, log and script buffer. This helper wraps a
// row of key and digest in a QVariant, the form in which the comparison callbacks take their
// entities. Each test builds a fresh delegate because stop requests, logs and counts stay in the
// object between calls.
QVariant RowEntity(const QByteArray &key, const QByteArray &digest)
{
    return QVariant::fromValue(RowDataPtr(Row({key, digest})));
}

TEST(DBRecordsSyncDelegate, TheRecordLimitSuffix)
{
    const struct
    {
        // An offset without a limit still needs a LIMIT in the clause, so the largest 64-bit
        // value, 2^64 - 1, stands for "no limit"; offset 100 with limit 0 shows it.
        uint64_t limit, offset;
        const char *suffix;
    } cases[] = {
        {0, 0, ""},
        {10, 0, " LIMIT 10"},
        {10, 5, " LIMIT 10 OFFSET 5"},
        {0, 100, " LIMIT 18446744073709551615 OFFSET 100"},
    };
    for (const auto &c : cases) {
        DBRecordsSyncDelegate delegate;
        delegate.setComparingRecordsLimitOffset(c.limit, c.offset);
        EXPECT_EQ(delegate.recordsLimitClause().toStdString(), c.suffix) << c.limit << " " << c.offset;
        // The getter keeps the limit as it was set: 0 stays 0 even when the clause spells out the
        // largest value.
        EXPECT_EQ(delegate.recordsLimit(), c.limit);
    }
    EXPECT_EQ(DBRecordsSyncDelegate().nameOfSynchronizer(), "DataSync");
}

TEST(DBRecordsSyncDelegate, FoundEntitiesAreFiledByTheSideTheyComeFrom)
{
    // The expected lists are the same for the three directions, so filing depends on the flag
    // passed with the entity and not on the direction.
    for (int16_t direction : {int16_t(1), int16_t(0), int16_t(65)}) {
        // The delegate is declared before the synchronizer that points to it, so it is destroyed
        // after it.
        DBRecordsSyncDelegate delegate;
        DBSynchronizer s;
        s.setDelegate(&delegate);
        s.setUrl1(QStringLiteral("one/"));
        s.setUrl2(QStringLiteral("two/"));
        s.setDirection(direction);
        s.synchronizeForInsert(1, true);  // copied from the first URL: inserted
        s.synchronizeForInsert(2, false); // copied from the second URL: deleted
        s.synchronizeForDelete(3, true);  // removed at the second URL: deleted
        s.synchronizeForDelete(4, false); // removed at the first URL: inserted
        // Entities keep the order of the calls: 1 comes from the insert callback and 4 from the
        // delete callback, yet both end in the insert list.
        EXPECT_EQ(s.insertInfo(), (QVariantList{1, 4})) << direction;
        EXPECT_EQ(s.deleteInfo(), (QVariantList{2, 3})) << direction;
        EXPECT_TRUE(s.changeInfo().isEmpty());
    }
}

TEST(DBRecordsSyncDelegate, IdentityOrderOfRowsRangesAndValues)
{
    DBRecordsSyncDelegate delegate;
    const struct
    {
        const char *name;
        QVariant first, second;
        // The sign of the order: -1 when the first sorts before the second, 0 for one identity, 1
        // when it sorts after.
        int expected;
    } cases[] = {
        {"rows ab, abc", RowEntity("ab", "x"), RowEntity("abc", "x"), -1},
        {"rows abc, b", RowEntity("abc", "x"), RowEntity("b", "x"), -1},
        {"rows with one key", RowEntity("k", "x"), RowEntity("k", "y"), 0},
        {"ranges", QVariant::fromValue(std::make_shared<Branch>()),
         QVariant::fromValue(std::make_shared<Branch>()), 0},
        {"numbers", 2, 10, -1},
        {"texts", "b", "a", 1},
        {"NULL before a value", KNullValue(), 0, -1},
        {"NULL and NULL", KNullValue(), KNullValue(), 0},
        {"NULL and the empty text", KNullValue(), QString(""), -1},
    };
    for (const auto &c : cases) {
        // Keys compare with a prefix first ("ab" before "abc"), and the digest takes no part: "k"
        // with "x" and "k" with "y" are one identity. Numbers compare by value, as 2 sorts before
        // 10 although the text "10" would sort before "2".
        EXPECT_EQ(delegate.compareIdOfEntity(c.first, c.second), c.expected) << c.name;
        // Swapping the arguments must flip the sign. A merge of two sorted sides relies on that,
        // since either side may be passed first.
        EXPECT_EQ(delegate.compareIdOfEntity(c.second, c.first), -c.expected) << c.name << " (swapped)";
    }
    // Values of kinds that do not compare still get a strict order: never the same identity.
    const QVariant list = QVariantList{1}, text = QString("x");
    // The sign for a list against a text is left open; what counts is that it is not 0 and that it
    // flips when swapped.
    const int c = delegate.compareIdOfEntity(list, text);
    EXPECT_NE(c, 0);
    EXPECT_EQ(delegate.compareIdOfEntity(text, list), -c);
}

TEST(DBRecordsSyncDelegate, RowsAreEqualByTheirDigests)
{
    DBRecordsSyncDelegate delegate;
    const QVariant a = RowEntity("k", "d41d8c"), same = RowEntity("k", "d41d8c"),
                   other = RowEntity("k", "d41d8d");
    EXPECT_TRUE(delegate.equalsEntityWithConnection(a, same, nullptr));
    EXPECT_FALSE(delegate.equalsEntityWithConnection(a, other, nullptr));
    // Two equal plain numbers are still unequal here, because equality is decided by row digests
    // and a plain value has none.
    EXPECT_FALSE(delegate.equalsEntityWithConnection(1, 1, nullptr));
    EXPECT_TRUE(delegate.equalsEntityInConnectionWithInConnection(a, nullptr, same, nullptr));
    EXPECT_FALSE(delegate.equalsEntityInConnectionWithInConnection(1, nullptr, a, nullptr));
    // The stop changes one of the two equality callbacks only: the same pair turns unequal in the
    // first and stays equal in the second.
    delegate.requestStop();
    EXPECT_FALSE(delegate.equalsEntityWithConnection(a, same, nullptr)); // nothing is equal after a stop
    EXPECT_TRUE(delegate.equalsEntityInConnectionWithInConnection(a, nullptr, same, nullptr));

    EXPECT_EQ(DBRecordsSyncDelegate::processMD5(QString("abc")), QVariant(QString("abc")));
    // Bytes give an invalid QVariant while text passes through unchanged.
    EXPECT_FALSE(DBRecordsSyncDelegate::processMD5(QByteArray("abc")).isValid());
}

TEST(DBRecordsSyncDelegate, CountsJoinTheTableResultAndAreLoggedWhenApplied)
{
    for (bool apply : {false, true}) {
        DBRecordsSyncDelegate delegate;
        delegate.setDoSynchronize(apply);
        // The table result is opened before counts are reported, so the counts below join this
        // pair of tables.
        delegate.beginTableResult("S.EMP", "T.EMP");
        delegate.updateStatWithInsertCountUpdateCountDeleteCountEntityPath(3, 0, 2, "\"T\".\"EMP\"");
        delegate.updateStatWithInsertCountUpdateCountDeleteCountEntityPath(1, 4, 0, "\"T\".\"EMP\"");
        const QVariantMap result = delegate.resultDict();
        EXPECT_EQ(result.value("table1").toString(), "S.EMP");
        EXPECT_EQ(result.value("table2").toString(), "T.EMP");
        // Counts of one table add up over the calls: inserts 3 + 1 = 4, updates 0 + 4 = 4, deletes
        // 2 + 0 = 2.
        EXPECT_EQ(result.value("insert").toULongLong(), 4u);
        EXPECT_EQ(result.value("update").toULongLong(), 4u);
        EXPECT_EQ(result.value("delete").toULongLong(), 2u);
        // Each call logs its own counts rather than the running sum, in the order deleted,
        // inserted, updated, and a count of 0 gives no line. Without applying, the sums are still
        // kept but nothing is logged.
        EXPECT_EQ(delegate.logs().toStdString(), apply ? "[Msg] [Dsy] 2 records deleted from \"T\".\"EMP\"\n"
                                                         "[Msg] [Dsy] 3 records inserted to \"T\".\"EMP\"\n"
                                                         "[Msg] [Dsy] 4 records updated to \"T\".\"EMP\"\n"
                                                         "[Msg] [Dsy] 1 records inserted to \"T\".\"EMP\"\n"
                                                       : "")
            << apply;
    }
}

// A name holding a line break or another control character stays on its log line, escaped.
TEST(DBRecordsSyncDelegate, NamesInTheLogAreOneLineEach)
{
    // Line breaks, tabs, U+2028 and the control character 0x1b are shown as escapes, while letters
    // outside ASCII stay readable. In the second name the text after the break has the shape of a
    // log line of its own.
    const struct
    {
        QString name;
        std::string shown;
    } names[] = {
        {"\"T\".\"A\nB\"", "\"T\".\"A\\nB\""},
        {"\"T\".\"A\r\n[Msg] [Dsy] 9 records deleted from X\"",
         "\"T\".\"A\\r\\n[Msg] [Dsy] 9 records deleted from X\""},
        {QString("\"T\".\"A\tB") + QChar(0x2028) + QChar(0x1b) + "\"", "\"T\".\"A\\tB\\u2028\\u001b\""},
        {"\"T\".\"Ünïcode\"", "\"T\".\"Ünïcode\""},
    };
    for (const auto &n : names) {
        DBRecordsSyncDelegate delegate;
        delegate.setDoSynchronize(true);
        delegate.beginTableResult("S.X", "T.X");
        delegate.updateStatWithInsertCountUpdateCountDeleteCountEntityPath(1, 0, 0, n.name);
        EXPECT_EQ(delegate.logs().toStdString(), "[Msg] [Dsy] 1 records inserted to " + n.shown + "\n");
        // The one line break left is the end of the log line itself.
        EXPECT_EQ(delegate.logs().count('\n'), 1) << n.shown;
    }
}

// A script in an encoding that cannot hold a statement would differ from what ran: it stops instead.
TEST(DBRecordsSyncDelegate, AScriptStopsBeforeAStatementItsEncodingCannotHold)
{
    DBRecordsSyncDelegate delegate;
    auto file = std::make_shared<QBuffer>();
    // The buffer must be open for writing before the delegate gets it as its script handle.
    file->open(QIODevice::WriteOnly);
    delegate.setActiveHandleForSyncQueries(file);
    SQLConnectionBase connection;
    connection.setEncoding(kStringEncodingISOLatin1);
    // Latin-1 holds "Ä" as the single byte C4, so this statement is written; the Cyrillic letters
    // of the next one have no place in it.
    EXPECT_TRUE(delegate.writeScriptText("DELETE FROM T WHERE K='Ä';\n\n", &connection, "T"));
    EXPECT_FALSE(delegate.writeScriptText("DELETE FROM T WHERE K='Жук';\n\n", &connection, "T"));
    // This text would fit the encoding but is refused as well: once a statement is left out, later
    // ones must not follow it in the script.
    EXPECT_FALSE(delegate.writeScriptText("DELETE FROM T WHERE K='b';\n\n", &connection, "T"));
    EXPECT_EQ(file->data(), QByteArray("DELETE FROM T WHERE K='\xC4';\n\n"));
    // Two statements were refused, but the reason is logged once.
    EXPECT_EQ(delegate.logs(),
              "[Err] [Dsy] A statement for T holds characters the script's encoding cannot hold; "
              "the script was not written further.\n");
    EXPECT_EQ(delegate.errorNo(), 0) << "the changes themselves go on";
}

} // namespace
