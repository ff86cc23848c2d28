#pragma once

// Runs a shell command, or this program again with other arguments, in a child process of its own,
// so that its wall time, CPU time and peak memory (getrusage) are its own.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace korvane::bench {

struct ChildMeasure
{
    double seconds = 0;
    double cpuSeconds = 0;
    long peakKb = 0;
    bool ok = false; // exited with status 0
};

// shell: arguments.front() is a command for /bin/sh; otherwise the arguments of /proc/self/exe.
inline ChildMeasure RunInChild(const std::vector<std::string> &arguments, bool shell)
{
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (shell) {
            execl("/bin/sh", "sh", "-c", arguments.front().c_str(), static_cast<char *>(nullptr));
        } else {
            std::vector<char *> argv;
            for (const std::string &a : arguments)
                argv.push_back(const_cast<char *>(a.c_str()));
            argv.push_back(nullptr);
            execv("/proc/self/exe", argv.data());
        }
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    ChildMeasure m;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    m.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    m.peakKb = usage.ru_maxrss;
    m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return m;
}

} // namespace korvane::bench
