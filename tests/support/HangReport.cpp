#include "support/HangReport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace korvane::test {

namespace {

// Kept for the program's whole life (never destroyed: its thread may still wait in it at exit).
struct Watch
{
    std::chrono::seconds deadline{0}; // from the call of WatchForHangs
    std::mutex mutex;
    std::condition_variable never;
    std::string running;
};

Watch &TheWatch()
{
    static Watch *watch = new Watch;
    return *watch;
}

class RunningTest : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo &test) override
    {
        std::lock_guard lock(TheWatch().mutex);
        TheWatch().running = std::string(test.test_suite_name()) + "." + test.name();
    }
    void OnTestEnd(const testing::TestInfo &) override
    {
        std::lock_guard lock(TheWatch().mutex);
        TheWatch().running.clear();
    }
};

void PrintStacks()
{
    const std::string pid = std::to_string(getpid());
    const pid_t child = fork();
    if (child == 0) {
        // The debugger's output goes where the test's errors go.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execlp("gdb", "gdb", "-p", pid.c_str(), "-batch", "-nx", "-ex", "thread apply all bt", nullptr);
        std::fprintf(stderr, "hang report: no gdb to print the stacks\n");
        std::_Exit(127);
    }
    if (child > 0) {
        int status = 0;
        waitpid(child, &status, 0);
    }
}

void WaitForTheDeadline()
{
    Watch &watch = TheWatch();
    std::unique_lock lock(watch.mutex);
    watch.never.wait_for(lock, watch.deadline, [] { return false; });
    std::cerr << "\nhang report: the program is still running at its deadline, in "
              << (watch.running.empty() ? std::string("no test (set-up or tear-down)") : watch.running)
              << "; the stacks of its threads follow\n"
              << std::flush;
    lock.unlock();
    PrintStacks();
    std::_Exit(EXIT_FAILURE);
}

} // namespace

void WatchForHangs()
{
    const char *value = std::getenv("KORVANE_TEST_DEADLINE");
    const int seconds = value ? std::atoi(value) : 0;
    if (seconds <= 0)
        return;
    // The debugger started below attaches to its parent, which the kernel allows only when asked.
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    TheWatch().deadline = std::chrono::seconds(seconds);
    testing::UnitTest::GetInstance()->listeners().Append(new RunningTest);
    std::thread(WaitForTheDeadline).detach();
}

} // namespace korvane::test
