// The centre's activity reads against the started service, signed in as a member of a project in
// which another member works: a project's feed cached and fresh, a pending load replaced by the next
// of its tag, offline, a further page holding the serial queue, and a saved query's feed with its two
// notifications.

#include "SyncServiceSuite.h"
#include "cloud/QCXActivity.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXCenterHostTables.h"
#include "cloud/sync/korvanesync.h"
#include "model/TAdmQuery.h"
#include "model/TAdmServer.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "support/CenterSignIn.h"
#include "support/HeldQueue.h"
#include "support/PostedCalls.h"
#include "support/RunEventsUntil.h"

#include <QDateTime>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

constexpr const char *kActivityPassword = "copper kettle 12 lanterns";
constexpr qint64 kWaitMs = 30000;

// The file table's answer for the saved query: the object whose feed it has.
std::string g_queryObject, g_queryProject;
// The pointer is ignored, so any TAdmQuery stands for the same connection and the tests can pass a
// new, empty one. The answer sits in globals because the callback is a plain function and cannot
// capture the fixture; SetUp fills them before it registers the table.
void QueryByPointer(struct_qcx_data *, void *, void *, struct_qcx_file_record *record)
{
    qcx_string_set(record->connection_uuid, g_queryObject.c_str());
    qcx_string_set(record->project_uuid, g_queryProject.c_str());
}

// One recorded completion. What flag means depends on the call: the query fetch passes whether the
// result came from the service. A null json and an empty feed are different outcomes, which the
// tests tell apart with isNull().
struct Completion
{
    bool success, flag;
    QString json;
};

class CenterActivities : public SyncServiceSuite
{
protected:
    // The service starts once for the suite, while SetUp makes the accounts, the project and the
    // sign-in for each test.
    static void SetUpTestSuite() { StartService("center-activities"); }
    void SetUp() override
    {
        SyncServiceSuite::SetUp();
        center = QCXCenter::defaultCenter();
        for (const char *name : {"ada@example.com", "eve@example.com"})
            ASSERT_TRUE(MakeAccount({{"name", name},
                                     {"password", kActivityPassword},
                                     {"first_name", "Ada"},
                                     {"last_name", "L"}}));
        // Ada acts on the service directly with her ticket and never signs in to the center. The
        // center only knows Eve, so every feed it reads holds work done by somebody else.
        const std::string ada = service->ticketFor("ada@example.com");
        const auto post = [&](const char *path, json body) {
            body["ticket"] = ada;
            // A reply that is not JSON becomes a discarded value here instead of throwing; the
            // value() calls below then throw, since it is no object. An object without the ID
            // gives an empty string.
            return json::parse(service->post(path, body.dump()).second, nullptr, false);
        };
        project = post("/v1/projects/create", {{"name", "P"}}).value("proj_id", "");
        ASSERT_TRUE(SetMembers(project, "ada@example.com", {{"eve@example.com", "member"}}));
        connection = post("/v1/connections/upload", {{"proj_id", project},
                                                     {"conn_id", ""},
                                                     {"conn_name", "Sales"},
                                                     {"conn_type", "ORA"},
                                                     {"json", "{}"},
                                                     {"base_hash", ""}})
                         .value("conn_id", "");
        ASSERT_EQ(korvane::test::SignInCenter(service->address(), "eve@example.com", kActivityPassword),
                  QCX_OK);
        g_queryObject = connection;
        g_queryProject = project;
        qcx_callback_client_file files{};
        files.get_obj_file_by_ptr = QueryByPointer;
        qcx_global_init_callback_client_file(&files);
    }
    // The order matters. The probe is reset first because a test may end offline, then the
    // background work finishes before the sign-out. The observers go last but still before the
    // fixture is destroyed, because their handlers write to its members.
    void TearDown() override
    {
        center->setNetworkProbe({});
        EXPECT_TRUE(WaitForDispatchedWork(kWaitMs)) << "the center's background work";
        korvane::test::SignOutCenter();
        QCXRegisterHostCallbackTables();
        for (quint64 token : observers)
            NotificationCenter::defaultCenter().removeObserver(token);
    }
    // Events are run while the queue empties, since an operation may be waiting for the main
    // thread and would never end if this thread just blocked. Calls posted by the finished work
    // are run last, so that after Drain a completion that was going to arrive has arrived.
    void Drain()
    {
        RunEventsUntil([this] { return center->operationQueue().operationCount() == 0; }, kWaitMs);
        EXPECT_TRUE(WaitForDispatchedWork(kWaitMs)) << "the center's background work";
        EXPECT_TRUE(RunPostedCalls()) << "what the work posted";
    }
    // Names of the fetch notifications posted, with their results and whether they had a text.
    void Observe()
    {
        for (const char *name :
             {QCXObjectDidFetchCacheActivityNotification, QCXObjectDidFetchCloudActivityNotification})
            observers.push_back(
                NotificationCenter::defaultCenter().addObserver(name, nullptr, [this](const Notification &n) {
                    // The lock lets a notification be recorded on one thread while the test polls
                    // Posted() on another.
                    std::lock_guard lock(postedLock);
                    posted.push_back({n.name, n.userInfo});
                }));
    }
    // Returns a copy, so a caller can index into it while further notifications are being added.
    std::vector<std::pair<QString, QVariantMap>> Posted()
    {
        std::lock_guard lock(postedLock);
        return posted;
    }

