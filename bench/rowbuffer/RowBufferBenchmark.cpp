// Appends 1,000,000 rows of 8 columns (16-byte values, one in ten NULL) to a row table and reads
// them all back, against one memcpy of the same value bytes in the same run, and against the least the
// row layout needs: the same rows written by plain stores into memory laid out as the table's and read
// back the same way (x_floor: what the table's own bookkeeping adds to the layout).
#include "access/tabu_table.h"
#include "bench/support/BenchSize.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

const uint64_t kRows = korvane::bench::BenchSize<uint64_t>(1000000, 10000);
constexpr uint32_t kColumns = 8;
constexpr uint64_t kValueLength = 16;

struct Source
{
    std::vector<char> bytes; // kRows * kColumns values of kValueLength bytes
    uint64_t payload = 0;    // bytes a row table holds for them (values + terminators)
    Source() : bytes(kRows * kColumns * kValueLength)
    {
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>('a' + (i * 7) % 26);
        for (uint64_t r = 0; r < kRows; ++r)
            for (uint32_t c = 0; c < kColumns; ++c)
                if (!isNull(r, c))
                    payload += kValueLength + 1;
    }
    static bool isNull(uint64_t row, uint32_t column) { return (row * kColumns + column) % 10 == 9; }
    // The row's NULL columns as bits: both writers below ask the source once a row, so that what
    // differs between them is only how the row is stored.
    static uint32_t nulls(uint64_t row)
    {
        uint32_t mask = 0;
        for (uint32_t c = 0; c < kColumns; ++c)
            mask |= uint32_t(isNull(row, c)) << c;
        return mask;
    }
    const char *value(uint64_t row, uint32_t column) const
    {
        return bytes.data() + (row * kColumns + column) * kValueLength;
    }
};

const Source &source()
{
    static const Source s;
    return s;
}

// The rows' checksum, read as every reader of a row table reads them.
uint64_t readBack(const tabu_table *table)
{
    uint64_t checksum = 0;
    for (uint64_t r = 0; r < table->row_count; ++r) {
        const tabu_row *row = tabu_table_row(table, r);
        for (uint32_t c = 0; c < kColumns; ++c)
            if (row->values[c] != nullptr)
                checksum += row->lengths[c] + static_cast<unsigned char>(row->values[c][kValueLength - 1]);
    }
    return checksum;
}

uint64_t appendAndRead(tabu_table *table)
{
    const Source &src = source();
    for (uint64_t r = 0; r < kRows; ++r) {
        tabu_row row;
        tabu_row_alloc(&row, kColumns);
        uint64_t total = 0;
        const uint32_t nulls = Source::nulls(r);
        uint64_t *lengths = tabu_row_init_lengths(&row, &total);
        for (uint32_t c = 0; c < kColumns; ++c)
            lengths = tabu_row_add_length(lengths, nulls >> c & 1 ? TABU_NULL_LENGTH : kValueLength, &total);
        char *cursor = tabu_row_init_columns(&row, total);
        for (uint32_t c = 0; c < kColumns; ++c)
            cursor = tabu_row_add_column(&row, cursor, c, nulls >> c & 1 ? nullptr : src.value(r, c));
        tabu_table_add_row(table, row);
    }
    return readBack(table);
}

// The row layout with nothing above it: the records in pages of TABU_PAGE_ROWS, and per row its value
// pointers, its lengths and its values with their terminators one after the other in one arena (8-byte
// aligned, as the pointers need), all allocated and touched ahead as the copy's target is.
struct LayoutFloor
{
    std::vector<tabu_row> records;
    std::vector<tabu_row *> pages;
    std::vector<uint64_t> arena; // uint64_t: the arena's start is aligned for the pointers
    tabu_table table{};

    LayoutFloor() : records(kRows), pages(tabu_min_num_page(kRows))
    {
        const Source &src = source();
        const uint64_t arrays = kColumns * (sizeof(char *) + sizeof(uint64_t));
        arena.resize((kRows * arrays + src.payload + kRows * 7) / sizeof(uint64_t) + 1);
        for (size_t p = 0; p < pages.size(); ++p)
            pages[p] = records.data() + p * TABU_PAGE_ROWS;
        table.pages = pages.data();
        table.column_count = kColumns;
    }

