// Fetched rows: their one buffer, the cap and its marks, SQL NULL, the byte key order and the digest
// equality; and the sort, against std::stable_sort with the same order on generated inputs.
#include "TestRows.h"
#include "platform/NullValue.h"
#include "transfer/sync/DBSynchronizerDelegate.h"
#include "transfer/sync/RowData.h"
#include "transfer/sync/RowDataSort.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <vector>

namespace {

using korvane::test::Row;

TEST(RowData, HoldsEachValueCutAtTheCapWithItsMarks)
{
    // Five slots take one kind of value apiece: plain, empty, NULL, too long, and a plain one
    // after the long one, which shows that the cut does not disturb the slot behind it.
    const QByteArray longValue(2000, 'v');
    auto row = Row({QByteArray("k1"), QByteArray(""), std::nullopt, longValue, QByteArray("d")});
    ASSERT_TRUE(row);
    ASSERT_EQ(row->count(), 5u);
    EXPECT_EQ(QByteArray(row->slot(0).start, 2), "k1");
    // A zero byte follows the value's own two bytes, so the start can also be read as a C string.
    EXPECT_EQ(row->slot(0).start[2], '\0');
    EXPECT_FALSE(row->slot(1).isNull); // the empty text is a value, not NULL
    EXPECT_EQ(row->slot(1).length, 0u);
    EXPECT_TRUE(row->slot(2).isNull);
    EXPECT_EQ(row->slot(2).start, nullptr);
    EXPECT_EQ(row->slot(3).length, RowData::kValueCap);
    EXPECT_TRUE(row->slot(3).isCut);
    EXPECT_FALSE(row->slot(0).isCut);
    // Only a cut in the key slot, slot 0, counts here: slot 3 is cut and the answer is still
    // false.
    EXPECT_FALSE(row->hasCutKey());

    EXPECT_EQ(row->valueAt(1, nullptr), QVariant(QString("")));
    EXPECT_TRUE(IsNullValue(row->valueAt(2, nullptr)));
    EXPECT_TRUE(IsCutRowValue(row->valueAt(3, nullptr)));
    EXPECT_EQ(row->valueAt(4, nullptr), QVariant(QString("d")));
}

TEST(RowData, DescriptionListsTheValuesBetweenBars)
{
    // One bar opens the text and another follows each value. NULL and the empty text both print as
    // nothing, so the third row gives "|", "a|", "|", "|", and the description cannot tell the two
    // apart.
    EXPECT_EQ(Row({QByteArray("a"), QByteArray("b")})->description(), "|a|b|");
    EXPECT_EQ(Row({})->description(), "|");
    EXPECT_EQ(Row({QByteArray("a"), std::nullopt, QByteArray("")})->description(), "|a|||");
}

TEST(RowData, KeysOrderAsUnsignedBytesWithNullFirst)
{
    // The result is compared for equality, so the comparison has to return exactly -1, 0 or 1 and
    // not just a number of the right sign.
    struct Case
    {
        korvane::test::RowValue first, second;
        int expected;
    };
    // A key that is a prefix of another comes first. As signed chars 0x80 would be -128 and sort
    // before 0x7f, the reverse of what is expected. The keys with a zero byte give their length of
    // 3 explicitly; a comparison that stopped at the zero would see "a" twice and return 0.
    const Case cases[] = {
        {QByteArray("ab"), QByteArray("abc"), -1},
        {QByteArray("abc"), QByteArray("b"), -1}, // byte order, not length first
        {QByteArray("b"), QByteArray("abc"), 1},
        {QByteArray("abc"), QByteArray("abc"), 0},
        {QByteArray(""), QByteArray("a"), -1},
        {QByteArray("\x7f"), QByteArray("\x80"), -1}, // unsigned bytes
        {QByteArray("a\0b", 3), QByteArray("a\0c", 3), -1},
        {std::nullopt, QByteArray(""), -1},
        {QByteArray(""), std::nullopt, 1},
        {std::nullopt, std::nullopt, 0},
    };
    for (const Case &c : cases) {
        auto a = Row({c.first});
        auto b = Row({c.second});
        EXPECT_EQ(CompareRowDataKeys(*a, *b), c.expected)
            << (c.first ? c.first->toStdString() : "NULL") << " vs "
            << (c.second ? c.second->toStdString() : "NULL");
    }
}

TEST(RowData, DigestsAreEqualOnlyWithTheSameBytes)
{
    struct Case
    {
        korvane::test::RowValue first, second;
        bool equal;
    };
    // Two NULL digests count as equal, unlike NULL = NULL in SQL, while NULL and the empty text
    // differ.
    const Case cases[] = {
        {QByteArray("d41d8c"), QByteArray("d41d8c"), true},
        {QByteArray("d41d8c"), QByteArray("d41d8d"), false},
        {QByteArray("d41d8c"), QByteArray("d41d8"), false},
        {QByteArray(""), std::nullopt, false},
        {std::nullopt, std::nullopt, true},
    };
    // The digest is slot 1. The keys "k" and "x" differ on purpose, so a comparison that also
    // looked at slot 0 would fail the equal cases.
    for (const Case &c : cases)
        EXPECT_EQ(RowDataDigestsEqual(*Row({QByteArray("k"), c.first}), *Row({QByteArray("x"), c.second})),
                  c.equal);
}

TEST(RowData, ACutKeySkipsItsTableWithAMessage)
{
    DBSynchronizerDelegate delegate;
    EXPECT_FALSE(delegate.skipsTableForCutKey(*Row({QByteArray("short"), QByteArray("d")}), "HR.EMP"));
    EXPECT_TRUE(delegate.logs().isEmpty());
    EXPECT_TRUE(delegate.skipsTableForCutKey(*Row({QByteArray(2000, 'k'), QByteArray("d")}), "HR.EMP"));
    // The first call left the log empty, so this whole text comes from the one skipped table.
    EXPECT_EQ(delegate.logs(),
              "[Msg] [Dsy] Table HR.EMP skipped: a key of a row is longer than 1024 bytes and "
              "cannot be compared.\n");
    EXPECT_EQ(delegate.errorNo(), 0);
    EXPECT_FALSE(delegate.isStopRequested()); // the other tables go on
}

// Rows whose key is drawn by the generator and whose second slot is the row's original position.
struct Rows
{
    // Owns the rows in input order while the sort rearranges only the raw pointers. Each row is
    // its own heap object, so the pointers stay valid when this vector grows.
    std::vector<std::unique_ptr<RowData>> owned;
    std::vector<RowData *> pointers;
    void add(const QByteArray &key)
    {
        owned.push_back(Row({key, QByteArray::number(qsizetype(owned.size()))}));
        pointers.push_back(owned.back().get());
    }
};

TEST(RowDataSort, AgreesWithAStableSortOnEveryGeneratedInput)
{
    // The fixed seed repeats the same inputs on every run. The random shapes share this generator,
    // so adding a size or a shape changes the keys drawn after it.
    std::mt19937 random(94);
    // Many sizes sit just below, at and just above multiples of 64, the run length merged in the
    // test below, so that full, missing and one-row last runs all occur.
    const std::vector<size_t> sizes = {1, 2, 3, 63, 64, 65, 127, 128, 129, 191, 200, 1000, 4097, 10000};
    struct Shape
    {
        const char *name;
        std::function<QByteArray(size_t i, size_t n)> key;
    };
    // The padding to six digits makes byte order agree with number order: unpadded, "10" would
    // sort before "9". The prefix keys run from 0 to 39 bytes and then repeat, and the last shape
    // draws single bytes from 0x70 to 0x8f, on both sides of 127.
    const Shape shapes[] = {
        {"random keys with many equal",
         [&](size_t, size_t) { return QByteArray::number(int(random() % 17)); }},
        {"random unique-ish keys", [&](size_t, size_t) { return QByteArray::number(qulonglong(random())); }},
        {"all equal", [](size_t, size_t) { return QByteArray("same"); }},
        {"sorted", [](size_t i, size_t) { return QByteArray::number(qulonglong(i)).rightJustified(6, '0'); }},
        {"reversed",
         [](size_t i, size_t n) { return QByteArray::number(qulonglong(n - i)).rightJustified(6, '0'); }},
        {"prefixes", [](size_t i, size_t) { return QByteArray(int(i % 40), 'a'); }},
        {"bytes above 127", [&](size_t, size_t) { return QByteArray(1, char(0x70 + random() % 32)); }},
    };
    // std::stable_sort needs a strict less-than, so equal keys must give false in both directions.
    const auto before = [](const RowData *a, const RowData *b) { return CompareRowDataKeys(*a, *b) < 0; };
    for (const Shape &shape : shapes) {
        for (size_t n : sizes) {
            Rows rows;
            for (size_t i = 0; i < n; ++i)
                rows.add(shape.key(i, n));
            std::vector<RowData *> expected = rows.pointers;
            std::stable_sort(expected.begin(), expected.end(), before);
            SortRowDataArray(rows.pointers.data(), rows.pointers.size());
            // Pointers are compared, not keys, so two rows with equal keys in swapped places fail
            // the test. A stable order has exactly one right answer.
            EXPECT_TRUE(rows.pointers == expected) << shape.name << ", " << n << " rows";
        }
    }
}

TEST(RowDataSort, TheMergeKeepsEqualKeysOfTheLeftRunFirst)
{
    // Two sorted runs of 64 whose keys are all equal: a merge that lets the right run go first breaks it.
    Rows rows;
    // Keys alternate between 0 and 1, so each sorted run holds 32 zeros and then 32 ones. The
    // merge must give rows 0, 2 to 62, then 64 to 126, and after them the odd rows in the same
    // way.
    for (int i = 0; i < 128; ++i)
        rows.add(QByteArray::number(i % 2));
    std::vector<RowData *> expected = rows.pointers;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const RowData *a, const RowData *b) { return CompareRowDataKeys(*a, *b) < 0; });
    InsertionSortHandler insertion(CompareRowDataKeys);
    // Both halves must be sorted, and stably, before the merge, which takes 128 rows in runs of
    // 64.
    insertion.sort(rows.pointers.data(), 64);
    insertion.sort(rows.pointers.data() + 64, 64);
    MergeSortHandler(CompareRowDataKeys).sort(rows.pointers.data(), 128, 64);
    EXPECT_TRUE(rows.pointers == expected);
}

} // namespace
