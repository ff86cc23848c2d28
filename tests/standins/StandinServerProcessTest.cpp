// A test that dies (a crash, an abort, SIGKILL) must not leave its stand-in server behind: a server
// still running would hold the output pipe ctest reads and keep the whole run waiting.

#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using korvane::test::StandinServerProcess;
using korvane::test::TestHomePath;

namespace {

std::string FileText(const std::string &path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether the process runs (a zombie or a missing process does not).
bool Running(pid_t pid)
{
    const std::string text = FileText("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

// Waits until the read end of a pipe sees its end (every writer gone); false after the deadline.
bool ReachesEnd(int fd, std::chrono::milliseconds deadline)
{
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            char buf[256];
            const ssize_t n = read(fd, buf, sizeof buf);
            if (n == 0)
                return true;
            if (n < 0 && errno != EINTR)
                return false;
        }
    }
    return false;
}

} // namespace

TEST(StandinServerProcess, DiesWithTheTestThatStartedItAndLeavesTheTestsOutputAlone)
{
    struct Row
    {
        const char *name;
        int signal;
    };
    const Row rows[] = {{"killed", SIGKILL}, {"aborted", SIGABRT}, {"crashed", SIGSEGV}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        int output[2], report[2];
        ASSERT_EQ(pipe(output), 0);
        ASSERT_EQ(pipe(report), 0);
        const std::string data = TestHomePath() + "/dying-" + r.name;
        const pid_t test = fork();
        ASSERT_GE(test, 0);
        if (test == 0) {
            // The dying test: its stdout and stderr are the pipe ctest would read.
            dup2(output[1], STDOUT_FILENO);
            dup2(output[1], STDERR_FILENO);
            close(output[0]);
            close(output[1]);
            close(report[0]);
            signal(r.signal, SIG_DFL);
            auto *server = new StandinServerProcess(data, {"--user", "scott:tiger"});
            const pid_t pid = server->start() ? server->pid() : -1;
            (void)!write(report[1], &pid, sizeof pid);
            raise(r.signal);
            _exit(0);
        }
        close(output[1]);
        close(report[1]);
        pid_t server = -1;
        ASSERT_EQ(read(report[0], &server, sizeof server), ssize_t(sizeof server));
        close(report[0]);
        int status = 0;
        waitpid(test, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == r.signal);
        ASSERT_GT(server, 0) << "the server did not start";

        EXPECT_TRUE(ReachesEnd(output[0], std::chrono::seconds(5))) << "the server holds the test's output";
        close(output[0]);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (Running(server) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(Running(server)) << "the server outlived its test";
        if (Running(server))
            kill(server, SIGKILL);
    }
}

TEST(StandinServerProcess, WritesItsMessagesToAFileOfTheTestsFolder)
{
    // A port already taken: the server says why it cannot listen, in its log.
    StandinServerProcess first(TestHomePath() + "/first", {"--user", "scott:tiger"});
    ASSERT_TRUE(first.start());
    StandinServerProcess second(TestHomePath() + "/second", {"--user", "scott:tiger"});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(second.start(first.port()));
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(second.logPath().rfind(TestHomePath() + "/", 0), 0u) << second.logPath();
    const std::string text = FileText(second.logPath());
    EXPECT_NE(text.find("cannot listen"), std::string::npos) << text;
    EXPECT_NE(told.find("cannot listen"), std::string::npos) << "a failed start shows the log: " << told;
}
