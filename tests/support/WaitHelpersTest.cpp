// A wait of a test ends at once, as a failure naming the server, when a server the test started ends
// by itself; a server its owner stopped ends no wait; a wait whose time is up before it looks still
// delivers what was posted.

#include "support/ListeningProcess.h"
#include "support/RunEventsUntil.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <csignal>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using korvane::test::ListeningProcess;

std::string LogPath(const char *name)
{
    return korvane::test::TestHomePath() + "/" + name + ".log";
}

TEST(RunEventsUntil, AServerThatEndsByItselfEndsTheWaitNamingIt)
{
    struct Case
    {
        const char *name;
        const char *script;
        int signal; // sent from outside, as a crash; 0 none
        const char *says;
    };
    const Case cases[] = {
        {"exits", "echo LISTENING 1; exit 3", 0, "the test server ended by itself with status 3"},
        {"killed", "echo LISTENING 1; exec sleep 600", SIGKILL,
         "the test server ended by itself with signal 9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ListeningProcess server;
        ASSERT_EQ(server.start({"/bin/sh", "-c", c.script}, LogPath(c.name), "the test server"), 1);
        if (c.signal != 0)
            ::kill(server.pid(), c.signal);
        bool met = true;
        // Ten minutes: the test goes on only because the wait ends early.
        EXPECT_NONFATAL_FAILURE(met = RunEventsUntil([] { return false; }, 600000), c.says);
        EXPECT_FALSE(met);
        EXPECT_EQ(server.pid(), -1) << "the ended server was reaped";
    }
}

TEST(RunEventsUntil, AServerItsOwnerStoppedEndsNoWait)
{
    ListeningProcess server;
    ASSERT_EQ(server.start({"/bin/sh", "-c", "echo LISTENING 1; exec sleep 600"}, LogPath("stopped"),
                           "the test server"),
              1);
    server.kill();
    EXPECT_FALSE(RunEventsUntil([] { return false; }, 50));
    EXPECT_FALSE(::testing::Test::HasFailure()) << "no wait failed for a server stopped on purpose";
}

// A test thread starved past its whole wait (a loaded machine) still runs the events once: a call
// posted before the wait arrives, and the condition it makes true is seen.
TEST(RunEventsUntil, AWaitWhoseTimeIsUpBeforeItLooksStillDeliversWhatWasPosted)
{
    bool delivered = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { delivered = true; }, Qt::QueuedConnection);
    RunEventsFor(0);
    EXPECT_TRUE(delivered) << "RunEventsFor";

    delivered = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { delivered = true; }, Qt::QueuedConnection);
    EXPECT_TRUE(RunEventsUntil([&] { return delivered; }, 0)) << "RunEventsUntil";
}

} // namespace
