#include "standins/StandinServerProcess.h"

#include "standins/wire/Wire.h"
#include "support/TestHome.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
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

StandinServerProcess::StandinServerProcess(std::string dataDir, std::vector<std::string> extraArgs)
    : m_dataDir(std::move(dataDir)), m_args(std::move(extraArgs))
{
}

StandinServerProcess::~StandinServerProcess()
{
    stop();
}

// The build tree is compiled in: the test environment does not always carry it.
std::string StandinServerProcess::serverProgram()
{
    return STANDIN_SERVER_PROGRAM;
}

std::string StandinServerProcess::oracleHome()
{
    return STANDIN_ORACLE_HOME_DIR;
}

std::string StandinServerProcess::legacyOracleHome()
{
    return STANDIN_LEGACY_ORACLE_HOME_DIR;
}

int StandinServerProcess::unusedPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
    ::close(fd); // bound but never listened: nothing answers there
    return ntohs(addr.sin_port);
}

// The server's messages go to a file of the test's temporary folder: a server holding the test's own
// stderr would keep ctest waiting on the pipe after the test died.
std::string StandinServerProcess::logPath() const
{
    const std::string &home = TestHomePath();
    return (home.empty() ? m_dataDir : home) + "/standin-" +
           std::filesystem::path(m_dataDir).filename().string() + ".log";
}

bool StandinServerProcess::start(int port)
{
    std::filesystem::create_directories(m_dataDir);
    int out[2];
    if (pipe(out) != 0)
        return false;
    const std::string log = logPath();
    const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (logFd < 0) {
        ::close(out[0]);
        ::close(out[1]);
        return false;
    }
    std::vector<std::string> args = {serverProgram(), "--data", m_dataDir, "--port", std::to_string(port)};
    args.insert(args.end(), m_args.begin(), m_args.end());
    // Made before the fork: the child of a process with threads must not allocate.
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string execFailed = "cannot run " + args[0] + "\n";
    const pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        // The server dies with the test, however the test ends (a crash, an abort, SIGKILL).
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
            _exit(126);
        dup2(out[1], STDOUT_FILENO);
        dup2(logFd, STDERR_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        execv(argv[0], argv.data());
        (void)!write(STDERR_FILENO, execFailed.data(), execFailed.size());
        _exit(127);
    }
    ::close(out[1]);
    ::close(logFd);
    if (pid < 0) {
        ::close(out[0]);
        return false;
    }
    m_pid = pid;
    std::string line;
    // A loaded machine may keep the server's first line waiting for seconds.
    pollfd p{out[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&p, 1, 30000) > 0) {
        char buf[64];
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0)
            break;
        line.append(buf, static_cast<size_t>(n));
    }
    ::close(out[0]);
    if (line.rfind("LISTENING ", 0) != 0) {
        stop();
        // Why it did not start, in the test's own output.
        std::ifstream messages(log);
        const std::string text((std::istreambuf_iterator<char>(messages)), std::istreambuf_iterator<char>());
        std::cerr << "stand-in server did not start; its log " << log << ":\n" << text;
        return false;
    }
    m_port = atoi(line.c_str() + 10);
    return m_port > 0;
}

void StandinServerProcess::kill()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
}

void StandinServerProcess::stop()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
}

int StandinServerProcess::setFaults(const standin::FaultSwitches &faults,
                                    const standin::StatementDelay &delay, const std::string &failDetail) const
{
    const int fd = standin::connectTo("127.0.0.1", m_port);
    if (fd < 0)
        return -1;
    standin::Writer request;
    request.u8(static_cast<uint8_t>(standin::Op::Faults))
        .u32(faults.failStatement)
        .u32(faults.failCode)
        .u32(static_cast<uint32_t>(faults.dropAfterFetches))
        .u32(faults.refuseConnect)
        .u32(delay.milliseconds)
        .str(delay.text)
        .str(failDetail);
    std::string reply;
    int struck = -1;
    if (standin::sendFrame(fd, request.bytes()) && standin::recvFrame(fd, reply)) {
        standin::Reader in(reply);
        if (in.u8() == static_cast<uint8_t>(standin::Reply::Ok)) {
            const uint32_t n = in.u32();
            struck = in.ok() ? static_cast<int>(n) : -1;
        }
    }
    ::close(fd);
    return struck;
}

std::string StandinServerProcess::descriptor(const std::string &service) const
{
    return "(DESCRIPTION=(ADDRESS=(PROTOCOL=tcp)(HOST=127.0.0.1)(PORT=" + std::to_string(m_port) +
           "))(CONNECT_DATA=(SERVICE_NAME=" + service + ")))";
}

} // namespace korvane::test