    QCXCenter *center = nullptr;
    std::string project, connection;
    std::vector<quint64> observers;
    std::mutex postedLock;
    std::vector<std::pair<QString, QVariantMap>> posted;
};

TEST_F(CenterActivities, TwoLoadsOfOneTagOnABusyQueueReadTheServiceOnce)
{
    std::vector<Completion> done;
    const auto load = [&] {
        center->loadAsyncActivitiesJSONWithProjectUUID(QString::fromStdString(project), nullptr, 3,
                                                       [&](bool success, bool flag, const QString &json) {
                                                           // Completions of this load arrive on the main
                                                           // thread, which is why done needs no lock.
                                                           EXPECT_TRUE(IsMainThread());
                                                           done.push_back({success, flag, json});
                                                       });
    };
    // With the queue held, the service reads cannot run, yet both cached completions still arrive.
    // That separates the two kinds: the first two entries are cached reads and whatever follows
    // the release is a service read.
    HeldQueue held(center->operationQueue());
    load();
    load();
    ASSERT_TRUE(RunEventsUntil([&] { return done.size() == 2; }, kWaitMs));
    for (const Completion &cached : done) {
        EXPECT_FALSE(cached.success) << "nothing read yet: no cached copy";
        EXPECT_FALSE(cached.flag);
        EXPECT_EQ(QCXActivity(cached.json).items().size(), 0) << "an empty feed comes with the failure";
        EXPECT_FALSE(cached.json.isNull());
    }
    held.release();
    Drain();
    // Two cached completions and one service completion make 3. Had the second load not replaced
    // the waiting first one, there would be 4.
    ASSERT_EQ(done.size(), 3u) << "the first load was dropped while it waited";
    EXPECT_TRUE(done[2].success);
    EXPECT_FALSE(done[2].flag);
    const QCXActivity feed(done[2].json);
    ASSERT_EQ(feed.items().size(), 2);
    EXPECT_EQ(feed.items()[0]->getFullTemplate(), "Ada L added the connection Sales.");
    // Now the cached copy is there.
    done.clear();
    load();
    ASSERT_TRUE(RunEventsUntil([&] { return done.size() == 2; }, kWaitMs));
    EXPECT_TRUE(done[0].success && done[1].success);
    // Nothing changed on the service in between, so the cached copy and the new read must be the
    // same text.
    EXPECT_EQ(done[0].json, done[1].json);
}

