#pragma once

// The size a benchmark runs at. Each benchmark also runs under ctest as a smoke test, with
// KORVANE_BENCH_SMOKE=1 and its smallest size, so that one that no longer runs fails in seconds.

#include <cstdlib>
#include <string>

namespace korvane::bench {

inline bool SmokeRun()
{
    const char *value = std::getenv("KORVANE_BENCH_SMOKE");
    return value && *value && std::string(value) != "0";
}

// full normally, smallest in the smoke run.
template <typename T> T BenchSize(T full, T smallest)
{
    return SmokeRun() ? smallest : full;
}

} // namespace korvane::bench
