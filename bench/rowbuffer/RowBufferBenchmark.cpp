// Appends 1,000,000 rows of 8 columns (16-byte values, one in ten NULL) to a row table and reads
// them all back, against one memcpy of the same value bytes in the same run.
#include "access/tabu_table.h"
#include "bench/support/BenchSize.h"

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

uint64_t appendAndRead(tabu_table *table)
{
    const Source &src = source();
    for (uint64_t r = 0; r < kRows; ++r) {
        tabu_row row;
        tabu_row_alloc(&row, kColumns);
        uint64_t total = 0;
        uint64_t *lengths = tabu_row_init_lengths(&row, &total);
        for (uint32_t c = 0; c < kColumns; ++c)
            lengths =
                tabu_row_add_length(lengths, Source::isNull(r, c) ? TABU_NULL_LENGTH : kValueLength, &total);
        char *cursor = tabu_row_init_columns(&row, total);
        for (uint32_t c = 0; c < kColumns; ++c)
            cursor = tabu_row_add_column(&row, cursor, c, Source::isNull(r, c) ? nullptr : src.value(r, c));
        tabu_table_add_row(table, row);
    }
    uint64_t checksum = 0;
    for (uint64_t r = 0; r < table->row_count; ++r) {
        const tabu_row *row = tabu_table_row(table, r);
        for (uint32_t c = 0; c < kColumns; ++c)
            if (row->values[c] != nullptr)
                checksum += row->lengths[c] + static_cast<unsigned char>(row->values[c][kValueLength - 1]);
    }
    return checksum;
}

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
    // The copy's target is already in memory: give the table's memory the same start with one untimed
    // round, so that both sides measure copying and not the kernel handing out fresh pages.
    {
        tabu_table warm;
        tabu_table_init_rows(&warm, kColumns);
        benchmark::DoNotOptimize(appendAndRead(&warm));
        tabu_table_free(warm);
    }
    double tableSeconds = 0, copySeconds = 0, freeSeconds = 0;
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
        tableSeconds += std::chrono::duration<double>(t1 - t0).count();
        freeSeconds += std::chrono::duration<double>(t2 - t1).count();
        copySeconds += std::chrono::duration<double>(t3 - t2).count();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["rows_per_s"] = kRows * iterations / tableSeconds;
    state.counters["x_memcpy"] = tableSeconds / copySeconds;
    state.counters["free_ms"] = 1000 * freeSeconds / iterations;
    state.counters["memcpy_ms"] = 1000 * copySeconds / iterations;
    state.SetBytesProcessed(static_cast<int64_t>(src.payload * state.iterations()));
    std::printf("ratio row buffer/memcpy: %.2f (aim: at most 4.0)\n", tableSeconds / copySeconds);
}

BENCHMARK(BM_RowBufferAppendAndRead)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