TEST_F(CenterActivities, AProjectFeedLoadJumpsQueuedWork)
{
    HeldQueue held(center->operationQueue());
    // -1 means the queued operation never ran, 0 that it ran before the feed was requested and 1
    // that it ran after. It is atomic because the operation writes it on the queue's thread.
    std::atomic<int> readBefore{-1};
    // Work queued before the load, as a sync would be: by the time it runs, the feed was read.
    center->operationQueue().addOperation([&] {
        const std::string seen = service->post("/_test/requests", "{}").second;
        readBefore = seen.find("/v1/activities/list") != std::string::npos ? 1 : 0;
    });
    bool loaded = false;
    center->loadAsyncActivitiesJSONWithProjectUUID(QString::fromStdString(project), nullptr, 1,
                                                   [&](bool, bool, const QString &json) {
                                                       // The cached completion brings an empty feed, as
                                                       // nothing has been read yet, so only the service's
                                                       // feed can set loaded.
                                                       if (!QCXActivity(json).items().isEmpty())
                                                           loaded = true;
                                                   });
    held.release();
    Drain();
    EXPECT_TRUE(loaded);
    EXPECT_EQ(readBefore.load(), 1);
    EXPECT_FALSE(center->isUnderMaintenance());
}

TEST_F(CenterActivities, OfflineOnlyOneCompletion)
{
    // Offline, a project load does not even deliver the cached read's empty feed: there is one
    // failed completion with a null text.
    center->setNetworkProbe([] { return false; });
    std::vector<Completion> done;
    center->loadAsyncActivitiesJSONWithProjectUUID(QString::fromStdString(project), nullptr, 4,
                                                   [&](bool success, bool flag, const QString &json) {
                                                       done.push_back({success, flag, json});
                                                   });
    // Both start with the opposite of the expected result, so the checks below fail if the
    // completion is never called.
    bool more = true;
    QString moreJson = "x";
    center->asyncGetMoreActivitiesJsonUsingProjectUUID(QString::fromStdString(project), true, false, 1,
                                                       nullptr, [&](bool success, const QString &json) {
                                                           more = success;
                                                           moreJson = json;
                                                       });
    Drain();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_FALSE(done[0].success);
    EXPECT_FALSE(done[0].flag);
    EXPECT_TRUE(done[0].json.isNull());
    EXPECT_FALSE(more);
    EXPECT_TRUE(moreJson.isNull());
}

TEST_F(CenterActivities, AServiceReadUnderMaintenanceSetsTheFlagACachedReadLeavesIt)
{
    // Posting the path with the maintenance field makes the feed's reads answer as under
    // maintenance; posting the path alone, further down, ends that.
    ASSERT_EQ(service->post("/_test/fault", R"({"path": "/v1/activities/list", "maintenance": true})").first,
              200);
    std::vector<Completion> done;
    const auto load = [&] {
        center->loadAsyncActivitiesJSONWithProjectUUID(QString::fromStdString(project), nullptr, 5,
                                                       [&](bool success, bool flag, const QString &json) {
                                                           done.push_back({success, flag, json});
                                                       });
    };
    load();
    ASSERT_TRUE(RunEventsUntil([&] { return done.size() == 2; }, kWaitMs));
    Drain();
    // Both fail for different reasons: the cached read because nothing was stored, the service
    // read because of the maintenance answer.
    EXPECT_FALSE(done[0].success || done[1].success);
    EXPECT_TRUE(center->isUnderMaintenance());
    // The cached query read does not touch it; the next service read clears it.
    std::atomic<bool> cached{false};
    center->asyncGetCachedObjectActivitiesJsonUsingObject(std::make_shared<TAdmQuery>(),
                                                          [&](bool, const QString &) { cached = true; });
    ASSERT_TRUE(RunEventsUntil([&] { return cached.load(); }, kWaitMs));
    EXPECT_TRUE(center->isUnderMaintenance());
    ASSERT_EQ(service->post("/_test/fault", R"({"path": "/v1/activities/list"})").first, 200);
    done.clear();
    load();
    ASSERT_TRUE(RunEventsUntil([&] { return done.size() == 2; }, kWaitMs));
    Drain();
    EXPECT_FALSE(center->isUnderMaintenance());
}

