#include "access/tabu_table.h"
#include "support/access/TabuRows.h"

#include <cstring>
#include <gtest/gtest.h>
#include <malloc.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Value = korvane::test::TabuValue;
using korvane::test::MakeTabuRow;

void fill(tabu_table *table, uint64_t count)
{
    for (uint64_t i = 0; i < count; ++i)
        ASSERT_EQ(tabu_table_add_row(table, MakeTabuRow({std::to_string(i)})), 0);
}

std::string valueAt(const tabu_table &table, uint64_t row)
{
    const tabu_row *r = tabu_table_row(&table, row);
    return std::string(r->values[0], r->lengths[0]);
}

bool allZero(const tabu_row *slots, size_t count)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(slots);
    for (size_t i = 0; i < count * sizeof(tabu_row); ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

} // namespace

TEST(TabuRow, ValuesLieInOneBufferWithTerminators)
{
    tabu_row row = MakeTabuRow({std::string("abc"), std::nullopt, std::string(""), std::string("x\0y", 3)});
    ASSERT_NE(row.buffer, nullptr);
    EXPECT_EQ(row.values[0], row.buffer);
    EXPECT_STREQ(row.values[0], "abc");
    EXPECT_EQ(row.values[1], nullptr);
    EXPECT_EQ(row.lengths[1], TABU_NULL_LENGTH);
    // An empty value is not NULL: a pointer to just its terminator, length 0.
    ASSERT_NE(row.values[2], nullptr);
    EXPECT_EQ(row.lengths[2], 0u);
    EXPECT_EQ(row.values[2][0], '\0');
    EXPECT_EQ(row.values[2], row.buffer + 4);
    // Binary values keep their inner NUL; the length is authoritative.
    EXPECT_EQ(row.lengths[3], 3u);
    EXPECT_EQ(std::memcmp(row.values[3], "x\0y\0", 4), 0);
    tabu_row_free(row);
}

TEST(TabuRow, ValuesOfEveryShortLengthArriveWhole)
{
    // Short values are copied in fixed-size moves that overlap: each byte must land once in its place,
    // and neither the terminator nor the neighbouring values may be touched, whatever the length.
    for (size_t length = 0; length <= 70; ++length) {
        std::string value, before(length % 5, 'b'), after(3, 'a');
        for (size_t i = 0; i < length; ++i)
            value += static_cast<char>('A' + (i * 11) % 57);
        tabu_row row = MakeTabuRow({before, value, std::nullopt, after});
        ASSERT_EQ(row.lengths[1], length);
        EXPECT_EQ(std::string(row.values[0], row.lengths[0] + 1), before + '\0') << length;
        EXPECT_EQ(std::string(row.values[1], length + 1), value + '\0') << length;
        EXPECT_EQ(row.values[1], row.values[0] + before.size() + 1) << length;
        EXPECT_EQ(row.values[3], row.values[1] + length + 1) << length;
        EXPECT_EQ(std::string(row.values[3], 4), after + '\0') << length;
        tabu_row_free(row);
    }
}

TEST(TabuRow, AllNullRowHasNoBuffer)
{
    tabu_row row;
    ASSERT_NE(tabu_row_alloc(&row, 3), nullptr);
    uint64_t total = 99;
    uint64_t *lengths = tabu_row_init_lengths(&row, &total);
    EXPECT_EQ(total, 0u);
    for (int i = 0; i < 3; ++i)
        lengths = tabu_row_add_length(lengths, TABU_NULL_LENGTH, &total);
    EXPECT_EQ(total, 0u);
    char *cursor = tabu_row_init_columns(&row, total);
    EXPECT_EQ(cursor, tabu_protected_null_memory);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(tabu_row_add_column(&row, cursor, i, nullptr), cursor);
    EXPECT_EQ(row.buffer, nullptr);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(row.values[i], nullptr);
        EXPECT_EQ(row.lengths[i], TABU_NULL_LENGTH);
    }
    tabu_row_free(row);
}

#if defined(__SANITIZE_ADDRESS__)
#define KORVANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVANE_ASAN 1
#endif
#endif

TEST(TabuRow, AllocationFailuresAreReported)
{
#ifdef KORVANE_ASAN
    GTEST_SKIP() << "AddressSanitizer stops at impossible allocations instead of answering null";
#endif
    tabu_row row;
    // More memory than any machine has: the buffer cannot be allocated, and the row stays freeable.
    ASSERT_NE(tabu_row_alloc(&row, 1), nullptr);
    row.lengths[0] = UINT64_MAX / 2;
    EXPECT_EQ(tabu_row_init_columns(&row, UINT64_MAX / 2 + 1), nullptr);
    EXPECT_EQ(row.buffer, nullptr);
    tabu_row_free(row);
}

TEST(TabuTable, PageCountsAndBoundaries)
{
    struct Case
    {
        uint64_t rows;
        uint64_t pages;
    };
    for (const Case &c : {Case{0, 0}, Case{1, 1}, Case{4096, 1}, Case{4097, 2}, Case{8192, 2}, Case{8193, 3}})
        EXPECT_EQ(tabu_min_num_page(c.rows), c.pages) << c.rows;

    tabu_table table;
    ASSERT_EQ(tabu_table_alloc(&table, 1), &table);
    EXPECT_EQ(table.pages, nullptr);
    fill(&table, 4096);
    EXPECT_EQ(table.row_count, 4096u);
    EXPECT_EQ(tabu_table_row(&table, 4095), &table.pages[0][4095]);
    fill(&table, 1);
    EXPECT_EQ(tabu_table_row(&table, 4096), &table.pages[1][0]);
    EXPECT_EQ(valueAt(table, 4096), "0");
    // The slots after the last row are zero.
    EXPECT_TRUE(allZero(&table.pages[1][1], 4095));
    tabu_table_free(table);
}

