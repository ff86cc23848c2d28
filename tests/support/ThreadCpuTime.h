#pragma once

// The processor time the calling thread has used, in seconds: the work a computation did, which a
// loaded machine does not stretch as it stretches the wall clock (a thread waiting for a core uses
// none). For a bound far above what the work needs, against a blow-up in the number of steps.

#include <ctime>

namespace korvane::test {

inline double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace korvane::test
