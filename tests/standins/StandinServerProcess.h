#pragma once

// Starts the stand-in Oracle server on 127.0.0.1 on a free port for one test and stops it again.
// The server dies with the process that started it and writes its messages to logPath().

#include "standins/server/Faults.h"
#include "support/ListeningProcess.h"

#include <string>
#include <vector>

namespace korvane::test {

class StandinServerProcess
{
public:
    // dataDir is created when missing; extraArgs go to the server as they are (--user, --banner, ...).
    StandinServerProcess(std::string dataDir, std::vector<std::string> extraArgs);
    ~StandinServerProcess();
    StandinServerProcess(const StandinServerProcess &) = delete;
    StandinServerProcess &operator=(const StandinServerProcess &) = delete;

    bool start(int port = 0);
    // SIGKILL, as a crashed or cut-off server.
    void kill();
    void stop();
    int port() const { return m_port; }
    bool running() const { return m_process.pid() > 0; }
    int pid() const { return m_process.pid(); }
    const std::string &dataDir() const { return m_dataDir; }
    // The file the server writes its messages to.
    std::string logPath() const;

    // Sets the fault switches, the statement delay and the %s of the failing statement's message of a
    // server started with --fault-control; the faults (and delays) struck since the previous set, or -1 when
    // the server did not take them.
    int setFaults(const standin::FaultSwitches &faults, const standin::StatementDelay &delay = {},
                  const std::string &failDetail = {}) const;

    // "(DESCRIPTION=...)" for this server and the given service name.
    std::string descriptor(const std::string &service = "ORCL") const;

    static std::string serverProgram();
    static std::string oracleHome();
    static std::string legacyOracleHome();
    // A port nothing listens on.
    static int unusedPort();

private:
    std::string m_dataDir;
    std::vector<std::string> m_args;
    ListeningProcess m_process;
    int m_port = 0;
};

} // namespace korvane::test