    uint64_t writeAndRead()
    {
        const Source &src = source();
        char *at = reinterpret_cast<char *>(arena.data());
        for (uint64_t r = 0; r < kRows; ++r) {
            if ((r & TABU_PAGE_MASK) == 0) // the layout's pages are zero-filled when they are added
                std::memset(&records[r], 0, sizeof(tabu_row) * std::min<uint64_t>(TABU_PAGE_ROWS, kRows - r));
            tabu_row &row = records[r];
            row.values = reinterpret_cast<char **>(at);
            row.lengths = reinterpret_cast<uint64_t *>(at + kColumns * sizeof(char *));
            char *value = at + kColumns * (sizeof(char *) + sizeof(uint64_t));
            row.buffer = value;
            const uint32_t nulls = Source::nulls(r);
            for (uint32_t c = 0; c < kColumns; ++c) {
                if (nulls >> c & 1) {
                    row.values[c] = nullptr;
                    row.lengths[c] = TABU_NULL_LENGTH;
                    continue;
                }
                std::memcpy(value, src.value(r, c), kValueLength);
                value[kValueLength] = '\0';
                row.values[c] = value;
                row.lengths[c] = kValueLength;
                value += kValueLength + 1;
            }
            at = value + ((8 - reinterpret_cast<uintptr_t>(value) % 8) % 8);
        }
        table.row_count = kRows;
        return readBack(&table);
    }
};

// The thread's CPU time, not the wall clock: on a shared machine the wall clock also counts the time
// other processes hold the core, which would make the ratio depend on the load.
struct ThreadClock
{
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<ThreadClock>;
    static time_point now()
    {
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return time_point(duration(int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec));
    }
};

void BM_RowBufferAppendAndRead(benchmark::State &state)
{
    const Source &src = source();
    std::vector<char> target(src.payload);
    LayoutFloor layoutFloor;
    benchmark::DoNotOptimize(layoutFloor.writeAndRead()); // its memory present, as the copy's target is
    // The copy's target is already in memory: give the table's memory the same start with one untimed
    // round, so that both sides measure copying and not the kernel handing out fresh pages.
    {
        tabu_table warm;
        tabu_table_init_rows(&warm, kColumns);
        benchmark::DoNotOptimize(appendAndRead(&warm));
        tabu_table_free(warm);
    }
    double tableSeconds = 0, copySeconds = 0, freeSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        using Clock = ThreadClock;
        tabu_table table;
        tabu_table_init_rows(&table, kColumns);
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(appendAndRead(&table));
        const auto t1 = Clock::now();
        tabu_table_free(table);
        const auto t2 = Clock::now();
        std::memcpy(target.data(), src.bytes.data(), src.payload);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
        const auto t3 = Clock::now();
        benchmark::DoNotOptimize(layoutFloor.writeAndRead());
        const auto t4 = Clock::now();
        floorSeconds += std::chrono::duration<double>(t4 - t3).count();
        tableSeconds += std::chrono::duration<double>(t1 - t0).count();
        freeSeconds += std::chrono::duration<double>(t2 - t1).count();
        copySeconds += std::chrono::duration<double>(t3 - t2).count();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["rows_per_s"] = kRows * iterations / tableSeconds;
    state.counters["x_memcpy"] = tableSeconds / copySeconds;
    state.counters["x_floor"] = tableSeconds / floorSeconds;
    state.counters["floor_ms"] = 1000 * floorSeconds / iterations;
    state.counters["free_ms"] = 1000 * freeSeconds / iterations;
    state.counters["memcpy_ms"] = 1000 * copySeconds / iterations;
    state.SetBytesProcessed(static_cast<int64_t>(src.payload * state.iterations()));
    std::printf("ratio row buffer/memcpy: %.2f (aim: at most 4.0)\n", tableSeconds / copySeconds);
    std::printf("ratio row buffer/layout floor: %.2f (aim: at most 1.1); layout floor/memcpy: %.2f\n",
                tableSeconds / floorSeconds, floorSeconds / copySeconds);
    std::printf("x_memcpy=%.3f x_floor=%.3f\n", tableSeconds / copySeconds, tableSeconds / floorSeconds);
}

BENCHMARK(BM_RowBufferAppendAndRead)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
