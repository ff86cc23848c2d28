#include "standins/StandinServerProcess.h"

#include "standins/wire/Wire.h"
#include "support/TestHome.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/socket.h>
#include <thread>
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
    return ListeningProcess::unusedPort();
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
    std::vector<std::string> args = {serverProgram(), "--data", m_dataDir, "--port", std::to_string(port)};
    args.insert(args.end(), m_args.begin(), m_args.end());
    m_port = m_process.start(args, logPath(), "stand-in server");
    // A restart on the port it had: while it was down, another process's outgoing connection may have
    // been given that port as its own; such a connection ends soon, so the start is tried again for a while.
    for (int tries = 0; m_port <= 0 && port != 0 && tries < 60; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        m_port = m_process.start(args, logPath(), "stand-in server");
    }
    return m_port > 0;
}

void StandinServerProcess::kill()
{
    m_process.kill();
}

void StandinServerProcess::stop()
{
    m_process.stop();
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
        .str(failDetail)
        .str(faults.fetchText)
        .u32(faults.fetchFailCode)
        .u32(delay.passFirst);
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
