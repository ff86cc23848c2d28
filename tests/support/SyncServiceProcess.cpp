#include "support/SyncServiceProcess.h"

#include "support/TestHome.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <filesystem>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <unistd.h>

namespace korvane::test {

SyncServiceProcess::SyncServiceProcess(const std::string &name, std::vector<std::string> extraArgs)
    : m_dataDir(TestHomePath() + "/sync-service-" + name), m_args(std::move(extraArgs))
{
}

SyncServiceProcess::~SyncServiceProcess()
{
    stop();
}

std::string SyncServiceProcess::program()
{
    return SYNC_SERVICE_PROGRAM;
}

std::string SyncServiceProcess::logPath() const
{
    return m_dataDir + ".log";
}

bool SyncServiceProcess::start()
{
    std::filesystem::create_directories(m_dataDir);
    // Tests sign in many times: a password is hashed with fewer rounds than the default's 0.3 s a time.
    std::vector<std::string> argv = {program(), "--data",         m_dataDir,           "--port",
                                     "0",       "--test-control", "--password-rounds", "1000"};
    argv.insert(argv.end(), m_args.begin(), m_args.end());
    m_port = m_process.start(argv, logPath(), "the sync service");
    return m_port > 0;
}

void SyncServiceProcess::stop()
{
    m_process.stop();
}

std::string SyncServiceProcess::address() const
{
    const bool tls = std::find(m_args.begin(), m_args.end(), "--tls") != m_args.end();
    return std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port);
}

std::pair<int, std::string> SyncServiceProcess::post(const std::string &path, const std::string &json) const
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(uint16_t(m_port));
    if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return {0, {}};
    }
    const std::string request =
        "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
        "Content-Length: " + std::to_string(json.size()) + "\r\nConnection: close\r\n\r\n" + json;
    (void)!::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer;
    char buffer[8192];
    ssize_t n;
    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
        answer.append(buffer, size_t(n));
    ::close(fd);
    const size_t headEnd = answer.find("\r\n\r\n");
    if (answer.rfind("HTTP/1.1 ", 0) != 0 || headEnd == std::string::npos)
        return {0, {}};
    return {std::atoi(answer.c_str() + 9), answer.substr(headEnd + 4)};
}

std::string SyncServiceProcess::ticketFor(const std::string &account) const
{
    const auto [status, body] = post("/_test/account", nlohmann::json{{"name", account}}.dump());
    const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    return status == 200 && answer.is_object() ? answer.value("ticket", "") : std::string();
}

} // namespace korvane::test
