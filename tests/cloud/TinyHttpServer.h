#pragma once

// A tiny HTTP server of a test on the loopback address.

#include "support/ClosedPort.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace korvane::test {

// Answers every connection with 200 and a body of the given size, sent at once (flooding) or one
// byte at a time with a pause between (trickling), until the body is out or the client goes away.
class TinyHttpServer
{
public:
    enum class Pace { Flood, Trickle };

    TinyHttpServer(Pace pace, uint64_t bodyBytes) : m_pace(pace), m_bodyBytes(bodyBytes)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int port = korvane::test::BindLoopbackPort(m_listener);
        if (port != 0 && ::listen(m_listener, 4) == 0)
            m_port = port;
        m_thread = std::thread([this] { serve(); });
    }
    ~TinyHttpServer()
    {
        m_stopping = true;
        ::shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
    }
    TinyHttpServer(const TinyHttpServer &) = delete;
    TinyHttpServer &operator=(const TinyHttpServer &) = delete;

    std::string url(const std::string &path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    // The body bytes the client took before it went away or the body was out.
    uint64_t bodyBytesSent() const { return m_sent; }

private:
    void serve()
    {
        while (!m_stopping) {
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                return;
            answer(client);
            ::close(client);
        }
    }
    bool send(int client, const char *bytes, size_t length)
    {
        while (length > 0) {
            const ssize_t n = ::send(client, bytes, length, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            bytes += n;
            length -= size_t(n);
        }
        return true;
    }
    void answer(int client)
    {
        char request[4096];
        if (::recv(client, request, sizeof request, 0) <= 0)
            return;
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                 std::to_string(m_bodyBytes) + "\r\nConnection: close\r\n\r\n";
        if (!send(client, head.data(), head.size()))
            return;
        const std::string block(m_pace == Pace::Flood ? 65536 : 1, 'x');
        for (uint64_t left = m_bodyBytes; left > 0 && !m_stopping;) {
            const size_t n = size_t(std::min<uint64_t>(left, block.size()));
            if (!send(client, block.data(), n))
                return;
            m_sent += n;
            left -= n;
            if (m_pace == Pace::Trickle)
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
    }

    const Pace m_pace;
    const uint64_t m_bodyBytes;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<uint64_t> m_sent{0};
    std::thread m_thread;
};

} // namespace korvane::test
