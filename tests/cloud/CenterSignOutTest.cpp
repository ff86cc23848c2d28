// Signing out of the started service through the centre: at once when nothing runs; behind the
// waiting window while a full sync slowed at the service runs, the queued work dropped; the old
// ticket refused afterwards; offline, nothing is sent and the sign-in here is gone all the same.

#include "SyncServiceSuite.h"
#include "cloud/QCXCenter.h"
#include "cloud/sync/korvanesync.h"
#include "model/TAdmProject.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "support/CenterSignIn.h"
#include "support/PostedCalls.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

namespace {

using nlohmann::json;

constexpr const char *kSignOutPassword = "violet 6 ferries turning";

class CenterSignOut : public SyncServiceSuite
{
protected:
    static void SetUpTestSuite() { StartService("center-sign-out"); }
    void SetUp() override
    {
        SyncServiceSuite::SetUp();
        center = QCXCenter::defaultCenter();
        ASSERT_TRUE(MakeAccount({{"name", "ada@example.com"}, {"password", kSignOutPassword}}));
        ASSERT_EQ(korvane::test::SignInCenter(service->address(), "ada@example.com", kSignOutPassword),
                  QCX_OK);
        ticket = qcx_string_get(center->korvaneSyncData()->ticket->ticket);
        kept = TAdmProject::projects();
        // What earlier tests posted for later is not this test's.
        // The sign-in's own work runs on both queues: a sign-out behind it would rightly show its window.
        center->operationQueue().waitUntilAllOperationsAreFinished();
        center->priorityOperationQueue().waitUntilAllOperationsAreFinished();
        RunPostedCalls();
        // A progress window closed before is deleted only now: the centre names it until then.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        notices.clear();
    }
    void TearDown() override
    {
        center->setNetworkProbe({});
        korvane::test::SignOutCenter();
        TAdmProject::projects() = kept;
    }
    // The status the service answers the ticket with.
    int TicketStatus() const
    {
        return service->post("/v1/account/info", json{{"ticket", ticket}}.dump()).first;
    }
    int RequestsTo(const std::string &path) const
    {
        int count = 0;
        const json seen = json::parse(service->post("/_test/requests", "{}").second)["requests"];
        for (const json &request : seen)
            count += request["path"] == path;
        return count;
    }
    QCXCenter *center = nullptr;
    std::string ticket;
    NoticeRecorder recorder{{QCXWillLogoutNotification, QCXDidLogoutNotification},
                            QCX_NOTIFY_KEY_SYNC_RESULT,
                            QCX_NOTIFY_KEY_ERROR_NO};
    QStringList &notices = recorder.notices;
    QList<TAdmProjectPtr> kept;
};

TEST_F(CenterSignOut, WithNothingRunningNoWindowOpensAndTheTicketEnds)
{
    bool windowSeen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { windowSeen |= center->progressWindow() != nullptr; });
    watch.start(1);
    EXPECT_TRUE(center->qcxLogout(false));
    QTest::qWait(20); // the watch's ticks in which a window would show
    EXPECT_FALSE(windowSeen);
    EXPECT_FALSE(center->isLogin());
    EXPECT_EQ(notices, (QStringList{"QCXWillLogoutNotification - -", "QCXDidLogoutNotification 0 0"}));
    EXPECT_TRUE(QTest::qWaitFor([this] { return TicketStatus() == 401; }, 5000)) << "ended at the service";
}

TEST_F(CenterSignOut, ARunningFullSyncIsAwaitedBehindTheWaitingWindowAndQueuedWorkNeverRuns)
{
    // The full sync's first call is held at the service.
    ASSERT_EQ(service->post("/_test/fault", R"({"path": "/v1/projects/list", "delay_ms": 700})").first, 200);
    center->sync();
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return qcx_running_call_count(center->korvaneSyncData()) > 0; }, 5000));
    std::atomic<bool> queuedRan{false};
    center->operationQueue().addOperation([&queuedRan] { queuedRan = true; });
    bool listSynced = false;
    center->syncProjectWithQueuedCompletion([&listSynced](bool, bool) { listSynced = true; });

    // While the window is up the sync still runs and nobody has been told yet.
    QStringList titlesWhileRunning;
    QStringList noticesWhileUp;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QDialog *window = center->progressWindow();
        if (window && window->isVisible() && qcx_running_call_count(center->korvaneSyncData()) > 0) {
            if (titlesWhileRunning.isEmpty())
                SaveWindowPicture("sign-out-waiting", window);
            titlesWhileRunning << window->windowTitle();
            noticesWhileUp = notices;
        }
    });
    watch.start(5);
    EXPECT_TRUE(center->qcxLogout(false));
    watch.stop();
    ASSERT_FALSE(titlesWhileRunning.isEmpty()) << "the waiting window showed while the sync ran";
    EXPECT_EQ(titlesWhileRunning.first(), Localized("waitingsynctocomplete"));
    EXPECT_FALSE(noticesWhileUp.contains("QCXDidLogoutNotification 0 0"));
    EXPECT_EQ(qcx_running_call_count(center->korvaneSyncData()), 0);
    EXPECT_FALSE(center->isLogin());
    center->operationQueue().waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(RunPostedCalls());
    EXPECT_FALSE(queuedRan) << "queued before the sign-out, dropped by it";
    EXPECT_FALSE(listSynced);

    EXPECT_EQ(notices.last(), "QCXDidLogoutNotification 0 0");
    EXPECT_EQ(notices.count("QCXDidLogoutNotification 0 0"), 1);
    EXPECT_TRUE(QTest::qWaitFor([this] { return TicketStatus() == 401; }, 5000));
    ASSERT_EQ(service->post("/_test/fault", R"({"path": "/v1/projects/list"})").first, 200);

    // Signed in again, a project list sync runs: the dropped one left no guard behind.
    ASSERT_EQ(korvane::test::SignInCenter(service->address(), "ada@example.com", kSignOutPassword), QCX_OK);
    center->syncProjectWithQueuedCompletion([&listSynced](bool, bool) { listSynced = true; });
    EXPECT_TRUE(QTest::qWaitFor([&listSynced] { return listSynced; }, 5000));
}

