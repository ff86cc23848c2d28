// libcurl is opened by the first request, not at start: a program of its own, linking every library
// the program links, so that nothing else in the process has opened it before the first test looks.

#include "RequestRecord.h"
#include "TinyHttpServer.h"
#include "cloud/QCXUrlCallbacks.h"
#include "platform/CurlLibrary.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

using korvane::test::RequestRecord;
using korvane::test::TinyHttpServer;

bool IsMapped(const std::string &name)
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(name) != std::string::npos)
            return true;
    return false;
}

TEST(TransferLibrary, TheProgramStartsWithoutItAndTheFirstRequestOpensIt)
{
    ASSERT_FALSE(IsMapped("/libcurl")) << "libcurl is mapped before any request";

    TinyHttpServer server(TinyHttpServer::Pace::Flood, 4096);
    RequestRecord record(server.url("/v1/version"), "GET");
    const qcx_callback_url &table = QCXUrlCallbackTable();
    table.create_request(&record.param);
    table.start_request(&record.param);
    table.free_request(&record.param);

    EXPECT_EQ(record.status(), 200);
    EXPECT_EQ(record.body(), std::string(4096, 'x'));
    EXPECT_TRUE(IsMapped("/libcurl.so.4"));
}

TEST(TransferLibrary, AMissingLibraryOrFunctionGivesNoFunctionsAndSaysWhich)
{
    const struct
    {
        const char *soname;
        const char *why;
    } cases[] = {
        {"libkorvane-absent-transfer.so.4",
         "the transfer library libkorvane-absent-transfer.so.4 cannot be loaded"},
        // A library that loads but is not libcurl.
        {"libz.so.1", "the transfer library lacks curl_global_init"},
    };
    for (const auto &c : cases) {
        const CurlLibrary library(c.soname);
        EXPECT_EQ(library.functions(), nullptr) << c.soname;
        EXPECT_NE(library.error().find(c.why), std::string::npos) << c.soname << ": " << library.error();
    }
}

} // namespace
