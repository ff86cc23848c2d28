#pragma once

// CPU time of this process, of a running child (read from /proc) and of the children that ended: a
// loaded machine disturbs these less than the wall clock.

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

namespace korvane::bench {

inline double processCpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// User and system time of a running process, from /proc/PID/stat (0 when it cannot be read).
inline double cpuSecondsOfProcess(int pid)
{
    FILE *f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!f)
        return 0;
    char line[1024] = {};
    const bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    const char *fields = read ? std::strrchr(line, ')') : nullptr; // the name may hold spaces
    unsigned long user = 0, system = 0;
    if (!fields ||
        std::sscanf(fields + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2)
        return 0;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The run time of every thread of a running process in nanoseconds, from /proc/PID/task/*/schedstat:
// finer than the clock ticks of /proc/PID/stat for steps of some milliseconds (0 when unreadable).
inline double cpuSecondsOfThreads(int pid)
{
    std::error_code failed;
    double total = 0;
    for (const auto &task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", failed)) {
        FILE *f = std::fopen((task.path() / "schedstat").c_str(), "r");
        if (!f)
            continue;
        unsigned long long ran = 0;
        if (std::fscanf(f, "%llu", &ran) == 1)
            total += static_cast<double>(ran) * 1e-9;
        std::fclose(f);
    }
    return total;
}

inline double childrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval &t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace korvane::bench