TEST_F(CenterActivities, AnOlderPagesCompletionHoldsTheSerialQueueUntilTheMainThreadRanIt)
{
    // nextRan is written last, so once the main thread sees it, nextSawMain and page are already
    // set.
    std::atomic<bool> mainRan{false}, onQueue{false}, nextSawMain{false}, nextRan{false};
    QString page;
    center->asyncGetMoreActivitiesJsonUsingProjectUUID(QString::fromStdString(project), true, false,
                                                       QDateTime::currentMSecsSinceEpoch() + 60000, nullptr,
                                                       [&](bool success, const QString &json) {
                                                           onQueue = center->operationQueue().isCurrent();
                                                           // This operation is queued from inside the
                                                           // completion. On a serial queue it can start only
                                                           // when the completion has returned, and that waits
                                                           // for the main thread's part. If the completion were
                                                           // handed over without waiting, the operation could
                                                           // run first and read mainRan as false.
                                                           center->operationQueue().addOperation([&] {
                                                               nextSawMain = mainRan.load();
                                                               nextRan = true;
                                                           });
                                                           RunOnMainThreadAndWait([&] {
                                                               EXPECT_TRUE(success);
                                                               page = json;
                                                               mainRan = true;
                                                           });
                                                       });
    // The main thread has to keep running events here: the completion is blocked until its closure
    // has run on this thread.
    ASSERT_TRUE(RunEventsUntil([&] { return nextRan.load(); }, kWaitMs));
    EXPECT_TRUE(onQueue);
    EXPECT_TRUE(nextSawMain) << "the queue waited for the main thread";
    EXPECT_EQ(QCXActivity(page).items().size(), 2);
}

TEST_F(CenterActivities, AQueryFetchPostsBothNotificationsWithOrWithoutACompletion)
{
    Observe();
    // The empty completion shows that the notifications do not depend on one. The cached result is
    // posted before the service's, and the first fails because nothing has been stored yet.
    center->fetchAsyncObjectActivitiesJSONUsingObject(std::make_shared<TAdmQuery>(), nullptr, {});
    ASSERT_TRUE(RunEventsUntil([&] { return Posted().size() == 2; }, kWaitMs));
    const auto notes = Posted();
    EXPECT_EQ(notes[0].first, QCXObjectDidFetchCacheActivityNotification);
    EXPECT_EQ(notes[1].first, QCXObjectDidFetchCloudActivityNotification);
    EXPECT_EQ(notes[0].second.value(QCX_NOTIFY_KEY_OBJECT_TYPE), 5);
    EXPECT_NE(notes[0].second.value(QCX_NOTIFY_KEY_SYNC_RESULT).toInt(), 0) << "nothing cached yet";
    EXPECT_EQ(notes[1].second.value(QCX_NOTIFY_KEY_SYNC_RESULT).toInt(), 0);
    // The query's feed is that of the connection alone, so it has 1 entry where the project's feed
    // has 2.
    EXPECT_EQ(QCXActivity(notes[1].second.value(QCX_NOTIFY_KEY_RESULT_JSON).toString()).items().size(), 1)
        << "the connection's own line";

    // With a completion: cached (now there), then the service's, on the calling thread's queue.
    std::vector<Completion> done;
    center->fetchAsyncObjectActivitiesJSONUsingObject(
        std::make_shared<TAdmQuery>(), nullptr, [&](bool success, bool fromService, const QString &json) {
            EXPECT_TRUE(IsMainThread());
            done.push_back({success, fromService, json});
        });
    ASSERT_TRUE(RunEventsUntil([&] { return done.size() == 2; }, kWaitMs));
    EXPECT_TRUE(done[0].success && !done[0].flag);
    EXPECT_TRUE(done[1].success && done[1].flag);

    // The count adds up over the test, two for each fetch: 2, 4 and then 6. It is awaited apart
    // from the completions, which need not arrive together with the notifications.
    ASSERT_TRUE(RunEventsUntil([&] { return Posted().size() == 4; }, kWaitMs));

    // Offline the fetch is made all the same: the library answers for the network.
    center->setNetworkProbe([] { return false; });
    center->fetchAsyncObjectActivitiesJSONUsingObject(std::make_shared<TAdmQuery>(), nullptr, {});
    ASSERT_TRUE(RunEventsUntil([&] { return Posted().size() == 6; }, kWaitMs));
    // Index 5 is the sixth notification, the service half of the third fetch. It reports success
    // even though the probe says offline, unlike a project load, which stops there.
    EXPECT_EQ(Posted()[5].second.value(QCX_NOTIFY_KEY_SYNC_RESULT).toInt(), 0);
    center->setNetworkProbe({});

    // Not a saved query: nothing completes, nothing is posted.
    const size_t before = Posted().size();
    bool called = false;
    center->fetchAsyncObjectActivitiesJSONUsingObject(TAdmServer::GetInstanceByServerType(3), nullptr,
                                                      [&](bool, bool, const QString &) { called = true; });
    center->asyncGetObjectActivitiesJsonUsingObject(TAdmServer::GetInstanceByServerType(3), nullptr,
                                                    [&](bool, const QString &) { called = true; });
    center->asyncGetCachedObjectActivitiesJsonUsingObject(TAdmServer::GetInstanceByServerType(3),
                                                          [&](bool, const QString &) { called = true; });
    // Waiting for all work to end gives a late completion or notification the chance to show
    // before the check that none came.
    Drain();
    EXPECT_FALSE(called);
    EXPECT_EQ(Posted().size(), before);
    // No object: one failed completion at once.
    bool failed = false;
    // No events run between this call and the check, so the completion must have been called
    // before the function returned.
    center->fetchAsyncObjectActivitiesJSONUsingObject(
        nullptr, nullptr,
        [&](bool success, bool, const QString &json) { failed = !success && json.isNull(); });
    EXPECT_TRUE(failed);
}

