#pragma once

// Starts the local sync service (korvane-sync-service) with its test-control endpoints on 127.0.0.1
// on a free port, its data in a folder of the test's temporary home, and stops it again.

#include "support/ListeningProcess.h"

#include <string>
#include <utility>
#include <vector>

namespace korvane::test {

class SyncServiceProcess
{
public:
    // dataDir defaults to a folder of the test's temporary home named after name; extraArgs go to the
    // service as they are (--tls CERT KEY, --max-body-bytes N).
    explicit SyncServiceProcess(const std::string &name, std::vector<std::string> extraArgs = {});
    ~SyncServiceProcess();
    SyncServiceProcess(const SyncServiceProcess &) = delete;
    SyncServiceProcess &operator=(const SyncServiceProcess &) = delete;

    bool start();
    void stop();
    bool running() const { return m_process.pid() > 0; }
    int pid() const { return m_process.pid(); }
    int port() const { return m_port; }
    const std::string &dataDir() const { return m_dataDir; }
    std::string logPath() const;
    // "http://127.0.0.1:<port>" ("https://..." when started with --tls).
    std::string address() const;

    // One POST with a JSON body over a plain socket, apart from the code under test: the status
    // (0 when nothing answered) and the answer's body.
    std::pair<int, std::string> post(const std::string &path, const std::string &json) const;
    // The ticket of a (new) account of that name, through the test-control endpoint.
    std::string ticketFor(const std::string &account) const;

    static std::string program();

private:
    std::string m_dataDir;
    std::vector<std::string> m_args;
    ListeningProcess m_process;
    int m_port = 0;
};

} // namespace korvane::test