TEST(TabuTable, RemoveKeepsOrderAcrossPages)
{
    tabu_table table;
    tabu_table_init_rows(&table, 1);
    fill(&table, 4097);
    tabu_row removed = *tabu_table_row(&table, 0);
    tabu_table_remove_row(&table, 0);
    tabu_row_free(removed);
    EXPECT_EQ(table.row_count, 4096u);
    EXPECT_EQ(valueAt(table, 0), "1");
    EXPECT_EQ(valueAt(table, 4095), "4096"); // row 4096 moved into slot 4095 of the first page
    // The emptied second page was given back: nothing is left there for a later addition to leak.
    EXPECT_EQ(table.pages[1], nullptr);

    // Removing from the middle of a two-page table.
    fill(&table, 10);
    removed = *tabu_table_row(&table, 2000);
    tabu_table_remove_row(&table, 2000);
    tabu_row_free(removed);
    EXPECT_EQ(table.row_count, 4105u);
    EXPECT_EQ(valueAt(table, 1999), "2000");
    EXPECT_EQ(valueAt(table, 2000), "2002");
    EXPECT_EQ(valueAt(table, 4095), "0"); // first of the ten added rows crossed the page boundary
    EXPECT_TRUE(allZero(&table.pages[1][4105 - 4096], 4096 - (4105 - 4096)));
    tabu_table_free(table);
}

TEST(TabuTable, RemoveThenAddNeverLeaksAPage)
{
    tabu_table table;
    tabu_table_init_rows(&table, 1);
    fill(&table, 4096);
    const size_t before = mallinfo2().uordblks;
    // Each round crosses the page boundary up and down; a leaked page would be 96 KiB a round.
    for (int round = 0; round < 50; ++round) {
        fill(&table, 1);
        tabu_row last = *tabu_table_row(&table, 4096);
        tabu_table_remove_row(&table, 4096);
        tabu_row_free(last);
    }
    const size_t after = mallinfo2().uordblks;
    EXPECT_LT(after, before + 64 * 1024);
    EXPECT_EQ(table.row_count, 4096u);

    // Emptying the table entirely releases the page array too.
    while (table.row_count > 0) {
        tabu_row r = *tabu_table_row(&table, 0);
        tabu_table_remove_row(&table, 0);
        tabu_row_free(r);
    }
    EXPECT_EQ(table.pages, nullptr);
    fill(&table, 3);
    EXPECT_EQ(valueAt(table, 2), "2");
    tabu_table_free(table);
}

TEST(TabuTable, FreeingAnEmptyTableDoesNothing)
{
    tabu_table table;
    tabu_table_init_rows(&table, 4);
    tabu_table_free(table);
    EXPECT_EQ(table.pages, nullptr);
    EXPECT_EQ(table.row_count, 0u);
}

TEST(TabuTable, LayoutIsThePlainRecord)
{
    // Writers in other folders build rows by hand on this layout.
    EXPECT_EQ(sizeof(tabu_row), 3 * sizeof(void *));
    EXPECT_EQ(offsetof(tabu_row, values), 0u);
    EXPECT_EQ(offsetof(tabu_row, lengths), sizeof(void *));
    EXPECT_EQ(offsetof(tabu_row, buffer), 2 * sizeof(void *));
    EXPECT_EQ(offsetof(tabu_table, pages), 0u);
    EXPECT_EQ(offsetof(tabu_table, row_count), sizeof(void *));
    EXPECT_EQ(offsetof(tabu_table, column_count), sizeof(void *) + sizeof(uint64_t));
}

TEST(TabuTable, FreedRowsGiveBackTheirMemory)
{
    // Rows share large blocks; once the last row of a block is freed the block must go, whichever way
    // the rows leave: the whole table at once, or one by one out of order, or from another thread than
    // the one that built them (which has ended by then).
    struct Case
    {
        const char *name;
        bool buildOnAThread;
        bool removeOneByOne;
    };
    for (const Case &c : {Case{"table freed", false, false}, Case{"rows removed", false, true},
                          Case{"built on an ended thread", true, false},
                          Case{"built on an ended thread, rows removed", true, true}}) {
        const size_t before = mallinfo2().uordblks;
        tabu_table table;
        tabu_table_init_rows(&table, 3);
        auto build = [&](int from, int to) {
            for (int i = from; i < to; ++i)
                ASSERT_EQ(tabu_table_add_row(&table, MakeTabuRow({std::string(i % 50, 'v'), std::nullopt,
                                                                  std::string(i % 7 ? 3 : 9000, 'w')})),
                          0);
        };
        if (c.buildOnAThread) {
            for (int part = 0; part < 4; ++part)
                std::thread(build, part * 2000, part * 2000 + 2000).join();
        } else {
            build(0, 8000);
        }
        EXPECT_EQ(valueAt(table, 7999).size(), 7999u % 50) << c.name;
        if (c.removeOneByOne) {
            // From the middle outwards, so that blocks empty in no particular order.
            while (table.row_count > 0) {
                const uint64_t i = table.row_count / 2;
                tabu_row r = *tabu_table_row(&table, i);
                tabu_table_remove_row(&table, i);
                tabu_row_free(r);
            }
        }
        tabu_table_free(table);
        // Only the block this thread is still filling may stay.
        const size_t after = mallinfo2().uordblks;
        EXPECT_LT(after, before + 128 * 1024) << c.name;
    }
}
