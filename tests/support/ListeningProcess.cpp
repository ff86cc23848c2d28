#include "support/ListeningProcess.h"
#include "support/HopelessWaits.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <iterator>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvane::test {

namespace {
constexpr int kStartSeconds = 240;

// The child's side of the start, run in the parent's memory until execv (vfork): system calls only.
// A fork copied the page tables of the whole test process, of an instrumented one above all, and the
// child's exec tore them down again, and the test then paid copy-on-write faults: a sixth of a window
// test's CPU went on that.
[[noreturn]] void execChild(pid_t parent, const int out[2], int logFd, char *const argv[],
                            const std::string &execFailed)
{
    // The server dies with the test, however the test ends (a crash, an abort, SIGKILL).
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
        _exit(126);
    dup2(out[1], STDOUT_FILENO);
    dup2(logFd, STDERR_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    execv(argv[0], argv);
    (void)!write(STDERR_FILENO, execFailed.data(), execFailed.size());
    _exit(127);
}
} // namespace

int ListeningProcess::start(const std::vector<std::string> &args, const std::string &log,
                            const std::string &what)
{
    stop();
    m_what = what;
    m_log = log;
    int out[2];
    if (args.empty() || pipe(out) != 0)
        return 0;
    const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (logFd < 0) {
        ::close(out[0]);
        ::close(out[1]);
        return 0;
    }
    // Made before the child starts: it must not allocate.
    std::vector<std::string> copy = args;
    std::vector<char *> argv;
    for (std::string &a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string execFailed = "cannot run " + args[0] + "\n";
    const pid_t parent = getpid();
    const pid_t pid = vfork();
    if (pid == 0)
        execChild(parent, out, logFd, argv.data(), execFailed);
    ::close(out[1]);
    ::close(logFd);
    if (pid < 0) {
        ::close(out[0]);
        return 0;
    }
    m_pid = pid;
    std::string line;
    // A loaded machine may keep the first line of a server that seeds a large schema waiting for a
    // minute or more: the wait goes on while the server lives, and ends at once when it ended.
    pollfd p{out[0], POLLIN, 0};
    for (int waited = 0; line.find('\n') == std::string::npos && waited < kStartSeconds;) {
        const int ready = poll(&p, 1, 1000);
        if (ready < 0)
            break;
        if (ready == 0) {
            ++waited;
            if (::waitpid(pid, nullptr, WNOHANG) == pid) {
                m_pid = -1; // reaped here: nothing left for stop()
                break;
            }
            continue;
        }
        char buf[64];
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0)
            break;
        line.append(buf, static_cast<size_t>(n));
    }
    ::close(out[0]);
    const int port = line.rfind("LISTENING ", 0) == 0 ? std::atoi(line.c_str() + 10) : 0;
    if (port <= 0) {
        stop();
        // Why it did not start, in the test's own output.
        std::ifstream messages(log);
        const std::string text((std::istreambuf_iterator<char>(messages)), std::istreambuf_iterator<char>());
        std::cerr << what << " did not start; its log " << log << ":\n" << text;
        return port;
    }
    m_ended.clear();
    m_watch = HopelessWaits::add([this] { return endedByItself(); });
    return port;
}

std::string ListeningProcess::endedByItself()
{
    if (m_pid > 0) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) != m_pid)
            return {};
        m_ended = m_what + " ended by itself with " +
                  (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                       : "status " + std::to_string(WEXITSTATUS(status))) +
                  " (pid " + std::to_string(m_pid) + "); its log: " + m_log;
        m_pid = -1; // reaped: nothing of that number may be signalled any more
    }
    return m_ended;
}

int ListeningProcess::unusedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
    ::close(fd); // bound but never listened: nothing answers there
    return ntohs(addr.sin_port);
}

void ListeningProcess::end(int signal)
{
    if (m_watch != 0) {
        HopelessWaits::remove(m_watch);
        m_watch = 0;
    }
    if (m_pid > 0) {
        ::kill(m_pid, signal);
        // A server that does not stop within a minute is killed: the test never waits for ever.
        bool reaped = false;
        for (int waited = 0; waited < 6000 && !reaped; ++waited) {
            const pid_t ended = waitpid(m_pid, nullptr, WNOHANG);
            reaped = ended == m_pid || ended < 0;
            if (!reaped)
                usleep(10000);
        }
        if (!reaped) {
            std::cerr << m_what << " (pid " << m_pid
                      << ") did not stop in a minute: killed; its log: " << m_log << "\n";
            ::kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }
}

void ListeningProcess::stop()
{
    end(SIGTERM);
}

void ListeningProcess::kill()
{
    end(SIGKILL);
}

} // namespace korvane::test
