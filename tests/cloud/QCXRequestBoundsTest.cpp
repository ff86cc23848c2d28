// The host's url table against a service that answers too much or too slowly: a tiny HTTP server of
// the test floods a call with more bytes than it may take, or trickles a byte at a time under the
// low-speed limit. Either call ends with the library's failure status and says why, and a download
// leaves no file behind.

#include "RequestRecord.h"
#include "cloud/QCXRequest.h"
#include "cloud/QCXUrlCallbacks.h"
#include "support/TestHome.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using korvane::test::RequestRecord;

// Answers every connection with 200 and a body of the given size, sent at once (flooding) or one
// byte at a time with a pause between (trickling), until the body is out or the client goes away.
class TinyHttpServer
{
public:
    enum class Pace { Flood, Trickle };

    TinyHttpServer(Pace pace, uint64_t bodyBytes) : m_pace(pace), m_bodyBytes(bodyBytes)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        if (m_listener >= 0 && ::bind(m_listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 &&
            ::listen(m_listener, 4) == 0 &&
            ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&addr), &length) == 0)
            m_port = ntohs(addr.sin_port);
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

class RequestBounds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kept = QCXRequest::limits();
        QCXRequest::Limits narrow;
        narrow.maxAnswerBytes = uint64_t(1) << 20;
        narrow.maxDownloadBytes = uint64_t(2) << 20;
        narrow.totalMilliseconds = narrow.transferTotalMilliseconds = 1000;
        QCXRequest::setLimits(narrow);
        dir = fs::path(korvane::test::TestHomePath()) / "request-bounds";
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        QCXRequest::setLimits(kept);
        fs::remove_all(dir);
    }

    QCXRequest::Limits kept;
    fs::path dir;
    const qcx_callback_url &table = QCXUrlCallbackTable();
};

TEST_F(RequestBounds, AFloodOrATrickleEndsTheCallWithTheFailureStatusAndSaysWhy)
{
    using Pace = TinyHttpServer::Pace;
    // Each body is finite, so that a client without the bounds takes it whole and answers 200.
    const struct
    {
        Pace pace;
        uint64_t bodyBytes;
        bool download;
        const char *why;
    } cases[] = {
        {Pace::Flood, uint64_t(32) << 20, false, "passed 1048576 bytes; the call was stopped"},
        {Pace::Flood, uint64_t(32) << 20, true, "passed 2097152 bytes; the call was stopped"},
        {Pace::Trickle, 150, false, "did not answer within 1 s; the call was stopped"},
        {Pace::Trickle, 150, true, "did not answer within 1 s; the call was stopped"},
    };
    for (const auto &c : cases) {
        const std::string label = std::string(c.pace == Pace::Flood ? "flood" : "trickle") +
                                  (c.download ? " into a download" : " into an answer");
        TinyHttpServer server(c.pace, c.bodyBytes);
        RequestRecord record(server.url("/v1/version?ticket=T"), "POST", "application/json", "{}");
        const fs::path target = dir / "downloaded.json";
        if (c.download)
            table.create_download_request(&record.param, target.c_str());
        else
            table.create_request(&record.param);
        ASSERT_NE(record.param.slot, nullptr) << label;
        table.start_request(&record.param);
        const auto *request = static_cast<const QCXRequest *>(record.param.slot);
        EXPECT_TRUE(request->fetchEnd()) << label;
        const std::string why = request->errorText();
        table.free_request(&record.param);

        EXPECT_EQ(record.status(), 406) << label;
        EXPECT_EQ(record.body(), "untouched") << label << ": the answer so far is not handed on";
        EXPECT_NE(why.find(c.why), std::string::npos) << label << ": " << why;
        EXPECT_EQ(why.find("ticket"), std::string::npos) << label << ": the query stays out of the message";
        EXPECT_LT(server.bodyBytesSent(), c.bodyBytes) << label << ": the call took the whole body";
        EXPECT_FALSE(fs::exists(target)) << label;
        EXPECT_TRUE(fs::is_empty(dir)) << label << ": a partial download was left";
    }
}

TEST_F(RequestBounds, AnAnswerWithinTheBoundsIsTakenWhole)
{
    TinyHttpServer server(TinyHttpServer::Pace::Flood, uint64_t(1) << 20);
    RequestRecord record(server.url("/v1/version"), "GET");
    table.create_request(&record.param);
    table.start_request(&record.param);
    const std::string why = static_cast<const QCXRequest *>(record.param.slot)->errorText();
    table.free_request(&record.param);
    EXPECT_EQ(record.status(), 200);
    EXPECT_EQ(record.body().size(), size_t(1) << 20);
    EXPECT_EQ(why, "");
}

} // namespace
