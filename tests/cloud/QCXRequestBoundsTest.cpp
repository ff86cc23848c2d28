// The host's url table against a service that answers too much or too slowly: a tiny HTTP server of
// the test floods a call with more bytes than it may take, or trickles a byte at a time under the
// low-speed limit. Either call ends with the library's failure status and says why, and a download
// leaves no file behind.

#include "RequestRecord.h"
#include "TinyHttpServer.h"
#include "cloud/QCXRequest.h"
#include "cloud/QCXUrlCallbacks.h"
#include "support/TestHome.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;
using korvane::test::RequestRecord;
using korvane::test::TinyHttpServer;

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
