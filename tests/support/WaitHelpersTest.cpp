// A wait of a test ends at once, as a failure naming the server, when a server the test started ends
// by itself; a server its owner stopped ends no wait; a wait whose time is up before it looks still
// delivers what was posted; a wait for the posted calls runs those posted before it, and in each
// further round those they posted.

#include "support/ListeningProcess.h"
#include "support/PostedCalls.h"
#include "support/RunEventsUntil.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QStringList>
#include <csignal>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <thread>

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

// Calls posted from the main thread and from another one, one of them posting a further call: one
// round runs what was posted before it (the event loop may run a call posted meanwhile in the same
// pass), the next round what those posted.
TEST(RunPostedCalls, EachRoundRunsWhatWasPostedBeforeIt)
{
    struct Case
    {
        const char *name;
        int rounds;
        QStringList ran;
    } cases[] = {
        {"one round", 1, {"main", "thread", "first"}},
        {"two rounds", 2, {"main", "thread", "first", "posted by first"}},
    };
    for (const Case &c : cases) {
        QStringList ran;
        RunOnMainThread([&ran] { ran << "main"; });
        std::thread([&ran] { RunOnMainThread([&ran] { ran << "thread"; }); }).join();
        RunOnMainThread([&ran] {
            ran << "first";
            RunOnMainThread([&ran] { ran << "posted by first"; });
        });
        EXPECT_TRUE(RunPostedCalls(c.rounds)) << c.name;
        EXPECT_EQ(ran.mid(0, c.ran.size()), c.ran) << c.name;

        RunPostedCalls(); // what a round left runs before the next case
    }
}

} // namespace
