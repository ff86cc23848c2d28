#include "app/tools/PerformanceTiming.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(PerformanceTiming, SubtractNormalisesMicroseconds)
{
    struct Case
    {
        timeval later, earlier, expected;
        int negative;
    };
    const Case cases[] = {
        {{5, 200}, {3, 100}, {2, 100}, 0},
        {{5, 100}, {3, 200}, {1, 999900}, 0},
        {{3, 100}, {5, 200}, {-3, 999900}, 1},
    };
    for (const Case &c : cases) {
        timeval result;
        EXPECT_EQ(timeval_subtract(&result, &c.later, &c.earlier), c.negative);
        EXPECT_EQ(result.tv_sec, c.expected.tv_sec);
        EXPECT_EQ(result.tv_usec, c.expected.tv_usec);
    }
}

TEST(PerformanceTiming, SwitchesAccumulateAndHistoryWraps)
{
    PerformanceRecord record;
    static const char a[] = "parse", b[] = "execute";
    EXPECT_EQ(add_time_start(&record, a, 7), 0);
    EXPECT_EQ(add_time_start(&record, b, 8), 1);
    EXPECT_EQ(add_time_start(&record, a, 9), 0);
    ASSERT_EQ(record.entryCount, 2u);
    EXPECT_EQ(record.entries[0].tag, 7);
    EXPECT_EQ(record.entries[1].tag, 8);
    EXPECT_EQ(record.entries[1].executions, 1u);
    uint64_t number = 0;
    EXPECT_EQ(timing_from_perform(&record, b, &number), &record.entries[1]);
    EXPECT_EQ(number, 2u);
    // Matched by pointer, not by text.
    const std::string copy = a;
    EXPECT_EQ(timing_from_perform(&record, copy.c_str(), nullptr), nullptr);

    for (int i = 3; i < 512; ++i)
        add_time_start(&record, i % 2 ? a : b, 0);
    EXPECT_EQ(record.historyCount, 512);
    add_time_start(&record, b, 0); // the 513th switch
    EXPECT_EQ(record.historyCount, 1);
    EXPECT_EQ(record.history[0], 2);
}

TEST(PerformanceTiming, EntriesGrowBeyondTheFirstCapacity)
{
    PerformanceRecord record;
    static const char keys[40] = {};
    for (int i = 0; i < 40; ++i)
        ASSERT_NE(alloc_timing(&record, &keys[i]), nullptr);
    EXPECT_EQ(record.capacity, 64u);
    EXPECT_EQ(record.entries[39].number, 40);
    EXPECT_EQ(record.entries[39].elapsed, 0u);
}

TEST(PerformanceTiming, SortsByElapsedAndRejectsOtherModes)
{
    PerformanceRecord record;
    static const char x[] = "x", y[] = "y", z[] = "z";
    alloc_timing(&record, x)->elapsed = 5;
    alloc_timing(&record, y)->elapsed = 50;
    alloc_timing(&record, z)->elapsed = 20;
    EXPECT_EQ(sort_performance(&record, 2), -1);
    EXPECT_EQ(record.entries[0].key, x);
    EXPECT_EQ(sort_performance(&record, 1), 0);
    EXPECT_EQ(record.entries[0].key, y);
    EXPECT_EQ(record.entries[1].key, z);
    EXPECT_EQ(record.entries[2].key, x);
}

TEST(PerformanceTiming, ReportNamesEveryEntryAndWarnsAboutTheLast)
{
    PerformanceRecord record;
    static const char a[] = "load", b[] = "draw";
    add_time_start(&record, a, 0);
    add_time_start(&record, b, 0);
    add_time_start(&record, b, 0);
    delete stop_timing(&record.entries[1]);
    char *text = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&text, &size);
    report_performance(&record, out);
    std::fclose(out);
    const std::string report(text, size);
    std::free(text);
    EXPECT_NE(report.find("warning: better to have the last record (draw) singly-executed"),
              std::string::npos);
    EXPECT_NE(report.find("total time elapsed is "), std::string::npos);
    EXPECT_NE(report.find("load[1] : time elapsed is "), std::string::npos);
    EXPECT_NE(report.find("draw[2] : time elapsed is "), std::string::npos);
    EXPECT_NE(report.find("history: 1 2 2 0"), std::string::npos);

    PerformanceRecord empty;
    out = open_memstream(&text, &size);
    report_performance(&empty, out);
    std::fclose(out);
    EXPECT_EQ(std::string(text, size), "no timing entries\n");
    std::free(text);
}

} // namespace