TEST_F(CenterActivities, QueryReadsSingleShotAndCached)
{
    const auto query = std::make_shared<TAdmQuery>();
    std::atomic<bool> cachedDone{false};
    bool cachedSuccess = true;
    QString cachedJson;
    center->asyncGetCachedObjectActivitiesJsonUsingObject(query, [&](bool success, const QString &json) {
        EXPECT_FALSE(IsMainThread());
        cachedSuccess = success;
        cachedJson = json;
        // Written after the two plain variables, so the main thread may read them once it sees the
        // flag.
        cachedDone = true;
    });
    ASSERT_TRUE(RunEventsUntil([&] { return cachedDone.load(); }, kWaitMs));
    EXPECT_FALSE(cachedSuccess) << "a failure that still has a text";
    EXPECT_FALSE(cachedJson.isEmpty());

    std::atomic<bool> fresh{false};
    QString freshJson;
    center->asyncGetObjectActivitiesJsonUsingObject(query, nullptr, [&](bool success, const QString &json) {
        EXPECT_TRUE(success);
        // Unlike the project load, this read completes on the operation queue itself, so code that
        // touches the UI has to move to the main thread first.
        EXPECT_TRUE(center->operationQueue().isCurrent());
        freshJson = json;
        fresh = true;
    });
    ASSERT_TRUE(RunEventsUntil([&] { return fresh.load(); }, kWaitMs));
    EXPECT_EQ(QCXActivity(freshJson).items().size(), 1);

    std::atomic<bool> older{false};
    QString olderJson = "x";
    // The page starts from the oldest known entry. With only 1 entry in the feed nothing lies
    // before it, and the read still succeeds with an empty page.
    center->asyncGetMoreActivitiesJsonUsingObject(query, true, false, QCXActivity(freshJson).lastTimestamp(),
                                                  nullptr, [&](bool success, const QString &json) {
                                                      EXPECT_TRUE(success);
                                                      olderJson = json;
                                                      older = true;
                                                  });
    ASSERT_TRUE(RunEventsUntil([&] { return older.load(); }, kWaitMs));
    EXPECT_EQ(QCXActivity(olderJson).items().size(), 0) << "nothing before the connection was added";
}

} // namespace
