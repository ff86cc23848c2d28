#include "app/tools/PerformanceTiming.h"

#include <cstdlib>
#include <cstring>
#include <new>

PerformanceRecord::~PerformanceRecord()
{
    for (uint64_t i = 0; i < entryCount; ++i)
        delete entries[i].start;
    std::free(entries);
}

int timeval_subtract(timeval *result, const timeval *later, const timeval *earlier)
{
    long long micros =
        (long long)(later->tv_sec - earlier->tv_sec) * 1000000LL + (later->tv_usec - earlier->tv_usec);
    const int negative = micros < 0;
    long long seconds = micros / 1000000LL;
    long long rest = micros % 1000000LL;
    if (rest < 0) {
        rest += 1000000LL;
        --seconds;
    }
    result->tv_sec = time_t(seconds);
    result->tv_usec = suseconds_t(rest);
    return negative;
}

TimingEntry *alloc_timing(PerformanceRecord *record, const char *key)
{
    if (record->entryCount == record->capacity) {
        const uint64_t capacity = record->capacity ? record->capacity * 2 : 16;
        auto *grown =
            static_cast<TimingEntry *>(std::realloc(record->entries, capacity * sizeof(TimingEntry)));
        if (!grown)
            return nullptr;
        std::memset(grown + record->capacity, 0, (capacity - record->capacity) * sizeof(TimingEntry));
        record->entries = grown;
        record->capacity = capacity;
    }
    TimingEntry *entry = &record->entries[record->entryCount++];
    entry->key = key;
    entry->number = uint16_t(record->entryCount);
    return entry;
}

TimingEntry *timing_from_perform(PerformanceRecord *record, const char *key, uint64_t *number)
{
    auto found = [&](uint64_t i) {
        if (number)
            *number = i + 1;
        return &record->entries[i];
    };
    for (uint64_t i = record->currentIndex; i < record->entryCount; ++i)
        if (record->entries[i].key == key)
            return found(i);
    for (uint64_t i = 0; i < record->currentIndex && i < record->entryCount; ++i)
        if (record->entries[i].key == key)
            return found(i);
    return nullptr;
}

void start_timing_at(TimingEntry *entry, const timeval &time)
{
    if (!entry->start)
        entry->start = new (std::nothrow) timeval;
    if (entry->start)
        *entry->start = time;
}

void start_timing(TimingEntry *entry)
{
    timeval now;
    if (gettimeofday(&now, nullptr) != 0) {
        delete entry->start;
        entry->start = nullptr;
        return;
    }
    start_timing_at(entry, now);
}

timeval *stop_timing(TimingEntry *entry)
{
    auto *now = new (std::nothrow) timeval;
    if (!now || gettimeofday(now, nullptr) != 0) {
        delete now;
        return nullptr;
    }
    if (entry && entry->start) {
        timeval difference;
        timeval_subtract(&difference, now, entry->start);
        // A clock that went back subtracts: the sum wraps like signed arithmetic.
        const int64_t micros = int64_t(difference.tv_sec) * 1000000 + difference.tv_usec;
        entry->elapsed += uint64_t(micros);
        ++entry->executions;
    }
    return now;
}

void add_history(PerformanceRecord *record, uint16_t number)
{
    if (record->historyCount >= PerformanceRecord::kHistorySize)
        record->historyCount = 0;
    record->history[record->historyCount++] = number;
}

int64_t add_time_start(PerformanceRecord *record, const char *key, uint16_t tag)
{
    uint64_t number = 0;
    TimingEntry *entry = timing_from_perform(record, key, &number);
    if (!entry) {
        entry = alloc_timing(record, key);
        if (!entry)
            return -1;
        entry->tag = tag;
        number = record->entryCount;
    }
    if (record->running && record->currentIndex < record->entryCount) {
        // The stop time of the running entry is the new entry's start: no time falls between them.
        timeval *stopped = stop_timing(&record->entries[record->currentIndex]);
        entry = &record->entries[number - 1];
        if (stopped)
            start_timing_at(entry, *stopped);
        else
            start_timing(entry);
        delete stopped;
    } else {
        start_timing(entry);
    }
    add_history(record, entry->number);
    record->running = true;
    record->currentIndex = number - 1;
    return int64_t(number - 1);
}

int sortTimingElapsed(const void *a, const void *b)
{
    const uint32_t x = uint32_t(static_cast<const TimingEntry *>(a)->elapsed);
    const uint32_t y = uint32_t(static_cast<const TimingEntry *>(b)->elapsed);
    return x < y ? 1 : x > y ? -1 : 0;
}

int sort_performance(PerformanceRecord *record, int mode)
{
    if (mode != 1)
        return -1;
    if (record->entryCount > 1)
        std::qsort(record->entries, record->entryCount, sizeof(TimingEntry), sortTimingElapsed);
    return 0;
}

void report_performance(PerformanceRecord *record, FILE *out)
{
    if (record->entryCount == 0) {
        std::fprintf(out, "no timing entries\n");
        return;
    }
    record->totalElapsed = 0;
    const TimingEntry *first = nullptr, *last = nullptr;
    for (uint64_t i = 0; i < record->entryCount; ++i) {
        const TimingEntry &entry = record->entries[i];
        record->totalElapsed += entry.elapsed;
        if (entry.number == 1)
            first = &entry;
        if (entry.number == record->entryCount)
            last = &entry;
    }
    if (!first)
        first = &record->entries[0];
    if (!last)
        last = first;
    bool countLast = true;
    if (last->executions != 1) {
        std::fprintf(
            out, "warning: better to have the last record (%s) singly-executed for proper coverage value.\n",
            last->key);
        countLast = false;
    }
    record->coverage = countLast ? last->elapsed : 0;
    if (first->start && last->start) {
        timeval difference;
        if (!timeval_subtract(&difference, last->start, first->start))
            record->coverage += uint64_t(difference.tv_sec) * 1000000u + uint64_t(difference.tv_usec);
    }
    std::fprintf(out, "total time elapsed is %luMs/100%% (: coverage time %luMs = %.4lg : 1)\n",
                 (unsigned long)record->totalElapsed, (unsigned long)record->coverage,
                 record->coverage ? double(record->totalElapsed) / double(record->coverage) : 0.0);
    for (uint64_t i = 0; i < record->entryCount; ++i) {
        const TimingEntry &entry = record->entries[i];
        char started[64] = "-";
        if (entry.start)
            std::snprintf(started, sizeof started, "%ld.%.4g", (long)entry.start->tv_sec,
                          double(entry.start->tv_usec) / 100.0);
        std::fprintf(out, "%24.24s[%hu] : time elapsed is %luMs/%.4lg%% (%u exec.; ts_last:%s)\n", entry.key,
                     entry.number, (unsigned long)entry.elapsed,
                     record->totalElapsed ? double(entry.elapsed) / double(record->totalElapsed) * 100.0
                                          : 0.0,
                     entry.executions, started);
    }
    std::fprintf(out, "history:");
    for (unsigned i = 0; i < PerformanceRecord::kHistorySize; ++i)
        std::fprintf(out, " %d", record->history[i]);
    std::fprintf(out, "\n");
}
