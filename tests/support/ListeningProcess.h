#pragma once

// A server program a test starts: it prints "LISTENING <port>" once it accepts connections, dies with
// the test process however that ends, and writes its messages to a log file of the test. A server
// that ends by itself while it should run ends the test's waits at once (support/HopelessWaits.h).

#include <string>
#include <vector>

namespace korvane::test {

class ListeningProcess
{
public:
    ListeningProcess() = default;
    ~ListeningProcess() { stop(); }
    ListeningProcess(const ListeningProcess &) = delete;
    ListeningProcess &operator=(const ListeningProcess &) = delete;

    // argv[0] is the program. The port it printed, or 0 (its log on the test's stderr) when it did not
    // start.
    int start(const std::vector<std::string> &argv, const std::string &logPath, const std::string &what);
    // SIGTERM, then waits.
    void stop();
    // SIGKILL, as a crashed server.
    void kill();
    int pid() const { return m_pid; }

    // A port on 127.0.0.1 nothing listens on.
    static int unusedPort();

private:
    void end(int signal);
    // Why the server is gone when it ended by itself, else "".
    std::string endedByItself();
    int m_pid = -1;
    int m_watch = 0;
    std::string m_what, m_log, m_ended;
};

} // namespace korvane::test
