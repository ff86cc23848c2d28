#pragma once

#include <cstdint>
#include <cstdio>
#include <sys/time.h>

// Named timing entries switched from one to the next; each accumulates elapsed microseconds and
// executions; the record keeps the last 512 switches and prints a report.
struct TimingEntry
{
    const char *key;  // matched by pointer
    uint64_t elapsed; // microseconds
    timeval *start;   // owned; null when the clock could not be read
    uint32_t executions;
    uint16_t tag;
    uint16_t number; // 1-based position at creation
};

struct PerformanceRecord
{
    static constexpr unsigned kHistorySize = 512;

    TimingEntry *entries = nullptr;
    uint64_t entryCount = 0;
    uint64_t capacity = 0;
    uint64_t currentIndex = 0;
    bool running = false;
    uint16_t historyCount = 0;
    uint16_t history[kHistorySize] = {};
    uint64_t totalElapsed = 0;
    uint64_t coverage = 0;

    PerformanceRecord() = default;
    PerformanceRecord(const PerformanceRecord &) = delete;
    PerformanceRecord &operator=(const PerformanceRecord &) = delete;
    ~PerformanceRecord();
};

// 1 when later - earlier is negative, else 0; result's microseconds are normalised to 0..999999.
int timeval_subtract(timeval *result, const timeval *later, const timeval *earlier);

TimingEntry *alloc_timing(PerformanceRecord *record, const char *key); // null when out of memory
TimingEntry *timing_from_perform(PerformanceRecord *record, const char *key, uint64_t *number);
void start_timing(TimingEntry *entry);
void start_timing_at(TimingEntry *entry, const timeval &time);
timeval *stop_timing(TimingEntry *entry); // the caller owns the answer (delete)
// Index of the entry now timed, or -1 when no entry could be made.
int64_t add_time_start(PerformanceRecord *record, const char *key, uint16_t tag);
void add_history(PerformanceRecord *record, uint16_t number);
int sortTimingElapsed(const void *a, const void *b);
// Mode 1 (elapsed, largest first) is the only mode: 0 when sorted, -1 for any other mode.
int sort_performance(PerformanceRecord *record, int mode);
void report_performance(PerformanceRecord *record, FILE *out = stderr);