// Work of the priority queue (quota, pictures) is held to the same rule: the running operation is
// awaited before the sign-in data goes, and the queued ones never run.
TEST_F(CenterSignOut, TheRunningOperationOfEitherQueueIsAwaitedAndTheQueuedOnesDropped)
{
    for (const bool priority : {true, false}) {
        SCOPED_TRACE(priority ? "priority queue" : "serial queue");
        if (!center->isLogin()) {
            ASSERT_EQ(korvane::test::SignInCenter(service->address(), "ada@example.com", kSignOutPassword),
                      QCX_OK);
            notices.clear();
        }
        QCXOperationQueue &queue = priority ? center->priorityOperationQueue() : center->operationQueue();
        std::atomic<bool> started{false}, release{false}, queuedRan{false};
        QStringList noticesAtItsEnd;
        bool signedInAtItsEnd = false;
        queue.addOperation([&] {
            started = true;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Between two library calls: none counted as running, the record still read.
            signedInAtItsEnd = center->isLogin();
            QMetaObject::invokeMethod(
                qApp, [&] { noticesAtItsEnd = notices; }, Qt::BlockingQueuedConnection);
        });
        queue.addOperation([&] { queuedRan = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 5000));
        QTimer::singleShot(100, [&] { release = true; });
        EXPECT_TRUE(center->qcxLogout(false));
        EXPECT_TRUE(release) << "the sign-out waited for the running operation";
        release = true;
        EXPECT_TRUE(QTest::qWaitFor([&] { return queue.operationCount() == 0; }, 5000));
        EXPECT_TRUE(signedInAtItsEnd) << "its record was still there";
        EXPECT_FALSE(noticesAtItsEnd.contains("QCXDidLogoutNotification 0 0"));
        EXPECT_FALSE(queuedRan) << "queued before the sign-out, dropped by it";
        EXPECT_FALSE(center->isLogin());
        EXPECT_TRUE(QTest::qWaitFor([&] { return notices.contains("QCXDidLogoutNotification 0 0"); }, 5000));
    }
}

// The service takes its time to end a ticket: the sign-out is over at once, the loop keeps turning
// while the end is on its way, and a second sign-in's ticket signed out meanwhile ends too.
TEST_F(CenterSignOut, ASlowTicketEndLeavesTheLoopTurningAndEveryTicketEnds)
{
    const int endsBefore = RequestsTo("/v1/auth/logout");
    ASSERT_EQ(service->post("/_test/fault", R"({"path": "/v1/auth/logout", "delay_ms": 1500})").first, 200);
    int turns = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { turns += center->isEndingTickets() ? 1 : 0; });
    tick.start(5);
    EXPECT_TRUE(center->qcxLogout(false));
    EXPECT_FALSE(center->isLogin());
    EXPECT_TRUE(center->isEndingTickets()) << "the sign-out waited for the service";
    const std::string first = ticket;
    ASSERT_EQ(korvane::test::SignInCenter(service->address(), "ada@example.com", kSignOutPassword), QCX_OK);
    const std::string second = qcx_string_get(center->korvaneSyncData()->ticket->ticket);
    ASSERT_NE(second, first);
    EXPECT_TRUE(center->qcxLogout(false));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !center->isEndingTickets(); }, 30000))
        << "both ends to come back";
    tick.stop();
    EXPECT_GE(turns, 3) << "the loop turned while the service was slow";
    ASSERT_EQ(service->post("/_test/fault", R"({"path": "/v1/auth/logout"})").first, 200);
    for (const std::string &ended : {first, second}) {
        ticket = ended;
        EXPECT_EQ(TicketStatus(), 401) << "ended at the service";
    }
    EXPECT_EQ(RequestsTo("/v1/auth/logout"), endsBefore + 2);
}

TEST_F(CenterSignOut, OfflineTheSignInHereGoesAndNothingIsSent)
{
    center->setNetworkProbe([] { return false; });
    EXPECT_TRUE(center->qcxLogout(false));
    EXPECT_FALSE(center->isLogin());
    ASSERT_TRUE(QTest::qWaitFor([this] { return notices.size() == 2; }, 5000));
    EXPECT_EQ(notices.last(), "QCXDidLogoutNotification 0 0");
    // A request to the service would be sent by the centre's queue or its background work.
    center->operationQueue().waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(WaitForDispatchedWork(20000));
    EXPECT_TRUE(RunPostedCalls());
    EXPECT_EQ(RequestsTo("/v1/auth/logout"), 0);

    EXPECT_EQ(TicketStatus(), 200) << "the service was never told";
}

} // namespace
